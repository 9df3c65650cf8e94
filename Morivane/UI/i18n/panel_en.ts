<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>PanelModel</name>
    <message>
        <source>Aucun fond posé</source>
        <translation>No wallpaper set</translation>
    </message>
    <message>
        <source>fond d&apos;un autre catalogue</source>
        <translation>wallpaper from another catalogue</translation>
    </message>
    <message>
        <source>Mettre l&apos;animation en pause</source>
        <translation>Pause the animation</translation>
    </message>
    <message>
        <source>Reprendre l&apos;animation</source>
        <translation>Resume the animation</translation>
    </message>
    <message>
        <source>à la demande</source>
        <translation>on request</translation>
    </message>
    <message>
        <source>Aucune musique</source>
        <translation>No music</translation>
    </message>
    <message>
        <source>Désactivé</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Focus · %1 min</source>
        <translation>Focus · %1 min</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Rien à enregistrer : l&apos;ambiance est vide.</source>
        <translation>Nothing to save: the ambiance is empty.</translation>
    </message>
    <message>
        <source>Ambiance « %1 » enregistrée.</source>
        <translation>Ambiance “%1” saved.</translation>
    </message>
    <message>
        <source>Mise à jour %1 disponible…</source>
        <translation>Update %1 available…</translation>
    </message>
    <message>
        <source>Ouvrir Morivane</source>
        <translation>Open Morivane</translation>
    </message>
    <message>
        <source>Réglages…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Quitter Morivane</source>
        <translation>Quit Morivane</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>Masquer ou afficher les icônes du bureau pour admirer la scène (%1)</source>
        <translation>Hide or show the desktop icons to admire the scene (%1)</translation>
    </message>
    <message>
        <source>Bureau nu</source>
        <translation>Bare desktop</translation>
    </message>
    <message>
        <source>Œuvre</source>
        <translation>Artwork</translation>
    </message>
    <message>
        <source>Suivant</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Une autre scène, sur tous les écrans</source>
        <translation>Another scene, on every display</translation>
    </message>
    <message>
        <source>Au hasard</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Une scène au hasard dans tout le catalogue</source>
        <translation>A random scene from the whole catalogue</translation>
    </message>
    <message>
        <source>Favori</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Musique</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Sons</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Ambiance</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>Focus &amp; Minuteur</source>
        <translation>Focus &amp; Timer</translation>
    </message>
    <message>
        <source>Ouvrir Morivane</source>
        <translation>Open Morivane</translation>
    </message>
    <message>
        <source>Réglages…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Quitter Morivane</source>
        <translation>Quit Morivane</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;ambiance actuelle…</source>
        <translation>Save the current ambiance…</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>Panneau Morivane</source>
        <translation>Morivane panel</translation>
    </message>
</context>
<context>
    <name>ShortcutsAndCreditsModel</name>
    <message>
        <source>Morivane %1 · Raccourcis, Crédits &amp; À propos</source>
        <translation>Morivane %1 · Shortcuts, Credits &amp; About</translation>
    </message>
    <message>
        <source>© 2026 Corvalis Studio, tous droits réservés</source>
        <translation>© 2026 Corvalis Studio, all rights reserved</translation>
    </message>
    <message>
        <source> · Moteur Qt Quick &amp; HEVC 10 bits</source>
        <translation> · Qt Quick &amp; 10-bit HEVC engine</translation>
    </message>
    <message>
        <source>%1 œuvres · %2 pistes</source>
        <translation>%1 artworks · %2 tracks</translation>
    </message>
    <message>
        <source>Partout sur l&apos;ordinateur</source>
        <translation>System-wide</translation>
    </message>
    <message>
        <source>Scène suivante</source>
        <translation>Next scene</translation>
    </message>
    <message>
        <source>Scène au hasard</source>
        <translation>Random scene</translation>
    </message>
    <message>
        <source>Mode Œuvre (masquer les icônes)</source>
        <translation>Artwork mode (hide the icons)</translation>
    </message>
    <message>
        <source>Mini-lecteur flottant</source>
        <translation>Floating mini player</translation>
    </message>
    <message>
        <source>Contemplation plein cadre</source>
        <translation>Full-frame contemplation</translation>
    </message>
    <message>
        <source>Fiche scène / Poser sur le bureau</source>
        <translation>Scene page / Set on the desktop</translation>
    </message>
    <message>
        <source>Rechercher / Ouvrir Réglages</source>
        <translation>Search / Open Settings</translation>
    </message>
    <message>
        <source>Météo &amp; Éphémérides solaires</source>
        <translation>Weather &amp; Solar ephemerides</translation>
    </message>
    <message>
        <source>Données météo fournies par Open-Meteo. Calcul astronomique local sans suivi.</source>
        <translation>Weather data by Open-Meteo. Astronomy computed locally, without tracking.</translation>
    </message>
    <message>
        <source>Photographie &amp; Direction artistique 5K/4K</source>
        <translation>Photography &amp; 5K/4K Art Direction</translation>
    </message>
    <message>
        <source>Créations originales %1.</source>
        <translation>Original works by %1.</translation>
    </message>
    <message>
        <source>Musiques (%1 titres) &amp; Sons d&apos;environnement (%2 boucles)</source>
        <translation>Music (%1 tracks) &amp; Ambient sounds (%2 loops)</translation>
    </message>
    <message>
        <source>Mastering -21 LUFS. Enregistrements naturels sous licence Creative Commons CC BY 3.0/4.0 (auteurs cités dans le registre complet).</source>
        <translation>Mastered at -21 LUFS. Field recordings under the Creative Commons CC BY 3.0/4.0 licence (authors named in the full register).</translation>
    </message>
    <message>
        <source>« %1 » par %2 · %3</source>
        <translation>“%1” by %2 · %3</translation>
    </message>
</context>
<context>
    <name>ShortcutsAndCreditsSheet</name>
    <message>
        <source>Fermer (Échap)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>Raccourcis clavier</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Dans la fenêtre Morivane</source>
        <translation>In the Morivane window</translation>
    </message>
    <message>
        <source>Crédits &amp; Licences</source>
        <translation>Credits &amp; Licences</translation>
    </message>
    <message>
        <source>Présentation</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>Crédits CC BY</source>
        <translation>CC BY credits</translation>
    </message>
    <message>
        <source>Aide en ligne</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>Signaler…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Registre des enregistrements CC BY</source>
        <translation>Register of CC BY recordings</translation>
    </message>
</context>
</TS>
