<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>EvolutionColumn</name>
    <message>
        <source>1 · Évolution naturelle de l'œuvre</source>
        <translation>1 · Natural evolution of the artwork</translation>
    </message>
    <message>
        <source>Soleil et météo locale</source>
        <translation>Local sun and weather</translation>
    </message>
    <message>
        <source>Autorise la localisation pour caler l'aube, le crépuscule et la pluie sur ta ville.</source>
        <translation>Allow location to align dawn, dusk and rain with your town.</translation>
    </message>
    <message>
        <source>Autoriser</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Soleil local</source>
        <translation>Local sun</translation>
    </message>
    <message>
        <source>Ciel réel</source>
        <translation>Real sky</translation>
    </message>
    <message>
        <source>Météo &amp; saison</source>
        <translation>Weather &amp; season</translation>
    </message>
    <message>
        <source>Ambiance sonore</source>
        <translation>Sound ambiance</translation>
    </message>
    <message>
        <source>S'adapte au moment du jour et au ciel</source>
        <translation>Adapts to the time of day and the sky</translation>
    </message>
    <message>
        <source>Ambiance ›</source>
        <translation>Ambiance ›</translation>
    </message>
</context>
<context>
    <name>RotationColumn</name>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Même œuvre gardée</source>
        <translation>Same artwork kept</translation>
    </message>
    <message>
        <source>à la demande</source>
        <translation>on request</translation>
    </message>
    <message>
        <source>ajoute un 2ᵉ favori ♡</source>
        <translation>add a 2nd favourite ♡</translation>
    </message>
    <message>
        <source>ajoute au moins 2 favoris ♡</source>
        <translation>add at least 2 favourites ♡</translation>
    </message>
    <message>
        <source>aucune scène dans ce choix</source>
        <translation>no scene in this choice</translation>
    </message>
</context>
<context>
    <name>RotationColumnView</name>
    <message>
        <source>2 · Rotation d'œuvres</source>
        <translation>2 · Artwork rotation</translation>
    </message>
    <message>
        <source>Changer d'œuvre</source>
        <translation>Change artwork</translation>
    </message>
    <message>
        <source>Poser une autre scène automatiquement</source>
        <translation>Set another scene automatically</translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation>Pace</translation>
    </message>
    <message>
        <source>Intervalle entre deux scènes</source>
        <translation>Interval between two scenes</translation>
    </message>
    <message>
        <source>L'œuvre actuelle reste sur ton bureau et vit au rythme du soleil.</source>
        <translation>The current artwork stays on your desktop and lives with the sun.</translation>
    </message>
    <message>
        <source>Au hasard</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Puiser dans</source>
        <translation>Draw from</translation>
    </message>
    <message>
        <source>Suivante</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>ScheduleHero</name>
    <message>
        <source>Ta journée</source>
        <translation>Your day</translation>
    </message>
</context>
<context>
    <name>ScheduleModel</name>
    <message>
        <source>TON ORDINATEUR · RYTHME SOLAIRE</source>
        <translation>YOUR COMPUTER · SOLAR RHYTHM</translation>
    </message>
    <message>
        <source>SUR TON BUREAU · </source>
        <translation>ON YOUR DESKTOP · </translation>
    </message>
    <message>
        <source>Aucune scène posée</source>
        <translation>No scene set</translation>
    </message>
    <message>
        <source>Explorer ses 120 états</source>
        <translation>Explore its 120 states</translation>
    </message>
    <message>
        <source>Fiche de l'œuvre</source>
        <translation>Artwork details</translation>
    </message>
    <message>
        <source>Explorer les saisons et météos de « %1 »</source>
        <translation>Explore the seasons and weathers of “%1”</translation>
    </message>
    <message>
        <source>Maintenant · </source>
        <translation>Now · </translation>
    </message>
    <message>
        <source>, dès </source>
        <translation>, from </translation>
    </message>
    <message>
        <source>, en ce moment</source>
        <translation>, right now</translation>
    </message>
    <message>
        <source>Ouvrir « %1 » dès %2</source>
        <translation>Open “%1” from %2</translation>
    </message>
    <message>
        <source>Cette œuvre garde une lumière unique toute la journée. Les scènes vivantes évoluent avec le soleil et la météo.</source>
        <translation>This artwork keeps a single light all day. Living scenes change with the sun and the weather.</translation>
    </message>
    <message>
        <source>Pose une scène vivante sur ton bureau pour voir ses six moments se relayer au fil du soleil.</source>
        <translation>Set a living scene on your desktop to see its six moments follow the sun.</translation>
    </message>
    <message>
        <source>État figé</source>
        <translation>Frozen state</translation>
    </message>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Lever %1 · coucher %2</source>
        <translation>Sunrise %1 · sunset %2</translation>
    </message>
    <message>
        <source>Lieu inconnu · heures fixes</source>
        <translation>Unknown place · fixed hours</translation>
    </message>
    <message>
        <source>Heures fixes · Autorise la localisation ci-dessous pour suivre ton soleil et ta météo réelle.</source>
        <translation>Fixed hours · Allow location below to follow your sun and your real weather.</translation>
    </message>
</context>
<context>
    <name>ScheduleStopCard</name>
    <message>
        <source>Actif</source>
        <translation>Active</translation>
    </message>
</context>
<context>
    <name>ScheduleTimeline</name>
    <message>
        <source>Scènes vivantes</source>
        <translation>Living scenes</translation>
    </message>
</context>
<context>
    <name>ScheduleView</name>
    <message>
        <source>Ta journée</source>
        <translation>Your day</translation>
    </message>
    <message>
        <source>Cliquer pour réafficher Ta journée</source>
        <translation>Click to show Your day again</translation>
    </message>
    <message>
        <source>Cliquer pour admirer la scène entière sans interface</source>
        <translation>Click to admire the whole scene without interface</translation>
    </message>
    <message>
        <source>Ton ordinateur</source>
        <translation>Your computer</translation>
    </message>
</context>
</TS>
