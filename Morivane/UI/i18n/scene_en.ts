<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>LoopPreview</name>
    <message>
        <source>Aperçu animé</source>
        <translation>Animated preview</translation>
    </message>
</context>
</TS>
