/*
 * Stores one top-left corner per widget size in a JSON object keyed by the size's raw word, and
 * turns a wished corner into a rectangle that fits the connected screens. load and save share the
 * same reader; placed touches no file and works from the screen list it is given.
 */
#include "WidgetPlaces.h"

#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace WidgetPlaces {

namespace {

constexpr qint64 maxSettingsBytes = 64 * 1024;
constexpr int margin = 24;

QJsonObject read(const QString &file)
{
    const auto contents = SharedFiles::readRegular(file, maxSettingsBytes);
    if (!contents)
        return {};
    // Contents that are not a JSON object give an empty object, the same as no contents, so
    // callers need no separate error path.
    return QJsonDocument::fromJson(contents->bytes).object();
}

} // namespace

QString defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Morivane/MorivaneWidget.json");
}

std::optional<QPoint> load(WidgetFamily family, const QString &file)
{
    const QJsonObject place = read(file).value(WidgetFamilies::toRaw(family)).toObject();
    const QJsonValue x = place.value(QStringLiteral("x"));
    const QJsonValue y = place.value(QStringLiteral("y"));
    // A missing family or coordinate fails isDouble. The range test comes before the casts because
    // converting a double beyond int's range is undefined.
    if (!x.isDouble() || !y.isDouble() || std::abs(x.toDouble()) > 1e6 || std::abs(y.toDouble()) > 1e6)
        return std::nullopt;
    return QPoint(int(x.toDouble()), int(y.toDouble()));
}

std::optional<QString> save(WidgetFamily family, QPoint place, const QString &file)
{
    // Starts from what the file holds, so that writing one family keeps the others.
    QJsonObject all = read(file);
    all.insert(WidgetFamilies::toRaw(family), QJsonObject{{QStringLiteral("x"), place.x()}, {QStringLiteral("y"), place.y()}});
    if (auto error = SharedPaths::ensurePrivateFolder(QFileInfo(file).absolutePath()))
        return error;
    return SharedFiles::writeAtomically(file, QJsonDocument(all).toJson(QJsonDocument::Indented));
}

QRect placed(WidgetFamily family, const std::optional<QPoint> &wanted, const QList<QRect> &screens)
{
    const QSize size = WidgetFamilies::size(family);
    if (screens.isEmpty())
        return QRect(wanted.value_or(QPoint(0, 0)), size);
    if (wanted) {
        const QRect window(*wanted, size);
        const QRect *best = nullptr;
        qint64 bestArea = 0;
        for (const QRect &screen : screens) {
            const QRect common = screen.intersected(window);
            // Screens that do not meet the window give an area of 0, which never beats bestArea.
            // On a tie the earlier screen stays.
            const qint64 area = qint64(common.width()) * common.height();
            if (area > bestArea) {
                bestArea = area;
                best = &screen;
            }
        }
        if (best) {
            // The +1 is there because QRect's right() is left + width - 1. On a screen 1920 wide
            // at 0, a small widget wished at x 1800 moves to 1750. The inner max keeps the upper
            // bound from falling below the lower one when the screen is narrower than the widget,
            // as std::clamp requires.
            const int x = std::clamp(window.x(), best->left(), std::max(best->left(), best->right() + 1 - size.width()));
            const int y = std::clamp(window.y(), best->top(), std::max(best->top(), best->bottom() + 1 - size.height()));
            return QRect(QPoint(x, y), size);
        }
    }
    const QRect &first = screens.first();
    // On a 1920 × 1080 screen at 0,0, small lands at 1726,24, medium at 1532,218 and large at
    // 1532,412.
    int y = first.top() + margin;
    if (family != WidgetFamily::Small)
        y += WidgetFamilies::size(WidgetFamily::Small).height() + margin;
    if (family == WidgetFamily::Large)
        y += WidgetFamilies::size(WidgetFamily::Medium).height() + margin;
    return QRect(QPoint(first.right() + 1 - margin - size.width(), y), size);
}

} // namespace WidgetPlaces
