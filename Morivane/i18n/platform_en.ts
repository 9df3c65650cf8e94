<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>MprisPlayerAdaptor</name>
    <message>
        <source>Morivane n&apos;ouvre rien de l&apos;extérieur.</source>
        <translation>Morivane opens nothing from outside.</translation>
    </message>
    <message>
        <source>Morivane ne lit rien pour le moment</source>
        <translation>Morivane is not playing anything right now</translation>
    </message>
</context>
</TS>
