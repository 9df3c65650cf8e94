<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>LoopPreview</name>
    <message>
        <source>Aperçu animé</source>
        <translation>Animated preview</translation>
    </message>
</context>
<context>
    <name>PieceExplorer</name>
    <message>
        <source>Moment précédent : %1 (←)</source>
        <translation>Previous moment: %1 (←)</translation>
    </message>
    <message>
        <source>Moment suivant : %1 (→)</source>
        <translation>Next moment: %1 (→)</translation>
    </message>
    <message>
        <source>Moment précédent : %1</source>
        <translation>Previous moment: %1</translation>
    </message>
    <message>
        <source>Moment suivant : %1</source>
        <translation>Next moment: %1</translation>
    </message>
    <message>
        <source>Retour au suivi automatique du soleil et de la météo.</source>
        <translation>Back to following the sun and the weather automatically.</translation>
    </message>
    <message>
        <source>État figé sur le bureau : %1 · %2.</source>
        <translation>State pinned on the desktop: %1 · %2.</translation>
    </message>
    <message>
        <source>Cet état n&apos;est pas encore téléchargé (vérifie ta connexion).</source>
        <translation>This state isn&apos;t downloaded yet (check your connection).</translation>
    </message>
    <message>
        <source>Impossible de télécharger cet état (vérifie ta connexion).</source>
        <translation>Couldn&apos;t download this state (check your connection).</translation>
    </message>
    <message>
        <source>à télécharger : %1</source>
        <translation>to download: %1</translation>
    </message>
    <message>
        <source>téléchargée</source>
        <translation>downloaded</translation>
    </message>
</context>
<context>
    <name>PieceView</name>
    <message>
        <source>Aperçu de %1</source>
        <translation>Preview of %1</translation>
    </message>
    <message>
        <source>Aperçu animé de %1</source>
        <translation>Animated preview of %1</translation>
    </message>
    <message>
        <source>Cliquer ou appuyer sur Espace pour réafficher les détails</source>
        <translation>Click or press Space to show the details again</translation>
    </message>
    <message>
        <source>Cliquer ou appuyer sur Espace pour voir l&apos;œuvre entière sans interface</source>
        <translation>Click or press Space to see the whole artwork without the interface</translation>
    </message>
</context>
<context>
    <name>PieceExplorer</name>
    <message>
        <source>%1 : image de jour seulement.</source>
        <translation>%1: daytime image only.</translation>
    </message>
    <message>
        <source>Calé sur ton ciel réel.</source>
        <translation>Set to your real sky.</translation>
    </message>
    <message>
        <source>Heures fixes.</source>
        <translation>Fixed hours.</translation>
    </message>
    <message>
        <source>En ce moment : %1 jusqu&apos;à %2.</source>
        <translation>Now: %1 until %2.</translation>
    </message>
    <message>
        <source>Aperçu libre · « Mettre en fond d&apos;écran » conservera le suivi solaire réel.</source>
        <translation>Free preview · “Set as wallpaper” keeps following the real sun.</translation>
    </message>
    <message>
        <source>Ici : %1 · %2</source>
        <translation>Here: %1 · %2</translation>
    </message>
    <message>
        <source>✓ État figé · Suivre le ciel réel</source>
        <translation>✓ State pinned · Follow the real sky</translation>
    </message>
    <message>
        <source>Figer « %1 · %2 »</source>
        <translation>Pin “%1 · %2”</translation>
    </message>
    <message>
        <source>%1, %2%3</source>
        <translation>%1, %2%3</translation>
    </message>
    <message>
        <source>, en ce moment</source>
        <translation>, now</translation>
    </message>
</context>
<context>
    <name>PieceCaptionModel</name>
    <message>
        <source>Animation en pause : %1</source>
        <translation>Animation paused: %1</translation>
    </message>
    <message>
        <source>En lecture 4K sur le bureau · économiseur d&apos;écran synchronisé</source>
        <translation>Playing in 4K on the desktop · screen saver in sync</translation>
    </message>
    <message>
        <source>En lecture 4K sur le bureau · image 5K sur l&apos;écran verrouillé</source>
        <translation>Playing in 4K on the desktop · 5K picture on the lock screen</translation>
    </message>
    <message>
        <source>Sur le bureau · %1</source>
        <translation>On the desktop · %1</translation>
    </message>
    <message>
        <source>Sur le bureau et l&apos;écran de verrouillage</source>
        <translation>On the desktop and the lock screen</translation>
    </message>
    <message>
        <source>Mettre en fond d&apos;écran</source>
        <translation>Set as wallpaper</translation>
    </message>
    <message>
        <source>Préparation…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>Téléchargement %1</source>
        <translation>Downloading %1</translation>
    </message>
    <message>
        <source>Écran %1 sur %2</source>
        <translation>Display %1 of %2</translation>
    </message>
    <message>
        <source>Aperçu réel sur ton bureau pendant %1 s, puis retour automatique</source>
        <translation>A real preview on your desktop for %1 s, then back automatically</translation>
    </message>
</context>
<context>
    <name>PieceSoundLine</name>
    <message>
        <source>Aucune musique</source>
        <translation>No music</translation>
    </message>
    <message>
        <source>aucun son</source>
        <translation>no sound</translation>
    </message>
    <message>
        <source>Mettre l&apos;ambiance en pause</source>
        <translation>Pause the ambiance</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance sans changer de fond (%1, %2)</source>
        <translation>Listen to the ambiance without changing the wallpaper (%1, %2)</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance de la scène</source>
        <translation>Listen to the scene&apos;s ambiance</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance</source>
        <translation>Listen to the ambiance</translation>
    </message>
</context>
<context>
    <name>PieceCaption</name>
    <message>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Revenir (Échap)</source>
        <translation>Back (Esc)</translation>
    </message>
    <message>
        <source>Voir l&apos;œuvre en plein cadre sans interface (Espace ou clic sur l&apos;image)</source>
        <translation>See the artwork full frame without the interface (Space or click on the picture)</translation>
    </message>
    <message>
        <source>Voir l&apos;image entière</source>
        <translation>See the whole picture</translation>
    </message>
    <message>
        <source>Reprendre</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pause aperçu</source>
        <translation>Pause preview</translation>
    </message>
</context>
<context>
    <name>PieceActionsRow</name>
    <message>
        <source>Sur ton bureau</source>
        <translation>On your desktop</translation>
    </message>
    <message>
        <source>Poser sur le bureau en suivant automatiquement ton soleil et ta météo réelle (Ctrl+↩)</source>
        <translation>Put on the desktop, following your real sun and weather (Ctrl+↩)</translation>
    </message>
    <message>
        <source>Écran</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Choisir l&apos;écran</source>
        <translation>Choose the display</translation>
    </message>
    <message>
        <source>Tous les écrans</source>
        <translation>All displays</translation>
    </message>
    <message>
        <source>Essayer 60 s</source>
        <translation>Try for 60 s</translation>
    </message>
    <message>
        <source>Retirer des favoris</source>
        <translation>Remove from favourites</translation>
    </message>
    <message>
        <source>Ajouter aux favoris</source>
        <translation>Add to favourites</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>PieceSoundRow</name>
    <message>
        <source>Régler</source>
        <translation>Adjust</translation>
    </message>
    <message>
        <source>Ouvrir la page Ambiance</source>
        <translation>Open the Ambiance page</translation>
    </message>
</context>
<context>
    <name>SceneVariantPanel</name>
    <message>
        <source>Explorer ses états</source>
        <translation>Explore its states</translation>
    </message>
    <message>
        <source>Sa journée</source>
        <translation>Its day</translation>
    </message>
    <message>
        <source>Ciel réel</source>
        <translation>Real sky</translation>
    </message>
    <message>
        <source>Revenir immédiatement au soleil et à la météo réelle</source>
        <translation>Go back to the real sun and weather now</translation>
    </message>
    <message>
        <source>Météo</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>Verrouiller volontairement cet état précis sur ton bureau au lieu du suivi solaire automatique</source>
        <translation>Lock this very state on your desktop instead of following the sun</translation>
    </message>
</context>
<context>
    <name>DesktopPreviewBar</name>
    <message>
        <source>l&apos;ancien fond revient tout seul</source>
        <translation>the former wallpaper comes back by itself</translation>
    </message>
    <message>
        <source>Couper l&apos;ambiance pendant l&apos;aperçu</source>
        <translation>Mute the ambiance during the preview</translation>
    </message>
    <message>
        <source>Écouter l&apos;ambiance de la scène</source>
        <translation>Listen to the scene&apos;s ambiance</translation>
    </message>
    <message>
        <source>Revenir</source>
        <translation>Go back</translation>
    </message>
    <message>
        <source>Garder ce fond</source>
        <translation>Keep this wallpaper</translation>
    </message>
</context>
</TS>
