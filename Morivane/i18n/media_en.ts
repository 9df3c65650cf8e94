<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>image illisible</source>
        <translation>unreadable picture</translation>
    </message>
    <message>
        <source>type de fichier non pris en charge</source>
        <translation>unsupported file type</translation>
    </message>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>dossier impossible à créer</source>
        <translation>the folder could not be created</translation>
    </message>
    <message>
        <source>copie impossible (%1)</source>
        <translation>the copy failed (%1)</translation>
    </message>
    <message>
        <source>dossier des imports indisponible</source>
        <translation>the imports folder is unavailable</translation>
    </message>
    <message>
        <source>Image illisible : %1</source>
        <translation>Unreadable picture: %1</translation>
    </message>
    <message>
        <source>Écriture HEIC impossible : %1</source>
        <translation>Could not write the HEIC file: %1</translation>
    </message>
</context>
<context>
    <name>Platform::FfmpegVideoFrames</name>
    <message>
        <source>vidéo illisible</source>
        <translation>unreadable video</translation>
    </message>
    <message>
        <source>aucune piste vidéo lisible</source>
        <translation>no readable video track</translation>
    </message>
</context>
<context>
    <name>Platform::LibheifWriter</name>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>aucune image à écrire</source>
        <translation>no picture to write</translation>
    </message>
    <message>
        <source>image trop grande ou vide</source>
        <translation>picture too large or empty</translation>
    </message>
</context>
<context>
    <name>Platform::WholePicture</name>
    <message>
        <source>image illisible (%1)</source>
        <translation>unreadable image (%1)</translation>
    </message>
    <message>
        <source>image trop grande (%1 × %2 pixels, %3 mégapixels au plus)</source>
        <translation>image too large (%1 × %2 pixels, %3 megapixels at most)</translation>
    </message>
    <message>
        <source>fichier illisible</source>
        <translation>unreadable file</translation>
    </message>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>image incomplète (le fichier s'arrête avant la fin de l'image)</source>
        <translation>incomplete image (the file ends before the image does)</translation>
    </message>
</context>
</TS>
