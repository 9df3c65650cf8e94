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
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("cancel")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("menu")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("minus"), QStringLiteral("remove")},
        {QStringLiteral("plus"), QStringLiteral("add")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        // the application's own icons
        {QStringLiteral("ic-alerte"), QStringLiteral("error_outline")},
        {QStringLiteral("ic-importer"), QStringLiteral("file_download")},
        {QStringLiteral("ic-vivante"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-coeur"), QStringLiteral("favorite")},
        {QStringLiteral("ic-recherche"), QStringLiteral("search")},
    };
    return table.value(name);
}
