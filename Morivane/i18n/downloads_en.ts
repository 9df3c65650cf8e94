<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Downloader</name>
    <message>
        <source>Impossible d&apos;enregistrer %1 dans le cache : %2</source>
        <translation>Could not save %1 in the cache: %2</translation>
    </message>
    <message>
        <source>le dossier %1 ne peut être ni ouvert ni créé (%2).</source>
        <translation>the folder %1 can be neither opened nor made (%2).</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier et ne peut être supprimé (%2).</source>
        <translation>%1 is not a file and cannot be removed (%2).</translation>
    </message>
    <message>
        <source>%1 ne peut être remplacé.</source>
        <translation>%1 cannot be replaced.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 refusé (HTTP %2).</source>
        <translation>Download of %1 refused (HTTP %2).</translation>
    </message>
    <message>
        <source>Fichier %1 corrompu à l&apos;arrivée (empreinte différente) : réessaie.</source>
        <translation>File %1 arrived corrupted (different checksum): try again.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 interrompu : le serveur ne répond plus. Réessaie plus tard.</source>
        <translation>Download of %1 interrupted: the server stopped answering. Try again later.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 interrompu avant la fin : réessaie.</source>
        <translation>Download of %1 was cut off before the end: try again.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 impossible : serveur injoignable. Vérifie ta connexion.</source>
        <translation>Could not download %1: the server cannot be reached. Check your connection.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 impossible (erreur réseau) : réessaie.</source>
        <translation>Could not download %1 (network error): try again.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 interrompu : le fichier dépasse la taille attendue.</source>
        <translation>Download of %1 stopped: the file is larger than expected.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 dans le cache : vérifie l&apos;espace disque.</source>
        <translation>Could not save %1 in the cache: check the free disk space.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 annulé.</source>
        <translation>Download of %1 cancelled.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 refusé : le serveur l&apos;annonce à %2, plus qu&apos;un tel fichier ne peut faire (%3 au plus).</source>
        <translation>Download of %1 refused: the server says it is %2, more than such a file can be (%3 at most).</translation>
    </message>
    <message>
        <source>Téléchargement de %1 interrompu : le serveur envoie plus de %2, plus qu&apos;un tel fichier ne peut faire.</source>
        <translation>Download of %1 interrupted: the server sends more than %2, more than such a file can be.</translation>
    </message>
    <message>
        <source>Téléchargement de %1 interrompu : le serveur envoie moins de %2 Ko/s. Réessaie plus tard.</source>
        <translation>Download of %1 interrupted: the server sends less than %2 kB/s. Try again later.</translation>
    </message>
</context>
<context>
    <name>CacheManager</name>
    <message>
        <source>Zéro Ko</source>
        <translation>Zero KB</translation>
    </message>
    <message>
        <source>%1 octet</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>%1 octets</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Ko</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>To</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>Po</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>Eo</source>
        <translation>EB</translation>
    </message>
    <message>
        <source>%1 libérés.</source>
        <translation>%1 freed.</translation>
    </message>
</context>
</TS>
