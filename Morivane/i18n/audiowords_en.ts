<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Texts</name>
    <message>
        <source>Musique coupée</source>
        <translation>Music off</translation>
    </message>
    <message>
        <source>sons coupés</source>
        <translation>sounds off</translation>
    </message>
    <message>
        <source>musique seule</source>
        <translation>music only</translation>
    </message>
    <message>
        <source>aucun son</source>
        <translation>no sound</translation>
    </message>
    <message>
        <source>De la scène</source>
        <translation>From the scene</translation>
    </message>
    <message>
        <source>Tes réglages</source>
        <translation>Your settings</translation>
    </message>
    <message>
        <source>Mon ambiance</source>
        <translation>My ambiance</translation>
    </message>
    <message>
        <source>%1 seule</source>
        <translation>%1 only</translation>
    </message>
    <message>
        <source>%1 et %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>En cours</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>Rien d'audible</source>
        <translation>Nothing audible</translation>
    </message>
    <message>
        <source>Prêt</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>En pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>En pause pendant l'appel</source>
        <translation>Paused during the call</translation>
    </message>
    <message>
        <source>En pause · batterie faible</source>
        <translation>Paused · low battery</translation>
    </message>
    <message>
        <source>En pause · veille</source>
        <translation>Paused · sleep</translation>
    </message>
    <message>
        <source>Arrêtée par le minuteur</source>
        <translation>Stopped by the timer</translation>
    </message>
    <message>
        <source>Allume la musique ou les sons pour écouter.</source>
        <translation>Turn on the music or the sounds to listen.</translation>
    </message>
    <message>
        <source>Allume la musique pour écouter.</source>
        <translation>Turn on the music to listen.</translation>
    </message>
    <message>
        <source>Allume les sons pour écouter.</source>
        <translation>Turn on the sounds to listen.</translation>
    </message>
    <message>
        <source>Choisis un son ou une famille pour écouter.</source>
        <translation>Pick a sound or a family to listen.</translation>
    </message>
    <message>
        <source>Aperçu : ce qui jouait reprendra en fermant la fiche.</source>
        <translation>Preview: what was playing resumes when you close the sheet.</translation>
    </message>
    <message>
        <source>Arrêt dans %1 min</source>
        <translation>Stops in %1 min</translation>
    </message>
    <message>
        <source>Tes réglages, pas encore enregistrés.</source>
        <translation>Your settings, not saved yet.</translation>
    </message>
    <message>
        <source>Aperçu</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Ambiance de la scène</source>
        <translation>Scene ambiance</translation>
    </message>
    <message>
        <source>Ton ambiance</source>
        <translation>Your ambiance</translation>
    </message>
</context>
</TS>
