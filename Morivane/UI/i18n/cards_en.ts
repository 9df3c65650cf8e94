<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>PieceCard</name>
    <message>
        <source>Pose…</source>
        <translation>Setting…</translation>
    </message>
    <message>
        <source>Posée</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>image fixe</source>
        <translation>still image</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Ajouter aux favoris</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>Retirer des favoris</source>
        <translation>Remove from favorites</translation>
    </message>
</context>
<context>
    <name>PieceContextMenu</name>
    <message>
        <source>Sur ton bureau</source>
        <translation>On your desktop</translation>
    </message>
    <message>
        <source>Mettre en fond d'écran</source>
        <translation>Set as wallpaper</translation>
    </message>
    <message>
        <source>Mettre l'ambiance en pause</source>
        <translation>Pause the ambiance</translation>
    </message>
    <message>
        <source>Écouter l'ambiance</source>
        <translation>Listen to the ambiance</translation>
    </message>
    <message>
        <source>Ajouter aux favoris</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>Retirer des favoris</source>
        <translation>Remove from favorites</translation>
    </message>
    <message>
        <source>« %1 » ajouté aux favoris.</source>
        <translation>“%1” added to favorites.</translation>
    </message>
    <message>
        <source>« %1 » retiré des favoris.</source>
        <translation>“%1” removed from favorites.</translation>
    </message>
</context>
<context>
    <name>Rail</name>
    <message>
        <source>Bande de scènes</source>
        <translation>Scene strip</translation>
    </message>
    <message>
        <source>Flèches gauche et droite pour faire défiler</source>
        <translation>Left and right arrows to scroll</translation>
    </message>
    <message>
        <source>Voir ce qui précède</source>
        <translation>See previous</translation>
    </message>
    <message>
        <source>Voir la suite</source>
        <translation>See more</translation>
    </message>
</context>
<context>
    <name>VolumeControl</name>
    <message>
        <source>Couper %1</source>
        <translation>Mute %1</translation>
    </message>
    <message>
        <source>Rallumer %1</source>
        <translation>Unmute %1</translation>
    </message>
    <message>
        <source>Volume %1</source>
        <translation>%1 volume</translation>
    </message>
</context>
</TS>
