<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>Lance une action dans Morivane ouvert (valeur éventuelle ensuite).</source>
        <translation>Runs an action in the open Morivane (with its value after it, if any).</translation>
    </message>
    <message>
        <source>action</source>
        <translation>action</translation>
    </message>
    <message>
        <source>Liste les raccourcis et leurs phrases.</source>
        <translation>Lists the shortcuts and their phrases.</translation>
    </message>
    <message>
        <source>valeur</source>
        <translation>value</translation>
    </message>
    <message>
        <source>La durée du minuteur ou l&apos;identifiant de l&apos;ambiance.</source>
        <translation>The sleep timer&apos;s length or the ambiance&apos;s identifier.</translation>
    </message>
    <message>
        <source>Une seule valeur est attendue.</source>
        <translation>Only one value is expected.</translation>
    </message>
    <message>
        <source>Adresse du serveur de contenu pour cette session.</source>
        <translation>Address of the content server for this session.</translation>
    </message>
    <message>
        <source>Ouverture à la connexion.</source>
        <translation>Opened at login.</translation>
    </message>
    <message>
        <source>Morivane a besoin d&apos;un affichage : ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini.</source>
        <translation>Morivane needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set.</translation>
    </message>
    <message>
        <source>Ouvre cette page de la galerie.</source>
        <translation>Opens this page of the gallery.</translation>
    </message>
    <message>
        <source>page</source>
        <translation>page</translation>
    </message>
    <message>
        <source>Ouvre le panneau de Morivane près du pointeur.</source>
        <translation>Opens the Morivane panel near the pointer.</translation>
    </message>
    <message>
        <source>lien</source>
        <translation>link</translation>
    </message>
    <message>
        <source>Un lien morivane:// à ouvrir.</source>
        <translation>A morivane:// link to open.</translation>
    </message>
    <message>
        <source>[lien]</source>
        <translation>[link]</translation>
    </message>
    <message>
        <source>Morivane est déjà ouvert : les arguments lui sont transmis.</source>
        <translation>Morivane is already open: the arguments are passed on to it.</translation>
    </message>
</context>
<context>
    <name>Log</name>
    <message>
        <source>avertissement : </source>
        <translation>warning: </translation>
    </message>
    <message>
        <source>erreur : </source>
        <translation>error: </translation>
    </message>
    <message>
        <source>fatal : </source>
        <translation>fatal: </translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>Réglages réinitialisés</source>
        <translation>Settings reset</translation>
    </message>
    <message>
        <source>Le fichier de réglages était illisible. Morivane repart de zéro ; l&apos;ancien fichier a été mis de côté : %1</source>
        <translation>The settings file could not be read. Morivane starts afresh; the old file was set aside: %1</translation>
    </message>
    <message>
        <source>Morivane %1 installé</source>
        <translation>Morivane %1 installed</translation>
    </message>
    <message>
        <source>Tes scènes, playlists et réglages ont été conservés.</source>
        <translation>Your scenes, playlists and settings were kept.</translation>
    </message>
    <message>
        <source>à la demande</source>
        <translation>on request</translation>
    </message>
</context>
<context>
    <name>LoginItem</name>
    <message>
        <source>dossier des programmes de démarrage impossible à créer : %1</source>
        <translation>cannot create the startup programs folder: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à supprimer : %1</source>
        <translation>cannot remove the startup entry: %1</translation>
    </message>
    <message>
        <source>entrée de démarrage impossible à écrire : %1</source>
        <translation>cannot write the startup entry: %1</translation>
    </message>
    <message>
        <source>le chemin du programme ne peut pas figurer dans une entrée de démarrage</source>
        <translation>the program&apos;s path cannot be written in a startup entry</translation>
    </message>
</context>
<context>
    <name>UpdaterService</name>
    <message>
        <source>Impossible de vérifier les mises à jour.</source>
        <translation>Could not check for updates.</translation>
    </message>
    <message>
        <source>Le gestionnaire de paquets l&apos;installera.</source>
        <translation>The package manager will install it.</translation>
    </message>
    <message>
        <source>Morivane %1 est disponible.</source>
        <translation>Morivane %1 is available.</translation>
    </message>
    <message>
        <source>Morivane est à jour.</source>
        <translation>Morivane is up to date.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>le serveur des mises à jour ne répond pas</source>
        <translation>the update server does not answer</translation>
    </message>
    <message>
        <source>connexion coupée avant la fin du flux</source>
        <translation>connection cut before the end of the feed</translation>
    </message>
    <message>
        <source>serveur des mises à jour injoignable</source>
        <translation>update server out of reach</translation>
    </message>
    <message>
        <source>erreur réseau %1</source>
        <translation>network error %1</translation>
    </message>
    <message>
        <source>une recherche est déjà en cours</source>
        <translation>a check is already under way</translation>
    </message>
    <message>
        <source>flux de mises à jour refusé (https attendu) : %1</source>
        <translation>update feed refused (https expected): %1</translation>
    </message>
    <message>
        <source>recherche abandonnée</source>
        <translation>check given up</translation>
    </message>
    <message>
        <source>réponse HTTP %1 du flux de mises à jour</source>
        <translation>HTTP answer %1 from the update feed</translation>
    </message>
    <message>
        <source>flux de mises à jour illisible</source>
        <translation>unreadable update feed</translation>
    </message>
    <message>
        <source>version illisible dans le flux de mises à jour</source>
        <translation>unreadable version in the update feed</translation>
    </message>
</context>
<context>
    <name>Platform::MprisPlayerAdaptor</name>
    <message>
        <source>Morivane n&apos;ouvre rien de l&apos;extérieur.</source>
        <translation>Morivane opens nothing from outside.</translation>
    </message>
</context>
<context>
    <name>Platform::LinuxSleepMonitor</name>
    <message>
        <source>Mettre le son en pause avant la veille</source>
        <translation>Pause the sound before sleep</translation>
    </message>
</context>
</TS>
