#pragma once

#include "Services/Catalog/FolderHandle.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Writes a stream of blocks to a new file and computes their SHA-256 as it
// goes, on a worker thread and in arrival order, so that neither the disk nor
// the hashing ever holds up the caller's thread. The queue is bounded: when
// `append` answers false the caller stops feeding until `readyForMore`.
class HashingFileWriter : public QObject
{
    Q_OBJECT
public:
    explicit HashingFileWriter(QObject *parent = nullptr);
    // Drops what is still queued, waits for the block being written and
    // removes the file unless `finish` succeeded.
    ~HashingFileWriter() override;

    // Creates a new, uniquely named part file of `name` in `folder`. False
    // when it cannot be created.
    bool open(const FolderHandle &folder, const QString &name);

    // Queues a block. Answers whether the caller may go on feeding.
    bool append(QByteArray block);
    bool canAccept() const;
    // A write failed; everything after it is dropped.
    bool hasFailed() const;

    // Waits for every queued block and closes the file; the lower-case
    // hexadecimal digest of all the bytes written, or nothing when a write
    // failed. The file is then kept until it is moved or discarded.
    QCoro::Task<std::optional<QString>> finish();
    // Moves the kept file over `name` in its folder, in one step: a reader
    // sees the old file or the new one. False, the file still kept, when it
    // cannot be moved.
    bool moveTo(const QString &name);
    // Stops, waits for the worker and removes the file.
    QCoro::Task<> discard();

    // The queue bounds, in bytes.
    static constexpr qint64 kHighWater = 8 * 1024 * 1024;
    static constexpr qint64 kLowWater = 2 * 1024 * 1024;

    // The names of the leftover files of earlier writers for `name` in `folder`.
    static QStringList leftovers(const FolderHandle &folder, const QString &name);
    // Removes every part file left under `root` by a writer of an earlier
    // run (killed mid-way), never following a link; the number removed.
    static int removeLeftoversUnder(const QString &root);

Q_SIGNALS:
    // The queue has room again, or a write failed.
    void readyForMore();

private:
    struct Shared;
    void startWorker();
    void waitedForWorker();

    std::shared_ptr<Shared> m_shared;
    QFuture<void> m_worker;
    FolderHandle m_folder;
    QString m_name; // of the part file in m_folder
    bool m_kept = false;
};
