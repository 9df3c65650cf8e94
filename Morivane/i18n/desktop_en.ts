<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>DesktopPictures</name>
    <message>
        <source>Plasma a refusé l&apos;image (%1)</source>
        <translation>Plasma refused the picture (%1)</translation>
    </message>
    <message>
        <source>Plasma ne répond pas (%1)</source>
        <translation>Plasma does not answer (%1)</translation>
    </message>
    <message>
        <source>adresse qui n&apos;est pas un fichier local</source>
        <translation>address that is not a local file</translation>
    </message>
    <message>
        <source>affichage X11 injoignable</source>
        <translation>X11 display unreachable</translation>
    </message>
    <message>
        <source>ce bureau ne permet pas de choisir son image</source>
        <translation>this desktop does not let its picture be chosen</translation>
    </message>
    <message>
        <source>cette version de Plasma ne permet pas de choisir l&apos;image d&apos;un écran</source>
        <translation>this version of Plasma cannot set the picture of one screen</translation>
    </message>
    <message>
        <source>copie impossible</source>
        <translation>could not copy</translation>
    </message>
    <message>
        <source>diaporama illisible</source>
        <translation>unreadable slideshow</translation>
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
        <source>format de pixels de l&apos;affichage non pris en charge</source>
        <translation>unsupported display pixel format</translation>
    </message>
    <message>
        <source>image HEIC illisible (%1)</source>
        <translation>unreadable HEIC picture (%1)</translation>
    </message>
    <message>
        <source>image HEIC illisible</source>
        <translation>unreadable HEIC picture</translation>
    </message>
    <message>
        <source>image illisible (%1)</source>
        <translation>unreadable picture (%1)</translation>
    </message>
    <message>
        <source>image incomplète (le fichier s'arrête avant la fin de l'image)</source>
        <translation>incomplete picture (the file ends before the picture does)</translation>
    </message>
    <message>
        <source>image trop grande (%1 × %2 pixels, %3 mégapixels au plus)</source>
        <translation>picture too large (%1 × %2 pixels, %3 megapixels at most)</translation>
    </message>
    <message>
        <source>image trop grande</source>
        <translation>picture too large</translation>
    </message>
    <message>
        <source>l&apos;affichage X11 a refusé l&apos;image</source>
        <translation>the X11 display refused the picture</translation>
    </message>
    <message>
        <source>lecture du réglage %1 impossible (%2)</source>
        <translation>could not read the setting %1 (%2)</translation>
    </message>
    <message>
        <source>programme gsettings introuvable</source>
        <translation>gsettings program not found</translation>
    </message>
    <message>
        <source>réglage %1 refusé (%2)</source>
        <translation>setting %1 refused (%2)</translation>
    </message>
    <message>
        <source>xfconf a refusé le réglage %1 (%2)</source>
        <translation>xfconf refused the setting %1 (%2)</translation>
    </message>
    <message>
        <source>écran hors du bureau</source>
        <translation>screen outside the desktop</translation>
    </message>
    <message>
        <source>écran inconnu de Plasma</source>
        <translation>screen unknown to Plasma</translation>
    </message>
    <message>
        <source>écriture impossible (%1)</source>
        <translation>could not write (%1)</translation>
    </message>
    <message>
        <source>gsettings ne répond pas</source>
        <translation>gsettings does not answer</translation>
    </message>
</context>
</TS>
