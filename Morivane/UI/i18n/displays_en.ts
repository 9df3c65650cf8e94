<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>DeckCard</name>
    <message>
        <source>Ouvrir la fiche</source>
        <translation>Open the scene page</translation>
    </message>
    <message>
        <source>Poser sur tous les écrans</source>
        <translation>Set on every display</translation>
    </message>
</context>
<context>
    <name>ScreensDeck</name>
    <message>
        <source>Même scène partout</source>
        <translation>Same scene everywhere</translation>
    </message>
    <message>
        <source>Catalogue</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>Réessayer</source>
        <translation>Try again</translation>
    </message>
</context>
<context>
    <name>ScreensModel</name>
    <message>
        <source>Vivantes</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>Animées</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>Classiques</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>Toutes</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Mes fonds</source>
        <translation>My wallpapers</translation>
    </message>
    <message>
        <source>TON ORDINATEUR · 1 ÉCRAN</source>
        <translation>YOUR COMPUTER · 1 DISPLAY</translation>
    </message>
    <message>
        <source>TON ORDINATEUR · %1 ÉCRANS</source>
        <translation>YOUR COMPUTER · %1 DISPLAYS</translation>
    </message>
    <message>
        <source>1 écran actif · Glisse ou clique une œuvre ci-dessous.</source>
        <translation>1 display in use · Drag or click an artwork below.</translation>
    </message>
    <message>
        <source>Sélectionne un écran ou glisse une vignette dessus pour personnaliser chaque moniteur.</source>
        <translation>Select a display or drag a thumbnail onto it to dress each monitor its own way.</translation>
    </message>
    <message>
        <source> · principal</source>
        <translation> · main</translation>
    </message>
    <message>
        <source>Animée</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>Figée</source>
        <translation>Still</translation>
    </message>
    <message>
        <source>Vivante</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>Image 5K</source>
        <translation>5K picture</translation>
    </message>
    <message>
        <source>aucune scène</source>
        <translation>no scene</translation>
    </message>
    <message>
        <source>Sur %1</source>
        <translation>On %1</translation>
    </message>
    <message>
        <source>Ouvrir la fiche de « %1 »</source>
        <translation>Open the page of “%1”</translation>
    </message>
    <message>
        <source>Aucune scène disponible dans ce rayon.</source>
        <translation>No scene available on this shelf.</translation>
    </message>
    <message>
        <source>Économiseur d&apos;écran animé synchronisé · Image 5K assortie sur l&apos;invite de mot de passe du système · Mémoire par écran branché.</source>
        <translation>Animated screen saver in step · Matching 5K picture behind the system’s password prompt · Remembered per connected display.</translation>
    </message>
    <message>
        <source>Image 5K assortie sur l&apos;écran verrouillé du système · Active l&apos;économiseur Morivane dans Paramètres pour l&apos;animation en veille.</source>
        <translation>Matching 5K picture on the system’s lock screen · Turn on the Morivane screen saver in Settings for the animation while idle.</translation>
    </message>
    <message>
        <source>Poser « %1 » sur %2</source>
        <translation>Set “%1” on %2</translation>
    </message>
</context>
<context>
    <name>ScreensView</name>
    <message>
        <source>Mes écrans</source>
        <translation>My displays</translation>
    </message>
    <message>
        <source>Ton ordinateur</source>
        <translation>Your computer</translation>
    </message>
</context>
</TS>
