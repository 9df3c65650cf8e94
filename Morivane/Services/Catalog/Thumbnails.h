#pragma once

#include "Model/Piece.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class Downloader;

// The pictures of a scene at the size each page needs: small JPEG
// thumbnails kept in the cache folder "thumbs", one large scene image kept
// in memory for the backdrops, and any local picture decoded at a bounded
// size. Pictures are always decoded scaled, never at full size first.
namespace Thumbnails {

inline constexpr int thumbnailPixels = 640;
inline constexpr int thumbnailQuality = 85;
inline constexpr int scenePixels = 2800;

// The folder "thumbs", made on demand.
std::optional<QString> directory();

// The thumbnail's file name: the piece identifier made safe for a file name
// ("/", control characters and a leading "." become "_"), "-" and the
// source's stem when the source is not the still, its modification time in
// seconds and its size (0 and 0 when unreadable), ".jpg". Too long a name is
// shortened and ends its first part with "~" and a digest of what was cut.
QString fileName(const QString &pieceId, const std::optional<QString> &sourceStem, qint64 modified, qint64 size);

// The thumbnail of `source` (the piece's still when none), made on demand;
// the piece's catalogue thumbnail instead when no source is given or the
// source is missing. `downloader` (may be null) fetches that catalogue
// thumbnail when it is not cached. Nothing when no picture can be had.
// Main thread.
QCoro::Task<std::optional<QUrl>> url(Piece piece, std::optional<QUrl> source, Downloader *downloader);

// A picture of the scene of at most `scenePixels` on its longer side for a
// whole window, decoded off the main thread and remembered in a one-entry
// slot; while the source is missing, the thumbnail stands in for it (for
// another source than the still only when `allowBaseThumbFallback`).
// Main thread.
QCoro::Task<std::optional<QImage>> sceneImage(Piece piece, std::optional<QUrl> source, Downloader *downloader,
                                             bool allowBaseThumbFallback);

// The scene's picture for `still` (remote and missing) once it is
// downloaded, as `sceneImage` gives it; when the download fails, the
// thumbnail stands in and `standIn` says so. Main thread.
struct DownloadedSceneImage
{
    QImage image;
    bool standIn = false;
};
QCoro::Task<std::optional<DownloadedSceneImage>> downloadedSceneImage(Piece piece, QUrl still, Downloader *downloader);

// The remembered scene picture when it was decoded from the source itself.
// Main thread; never decodes.
std::optional<QImage> cachedSceneImage(const Piece &piece, const std::optional<QUrl> &source);

// Lets the remembered scene picture go (the gallery window closed).
// Main thread.
void forgetSceneImage();

// A local picture decoded to at most `maxPixels` on its longer side (never
// enlarged), turned as its orientation says. Any thread.
std::optional<QImage> image(const QUrl &file, int maxPixels);

// Writes the thumbnail of the picture `source` to `target` through a
// temporary file beside it. False when the source cannot be decoded whole or
// the file cannot be written. Any thread.
bool write(const QString &source, const QString &target);

} // namespace Thumbnails
