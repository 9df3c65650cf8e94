#include "UI/Design/SymbolIcons.h"

#include <QHash>

QString SymbolIcons::ligature(const QString &name)
{
    static const QHash<QString, QString> table = {
        // symbols
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
        {QStringLiteral("moon.zzz"), QStringLiteral("bedtime")},
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("volume_off")},
        {QStringLiteral("music.note"), QStringLiteral("music_note")},
        {QStringLiteral("waveform"), QStringLiteral("graphic_eq")},
        // the application's own icons
        {QStringLiteral("ic-alerte"), QStringLiteral("error_outline")},
        {QStringLiteral("ic-importer"), QStringLiteral("file_download")},
        {QStringLiteral("ic-vivante"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-coeur"), QStringLiteral("favorite")},
        {QStringLiteral("ic-recherche"), QStringLiteral("search")},
        {QStringLiteral("ic-telecharger"), QStringLiteral("downloading")},
        {QStringLiteral("ic-valide"), QStringLiteral("check_circle")},
        {QStringLiteral("ic-vivant"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-boucle"), QStringLiteral("loop")},
        {QStringLiteral("ic-favoris"), QStringLiteral("favorite_border")},
        {QStringLiteral("ic-favoris-plein"), QStringLiteral("favorite")},
        {QStringLiteral("ic-chevron-gauche"), QStringLiteral("chevron_left")},
        {QStringLiteral("ic-chevron-droit"), QStringLiteral("chevron_right")},
    };
    return table.value(name);
}
