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
</TS>
