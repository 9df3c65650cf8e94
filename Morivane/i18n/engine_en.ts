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
    <name>SaverHandOff</name>
    <message>
        <source>Module MorivaneSaver.saver introuvable dans le paquet de l&apos;application.</source>
        <translation>The MorivaneSaver.saver module is missing from the application package.</translation>
    </message>
    <message>
        <source>Module Morivane installé dans Économiseur d&apos;écran.</source>
        <translation>Morivane module installed in Screen Saver.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Impossible de copier %1 : %2</source>
        <translation>Could not copy %1: %2</translation>
    </message>
    <message>
        <source>Chemin impossible à inscrire pour l’économiseur d’écran : %1</source>
        <translation>This path cannot be registered for the screen saver: %1</translation>
    </message>
    <message>
        <source>Impossible de lire %1</source>
        <translation>Could not read %1</translation>
    </message>
    <message>
        <source>Impossible d’écrire %1 : %2</source>
        <translation>Could not write %1: %2</translation>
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
