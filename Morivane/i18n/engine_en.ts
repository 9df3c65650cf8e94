<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>Pose impossible sur </source>
        <translation>Could not set the picture on </translation>
    </message>
    <message>
        <source>les écrans débranchés retrouveront leur image d&apos;avant à leur retour</source>
        <translation>the unplugged displays will get their earlier picture back when they return</translation>
    </message>
    <message>
        <source>Fond retiré : %1.</source>
        <translation>Scene removed: %1.</translation>
    </message>
    <message>
        <source>Fond retiré : l&apos;image de bureau par défaut du système est en place (l&apos;image d&apos;avant n&apos;était pas connue).</source>
        <translation>Scene removed: the system&apos;s default desktop picture is in place (the earlier picture was not known).</translation>
    </message>
    <message>
        <source>Fond retiré : l&apos;image de bureau par défaut du système est en place (l&apos;image d&apos;avant n&apos;était pas connue) ; %1.</source>
        <translation>Scene removed: the system&apos;s default desktop picture is in place (the earlier picture was not known); %1.</translation>
    </message>
    <message>
        <source>Fond retiré : chaque écran a retrouvé son image d&apos;avant.</source>
        <translation>Scene removed: every display has its earlier picture back.</translation>
    </message>
    <message>
        <source>Fond retiré : les écrans branchés ont retrouvé leur image d&apos;avant ; %1.</source>
        <translation>Scene removed: the connected displays have their earlier picture back; %1.</translation>
    </message>
    <message>
        <source>Mode Œuvre activé : icônes du bureau masquées.</source>
        <translation>Artwork mode on: desktop icons hidden.</translation>
    </message>
    <message>
        <source>Mode Œuvre désactivé : icônes du bureau rétablies.</source>
        <translation>Artwork mode off: desktop icons back.</translation>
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
<context>
    <name>WallpaperService</name>
    <message>
        <source>sur le bureau et l&apos;écran de verrouillage</source>
        <translation>on the desktop and the lock screen</translation>
    </message>
    <message>
        <source>sur %1</source>
        <translation>on %1</translation>
    </message>
    <message>
        <source>Posé %1 : %2.</source>
        <translation>Set %1: %2.</translation>
    </message>
    <message>
        <source>Téléchargement terminé</source>
        <translation>Download finished</translation>
    </message>
    <message>
        <source>%1 est posée.</source>
        <translation>%1 is set.</translation>
    </message>
    <message>
        <source> (forcé)</source>
        <translation> (forced)</translation>
    </message>
</context>
<context>
    <name>DesktopPreview</name>
    <message>
        <source>Aperçu terminé : %1 n&apos;a pas été gardée.</source>
        <translation>Preview over: %1 was not kept.</translation>
    </message>
    <message>
        <source>Gardé : %1.</source>
        <translation>Kept: %1.</translation>
    </message>
</context>
</TS>
