/*
 * Fills a snapshot with fixed sample values, its texts translated at each call, so the result
 * depends on the interface language but on no file.
 */
#include "WidgetPreview.h"

#include <QCoreApplication>

namespace WidgetPreview {

WidgetSnapshot snapshot()
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("WidgetPreview", text); };
    WidgetSnapshot s;
    s.pieceTitle = tr("Kyoto, Gion à l'heure bleue");
    s.momentLine = QStringLiteral("soir · pluie");
    s.musicTitle = tr("Jardin de pierre");
    s.soundsLine = tr("Ville la nuit, Pluie");
    s.ambianceTitle = tr("Ambiance de la scène");
    s.sounds = {{QStringLiteral("pluie"), tr("Pluie"), true}, {QStringLiteral("vent"), tr("Vent"), false}};
    // Repeats the entry of sounds whose flag is true; the two lists must agree.
    s.activeSounds = {{QStringLiteral("pluie"), tr("Pluie"), true}};
    // 72 of 169 puts playback a little before the middle.
    s.elapsed = 72;
    s.duration = 169;
    s.isPlaying = true;
    s.musicOn = true;
    s.updated = SharedDate::distantPast();
    return s;
}

} // namespace WidgetPreview
