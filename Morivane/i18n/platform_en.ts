<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>FfmpegVideoFrames</name>
    <message>
        <source>aucune piste vidéo lisible</source>
        <translation>no readable video track</translation>
    </message>
</context>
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
<context>
    <name>Platform</name>
    <message>
        <source>vidéo illisible</source>
        <translation>unreadable video</translation>
    </message>
    <message>
        <source>programme gsettings introuvable</source>
        <translation>gsettings program not found</translation>
    </message>
    <message>
        <source>gsettings ne répond pas</source>
        <translation>gsettings does not answer</translation>
    </message>
    <message>
        <source>la sortie audio ne s&apos;ouvre pas</source>
        <translation>the audio output does not open</translation>
    </message>
    <message>
        <source>la sortie audio ne répond plus</source>
        <translation>the audio output no longer responds</translation>
    </message>
    <message>
        <source>la sortie audio est inutilisable</source>
        <translation>the audio output is unusable</translation>
    </message>
    <message>
        <source>la sortie audio s&apos;est arrêtée</source>
        <translation>the audio output stopped</translation>
    </message>
    <message>
        <source>affichage X11 injoignable</source>
        <translation>X11 display unreachable</translation>
    </message>
    <message>
        <source>format de pixels de l&apos;affichage non pris en charge</source>
        <translation>unsupported display pixel format</translation>
    </message>
    <message>
        <source>écran hors du bureau</source>
        <translation>screen outside the desktop</translation>
    </message>
    <message>
        <source>l&apos;affichage X11 a refusé l&apos;image</source>
        <translation>the X11 display refused the picture</translation>
    </message>
</context>
<context>
    <name>Platform::DesktopPictureSupport</name>
    <message>
        <source>adresse qui n&apos;est pas un fichier local</source>
        <translation>address that is not a local file</translation>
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
        <source>ce bureau ne permet pas de choisir son image</source>
        <translation>this desktop does not let its picture be chosen</translation>
    </message>
</context>
<context>
    <name>Platform::GSettingsDesktopPictures</name>
    <message>
        <source>réglage %1 refusé (%2)</source>
        <translation>setting %1 refused (%2)</translation>
    </message>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>diaporama illisible</source>
        <translation>unreadable slideshow</translation>
    </message>
</context>
<context>
    <name>Platform::LinuxAudioOutput::Stream</name>
    <message>
        <source>aucune sortie audio</source>
        <translation>no audio output</translation>
    </message>
    <message>
        <source>la sortie audio refuse le son en 44100 Hz stéréo</source>
        <translation>the audio output refuses 44100 Hz stereo sound</translation>
    </message>
</context>
<context>
    <name>Platform::PictureFile</name>
    <message>
        <source>fichier illisible</source>
        <translation>unreadable file</translation>
    </message>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>image HEIC illisible (%1)</source>
        <translation>unreadable HEIC picture (%1)</translation>
    </message>
    <message>
        <source>image trop grande</source>
        <translation>picture too large</translation>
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
        <source>écriture impossible (%1)</source>
        <translation>could not write (%1)</translation>
    </message>
</context>
<context>
    <name>Platform::PlasmaDesktopPictures</name>
    <message>
        <source>Plasma ne répond pas (%1)</source>
        <translation>Plasma does not answer (%1)</translation>
    </message>
    <message>
        <source>cette version de Plasma ne permet pas de choisir l&apos;image d&apos;un écran</source>
        <translation>this version of Plasma cannot set the picture of one screen</translation>
    </message>
    <message>
        <source>écran inconnu de Plasma</source>
        <translation>screen unknown to Plasma</translation>
    </message>
    <message>
        <source>Plasma a refusé l&apos;image (%1)</source>
        <translation>Plasma refused the picture (%1)</translation>
    </message>
</context>
<context>
    <name>Platform::XfceDesktopPictures</name>
    <message>
        <source>xfconf a refusé le réglage %1 (%2)</source>
        <translation>xfconf refused the setting %1 (%2)</translation>
    </message>
</context>
<context>
    <name>XdgAutostartLoginItem</name>
    <message>
        <source>le chemin du programme ne peut pas figurer dans une entrée de démarrage</source>
        <translation>the program&apos;s path cannot be written in a startup entry</translation>
    </message>
    <message>
        <source>dossier des programmes de démarrage impossible à créer : %1</source>
        <translation>cannot create the startup programs folder: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à écrire : %1</source>
        <translation>cannot write the startup entry: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à supprimer : %1</source>
        <translation>cannot remove the startup entry: %1</translation>
    </message>
</context>
</TS>
