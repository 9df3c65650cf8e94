#pragma once

#include "Shared/SharedDate.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// What the screen saver shows, as "saver-state.json" in the saver's folder
// (with a second copy in the shared container): written by the application,
// polled by the screen saver.
struct SaverSnapshot
{
    std::optional<QString> pieceID;
    std::optional<QString> title;
    std::optional<QString> stillPath; // full path of the still's copy
    std::optional<QString> loopPath;  // full path of the loop's copy
    bool animateLoops = true;
    bool pauseOnBattery = true;
    qint64 revision = 1; // grows with every hand-over; the copies' names carry it
    SharedDate updated = SharedDate::fromSystemTime(std::chrono::system_clock::now());

    friend bool operator==(const SaverSnapshot &, const SaverSnapshot &) = default;

    static inline const QString fileName = QStringLiteral("saver-state.json");

    // The folder the application and the screen saver share: the home folder
    // of the user's account entry + "Pictures/.MorivaneSaver"; without an
    // entry the shared container; without a container a private scratch
    // folder. It only names the folder.
    static QString sharedDirectory();
    static QString sharedDirectory(const std::optional<QString> &accountHome);
    // The state file in the shared folder.
    static QUrl fileURL();

    QByteArray encode() const;
    // None when the bytes are not a snapshot.
    static std::optional<SaverSnapshot> decode(const QByteArray &bytes);

    // Writes the state file in one step into `folder` (made private to the
    // user, mode 0700), then the same bytes into the shared container. None
    // when the copy in `folder` is written, otherwise why not; the container's
    // copy is a fallback for the reader and its failure is not reported.
    [[nodiscard]] std::optional<QString> save() const;
    [[nodiscard]] std::optional<QString> save(const QString &folder) const;

    // The snapshot of `folder`'s state file, else that of the container's copy;
    // none when neither reads as a snapshot.
    static std::optional<SaverSnapshot> load();
    static std::optional<SaverSnapshot> load(const QString &folder);
};
