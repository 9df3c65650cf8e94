#pragma once

#include "Model/Piece.h"
#include "Model/ScreenState.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class Catalog;
class WallpaperService;

// What the settings page's storage actions touch: the scene files a cache
// purge spares, and the downloaded-sound cache "catalog/audio" of the data
// folder, measured and removed on the file workers.
namespace SettingsStorage {

// The files of the scenes on the displays, of the current scene and of the
// one being posed, of the favourites still in the catalogue, and every still
// and loop the displays show (scenes outside the catalogue included).
QList<QUrl> keepFiles(const QList<Piece> &pieces, const QSet<QString> &favorites,
                      const QHash<QString, ScreenState> &states, const std::optional<QString> &currentPieceID,
                      const std::optional<QString> &applyingPieceID);
QList<QUrl> keepFiles(const Catalog &catalog, const WallpaperService &wallpaper);

// "audio" inside the catalogue's cache folder (not made here); nothing when
// the cache folder cannot be made.
std::optional<QString> soundCacheDirectory();

// The bytes of the regular files below the sound cache, hidden ones
// included; links count nothing and are not followed, nor is the folder
// itself when it is a link. 0 when there is no folder. Never fails.
qint64 measureSoundCache();
// Removes the sound cache folder with all it holds, never what a link points
// to (a link in its place is removed itself). Whether the folder is gone.
bool removeSoundCache();

// The same on the file workers.
QCoro::Task<qint64> soundCacheSize();
QCoro::Task<bool> purgeSoundCache();

} // namespace SettingsStorage
