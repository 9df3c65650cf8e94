<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>BrowseCell</name>
    <message>
        <source>Ouvrir la fiche</source>
        <translation>Open the scene page</translation>
    </message>
</context>
<context>
    <name>BrowseFooter</name>
    <message>
        <source>Lecture du catalogue…</source>
        <translation>Reading the catalogue…</translation>
    </message>
    <message>
        <source>Dans tes fonds</source>
        <translation>In your wallpapers</translation>
    </message>
</context>
<context>
    <name>BrowseHeader</name>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Scènes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Vider</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>BrowseModel</name>
    <message>
        <source>Classiques</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>Favoris</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Toutes les scènes</source>
        <translation>All scenes</translation>
    </message>
    <message>
        <source>Ordre conseillé</source>
        <translation>Suggested order</translation>
    </message>
    <message>
        <source>Par nom</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>Par catégorie</source>
        <translation>By category</translation>
    </message>
    <message>
        <source>Aucun résultat pour « %1 »</source>
        <translation>No results for “%1”</translation>
    </message>
    <message>
        <source>Essaie un autre mot, ou vide la recherche.</source>
        <translation>Try another word, or clear the search.</translation>
    </message>
    <message>
        <source>Vider la recherche</source>
        <translation>Clear the search</translation>
    </message>
    <message>
        <source>Aucun favori pour l&apos;instant</source>
        <translation>No favourites yet</translation>
    </message>
    <message>
        <source>Le bouton ♡, sur l&apos;Accueil ou sur la fiche d&apos;une scène, en ajoute un.</source>
        <translation>The ♡ button, on Home or on a scene&apos;s page, adds one.</translation>
    </message>
    <message>
        <source>Voir tout le catalogue</source>
        <translation>See the whole catalogue</translation>
    </message>
    <message>
        <source>Aucune scène ici</source>
        <translation>No scenes here</translation>
    </message>
    <message>
        <source>Ce filtre ne donne rien pour l&apos;instant.</source>
        <translation>This filter gives nothing for now.</translation>
    </message>
    <message>
        <source>Tape un mot</source>
        <translation>Type a word</translation>
    </message>
    <message>
        <source>accents et casse ignorés</source>
        <translation>accents and case ignored</translation>
    </message>
    <message>
        <source>%1 · accents et casse ignorés</source>
        <translation>%1 · accents and case ignored</translation>
    </message>
    <message>
        <source>Trier : %1</source>
        <translation>Sort: %1</translation>
    </message>
    <message>
        <source>Toutes</source>
        <translation>All</translation>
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
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Catégorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Toutes les catégories</source>
        <translation>All categories</translation>
    </message>
    <message>
        <source>Humeur</source>
        <translation>Mood</translation>
    </message>
    <message>
        <source>Toutes les humeurs</source>
        <translation>All moods</translation>
    </message>
    <message>
        <source>Teinte</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Toutes les teintes</source>
        <translation>All colours</translation>
    </message>
</context>
<context>
    <name>StudioSection</name>
    <message>
        <source>En studio</source>
        <translation>In the studio</translation>
    </message>
    <message>
        <source>Prochaines scènes animées 4K (120 états chacune)</source>
        <translation>Upcoming 4K animated scenes (120 states each)</translation>
    </message>
    <message>
        <source>— Ajoutées automatiquement dès leur sortie du studio</source>
        <translation>— Added automatically as soon as they leave the studio</translation>
    </message>
    <message>
        <source>Déjà posables en 5K Vivante</source>
        <translation>Already available as 5K Living</translation>
    </message>
    <message>
        <source>Déjà posable en scène vivante 5K ; la boucle animée 4K (120 états) s&apos;ajoutera automatiquement dès sa sortie du studio</source>
        <translation>Already available as a 5K living scene; the 4K animated loop (120 states) will be added automatically as soon as it leaves the studio</translation>
    </message>
    <message>
        <source>En studio · 120 états 4K</source>
        <translation>In the studio · 120 4K states</translation>
    </message>
</context>
</TS>
