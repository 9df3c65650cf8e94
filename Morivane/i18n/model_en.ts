<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>dégagé</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>pluie</source>
        <translation>rain</translation>
    </message>
    <message>
        <source>brume</source>
        <translation>mist</translation>
    </message>
    <message>
        <source>neige</source>
        <translation>snow</translation>
    </message>
    <message>
        <source>orage</source>
        <translation>storm</translation>
    </message>
    <message>
        <source>aube</source>
        <translation>dawn</translation>
    </message>
    <message>
        <source>jour</source>
        <translation>day</translation>
    </message>
    <message>
        <source>crépuscule</source>
        <translation>dusk</translation>
    </message>
    <message>
        <source>nuit</source>
        <translation>night</translation>
    </message>
    <message>
        <source>aurore</source>
        <translation>sunrise</translation>
    </message>
    <message>
        <source>coucher de soleil</source>
        <translation>sunset</translation>
    </message>
    <message>
        <source>matin</source>
        <translation>morning</translation>
    </message>
    <message>
        <source>midi</source>
        <translation>noon</translation>
    </message>
    <message>
        <source>après-midi</source>
        <translation>afternoon</translation>
    </message>
    <message>
        <source>image de référence</source>
        <translation>reference image</translation>
    </message>
    <message>
        <source>printemps</source>
        <translation>spring</translation>
    </message>
    <message>
        <source>été</source>
        <translation>summer</translation>
    </message>
    <message>
        <source>automne</source>
        <translation>autumn</translation>
    </message>
    <message>
        <source>hiver</source>
        <translation>winter</translation>
    </message>
    <message>
        <source>Toutes</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Fixes</source>
        <translation>Still</translation>
    </message>
    <message>
        <source>Animées</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>Vivantes</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>Animée</source>
        <translation>Animated</translation>
    </message>
    <message>
        <source>Vivante</source>
        <translation>Living</translation>
    </message>
    <message>
        <source>Pluie</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Nuit calme</source>
        <translation>Calm night</translation>
    </message>
    <message>
        <source>Chaleur / Cosy</source>
        <translation>Warmth / Cosy</translation>
    </message>
    <message>
        <source>Neige</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>Ambre &amp; Or</source>
        <translation>Amber &amp; Gold</translation>
    </message>
    <message>
        <source>Bleu nuit</source>
        <translation>Midnight blue</translation>
    </message>
    <message>
        <source>Émeraude</source>
        <translation>Emerald</translation>
    </message>
    <message>
        <source>Crépuscule</source>
        <translation>Twilight</translation>
    </message>
    <message>
        <source>Givre &amp; Brume</source>
        <translation>Frost &amp; Mist</translation>
    </message>
    <message>
        <source>Japon</source>
        <translation>Japan</translation>
    </message>
    <message>
        <source>Montagnes</source>
        <translation>Mountains</translation>
    </message>
    <message>
        <source>Villes, nuit &amp; pluie</source>
        <translation>Cities, night &amp; rain</translation>
    </message>
    <message>
        <source>Côtes &amp; océan</source>
        <translation>Coasts &amp; ocean</translation>
    </message>
    <message>
        <source>Forêts</source>
        <translation>Forests</translation>
    </message>
    <message>
        <source>Ciel nocturne &amp; aurores</source>
        <translation>Night sky &amp; auroras</translation>
    </message>
    <message>
        <source>Espace</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Déserts &amp; glaces</source>
        <translation>Deserts &amp; ice</translation>
    </message>
    <message>
        <source>Cosy</source>
        <translation>Cosy</translation>
    </message>
    <message>
        <source>Abstrait</source>
        <translation>Abstract</translation>
    </message>
    <message>
        <source>Anime &amp; lofi</source>
        <translation>Anime &amp; lo-fi</translation>
    </message>
    <message>
        <source>Mes fonds</source>
        <translation>My wallpapers</translation>
    </message>
</context>
</TS>
