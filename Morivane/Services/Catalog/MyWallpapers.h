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

#include "Foundation/SerialQueue.h"

#include <optional>

class Defaults;

namespace Platform {
class PictureCheck;
class VideoFrames;
}

// The user's own images and videos, kept as scenes of the category
// "mes-fonds": one folder per import in the cache folder "mes-fonds", named
// by a fresh UUID, holding "source.<ext>" (a copy of the file), "nom.txt"
// (the display name) and, for a video, "image.png" (a frame of it). The
// folders are the only truth; every change ends with a reload. Imports run
// one after another, each answering its own outcome. Lives on the main
// thread; copies and frames are made on worker threads.
class MyWallpapers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Piece> pieces READ pieces NOTIFY piecesChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(int lastSkipped READ lastSkipped NOTIFY lastSkippedChanged)
    Q_PROPERTY(double thumbSecond READ thumbSecond WRITE setThumbSecond NOTIFY thumbSecondChanged)

public:
    struct Info
    {
        QSize pixels;  // the still's size as stored in its file; 0 × 0 when unreadable
        bool isVideo = false;

        friend bool operator==(const Info &, const Info &) = default;
    };

    // What one import did: files added, files already in the library, and
    // the failures ("<name> : <why>", joined by " ; "), if any.
    struct ImportResult
    {
        int added = 0;
        int skipped = 0;
        std::optional<QString> error;

        friend bool operator==(const ImportResult &, const ImportResult &) = default;
    };

    static const QStringList videoExtensions;
    static const QStringList stillExtensions;

    // `defaults` gives "thumbSecond"; `frames` reads the stills of videos
    // and `pictures` checks that a picture decodes; both must be usable
    // from any thread. The caller keeps all three alive.
    MyWallpapers(Defaults &defaults, Platform::VideoFrames &frames, const Platform::PictureCheck &pictures,
                 QObject *parent = nullptr);

    // The folder "mes-fonds", made on demand.
    static std::optional<QString> directory();
    // Removes what an import cut short by the end of the program left: a
    // folder named as imports are that gives no scene (no still yet). For
    // the start, before any import runs; answers how many went.
    static int removeUnfinishedImports();

    QList<Piece> pieces() const { return m_pieces; }
    std::optional<QString> lastError() const { return m_lastError; }
    int lastSkipped() const { return m_lastSkipped; }
    QHash<QString, Info> info() const { return m_info; }
    // The setting "thumbSecond": the instant of a video its still is taken
    // from, 0.5 s when absent or not a finite number.
    double thumbSecond() const;
    void setThumbSecond(double seconds);

    // Rebuilds `pieces` and `info` from the folders.
    void reload();
    // Imports the files one after another, after every import asked for
    // before, and answers what this import did; `lastSkipped` and
    // `lastError` then tell the same. Only local files are taken; a still
    // must decode, a video must give a frame; nothing is left of a failure.
    QCoro::Task<ImportResult> importFiles(QList<QUrl> files);
    // Deletes an import. Only an imported piece is touched; answers whether
    // its folder is gone.
    bool remove(const Piece &piece);
    // Gives an import a new display name, trimmed; answers whether the name
    // was written (a blank name writes nothing).
    bool rename(const Piece &piece, const QString &name);
    // Takes the still of every video import again at `seconds`. One pass
    // runs at a time; values asked for meanwhile collapse into the newest,
    // which runs next. Ends when the stills match the newest value.
    QCoro::Task<> regenerateVideoThumbnails(double seconds);

Q_SIGNALS:
    void piecesChanged();
    void lastErrorChanged();
    void lastSkippedChanged();
    void infoChanged();
    void thumbSecondChanged();

private:
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    void setLastError(std::optional<QString> error);
    void setLastSkipped(int skipped);
    // The import folder of `piece`, only for an imported piece whose key is
    // a plain folder directly inside "mes-fonds".
    std::optional<QString> folderOf(const Piece &piece) const;

    QCoro::Task<ImportResult> importNow(QList<QUrl> files);

    Defaults *m_defaults;
    Platform::VideoFrames *m_frames;
    const Platform::PictureCheck *m_pictures;
    SerialQueue m_imports;
    std::optional<double> m_wantedSecond; // the newest still instant not yet taken
    bool m_regenerating = false;
    std::shared_ptr<QPromise<void>> m_regenerated; // settles when the stills are up to date
    QList<Piece> m_pieces;
    std::optional<QString> m_lastError;
    int m_lastSkipped = 0;
    QHash<QString, Info> m_info;
};
