<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AutoMark</name>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
</context>
<context>
    <name>CatalogUnavailableView</name>
    <message>
        <source>Catalogue introuvable</source>
        <translation>Catalog unavailable</translation>
    </message>
    <message>
        <source>Réessayer</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Utiliser le catalogue en ligne</source>
        <translation>Use the online catalog</translation>
    </message>
</context>
<context>
    <name>Plural</name>
    <message>
        <source>aucune scène</source>
        <translation>no scene</translation>
    </message>
    <message>
        <source>1 scène</source>
        <translation>1 scene</translation>
    </message>
    <message>
        <source>%1 scènes</source>
        <translation>%1 scenes</translation>
    </message>
    <message>
        <source>Retour automatique dans 1 seconde</source>
        <translation>Returning automatically in 1 second</translation>
    </message>
    <message>
        <source>Retour automatique dans %1 secondes</source>
        <translation>Returning automatically in %1 seconds</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>1 son</source>
        <translation>1 sound</translation>
    </message>
    <message>
        <source>%1 sons</source>
        <translation>%1 sounds</translation>
    </message>
    <message>
        <source>1 fichier</source>
        <translation>1 file</translation>
    </message>
    <message>
        <source>%1 fichiers</source>
        <translation>%1 files</translation>
    </message>
    <message>
        <source>1 ajouté à Mes fonds.</source>
        <translation>1 added to My wallpapers.</translation>
    </message>
    <message>
        <source>%1 ajoutés à Mes fonds.</source>
        <translation>%1 added to My wallpapers.</translation>
    </message>
</context>
<context>
    <name>VisibleSwitch</name>
    <message>
        <source>activé</source>
        <translation>on</translation>
    </message>
    <message>
        <source>désactivé</source>
        <translation>off</translation>
    </message>
</context>
<context>
    <name>KeyText</name>
    <message>
        <source>Espace</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Échap</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Haut</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Bas</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Retour arrière</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Suppr</source>
        <translation>Del</translation>
    </message>
</context>
</TS>
