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
</TS>
