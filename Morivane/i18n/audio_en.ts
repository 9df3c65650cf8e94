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
        <source>Des ambiances enregistrées étaient illisibles : le fichier d&apos;origine est conservé sous %1.</source>
        <translation>Some saved ambiances could not be read: the original file is kept as %1.</translation>
    </message>
    <message>
        <source>Les ambiances n&apos;ont pas pu être enregistrées : %1</source>
        <translation>The ambiances could not be saved: %1</translation>
    </message>
    <message>
        <source>aucun dossier de données.</source>
        <translation>no data folder.</translation>
    </message>
    <message>
        <source>le dossier %1 ne peut pas être créé.</source>
        <translation>the folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier.</source>
        <translation>%1 is not a file.</translation>
    </message>
    <message>
        <source>le fichier illisible %1 ne peut pas être mis de côté.</source>
        <translation>the unreadable file %1 cannot be set aside.</translation>
    </message>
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
    <message>
        <source>Nouveau fond : %1</source>
        <translation>New wallpaper: %1</translation>
    </message>
    <message>
        <source>Orage ici : tonnerre ajouté.</source>
        <translation>Storm here: thunder added.</translation>
    </message>
    <message>
        <source>Il neige ici : neige ajoutée.</source>
        <translation>Snowing here: snow added.</translation>
    </message>
    <message>
        <source>Il pleut ici : pluie ajoutée.</source>
        <translation>Raining here: rain added.</translation>
    </message>
    <message>
        <source>%1 dehors : feu ravivé.</source>
        <translation>%1 outside: fire stoked.</translation>
    </message>
    <message>
        <source>Froid dehors : feu ravivé.</source>
        <translation>Cold outside: fire stoked.</translation>
    </message>
    <message>
        <source>Le jour se lève : oiseaux ajoutés.</source>
        <translation>Daybreak: birds added.</translation>
    </message>
    <message>
        <source>Nuit : sons de nuit.</source>
        <translation>Night: night sounds.</translation>
    </message>
    <message>
        <source>Nuit : musique de nuit.</source>
        <translation>Night: night music.</translation>
    </message>
    <message>
        <source>Le jour se lève : musique de jour.</source>
        <translation>Daybreak: day music.</translation>
    </message>
</context>
<context>
    <name>Platform::LinuxAudioOutput</name>
    <message>
        <source>la sortie audio ne s&apos;ouvre pas</source>
        <translation>the audio output does not open</translation>
    </message>
    <message>
        <source>la sortie audio ne répond plus</source>
        <translation>the audio output no longer responds</translation>
    </message>
    <message>
        <source>la sortie audio est inutilisable</source>
        <translation>the audio output is unusable</translation>
    </message>
    <message>
        <source>la sortie audio s&apos;est arrêtée</source>
        <translation>the audio output stopped</translation>
    </message>
    <message>
        <source>aucune sortie audio</source>
        <translation>no audio output</translation>
    </message>
    <message>
        <source>la sortie audio refuse le son en 44100 Hz stéréo</source>
        <translation>the audio output refuses 44100 Hz stereo sound</translation>
    </message>
</context>
</TS>
