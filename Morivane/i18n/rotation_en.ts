<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>RotationService</name>
    <message>
        <source>au réveil</source>
        <translation>on wake</translation>
    </message>
    <message>
        <source>rotation quotidienne</source>
        <translation>daily rotation</translation>
    </message>
    <message>
        <source>rotation toutes les %1 h</source>
        <translation>rotation every %1 h</translation>
    </message>
    <message>
        <source>Rien à faire tourner dans « %1 ».</source>
        <translation>Nothing to rotate in “%1”.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Nouvelle scène posée</source>
        <translation>New scene set</translation>
    </message>
    <message>
        <source>La scène n&apos;a pas pu être posée.</source>
        <translation>The scene could not be set.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Jamais</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>À chaque réveil de l&apos;ordinateur</source>
        <translation>Each time the computer wakes</translation>
    </message>
    <message>
        <source>Une fois par jour</source>
        <translation>Once a day</translation>
    </message>
    <message>
        <source>À intervalle régulier</source>
        <translation>At regular intervals</translation>
    </message>
    <message>
        <source>Au réveil</source>
        <translation>On wake</translation>
    </message>
    <message>
        <source>Chaque jour</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>Régulièrement</source>
        <translation>Regularly</translation>
    </message>
    <message>
        <source>Tout le catalogue</source>
        <translation>The whole catalogue</translation>
    </message>
    <message>
        <source>Mes favoris</source>
        <translation>My favourites</translation>
    </message>
    <message>
        <source>Scènes fixes</source>
        <translation>Still scenes</translation>
    </message>
    <message>
        <source>Scènes animées</source>
        <translation>Animated scenes</translation>
    </message>
    <message>
        <source>Scènes vivantes</source>
        <translation>Living scenes</translation>
    </message>
    <message>
        <source>image illisible (%1)</source>
        <translation>unreadable picture (%1)</translation>
    </message>
    <message>
        <source>seuls les fichiers de l&apos;ordinateur peuvent être importés</source>
        <translation>only files on this computer can be imported</translation>
    </message>
</context>
</TS>
