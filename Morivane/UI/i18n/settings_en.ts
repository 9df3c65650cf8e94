<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>SaverGuide</name>
    <message>
        <source>Économiseur animé &amp; Écran verrouillé du système</source>
        <translation>Animated screen saver &amp; the system’s lock screen</translation>
    </message>
    <message>
        <source>Programme morivane-saver installé dans ~/.local/share/Morivane/saver/</source>
        <translation>morivane-saver program installed in ~/.local/share/Morivane/saver/</translation>
    </message>
    <message>
        <source>1. Clique sur « Ouvrir les réglages de l&apos;économiseur » ci-dessous et choisis « Morivane » : en tête de liste dans XScreenSaver, parmi les thèmes de xfce4-screensaver et de mate-screensaver.</source>
        <translation>1. Click “Open the screen saver settings” below and choose “Morivane”: at the top of the list in XScreenSaver, among the themes of xfce4-screensaver and mate-screensaver.</translation>
    </message>
    <message>
        <source>2. Dès que ton ordinateur passe en veille d&apos;écran, la boucle vidéo 4K (ou l&apos;état 5K vivant en cours) s&apos;anime automatiquement.</source>
        <translation>2. As soon as your computer blanks its screen, the 4K video loop (or the living 5K state in use) comes alive by itself.</translation>
    </message>
    <message>
        <source>Note : XScreenSaver ne reçoit Morivane qu&apos;après avoir enregistré ses réglages une première fois (ensuite « Réinstaller »). Sur GNOME et Plasma, l&apos;écran verrouillé garde sa propre image.</source>
        <translation>Note: XScreenSaver gets Morivane only once its settings have been saved a first time (then “Reinstall”). On GNOME and Plasma, the lock screen keeps its own picture.</translation>
    </message>
    <message>
        <source>Réinstaller</source>
        <translation>Reinstall</translation>
    </message>
    <message>
        <source>Ouvrir les réglages de l&apos;économiseur</source>
        <translation>Open the screen saver settings</translation>
    </message>
</context>
<context>
    <name>SettingsColumns</name>
    <message>
        <source>Apparence &amp; Démarrage</source>
        <translation>Appearance &amp; Startup</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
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
        <source>Ouvrir à la connexion</source>
        <translation>Open at login</translation>
    </message>
    <message>
        <source>Restaurer la scène</source>
        <translation>Restore the scene</translation>
    </message>
    <message>
        <source>Ambiance au lancement</source>
        <translation>Ambiance at launch</translation>
    </message>
    <message>
        <source>Masquer de la barre des tâches</source>
        <translation>Hide from the taskbar</translation>
    </message>
    <message>
        <source>Mises à jour auto</source>
        <translation>Automatic updates</translation>
    </message>
    <message>
        <source>Autoriser…</source>
        <translation>Allow…</translation>
    </message>
    <message>
        <source>Bureau &amp; Énergie</source>
        <translation>Desktop &amp; Energy</translation>
    </message>
    <message>
        <source>Repos 0,0 %</source>
        <translation>Idle 0.0%</translation>
    </message>
    <message>
        <source>Boucles 4K bureau</source>
        <translation>4K desktop loops</translation>
    </message>
    <message>
        <source>Pause batterie</source>
        <translation>Pause on battery</translation>
    </message>
    <message>
        <source>Mode Œuvre</source>
        <translation>Artwork Mode</translation>
    </message>
    <message>
        <source>Économiseur (morivane-saver)</source>
        <translation>Screen saver (morivane-saver)</translation>
    </message>
    <message>
        <source>Météo</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>Raccourcis</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>Son &amp; Stockage</source>
        <translation>Sound &amp; Storage</translation>
    </message>
    <message>
        <source>Pause pendant appel</source>
        <translation>Pause during calls</translation>
    </message>
    <message>
        <source>Mini-lecteur auto</source>
        <translation>Automatic mini player</translation>
    </message>
    <message>
        <source>Carillon Focus</source>
        <translation>Focus chime</translation>
    </message>
    <message>
        <source>Cache local</source>
        <translation>Local cache</translation>
    </message>
    <message>
        <source>Purger les sons</source>
        <translation>Clear the sounds</translation>
    </message>
    <message>
        <source>Gestionnaire de fichiers</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmDialog</name>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Action destructrice</source>
        <translation>Destructive action</translation>
    </message>
</context>
<context>
    <name>SettingsHero</name>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Raccourcis &amp; Crédits</source>
        <translation>Shortcuts &amp; Credits</translation>
    </message>
    <message>
        <source>Mises à jour</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Rétablir…</source>
        <translation>Reset…</translation>
    </message>
</context>
<context>
    <name>SettingsModel</name>
    <message>
        <source>SUR TON BUREAU · </source>
        <translation>ON YOUR DESKTOP · </translation>
    </message>
    <message>
        <source>Ouvrir la fiche de « %1 »</source>
        <translation>Open the page of “%1”</translation>
    </message>
    <message>
        <source>%1 · Version %2</source>
        <translation>%1 · Version %2</translation>
    </message>
    <message>
        <source>Cliquer pour réafficher les réglages</source>
        <translation>Click to show the settings again</translation>
    </message>
    <message>
        <source>Cliquer pour admirer la scène entière sans interface</source>
        <translation>Click to admire the whole scene without the interface</translation>
    </message>
    <message>
        <source>Alertes de rotation</source>
        <translation>Rotation alerts</translation>
    </message>
    <message>
        <source>Alerte de rotation</source>
        <translation>Rotation alert</translation>
    </message>
    <message>
        <source>✓ Actif ›</source>
        <translation>✓ On ›</translation>
    </message>
    <message>
        <source>Installer</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Autorisé ›</source>
        <translation>Allowed ›</translation>
    </message>
    <message>
        <source>Réglages…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Autoriser</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>%1 titres · %2 sons</source>
        <translation>%1 tracks · %2 sounds</translation>
    </message>
    <message>
        <source>Gardé : %1</source>
        <translation>Kept: %1</translation>
    </message>
    <message>
        <source>Masquer ▴</source>
        <translation>Hide ▴</translation>
    </message>
    <message>
        <source>Détail ▾</source>
        <translation>Details ▾</translation>
    </message>
    <message>
        <source>Sons en cache : %1</source>
        <translation>Sounds in the cache: %1</translation>
    </message>
    <message>
        <source>Libérer %1</source>
        <translation>Free %1</translation>
    </message>
    <message>
        <source>Libérer %1 ?</source>
        <translation>Free %1?</translation>
    </message>
    <message>
        <source>Apparence, changement de fond, animation, son, raccourcis et notifications reviennent à leur valeur d&apos;origine. Tes favoris, la scène posée et l&apos;ouverture à la connexion restent tels quels.</source>
        <translation>Appearance, wallpaper changes, animation, sound, shortcuts and notifications go back to their original values. Your favourites, the scene in use and opening at login stay as they are.</translation>
    </message>
    <message>
        <source>Sons téléchargés supprimés du cache local.</source>
        <translation>Downloaded sounds deleted from the local cache.</translation>
    </message>
    <message>
        <source>Des sons n&apos;ont pas pu être supprimés du cache local.</source>
        <translation>Some sounds could not be deleted from the local cache.</translation>
    </message>
    <message>
        <source>Les réglages d&apos;origine ont été rétablis.</source>
        <translation>The original settings are back.</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Supprimer les sons téléchargés ?</source>
        <translation>Delete the downloaded sounds?</translation>
    </message>
    <message>
        <source>Supprimer les sons téléchargés</source>
        <translation>Delete the downloaded sounds</translation>
    </message>
    <message>
        <source>La console s&apos;arrête. Les sons seront retéléchargés à la prochaine écoute ; tes ambiances restent.</source>
        <translation>The console stops. The sounds will be downloaded again the next time you listen; your ambiances stay.</translation>
    </message>
    <message>
        <source>Rétablir les réglages d&apos;origine ?</source>
        <translation>Reset to the original settings?</translation>
    </message>
    <message>
        <source>Rétablir les réglages</source>
        <translation>Reset the settings</translation>
    </message>
    <message>
        <source>Supprimer les scènes non gardées</source>
        <translation>Delete the scenes not kept</translation>
    </message>
    <message>
        <source>Les favoris et les scènes posées sur tes écrans restent. Les sons, tes ambiances et Mes fonds ne sont pas touchés. Les autres scènes seront retéléchargées à la prochaine pose.</source>
        <translation>Favourites and the scenes on your displays stay. The sounds, your ambiances and My wallpapers are not touched. The other scenes will be downloaded again the next time they are set.</translation>
    </message>
</context>
</TS>
