<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Catalog</name>
    <message>
        <source>Le catalogue en ligne est vide.</source>
        <translation>The online catalogue is empty.</translation>
    </message>
    <message>
        <source>Catalogue en ligne inaccessible : %1</source>
        <translation>Online catalogue unavailable: %1</translation>
    </message>
    <message>
        <source>Catalogue en ligne inaccessible, version en cache affichée.</source>
        <translation>Online catalogue unavailable, showing the cached version.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>fichier du catalogue illisible (« %1 » manque).</source>
        <translation>unreadable catalogue file (“%1” is missing).</translation>
    </message>
    <message>
        <source>fichier du catalogue illisible (« %1 » n'a pas la forme attendue).</source>
        <translation>unreadable catalogue file (“%1” does not have the expected form).</translation>
    </message>
    <message>
        <source>fichier du catalogue illisible (%1, dans « %2 »).</source>
        <translation>unreadable catalogue file (%1, in “%2”).</translation>
    </message>
    <message>
        <source>fichier du catalogue illisible (JSON invalide à l'octet %1).</source>
        <translation>unreadable catalogue file (invalid JSON at byte %1).</translation>
    </message>
    <message>
        <source>fichier du catalogue illisible (objet attendu).</source>
        <translation>unreadable catalogue file (an object was expected).</translation>
    </message>
    <message>
        <source>le serveur ne répond pas.</source>
        <translation>the server does not answer.</translation>
    </message>
    <message>
        <source>la connexion a été coupée avant la fin du fichier.</source>
        <translation>the connection was cut before the end of the file.</translation>
    </message>
    <message>
        <source>serveur injoignable.</source>
        <translation>server unreachable.</translation>
    </message>
    <message>
        <source>erreur réseau.</source>
        <translation>network error.</translation>
    </message>
    <message>
        <source>dossier du cache inaccessible.</source>
        <translation>the cache folder is unavailable.</translation>
    </message>
    <message>
        <source>impossible d'enregistrer le catalogue dans le cache.</source>
        <translation>the catalogue could not be saved in the cache.</translation>
    </message>
    <message>
        <source>adresse du catalogue invalide.</source>
        <translation>invalid catalogue address.</translation>
    </message>
    <message>
        <source>le serveur a répondu HTTP %1.</source>
        <translation>the server answered HTTP %1.</translation>
    </message>
    <message>
        <source>le serveur annonce un catalogue de %1, plus que les %2 qu&apos;un catalogue peut faire.</source>
        <translation>the server announces a catalogue of %1, more than the %2 a catalogue can be.</translation>
    </message>
    <message>
        <source>le serveur envoie un catalogue de plus de %1.</source>
        <translation>the server sends a catalogue of more than %1.</translation>
    </message>
    <message>
        <source>le serveur n&apos;a pas envoyé le catalogue en %1 s.</source>
        <translation>the server did not send the catalogue within %1 s.</translation>
    </message>
</context>
</TS>
