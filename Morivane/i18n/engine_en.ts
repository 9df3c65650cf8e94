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
</TS>
