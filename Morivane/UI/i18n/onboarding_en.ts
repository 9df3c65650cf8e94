<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>OnboardingAppearance</name>
    <message>
        <source>Économiseur d&apos;écran &amp; Écran verrouillé (morivane-saver)</source>
        <translation>Screen saver &amp; Lock screen (morivane-saver)</translation>
    </message>
    <message>
        <source>Ouvrir Morivane à l&apos;ouverture de session</source>
        <translation>Open Morivane when you log in</translation>
    </message>
    <message>
        <source>Discrètement dans la zone de notification, avec reprise du dernier fond.</source>
        <translation>Quietly in the notification area, with the last wallpaper back.</translation>
    </message>
</context>
<context>
    <name>OnboardingFirstScene</name>
    <message>
        <source>Coupe seule pendant tes appels</source>
        <translation>Mutes itself during your calls</translation>
    </message>
</context>
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Refusée · Autorise la localisation dans les réglages du système pour suivre le soleil d'ici.</source>
        <translation>Refused · Allow location in the system settings to follow the sun here.</translation>
    </message>
    <message>
        <source>Indisponible · Aucun service de localisation ne répond : heures du soleil sans position.</source>
        <translation>Unavailable · No location service answers: sun times without a position.</translation>
    </message>
    <message>
        <source>Recherche du service de localisation…</source>
        <translation>Looking for the location service…</translation>
    </message>
    <message>
        <source>Animée 4K · 120 états</source>
        <translation>Animated 4K · 120 states</translation>
    </message>
    <message>
        <source>Maison de thé, jardin aux koïs</source>
        <translation>Tea house, koi garden</translation>
    </message>
    <message>
        <source>Vivante 5K · 6 moments</source>
        <translation>Living 5K · 6 moments</translation>
    </message>
    <message>
        <source>Miyajima, torii dans la mer</source>
        <translation>Miyajima, torii in the sea</translation>
    </message>
    <message>
        <source>Vivante 5K · Saisons</source>
        <translation>Living 5K · Seasons</translation>
    </message>
    <message>
        <source>Cervin, reflet au lac Riffelsee</source>
        <translation>Matterhorn, reflected in the Riffelsee</translation>
    </message>
    <message>
        <source>AUTORISATIONS SYSTÈME · ZÉRO PISTAGE</source>
        <translation>SYSTEM PERMISSIONS · ZERO TRACKING</translation>
    </message>
    <message>
        <source>INTÉGRATION SYSTÈME &amp; APPARENCE</source>
        <translation>SYSTEM INTEGRATION &amp; APPEARANCE</translation>
    </message>
    <message>
        <source>PREMIÈRE POSE &amp; AMBIANCE -21 LUFS</source>
        <translation>FIRST SCENE &amp; AMBIANCE -21 LUFS</translation>
    </message>
    <message>
        <source>Des fonds d&apos;écran qui vivent.</source>
        <translation>Wallpapers that live.</translation>
    </message>
    <message>
        <source>Le soleil et la météo d&apos;ici.</source>
        <translation>The sun and weather where you are.</translation>
    </message>
    <message>
        <source>Sombre, clair et écran verrouillé.</source>
        <translation>Dark, light and lock screen.</translation>
    </message>
    <message>
        <source>Choisis ta première œuvre.</source>
        <translation>Choose your first artwork.</translation>
    </message>
    <message>
        <source>Morivane pose une œuvre 5K ou une boucle vidéo 4K HEVC 10 bits sur ton bureau et ton écran verrouillé, rythmée par les 4 saisons, les 5 météos et les 6 moments du soleil.</source>
        <translation>Morivane sets a 5K artwork or a 10-bit 4K HEVC video loop on your desktop and lock screen, following the 4 seasons, the 5 kinds of weather and the 6 moments of the sun.</translation>
    </message>
    <message>
        <source>Active en un clic la météo locale pour que tes scènes suivent l&apos;heure solaire et le ciel réel dehors, sans jamais quitter ton ordinateur.</source>
        <translation>Turn on the local weather in one click so that your scenes follow the sun’s hours and the real sky outside, without anything leaving your computer.</translation>
    </message>
    <message>
        <source>Adapte le verre brossé à ton ordinateur, installe le module économiseur d&apos;écran du système (morivane-saver) et garde la lanterne prête à la connexion.</source>
        <translation>Fit the brushed glass to your computer, install the system screen saver module (morivane-saver) and keep the lantern ready when you log in.</translation>
    </message>
    <message>
        <source>Sélectionne la scène qui habillera ton bureau dès la fermeture de cette fenêtre, et écoute un aperçu de son ambiance sonore.</source>
        <translation>Select the scene that dresses your desktop as soon as this window closes, and listen to a preview of its ambiance.</translation>
    </message>
    <message>
        <source>Poser sur mon bureau &amp; Commencer</source>
        <translation>Set on my desktop &amp; Start</translation>
    </message>
    <message>
        <source>Continuer</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Étape %1 sur %2</source>
        <translation>Step %1 of %2</translation>
    </message>
    <message>
        <source>Calcul solaire local et météo Open-Meteo. Jamais stockée.</source>
        <translation>Local solar reckoning and Open-Meteo weather. Never stored.</translation>
    </message>
    <message>
        <source>Autorisée · Éphémérides et ciel local synchronisés (%1)</source>
        <translation>Allowed · Ephemerides and local sky in step (%1)</translation>
    </message>
    <message>
        <source>Activées · Un mot discret quand tes scènes changent d&apos;elles-mêmes.</source>
        <translation>On · A quiet word when your scenes change by themselves.</translation>
    </message>
    <message>
        <source>Un mot discret te prévient quand tes scènes changent d&apos;elles-mêmes.</source>
        <translation>A quiet word tells you when your scenes change by themselves.</translation>
    </message>
    <message>
        <source>Comme le système</source>
        <translation>Like the system</translation>
    </message>
    <message>
        <source>Sombre</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Clair</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Programme morivane-saver installé dans ~/.local/share/Morivane/saver/</source>
        <translation>morivane-saver program installed in ~/.local/share/Morivane/saver/</translation>
    </message>
    <message>
        <source>Synchronise la scène 5K/4K active avec l&apos;économiseur d&apos;écran du système.</source>
        <translation>Keeps the system screen saver on the 5K/4K scene in use.</translation>
    </message>
    <message>
        <source>✓ Installé</source>
        <translation>✓ Installed</translation>
    </message>
    <message>
        <source>Installer en 1 clic</source>
        <translation>Install in 1 click</translation>
    </message>
    <message>
        <source>Arrêter l&apos;aperçu sonore</source>
        <translation>Stop the sound preview</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance (-21 LUFS)</source>
        <translation>Listen to the ambiance (-21 LUFS)</translation>
    </message>
</context>
<context>
    <name>OnboardingPermissions</name>
    <message>
        <source>Localisation approximative (Soleil &amp; Météo)</source>
        <translation>Approximate location (Sun &amp; Weather)</translation>
    </message>
    <message>
        <source>✓ Autorisé</source>
        <translation>✓ Allowed</translation>
    </message>
    <message>
        <source>Autoriser</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Alertes discrètes de rotation</source>
        <translation>Quiet rotation alerts</translation>
    </message>
    <message>
        <source>✓ Activées</source>
        <translation>✓ On</translation>
    </message>
    <message>
        <source>Réglages…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Activer</source>
        <translation>Turn on</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Passer</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Précédent</source>
        <translation>Back</translation>
    </message>
</context>
</TS>
