#include "UI/Design/SymbolIcons.h"

#include <QHash>

QString SymbolIcons::ligature(const QString &name)
{
    static const QHash<QString, QString> table = {
        // symbols
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
        {QStringLiteral("backward.fill"), QStringLiteral("fast_rewind")},
        {QStringLiteral("forward.fill"), QStringLiteral("fast_forward")},
        {QStringLiteral("moon.zzz"), QStringLiteral("bedtime")},
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        // the application's own icons
        {QStringLiteral("ic-alerte"), QStringLiteral("error_outline")},
        {QStringLiteral("ic-importer"), QStringLiteral("file_download")},
        {QStringLiteral("ic-vivante"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-coeur"), QStringLiteral("favorite")},
        {QStringLiteral("ic-recherche"), QStringLiteral("search")},
        {QStringLiteral("ic-minuteur"), QStringLiteral("timer")},
        {QStringLiteral("ic-chevron-droit"), QStringLiteral("chevron_right")},
        {QStringLiteral("ic-son"), QStringLiteral("graphic_eq")},
    };
    return table.value(name);
}
