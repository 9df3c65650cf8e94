<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>Pose impossible sur </source>
        <translation>Could not set the picture on </translation>
    </message>
</context>
<context>
    <name>DesktopVideoService</name>
    <message>
        <source>écran en veille</source>
        <translation>displays asleep</translation>
    </message>
    <message>
        <source>mode Économie d&apos;énergie</source>
        <translation>Power Saver mode</translation>
    </message>
    <message>
        <source>batterie faible</source>
        <translation>low battery</translation>
    </message>
    <message>
        <source>ordinateur trop chaud</source>
        <translation>computer too hot</translation>
    </message>
</context>
</TS>
