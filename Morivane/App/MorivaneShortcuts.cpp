/*
 * Builds the table of ready-made shortcuts afresh on each call, pairing an intent with its
 * phrases, title and symbol. The titles go through translation at that moment, while the phrases
 * are the same in every interface language.
 */
#include "App/MorivaneShortcuts.h"

#include "Model/Texts.h"

QList<AppShortcut> MorivaneShortcuts::appShortcuts()
{
    const QString app = QStringLiteral("Morivane");
    // The name is appended as it is, so each text must end with its own space: "Next track in "
    // becomes "Next track in Morivane". The texts are decoded as UTF-8 because some hold letters
    // outside ASCII, as in "Mode Œuvre dans ".
    const auto phrases = [&](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list.append(QString::fromUtf8(text) + app);
        return list;
    };
    return {
        {Intent::NextWallpaper, phrases({"Fond suivant avec ", "Next wallpaper in "}), Texts::tr("Fond suivant"),
         QStringLiteral("arrow.right")},
        {Intent::RandomWallpaper, phrases({"Fond au hasard avec ", "Random wallpaper in "}), Texts::tr("Au hasard"),
         QStringLiteral("shuffle")},
        {Intent::ToggleLoop, phrases({"Pause de l'animation dans ", "Pause animation in "}), Texts::tr("Animation"),
         QStringLiteral("pause.circle")},
        {Intent::ToggleBareDesktop,
         phrases({"Mode Œuvre dans ", "Masquer le bureau avec ", "Artwork Mode in ", "Hide desktop icons with "}),
         Texts::tr("Mode Œuvre"), QStringLiteral("sparkles.rectangle.stack")},
        {Intent::ToggleSound, phrases({"Lance l'ambiance de ", "Play ambiance in "}), Texts::tr("Ambiance"),
         QStringLiteral("speaker.wave.2")},
        {Intent::SleepTimer, phrases({"Minuteur de veille dans ", "Sleep timer in "}), Texts::tr("Minuteur"),
         QStringLiteral("moon.zzz")},
        {Intent::PlaySavedAmbiance, phrases({"Lance une ambiance enregistrée dans ", "Play a saved ambiance in "}),
         Texts::tr("Mes ambiances"), QStringLiteral("music.note.list")},
        {Intent::NextMusic, phrases({"Morceau suivant dans ", "Next track in "}), Texts::tr("Suivant"),
         QStringLiteral("forward.end")},
    };
}
