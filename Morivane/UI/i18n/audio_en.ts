<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>SleepTimerChoices</name>
    <message>
        <source>Désactivé</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Cycle Focus</source>
        <translation>Focus cycle</translation>
    </message>
    <message>
        <source>Minuteur de veille</source>
        <translation>Sleep timer</translation>
    </message>
    <message>
        <source>Cloche japonaise en fin de session</source>
        <translation>Japanese bell at the end of the session</translation>
    </message>
</context>
<context>
    <name>PlayButton</name>
    <message>
        <source>Mettre en pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>TransportControls</name>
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
    <name>MusicProgress</name>
    <message>
        <source>Position dans le morceau</source>
        <translation>Position in the track</translation>
    </message>
    <message>
        <source>%1 sur %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
</TS>
