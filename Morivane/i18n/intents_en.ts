<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AppInstance</name>
    <message>
        <source>Morivane est déjà ouvert mais ne répond pas.</source>
        <translation>Morivane is already open but does not answer.</translation>
    </message>
    <message>
        <source>Morivane ne connaît pas cette demande.</source>
        <translation>Morivane does not know this request.</translation>
    </message>
    <message>
        <source>Morivane ne répond pas.</source>
        <translation>Morivane does not answer.</translation>
    </message>
</context>
<context>
    <name>EngineIntents</name>
    <message>
        <source>La scène n&apos;a pas pu être posée.</source>
        <translation>The scene could not be set.</translation>
    </message>
</context>
<context>
    <name>IntentBridge</name>
    <message>
        <source>Ambiance : %1</source>
        <translation>Ambiance: %1</translation>
    </message>
    <message>
        <source>Ambiance en pause.</source>
        <translation>Ambiance paused.</translation>
    </message>
    <message>
        <source>Animation en pause.</source>
        <translation>Animation paused.</translation>
    </message>
    <message>
        <source>Animation relancée.</source>
        <translation>Animation resumed.</translation>
    </message>
    <message>
        <source>Fait.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Aucune scène n&apos;a été posée.</source>
        <translation>No scene was set.</translation>
    </message>
    <message>
        <source>Icônes du bureau rétablies.</source>
        <translation>Desktop icons restored.</translation>
    </message>
    <message>
        <source>L'ambiance joue.</source>
        <translation>The ambiance is playing.</translation>
    </message>
    <message>
        <source>L'ambiance s'arrêtera dans %1.</source>
        <translation>The ambiance will stop in %1.</translation>
    </message>
    <message>
        <source>Minuteur désactivé.</source>
        <translation>Timer off.</translation>
    </message>
    <message>
        <source>Mode Œuvre activé.</source>
        <translation>Artwork Mode on.</translation>
    </message>
    <message>
        <source>Morceau : %1</source>
        <translation>Track: %1</translation>
    </message>
    <message>
        <source>Pas de musique.</source>
        <translation>No music.</translation>
    </message>
    <message>
        <source>Posé : %1</source>
        <translation>Set: %1</translation>
    </message>
    <message>
        <source>Un changement de fond est déjà en cours : rien n'a été changé.</source>
        <translation>A wallpaper change is already under way: nothing was changed.</translation>
    </message>
    <message>
        <source>par la ligne de commande</source>
        <translation>from the command line</translation>
    </message>
    <message>
        <source>Le changement de fond prend du temps : il continue et se fera dès que la scène sera prête.</source>
        <translation>The change of wallpaper is taking a while: it goes on and will be done as soon as the scene is ready.</translation>
    </message>
</context>
<context>
    <name>IntentCommand</name>
    <message>
        <source>Une seule action à la fois.</source>
        <translation>One action at a time.</translation>
    </message>
    <message>
        <source>%1 ne prend pas de valeur.</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>Action inconnue : %1. Choix :</source>
        <translation>Unknown action: %1. Choices:</translation>
    </message>
    <message>
        <source>Ambiance :</source>
        <translation>Ambiance:</translation>
    </message>
    <message>
        <source>Aucune ambiance enregistrée.</source>
        <translation>No saved ambiance.</translation>
    </message>
    <message>
        <source>Durée :</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>Impossible de lancer Morivane.</source>
        <translation>Could not start Morivane.</translation>
    </message>
    <message>
        <source>Morivane ne s'est pas lancé à temps.</source>
        <translation>Morivane did not start in time.</translation>
    </message>
</context>
<context>
    <name>IntentError</name>
    <message>
        <source>Cette ambiance n'existe plus.</source>
        <translation>This ambiance no longer exists.</translation>
    </message>
    <message>
        <source>Le catalogue est vide.</source>
        <translation>The catalogue is empty.</translation>
    </message>
    <message>
        <source>Morivane n'est pas encore prêt.</source>
        <translation>Morivane is not ready yet.</translation>
    </message>
    <message>
        <source>Le catalogue n&apos;est pas encore chargé.</source>
        <translation>The catalogue has not loaded yet.</translation>
    </message>
    <message>
        <source>Le catalogue n&apos;a pas pu être chargé : %1</source>
        <translation>The catalogue could not be loaded: %1</translation>
    </message>
    <message>
        <source>L&apos;ambiance n&apos;a pas pu démarrer : %1</source>
        <translation>The ambiance could not start: %1</translation>
    </message>
    <message>
        <source>Pas de musique.</source>
        <translation>No music.</translation>
    </message>
    <message>
        <source>Aucun autre morceau à jouer.</source>
        <translation>No other track to play.</translation>
    </message>
</context>
<context>
    <name>MixerIntents</name>
    <message>
        <source>la sortie audio ne répond pas</source>
        <translation>the sound output does not answer</translation>
    </message>
</context>
<context>
    <name>IntentService</name>
    <message>
        <source>Action inconnue.</source>
        <translation>Unknown action.</translation>
    </message>
    <message>
        <source>Durée inconnue : choisis off, m15, m25, m30, m45, h1 ou h2.</source>
        <translation>Unknown duration: choose off, m15, m25, m30, m45, h1 or h2.</translation>
    </message>
    <message>
        <source>Identifiant d'ambiance invalide.</source>
        <translation>Invalid ambiance identifier.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>1 heure</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>2 heures</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>25 min · Focus</source>
        <translation>25 min · Focus</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>45 min · Focus</source>
        <translation>45 min · Focus</translation>
    </message>
    <message>
        <source>Ambiance</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Au hasard</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Désactivé</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Fond au hasard</source>
        <translation>Random wallpaper</translation>
    </message>
    <message>
        <source>Fond suivant</source>
        <translation>Next wallpaper</translation>
    </message>
    <message>
        <source>Lancer ou mettre en pause l'ambiance</source>
        <translation>Play or pause the ambiance</translation>
    </message>
    <message>
        <source>Lancer une ambiance enregistrée</source>
        <translation>Play a saved ambiance</translation>
    </message>
    <message>
        <source>Mes ambiances</source>
        <translation>My ambiances</translation>
    </message>
    <message>
        <source>Mettre l'animation en pause ou la reprendre</source>
        <translation>Pause or resume the animation</translation>
    </message>
    <message>
        <source>Minuteur</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Minuteur de veille</source>
        <translation>Sleep timer</translation>
    </message>
    <message>
        <source>Mode Œuvre</source>
        <translation>Artwork Mode</translation>
    </message>
    <message>
        <source>Mode Œuvre (masquer ou afficher les icônes du bureau)</source>
        <translation>Artwork Mode (hide or show the desktop icons)</translation>
    </message>
    <message>
        <source>Morceau suivant</source>
        <translation>Next track</translation>
    </message>
    <message>
        <source>Suivant</source>
        <translation>Next</translation>
    </message>
</context>
</TS>
