#pragma once

#include "Model/Piece.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class Defaults;

namespace Platform {
class VideoFrames;
}

// The user's own images and videos, kept as scenes of the category
// "mes-fonds": one folder per import in the cache folder "mes-fonds", named
// by a fresh UUID, holding "source.<ext>" (a copy of the file), "nom.txt"
// (the display name) and, for a video, "image.png" (a frame of it). The
// folders are the only truth; every change ends with a reload. Lives on the
// main thread; copies and frames are made on worker threads.
class MyWallpapers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Piece> pieces READ pieces NOTIFY piecesChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(int lastSkipped READ lastSkipped NOTIFY lastSkippedChanged)

public:
    struct Info
    {
        QSize pixels;  // the still's size as stored in its file; 0 × 0 when unreadable
        bool isVideo = false;

        friend bool operator==(const Info &, const Info &) = default;
    };

    static const QStringList videoExtensions;
    static const QStringList stillExtensions;

    // `defaults` gives "thumbSecond"; `frames` reads the stills of videos
    // and must be usable from any thread. The caller keeps both alive.
    MyWallpapers(Defaults &defaults, Platform::VideoFrames &frames, QObject *parent = nullptr);

    // The folder "mes-fonds", made on demand.
    static std::optional<QString> directory();

    QList<Piece> pieces() const { return m_pieces; }
    std::optional<QString> lastError() const { return m_lastError; }
    int lastSkipped() const { return m_lastSkipped; }
    QHash<QString, Info> info() const { return m_info; }

    // Rebuilds `pieces` and `info` from the folders.
    void reload();
    // Imports the files one after another; answers how many were added.
    // Files already imported are counted in `lastSkipped`; failures are
    // told together in `lastError` ("<name> : <why>", joined by " ; ").
    QCoro::Task<int> importFiles(QList<QUrl> files);
    // Deletes an import. Only an imported piece is touched.
    void remove(const Piece &piece);
    // Gives an import a new display name, trimmed; a blank name does nothing.
    void rename(const Piece &piece, const QString &name);
    // Takes the still of every video import again at `seconds`.
    QCoro::Task<> regenerateVideoThumbnails(double seconds);

Q_SIGNALS:
    void piecesChanged();
    void lastErrorChanged();
    void lastSkippedChanged();
    void infoChanged();

private:
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    void setLastError(std::optional<QString> error);
    void setLastSkipped(int skipped);
    // The import folder of `piece`, only for an imported piece whose key is
    // a plain folder directly inside "mes-fonds".
    std::optional<QString> folderOf(const Piece &piece) const;

    Defaults *m_defaults;
    Platform::VideoFrames *m_frames;
    QList<Piece> m_pieces;
    std::optional<QString> m_lastError;
    int m_lastSkipped = 0;
    QHash<QString, Info> m_info;
};
