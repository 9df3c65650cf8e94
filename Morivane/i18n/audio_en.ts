<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>Minuteur</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>25 min · Focus</source>
        <translation>25 min · Focus</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>45 min · Focus</source>
        <translation>45 min · Focus</translation>
    </message>
    <message>
        <source>1 heure</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 heures</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>Modifiée</source>
        <translation>Edited</translation>
    </message>
    <message>
        <source>Lo-fi</source>
        <translation>Lo-fi</translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation>Ambient</translation>
    </message>
    <message>
        <source>Guitare</source>
        <translation>Guitar</translation>
    </message>
    <message>
        <source>Orchestral</source>
        <translation>Orchestral</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Cordes</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Jazz</source>
        <translation>Jazz</translation>
    </message>
    <message>
        <source>Synthwave</source>
        <translation>Synthwave</translation>
    </message>
    <message>
        <source>Sans fond</source>
        <translation>No scene</translation>
    </message>
    <message>
        <source>fichier des sons illisible (« %1 » manque).</source>
        <translation>unreadable sound catalogue (“%1” is missing).</translation>
    </message>
    <message>
        <source>fichier des sons illisible (« %1 » n&apos;a pas la forme attendue).</source>
        <translation>unreadable sound catalogue (“%1” does not have the expected form).</translation>
    </message>
    <message>
        <source>fichier des sons illisible (JSON invalide à l&apos;octet %1).</source>
        <translation>unreadable sound catalogue (invalid JSON at byte %1).</translation>
    </message>
    <message>
        <source>fichier des sons illisible (objet attendu).</source>
        <translation>unreadable sound catalogue (object expected).</translation>
    </message>
    <message>
        <source>fichier des sons illisible : %1</source>
        <translation>unreadable sound catalogue: %1</translation>
    </message>
    <message>
        <source>adresse du catalogue des sons invalide.</source>
        <translation>invalid sound catalogue address.</translation>
    </message>
    <message>
        <source>Le fichier son est abîmé.</source>
        <translation>The sound file is damaged.</translation>
    </message>
    <message>
        <source>Aucune sortie audio.</source>
        <translation>No audio output.</translation>
    </message>
</context>
<context>
    <name>AudioMixer</name>
    <message>
        <source>%1 n'a pas pu être téléchargé : %2</source>
        <translation>%1 could not be downloaded: %2</translation>
    </message>
    <message>
        <source>Son illisible : %1</source>
        <translation>Unreadable sound: %1</translation>
    </message>
    <message>
        <source>Morceau illisible : %1</source>
        <translation>Unreadable track: %1</translation>
    </message>
</context>
</TS>
