#pragma once

#include "Model/Piece.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <variant>

namespace Platform {
class HeicWriter;
}

// The HEIC files of time-of-day series in the cache folder "dynamic": one
// image per frame and the desktop-picture metadata "h24" that maps each
// image to a time of day and names the light and dark images. A file is
// named after its series key and the frames it holds, so an unchanged series
// reuses its file without decoding anything.
//
// File name: the key percent-encoded so that only ASCII letters, digits and
// "-" stay as they are, then "_" (which the encoded key cannot hold), the
// frames' day fractions in thousandths joined by "-", "-", the newest frame
// file's modification time in seconds, ".heic". The files of a key are
// exactly those that start with the encoded key and "_".
namespace DynamicHEIC {

inline constexpr int quality = 92;
inline constexpr double purgeAgeSeconds = 259200;
// The namespace of the desktop-picture metadata that readers of such files expect.
inline constexpr auto xmpNamespace = "http://ns.apple.com/namespace/1.0/";

// Why a file could not be made, with a French message for the user.
struct Failure
{
    enum class Kind { unreadable, write };
    Kind kind;
    QUrl file; // the frame that could not be read, or the file being written
    QString message() const;

    friend bool operator==(const Failure &, const Failure &) = default;
};
using Result = std::variant<QUrl, Failure>;

QString encodedKey(const QString &key);
// `newest` in seconds since 1970.
QString fileName(const QString &key, const QList<Piece::Moment> &frames, qint64 newest);
// The property list of the "h24" value.
QVariantMap h24(const QList<Piece::Moment> &frames);
// The XMP packet that carries `plist` as the Base64 value of "h24".
QByteArray xmp(const QByteArray &plist);
// Cuts every image to the smallest width and the smallest height, centred,
// the odd pixel left on the right or bottom side.
QList<QImage> cropToCommonSize(QList<QImage> images);

// Decodes, crops and writes the frames to `destination` through a temporary
// file beside it. Any thread.
Result writeH24(const Platform::HeicWriter &writer, const QList<Piece::Moment> &frames, const QString &destination);
// The series file of `key` in `folder`: reused when it exists, else written,
// then the other files of the key are removed unless `keep` names them.
// Any thread; blocks while writing.
Result buildNow(const Platform::HeicWriter &writer, const QString &key, const QList<Piece::Moment> &frames,
                const QString &folder, const QSet<QUrl> &keep);
// `buildNow` on a worker thread; the writer must outlive the task.
QCoro::Task<Result> build(const Platform::HeicWriter &writer, QString key, QList<Piece::Moment> frames,
                          QString folder, QSet<QUrl> keep);

// Deletes the ".heic" files of `key` in `folder` but `newFile` and `keep`.
void removeOlder(const QString &newFile, const QString &key, const QString &folder, const QSet<QUrl> &keep);
// Deletes the ".heic" files of `folder` modified more than `maxAgeSeconds`
// before `now`, but those `keep` names.
void purgeOrphans(const QString &folder, const QSet<QUrl> &keep, double maxAgeSeconds, const QDateTime &now);

} // namespace DynamicHEIC
