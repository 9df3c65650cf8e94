<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>LibraryDropTile</name>
    <message>
        <source>Importer des images ou des vidéos</source>
        <translation>Import pictures or videos</translation>
    </message>
    <message>
        <source>Dépose ici</source>
        <translation>Drop here</translation>
    </message>
    <message>
        <source>HEIC · PNG · JPEG · MP4 · MOV</source>
        <translation>HEIC · PNG · JPEG · MP4 · MOV</translation>
    </message>
    <message>
        <source>Images et vidéos</source>
        <translation>Pictures and videos</translation>
    </message>
    <message>
        <source>au plus près de ton écran</source>
        <translation>as close to your display as can be</translation>
    </message>
</context>
<context>
    <name>LibraryModel</name>
    <message>
        <source>vidéo</source>
        <translation>video</translation>
    </message>
    <message>
        <source>Sur ton bureau</source>
        <translation>On your desktop</translation>
    </message>
    <message>
        <source>Mettre en fond d&apos;écran</source>
        <translation>Set as wallpaper</translation>
    </message>
    <message>
        <source>Images et vidéos</source>
        <translation>Pictures and videos</translation>
    </message>
    <message>
        <source>Tes images et tes vidéos</source>
        <translation>Your pictures and videos</translation>
    </message>
    <message>
        <source>sera rognée sur le bureau</source>
        <translation>will be cropped on the desktop</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Format non pris en charge. Utilise une image (HEIC, PNG, JPEG) ou une vidéo (MP4, MOV).</source>
        <translation>Format not supported. Use a picture (HEIC, PNG, JPEG) or a video (MP4, MOV).</translation>
    </message>
    <message>
        <source>Déjà dans Mes fonds.</source>
        <translation>Already in My wallpapers.</translation>
    </message>
    <message>
        <source>Le nom de « %1 » n&apos;a pas pu être enregistré.</source>
        <translation>The name of “%1” could not be saved.</translation>
    </message>
    <message>
        <source>Fond renommé en « %1 ».</source>
        <translation>Wallpaper renamed to “%1”.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;a pas pu être retiré de Mes fonds.</source>
        <translation>“%1” could not be removed from My wallpapers.</translation>
    </message>
    <message>
        <source>« %1 » retiré de Mes fonds.</source>
        <translation>“%1” removed from My wallpapers.</translation>
    </message>
</context>
<context>
    <name>LibraryRemoveDialog</name>
    <message>
        <source>Retirer ce fond de Mes fonds ?</source>
        <translation>Remove this wallpaper from My wallpapers?</translation>
    </message>
    <message>
        <source>La copie gardée par Morivane est effacée. Ton fichier d&apos;origine n&apos;est pas touché.</source>
        <translation>The copy Morivane keeps is deleted. Your original file is not touched.</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
</context>
<context>
    <name>LibraryRenameDialog</name>
    <message>
        <source>Renommer ce fond</source>
        <translation>Rename this wallpaper</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Renommer</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>LibraryRules</name>
    <message>
        <source>Image de l&apos;écran verrouillé, pour tes vidéos</source>
        <translation>Lock screen picture, for your videos</translation>
    </message>
    <message>
        <source>Le système n&apos;anime pas l&apos;écran verrouillé : il montre l&apos;image prise à cet instant de la vidéo</source>
        <translation>The system does not animate the lock screen: it shows the picture taken at this moment of the video</translation>
    </message>
    <message>
        <source>Instant de la vignette</source>
        <translation>Thumbnail moment</translation>
    </message>
    <message>
        <source>Ouvrir le dossier</source>
        <translation>Open the folder</translation>
    </message>
    <message>
        <source>les copies sont rangées dans le dossier de Morivane</source>
        <translation>the copies are kept in Morivane’s folder</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>LibraryTile</name>
    <message>
        <source>vidéo</source>
        <translation>video</translation>
    </message>
    <message>
        <source>Options de %1</source>
        <translation>Options for %1</translation>
    </message>
</context>
<context>
    <name>LibraryTileMenu</name>
    <message>
        <source>Renommer…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Retirer de mes fonds…</source>
        <translation>Remove from my wallpapers…</translation>
    </message>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
</context>
<context>
    <name>MyWallpapersView</name>
    <message>
        <source>Ton ordinateur</source>
        <translation>Your computer</translation>
    </message>
    <message>
        <source>Mes fonds</source>
        <translation>My wallpapers</translation>
    </message>
    <message>
        <source>Importer…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Rien ici pour l&apos;instant</source>
        <translation>Nothing here yet</translation>
    </message>
    <message>
        <source>Dépose une image ou une vidéo n&apos;importe où dans la fenêtre. Morivane en tire une vignette, la range dans son dossier, et la garde même si tu déplaces l&apos;original.</source>
        <translation>Drop a picture or a video anywhere in the window. Morivane makes a thumbnail of it, keeps it in its folder, and keeps it even if you move the original.</translation>
    </message>
    <message>
        <source>Choisir des fichiers…</source>
        <translation>Choose files…</translation>
    </message>
    <message>
        <source>Parcourir le catalogue</source>
        <translation>Browse the catalogue</translation>
    </message>
    <message>
        <source>HEIC · PNG · JPEG · MP4 · MOV · pause automatique en plein écran</source>
        <translation>HEIC · PNG · JPEG · MP4 · MOV · pauses by itself under full screen</translation>
    </message>
    <message>
        <source>Choisis des images ou des vidéos à ajouter à Mes fonds.</source>
        <translation>Choose pictures or videos to add to My wallpapers.</translation>
    </message>
    <message>
        <source>Importer</source>
        <translation>Import</translation>
    </message>
</context>
</TS>
