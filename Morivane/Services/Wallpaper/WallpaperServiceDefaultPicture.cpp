/*
 * Picks the picture to fall back on when a display's earlier one cannot be restored. The system's
 * picture folders are tried in order: choose() filters one folder by extension, sorts the names
 * and returns a file URL, or nothing, which sends the search on to the next folder. The overload
 * without arguments runs the same search on the platform's own facility.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Platform/DesktopPictures.h"
#include "Platform/Facility.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
const QStringList kExtensions = {QStringLiteral("heic"), QStringLiteral("jpg"), QStringLiteral("png")};
// Debian's own desktop themes (13, 12, 11) and the name distributions give
// their default picture, preferred over the other pictures of a folder.
const QStringList kPreferredNames = {QStringLiteral("ceratopsian"), QStringLiteral("emerald"),
                                     QStringLiteral("homeworld"), QStringLiteral("default")};

std::optional<QUrl> choose(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    QStringList names;
    for (const auto &info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort)) {
        // The suffix is lowered first, so "photo.JPG" passes.
        if (kExtensions.contains(info.suffix().toLower()))
            names.append(info.fileName());
    }
    // plain, case-sensitive text order
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    // The sorted file names lead the search, not the order of kPreferredNames: of "default.png"
    // and "emerald.png", the first wins because it sorts first. The match is case-sensitive, so
    // "Emerald.png" does not count as preferred.
    const auto preferred = std::find_if(names.cbegin(), names.cend(), [](const QString &name) {
        return std::any_of(kPreferredNames.cbegin(), kPreferredNames.cend(),
                           [&](const QString &wanted) { return name.contains(wanted, Qt::CaseSensitive); });
    });
    if (preferred != names.cend())
        return QUrl::fromLocalFile(dir.absoluteFilePath(*preferred));
    if (!names.isEmpty())
        return QUrl::fromLocalFile(dir.absoluteFilePath(names.constFirst()));
    return std::nullopt;
}
} // namespace

std::optional<QUrl> WallpaperService::defaultDesktopPicture(const Platform::DesktopPictures &pictures)
{
    // the folders in order, the first that holds a picture decides
    for (const auto &folder : pictures.systemPictureFolders()) {
        if (auto picture = choose(folder))
            return picture;
    }
    return std::nullopt;
}

std::optional<QUrl> WallpaperService::defaultDesktopPicture()
{
    return defaultDesktopPicture(Platform::facility<Platform::DesktopPictures>());
}
