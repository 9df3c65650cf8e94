<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>MenuModel</name>
    <message>
        <source>Ouvrir la fenêtre</source>
        <translation>Open the window</translation>
    </message>
    <message>
        <source>Accueil</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Toutes les scènes</source>
        <translation>All scenes</translation>
    </message>
    <message>
        <source>Ambiance</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>Mes fonds</source>
        <translation>My wallpapers</translation>
    </message>
    <message>
        <source>Ta journée</source>
        <translation>Your day</translation>
    </message>
    <message>
        <source>Mes écrans</source>
        <translation>My displays</translation>
    </message>
    <message>
        <source>Favoris</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Vivantes</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>Animées</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Ouvrir le panneau</source>
        <translation>Open the panel</translation>
    </message>
    <message>
        <source>Fond suivant</source>
        <translation>Next wallpaper</translation>
    </message>
    <message>
        <source>Au hasard</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Ajouter ou retirer des favoris</source>
        <translation>Add to or remove from favourites</translation>
    </message>
    <message>
        <source>Mettre l&apos;animation en pause</source>
        <translation>Pause the animation</translation>
    </message>
    <message>
        <source>Reprendre l&apos;animation</source>
        <translation>Resume the animation</translation>
    </message>
    <message>
        <source>Rétablir les icônes du bureau</source>
        <translation>Show the desktop icons again</translation>
    </message>
    <message>
        <source>Mode Œuvre (masquer les icônes du bureau)</source>
        <translation>Artwork mode (hide the desktop icons)</translation>
    </message>
    <message>
        <source>Retirer le fond</source>
        <translation>Remove the wallpaper</translation>
    </message>
    <message>
        <source>Mettre en pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Morceau suivant</source>
        <translation>Next track</translation>
    </message>
    <message>
        <source>Morceau précédent</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>Ambiance de la scène</source>
        <translation>Scene ambiance</translation>
    </message>
    <message>
        <source>Tes réglages</source>
        <translation>Your settings</translation>
    </message>
    <message>
        <source>Fermer le mini-lecteur</source>
        <translation>Close the mini player</translation>
    </message>
    <message>
        <source>Mini-lecteur</source>
        <translation>Mini player</translation>
    </message>
    <message>
        <source>Minuteur de veille</source>
        <translation>Sleep timer</translation>
    </message>
    <message>
        <source>Aide Morivane</source>
        <translation>Morivane Help</translation>
    </message>
    <message>
        <source>Signaler un problème…</source>
        <translation>Report a problem…</translation>
    </message>
    <message>
        <source>Revoir la présentation</source>
        <translation>Replay the introduction</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Scène</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Réglages…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Quitter Morivane</source>
        <translation>Quit Morivane</translation>
    </message>
    <message>
        <source>à la demande</source>
        <translation>on request</translation>
    </message>
    <message>
        <source>« %1 » ajouté aux favoris.</source>
        <translation>“%1” added to favourites.</translation>
    </message>
    <message>
        <source>« %1 » retiré des favoris.</source>
        <translation>“%1” removed from favourites.</translation>
    </message>
</context>
<context>
    <name>TopMenuModel</name>
    <message>
        <source>Accueil</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Scènes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Ambiance</source>
        <translation>Ambiance</translation>
    </message>
    <message>
        <source>Mes fonds</source>
        <translation>My wallpapers</translation>
    </message>
    <message>
        <source>Ta journée</source>
        <translation>Your day</translation>
    </message>
    <message>
        <source>Mes écrans</source>
        <translation>My displays</translation>
    </message>
    <message>
        <source>Rechercher (Ctrl+F)</source>
        <translation>Search (Ctrl+F)</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>BrandBadgeModel</name>
    <message>
        <source>Morivane, revenir à l&apos;Accueil</source>
        <translation>Morivane, back to Home</translation>
    </message>
</context>
<context>
    <name>CrepusculeToggleModel</name>
    <message>
        <source>Passer l&apos;interface en sombre</source>
        <translation>Switch the interface to dark</translation>
    </message>
    <message>
        <source>Passer l&apos;interface en clair</source>
        <translation>Switch the interface to light</translation>
    </message>
    <message>
        <source>Interface sombre</source>
        <translation>Dark interface</translation>
    </message>
    <message>
        <source>désactivée</source>
        <translation>off</translation>
    </message>
    <message>
        <source>activée</source>
        <translation>on</translation>
    </message>
</context>
<context>
    <name>GalleryWindow</name>
    <message>
        <source>Morivane</source>
        <translation>Morivane</translation>
    </message>
</context>
<context>
    <name>NoticeStackModel</name>
    <message>
        <source>Hors ligne : les scènes déjà téléchargées restent disponibles.</source>
        <translation>Offline: the scenes already downloaded stay available.</translation>
    </message>
    <message>
        <source>Ce catalogue demande Morivane %1 : mets l&apos;app à jour pour voir les nouvelles scènes.</source>
        <translation>This catalogue needs Morivane %1: update the app to see the new scenes.</translation>
    </message>
    <message>
        <source>Téléchargement de %1…</source>
        <translation>Downloading %1…</translation>
    </message>
</context>
<context>
    <name>NoticeToast</name>
    <message>
        <source>Fermer le message</source>
        <translation>Close the message</translation>
    </message>
</context>
<context>
    <name>RemoveWallpaper</name>
    <message>
        <source>Retirer le fond posé par Morivane ?</source>
        <translation>Remove the wallpaper Morivane set?</translation>
    </message>
    <message>
        <source>Chaque écran retrouve l&apos;image qu&apos;il avait avant, et l&apos;animation s&apos;arrête.</source>
        <translation>Each display gets back the picture it had before, and the animation stops.</translation>
    </message>
    <message>
        <source>Retirer le fond</source>
        <translation>Remove the wallpaper</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RemoveWallpaperDialog</name>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
</context>
<context>
    <name>SupportMail</name>
    <message>
        <source>

—
Morivane %1 · %2 · écrans %3</source>
        <translation>

—
Morivane %1 · %2 · displays %3</translation>
    </message>
    <message>
        <source>Morivane : un problème</source>
        <translation>Morivane: a problem</translation>
    </message>
</context>
<context>
    <name>TopMenu</name>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Effacer la recherche</source>
        <translation>Clear the search</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Morivane</source>
        <translation>Morivane</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Réduire</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Agrandir</source>
        <translation>Maximise</translation>
    </message>
</context>
</TS>
