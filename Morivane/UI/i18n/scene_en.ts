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
    <name>PieceCaptionPlace</name>
    <message>
        <source>Retour</source>
        <translation>Back</translation>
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
</TS>
