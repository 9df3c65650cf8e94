<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>SleepTimerLabel</name>
    <message>
        <source>Lancer un cycle Focus (25/45 min) ou un minuteur de veille</source>
        <translation>Start a Focus cycle (25/45 min) or a sleep timer</translation>
    </message>
    <message>
        <source>Focus &amp; Minuteur</source>
        <translation>Focus &amp; Timer</translation>
    </message>
    <message>
        <source>Focus · %1 min</source>
        <translation>Focus · %1 min</translation>
    </message>
    <message>
        <source>Arrêt · %1 min</source>
        <translation>Stops · %1 min</translation>
    </message>
</context>
<context>
    <name>AmbianceModel</name>
    <message>
        <source>SUR TON BUREAU · %1</source>
        <translation>ON YOUR DESKTOP · %1</translation>
    </message>
    <message>
        <source>Ouvrir la fiche de « %1 »</source>
        <translation>Open the page of “%1”</translation>
    </message>
    <message>
        <source>AMBIANCE SONORE</source>
        <translation>SOUNDSCAPE</translation>
    </message>
    <message>
        <source>Aucune musique (Sons seuls)</source>
        <translation>No music (sounds only)</translation>
    </message>
    <message>
        <source>Sons d'environnement coupés</source>
        <translation>Ambient sounds off</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Aucun son d'environnement actif</source>
        <translation>No ambient sound on</translation>
    </message>
    <message>
        <source>Calé sur ta scène et ton ciel réel</source>
        <translation>Following your scene and your real sky</translation>
    </message>
    <message>
        <source>Mix personnalisé en cours</source>
        <translation>Custom mix in progress</translation>
    </message>
    <message>
        <source>Ton mix « %1 »</source>
        <translation>Your mix “%1”</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Le catalogue audio n'est pas encore là.</source>
        <translation>The sound catalogue is not here yet.</translation>
    </message>
    <message>
        <source>Cliquer pour réafficher la console d'ambiance</source>
        <translation>Click to show the ambiance console again</translation>
    </message>
    <message>
        <source>Cliquer pour admirer la scène entière sans interface</source>
        <translation>Click to admire the whole scene without the interface</translation>
    </message>
</context>
<context>
    <name>AmbianceConsole</name>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
<context>
    <name>AmbianceView</name>
    <message>
        <source>Pas de sons pour l'instant</source>
        <translation>No sounds yet</translation>
    </message>
    <message>
        <source>Réessayer</source>
        <translation>Try again</translation>
    </message>
</context>
</TS>
