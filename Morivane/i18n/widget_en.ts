<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>WidgetIntents</name>
    <message>
        <source>Ajouter ou retirer un son</source>
        <translation>Add or remove a sound</translation>
    </message>
    <message>
        <source>Changer de face</source>
        <translation>Change face</translation>
    </message>
    <message>
        <source>Couper ou rallumer la musique</source>
        <translation>Turn the music off or on</translation>
    </message>
    <message>
        <source>Minuteur de veille</source>
        <translation>Sleep timer</translation>
    </message>
    <message>
        <source>Morceau précédent</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>Morceau suivant</source>
        <translation>Next track</translation>
    </message>
    <message>
        <source>Écouter ou mettre en pause</source>
        <translation>Play or pause</translation>
    </message>
</context>
</TS>
