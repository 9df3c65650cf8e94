<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>LoginItem</name>
    <message>
        <source>dossier des programmes de démarrage impossible à créer : %1</source>
        <translation>cannot create the startup programs folder: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à supprimer : %1</source>
        <translation>cannot remove the startup entry: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à écrire : %1</source>
        <translation>cannot write the startup entry: %1</translation>
    </message>
    <message>
        <source>le chemin du programme ne peut pas figurer dans une entrée de démarrage</source>
        <translation>the program's path cannot be written in a startup entry</translation>
    </message>
</context>
</TS>
