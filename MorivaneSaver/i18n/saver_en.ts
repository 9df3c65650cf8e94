<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>SaverMain</name>
    <message>
        <source>« %1 » n’est pas un identifiant de fenêtre</source>
        <translation>“%1” is not a window ID</translation>
    </message>
    <message>
        <source>pas d’affichage : ni DISPLAY ni WAYLAND_DISPLAY n’est défini</source>
        <translation>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>la fenêtre 0x%1 n’existe pas</source>
        <translation>window 0x%1 does not exist</translation>
    </message>
    <message>
        <source>Dessine dans la fenêtre de l’hôte de l’économiseur.</source>
        <translation>Draws in the saver host’s window.</translation>
    </message>
    <message>
        <source>Ouvre une fenêtre plein écran.</source>
        <translation>Opens a full-screen window.</translation>
    </message>
    <message>
        <source>Dessine dans la fenêtre ID.</source>
        <translation>Draws in the window ID.</translation>
    </message>
    <message>
        <source>Lit la scène dans DOSSIER.</source>
        <translation>Reads the scene from FOLDER.</translation>
    </message>
    <message>
        <source>DOSSIER</source>
        <translation>FOLDER</translation>
    </message>
</context>
</TS>
