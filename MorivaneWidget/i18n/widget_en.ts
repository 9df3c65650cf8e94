<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>FaceHeader</name>
    <message>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>NowModel</name>
    <message>
        <source>Arrêt</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>15m</source>
        <translation>15m</translation>
    </message>
    <message>
        <source>25m</source>
        <translation>25m</translation>
    </message>
    <message>
        <source>30m</source>
        <translation>30m</translation>
    </message>
    <message>
        <source>45m</source>
        <translation>45m</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1h</translation>
    </message>
    <message>
        <source>2 h</source>
        <translation>2h</translation>
    </message>
    <message>
        <source>Aucune musique</source>
        <translation>No music</translation>
    </message>
    <message>
        <source>Aucun son</source>
        <translation>No sound</translation>
    </message>
    <message>
        <source>Mettre en pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>%1 en marche</source>
        <translation>%1 on</translation>
    </message>
    <message>
        <source>Aucun en marche</source>
        <translation>None on</translation>
    </message>
    <message>
        <source>activé</source>
        <translation>on</translation>
    </message>
    <message>
        <source>éteint</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Minuteur</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Choisis quand l&apos;ambiance s&apos;arrête d&apos;elle-même.</source>
        <translation>Choose when the ambiance stops by itself.</translation>
    </message>
    <message>
        <source>En pause : il restera %1 à la reprise.</source>
        <translation>Paused: %1 will be left when it resumes.</translation>
    </message>
    <message>
        <source>L&apos;ambiance baisse puis s&apos;arrête dans %1.</source>
        <translation>The ambiance fades and stops in %1.</translation>
    </message>
    <message>
        <source>L&apos;ambiance s&apos;arrête.</source>
        <translation>The ambiance stops.</translation>
    </message>
</context>
<context>
    <name>NowView</name>
    <message>
        <source>Ouvre Morivane pour poser une scène.</source>
        <translation>Open Morivane to set a scene.</translation>
    </message>
    <message>
        <source>Retirer le widget</source>
        <translation>Remove the widget</translation>
    </message>
</context>
<context>
    <name>SoundTile</name>
    <message>
        <source>en marche</source>
        <translation>on</translation>
    </message>
    <message>
        <source>éteint</source>
        <translation>off</translation>
    </message>
</context>
<context>
    <name>SoundsFace</name>
    <message>
        <source>Sons</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Touche un son pour l&apos;ajouter ou le retirer. Le volume se règle dans l&apos;app.</source>
        <translation>Touch a sound to add or remove it. Set the volume in the app.</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>Sons</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Musique</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Pas de musique dans cette ambiance</source>
        <translation>No music in this ambiance</translation>
    </message>
    <message>
        <source>Minuteur de veille</source>
        <translation>Sleep timer</translation>
    </message>
</context>
<context>
    <name>TimerFace</name>
    <message>
        <source>Focus &amp; Minuteur</source>
        <translation>Focus &amp; Timer</translation>
    </message>
</context>
<context>
    <name>Transport</name>
    <message>
        <source>Morceau précédent</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>Morceau suivant</source>
        <translation>Next track</translation>
    </message>
</context>
<context>
    <name>WidgetFamily</name>
    <message>
        <source>Petit</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Moyen</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Grand</source>
        <translation>Large</translation>
    </message>
</context>
<context>
    <name>WidgetPreview</name>
    <message>
        <source>Kyoto, Gion à l&apos;heure bleue</source>
        <translation>Kyoto, Gion at the blue hour</translation>
    </message>
    <message>
        <source>Jardin de pierre</source>
        <translation>Stone garden</translation>
    </message>
    <message>
        <source>Ville la nuit, Pluie</source>
        <translation>City at night, Rain</translation>
    </message>
    <message>
        <source>Ambiance de la scène</source>
        <translation>Scene ambiance</translation>
    </message>
    <message>
        <source>Pluie</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Vent</source>
        <translation>Wind</translation>
    </message>
</context>
<context>
    <name>WidgetMain</name>
    <message>
        <source>La taille du widget : small, medium ou large.</source>
        <translation>The widget’s size: small, medium or large.</translation>
    </message>
    <message>
        <source>taille</source>
        <translation>size</translation>
    </message>
    <message>
        <source>--family small, medium ou large</source>
        <translation>--family small, medium or large</translation>
    </message>
    <message>
        <source>pas d’affichage : ni DISPLAY ni WAYLAND_DISPLAY n’est défini</source>
        <translation>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>le widget %1 est déjà sur le bureau</source>
        <translation>the %1 widget is already on the desktop</translation>
    </message>
</context>
</TS>
