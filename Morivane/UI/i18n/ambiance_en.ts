<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>SleepTimerLabel</name>
    <message>
        <source>Lancer un cycle Focus (25/45 min) ou un minuteur de veille</source>
        <translation>Start a Focus cycle (25/45 min) or a sleep timer</translation>
    </message>
    <message>
        <source>Focus &amp; Minuteur</source>
        <translation>Focus &amp; Timer</translation>
    </message>
    <message>
        <source>Focus · %1 min</source>
        <translation>Focus · %1 min</translation>
    </message>
    <message>
        <source>Arrêt · %1 min</source>
        <translation>Stops · %1 min</translation>
    </message>
</context>
<context>
    <name>AmbianceModel</name>
    <message>
        <source>SUR TON BUREAU · %1</source>
        <translation>ON YOUR DESKTOP · %1</translation>
    </message>
    <message>
        <source>Ouvrir la fiche de « %1 »</source>
        <translation>Open the page of “%1”</translation>
    </message>
    <message>
        <source>AMBIANCE SONORE</source>
        <translation>SOUNDSCAPE</translation>
    </message>
    <message>
        <source>Aucune musique (Sons seuls)</source>
        <translation>No music (sounds only)</translation>
    </message>
    <message>
        <source>Sons d&apos;environnement coupés</source>
        <translation>Ambient sounds off</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Aucun son d&apos;environnement actif</source>
        <translation>No ambient sound on</translation>
    </message>
    <message>
        <source>Calé sur ta scène et ton ciel réel</source>
        <translation>Following your scene and your real sky</translation>
    </message>
    <message>
        <source>Mix personnalisé en cours</source>
        <translation>Custom mix in progress</translation>
    </message>
    <message>
        <source>Ton mix « %1 »</source>
        <translation>Your mix “%1”</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Le catalogue audio n&apos;est pas encore là.</source>
        <translation>The sound catalogue is not here yet.</translation>
    </message>
    <message>
        <source>Cliquer pour réafficher la console d&apos;ambiance</source>
        <translation>Click to show the ambiance console again</translation>
    </message>
    <message>
        <source>Cliquer pour admirer la scène entière sans interface</source>
        <translation>Click to admire the whole scene without the interface</translation>
    </message>
</context>
<context>
    <name>AmbianceConsole</name>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
<context>
    <name>AmbianceView</name>
    <message>
        <source>Pas de sons pour l&apos;instant</source>
        <translation>No sounds yet</translation>
    </message>
    <message>
        <source>Réessayer</source>
        <translation>Try again</translation>
    </message>
</context>
<context>
    <name>AcousticTileMath</name>
    <message>
        <source>Cliquer pour couper · glisser pour doser le volume de « %1 »</source>
        <translation>Click to mute · drag to set the volume of “%1”</translation>
    </message>
    <message>
        <source>Cliquer pour ajouter « %1 » au mix</source>
        <translation>Click to add “%1” to the mix</translation>
    </message>
    <message>
        <source>coupé</source>
        <translation>muted</translation>
    </message>
</context>
<context>
    <name>AmbianceDialog</name>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
</context>
<context>
    <name>AmbianceDialogs</name>
    <message>
        <source>Enregistrer l&apos;ambiance</source>
        <translation>Save the ambiance</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Renommer l&apos;ambiance</source>
        <translation>Rename the ambiance</translation>
    </message>
    <message>
        <source>Renommer</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Supprimer cette ambiance ?</source>
        <translation>Delete this ambiance?</translation>
    </message>
    <message>
        <source>Les sons et les morceaux restent, seul cet assemblage disparaît.</source>
        <translation>The sounds and tracks stay; only this mix goes.</translation>
    </message>
    <message>
        <source>Supprimer l&apos;ambiance</source>
        <translation>Delete the ambiance</translation>
    </message>
</context>
<context>
    <name>AmbianceSources</name>
    <message>
        <source>✓ Suivre la scène</source>
        <translation>✓ Follow the scene</translation>
    </message>
    <message>
        <source>Suivre la scène</source>
        <translation>Follow the scene</translation>
    </message>
    <message>
        <source>Rétablir « %1 »</source>
        <translation>Restore “%1”</translation>
    </message>
    <message>
        <source>Rétablir</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Aucune musique</source>
        <translation>No music</translation>
    </message>
    <message>
        <source>%1. Elle vaudra sur tous les fonds.</source>
        <translation>%1. It will apply to every wallpaper.</translation>
    </message>
    <message>
        <source>Ambiance « %1 » enregistrée.</source>
        <translation>Ambiance “%1” saved.</translation>
    </message>
    <message>
        <source>Ambiance renommée en « %1 ».</source>
        <translation>Ambiance renamed to “%1”.</translation>
    </message>
    <message>
        <source>Ambiance « %1 » mise à jour.</source>
        <translation>Ambiance “%1” updated.</translation>
    </message>
    <message>
        <source>Ambiance « %1 » supprimée.</source>
        <translation>Ambiance “%1” deleted.</translation>
    </message>
</context>
<context>
    <name>MusicColumn</name>
    <message>
        <source>Musique</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Titres ›</source>
        <translation>Tracks ›</translation>
    </message>
    <message>
        <source>Sons seuls</source>
        <translation>Sounds only</translation>
    </message>
    <message>
        <source>Écouter uniquement les sons d&apos;environnement, sans musique</source>
        <translation>Listen to the ambient sounds only, with no music</translation>
    </message>
</context>
<context>
    <name>MusicColumnModel</name>
    <message>
        <source>de la scène</source>
        <translation>from the scene</translation>
    </message>
    <message numerus="yes">
        <source>%n morceaux</source>
        <translation>
            <numerusform>%n track</numerusform>
            <numerusform>%n tracks</numerusform>
        </translation>
    </message>
    <message>
        <source>Choisir un morceau précis dans « %1 »</source>
        <translation>Choose a track in “%1”</translation>
    </message>
    <message>
        <source>Famille %1, en cours</source>
        <translation>Family %1, playing</translation>
    </message>
    <message>
        <source>Famille %1</source>
        <translation>Family %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>SoundFamily</name>
    <message>
        <source>Tous</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Actifs</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>Eau</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Ciel</source>
        <translation>Sky</translation>
    </message>
    <message>
        <source>Nature</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>Vie</source>
        <translation>Life</translation>
    </message>
</context>
<context>
    <name>SoundsColumn</name>
    <message>
        <source>Sons</source>
        <translation>Sounds</translation>
    </message>
</context>
<context>
    <name>SoundsColumnModel</name>
    <message>
        <source>météo</source>
        <translation>weather</translation>
    </message>
    <message>
        <source>de la scène</source>
        <translation>from the scene</translation>
    </message>
    <message>
        <source>hors ligne</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>Ambiance</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
</context>
<context>
    <name>SourcePills</name>
    <message>
        <source>Renommer…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Mettre à jour avec ce qui joue</source>
        <translation>Update with what is playing</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
    <message>
        <source>Arrêter l&apos;aperçu</source>
        <translation>Stop the preview</translation>
    </message>
    <message>
        <source>+ Enregistrer</source>
        <translation>+ Save</translation>
    </message>
    <message>
        <source>Enregistrer le mix actuel sous un nom</source>
        <translation>Save the current mix under a name</translation>
    </message>
</context>
</TS>
