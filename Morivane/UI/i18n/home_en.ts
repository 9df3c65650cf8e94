<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>DayStrip</name>
    <message>
        <source>%1 · aperçu solaire</source>
        <translation>%1 · solar preview</translation>
    </message>
    <message>
        <source>%1 jusqu&apos;à %2</source>
        <translation>%1 until %2</translation>
    </message>
</context>
<context>
    <name>HomeActions</name>
    <message>
        <source>Mettre en fond d&apos;écran</source>
        <translation>Set as wallpaper</translation>
    </message>
    <message>
        <source>Régler la musique et les sons dans Ambiance</source>
        <translation>Adjust the music and sounds in Ambiance</translation>
    </message>
    <message>
        <source>Poser « %1 » sur ton bureau (Ctrl+↩)</source>
        <translation>Set “%1” on your desktop (Ctrl+↩)</translation>
    </message>
    <message>
        <source>Le son et la musique en cours ; ils se règlent dans Ambiance</source>
        <translation>The sound and music playing; adjust them in Ambiance</translation>
    </message>
    <message>
        <source>Ce lieu n&apos;a pas encore de son</source>
        <translation>This place has no sound yet</translation>
    </message>
    <message>
        <source>Mettre en pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance</source>
        <translation>Listen to the ambiance</translation>
    </message>
</context>
<context>
    <name>HomeCaption</name>
    <message>
        <source>Ouvrir la fiche de « %1 »</source>
        <translation>Open the page of “%1”</translation>
    </message>
</context>
<context>
    <name>HomeDayStrip</name>
    <message>
        <source>Voir les six moments de la journée (Ta journée)</source>
        <translation>See the six moments of the day (Your day)</translation>
    </message>
</context>
<context>
    <name>HomeEmpty</name>
    <message>
        <source>Sur ton bureau : %1</source>
        <translation>On your desktop: %1</translation>
    </message>
</context>
<context>
    <name>HomeEmptyPage</name>
    <message>
        <source>Lecture du catalogue…</source>
        <translation>Reading the catalogue…</translation>
    </message>
    <message>
        <source>Ce fond vient d&apos;un autre catalogue : il reste posé, mais sa fiche n&apos;est pas ici. Choisis une scène pour le remplacer.</source>
        <translation>This wallpaper comes from another catalogue: it stays on, but its page is not here. Choose a scene to replace it.</translation>
    </message>
    <message>
        <source>Au hasard</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Retirer le fond</source>
        <translation>Remove the wallpaper</translation>
    </message>
    <message>
        <source>Aucun fond posé pour l&apos;instant</source>
        <translation>No wallpaper set yet</translation>
    </message>
    <message>
        <source>Ouvre Toutes les scènes, choisis-en une, appuie sur Poser. Elle ira sur le bureau et sur l&apos;écran de verrouillage.</source>
        <translation>Open All scenes, choose one and press Set. It goes on the desktop and the lock screen.</translation>
    </message>
    <message>
        <source>Toutes les scènes</source>
        <translation>All scenes</translation>
    </message>
</context>
<context>
    <name>HomeHero</name>
    <message>
        <source>Cliquer ou appuyer sur Espace pour réafficher l&apos;interface</source>
        <translation>Click or press Space to show the interface again</translation>
    </message>
    <message>
        <source>Cliquer ou appuyer sur Espace pour admirer l&apos;œuvre en plein cadre</source>
        <translation>Click or press Space to admire the artwork full frame</translation>
    </message>
</context>
<context>
    <name>HomeKickerRow</name>
    <message>
        <source>Ouvrir Ta journée</source>
        <translation>Open Your day</translation>
    </message>
    <message>
        <source>Activer soleil &amp; météo ›</source>
        <translation>Turn on sun &amp; weather ›</translation>
    </message>
    <message>
        <source>Synchroniser l&apos;heure du soleil et la météo locale</source>
        <translation>Follow the sun’s hours and the local weather</translation>
    </message>
    <message>
        <source>Ouvrir Mes écrans</source>
        <translation>Open My displays</translation>
    </message>
</context>
<context>
    <name>HomeShelf</name>
    <message>
        <source>Voir les précédentes</source>
        <translation>See the previous ones</translation>
    </message>
    <message>
        <source>Voir les suivantes</source>
        <translation>See the next ones</translation>
    </message>
    <message>
        <source>Toutes les scènes</source>
        <translation>All scenes</translation>
    </message>
</context>
<context>
    <name>KickerRow</name>
    <message>
        <source>animée</source>
        <translation>animated</translation>
    </message>
    <message>
        <source>immobile</source>
        <translation>still</translation>
    </message>
    <message>
        <source>Sur ton bureau</source>
        <translation>On your desktop</translation>
    </message>
    <message>
        <source>Aperçu sur l&apos;Accueil</source>
        <translation>Preview on Home</translation>
    </message>
    <message>
        <source>%1 écrans</source>
        <translation>%1 displays</translation>
    </message>
</context>
<context>
    <name>ShelfCards</name>
    <message>
        <source>Animée</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>, sur ton bureau</source>
        <translation>, on your desktop</translation>
    </message>
</context>
<context>
    <name>ShelfTabs</name>
    <message>
        <source>Scènes vivantes</source>
        <translation>Living scenes</translation>
    </message>
    <message>
        <source>Scènes animées</source>
        <translation>Animated scenes</translation>
    </message>
</context>
</TS>
