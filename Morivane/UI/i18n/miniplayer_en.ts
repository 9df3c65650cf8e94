<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>MiniPlayerModel</name>
    <message>
        <source>Catalogue audio en cours de chargement…</source>
        <translation>Loading the audio catalogue…</translation>
    </message>
    <message>
        <source>Ouvrir Morivane</source>
        <translation>Open Morivane</translation>
    </message>
    <message>
        <source>Plus grand</source>
        <translation>Larger</translation>
    </message>
    <message>
        <source>Plus petit</source>
        <translation>Smaller</translation>
    </message>
    <message>
        <source>Fermer le mini-lecteur</source>
        <translation>Close the mini player</translation>
    </message>
    <message>
        <source>Aucune musique</source>
        <translation>No music</translation>
    </message>
    <message>
        <source>Focus &amp; Minuteur</source>
        <translation>Focus &amp; Timer</translation>
    </message>
    <message>
        <source>Focus · </source>
        <translation>Focus · </translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>MiniPlayerView</name>
    <message>
        <source>Mini-lecteur</source>
        <translation>Mini player</translation>
    </message>
    <message>
        <source>Double-clic : ouvrir Morivane</source>
        <translation>Double-click: open Morivane</translation>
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
        <source>Ambiances</source>
        <translation>Ambiances</translation>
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
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
<context>
    <name>QuickMiniPlayerWindow</name>
    <message>
        <source>Mini-lecteur</source>
        <translation>Mini player</translation>
    </message>
</context>
</TS>
