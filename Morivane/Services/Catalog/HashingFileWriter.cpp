/*
 * Streams blocks into a uniquely named part file and hashes them on the way, so that the digest is
 * known as soon as the file is complete. open comes first; append queues blocks and starts a
 * worker when none is draining the queue; finish waits for that worker and closes the file; moveTo
 * then puts it in place, or discard drops it. Caller and worker meet in Shared, where a mutex
 * guards the queue and its flags, while the descriptor and the digest rely on a single worker
 * running at a time.
 */
#include "Services/Catalog/HashingFileWriter.h"

#include "Foundation/Log.h"
#include "Model/PartFile.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"
#include "Platform/QueuedHandOff.h"

#include <QCoro/QCoroFuture>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <openssl/evp.h>

#include <deque>

#include <fcntl.h>
#include <unistd.h>

// Held through a shared_ptr by the writer and by each worker job, so the descriptor and the digest
// last until the later of the two lets go.
struct HashingFileWriter::Shared
{
    QMutex mutex;
    std::deque<QByteArray> queue; // guarded by mutex
    // Includes the block being written, since its size is subtracted only after the write.
    qint64 queued = 0;            // guarded by mutex
    bool running = false;         // guarded by mutex: a worker drains the queue
    bool wantMore = false;        // guarded by mutex: the feeder waits for room
    bool failed = false;          // guarded by mutex
    bool stopped = false;         // guarded by mutex: drop everything

    // touched by one worker at a time, or by the owner when none runs
    int fd = -1;
    EVP_MD_CTX *digest = nullptr;

    ~Shared()
    {
        if (fd >= 0)
            ::close(fd);
        EVP_MD_CTX_free(digest);
    }
};

namespace {

// A write may take fewer bytes than asked: of 100 bytes it may take 60, and the loop then offers
// the other 40. A call interrupted by a signal is tried again; any other error ends it with errno
// still set for the log.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const auto n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

HashingFileWriter::HashingFileWriter(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
}

// Setting stopped under the lock keeps the worker from taking another block, so the wait lasts one
// block at most. Only then is the file removed, and only when finish has not marked it as kept and
// moveTo or discard has not cleared the name.
HashingFileWriter::~HashingFileWriter()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stopped = true;
        m_shared->queue.clear();
        m_shared->queued = 0;
    }
    m_worker.waitForFinished();
    if (!m_kept && !m_name.isEmpty())
        m_folder.remove(m_name);
}

QStringList HashingFileWriter::leftovers(const FolderHandle &folder, const QString &name)
{
    QStringList names;
    for (const auto &file : folder.names()) {
        if (PartFile::isOf(file, name))
            names << file;
    }
    return names;
}

namespace {

// Goes depth first. A link's status is that of the link, so it is neither folder nor regular file
// and is passed over. The root has depth 0 and folders are entered down to depth 16; one found
// deeper is left alone.
int removeParts(const FolderHandle &folder, int depth)
{
    int removed = 0;
    for (const auto &name : folder.names()) {
        const auto status = folder.status(name);
        if (!status)
            continue;
        if (S_ISDIR(status->st_mode) && depth < 16) {
            removed += removeParts(folder.folder(name), depth + 1);
        } else if (S_ISREG(status->st_mode) && PartFile::is(name) && folder.remove(name)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace

int HashingFileWriter::removeLeftoversUnder(const QString &root)
{
    // Opened without create, so a missing root is not made and simply counts as 0 removed.
    const auto folder = FolderHandle::open(root, u"", false);
    if (!folder.isOpen())
        return 0;
    const int removed = removeParts(folder, 0);
    if (removed > 0)
        qCInfo(lcCatalog, "%d téléchargement(s) interrompu(s) effacé(s) dans %s", removed, qUtf8Printable(root));
    return removed;
}

// Needs a writer with no file open. The folder handle is duplicated, so the caller may close its
// own while this one serves the later rename or removal.
bool HashingFileWriter::open(const FolderHandle &folder, const QString &name)
{
    if (m_shared->fd >= 0)
        return false;
    if (!m_shared->digest) {
        m_shared->digest = EVP_MD_CTX_new();
        if (!m_shared->digest || EVP_DigestInit_ex(m_shared->digest, EVP_sha256(), nullptr) != 1)
            return false;
    }
    m_folder = folder.duplicate();
    for (int attempt = 0; m_folder.isOpen() && attempt < 16; ++attempt) {
        const auto part = PartFile::name(name, QRandomGenerator::global()->generate());
        // O_EXCL makes the creation fail if the name is taken, so no existing file is ever written
        // over. Only that case draws another random name, up to 16 times; another error would not
        // go away with a new name.
        const int fd = m_folder.openFile(part, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            m_shared->fd = fd;
            m_name = part;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    qCWarning(lcCatalog, "fichier temporaire impossible pour %s : %s", qUtf8Printable(name), qUtf8Printable(qt_error_string(errno)));
    return false;
}

// Works only after a successful finish. Clearing the name afterwards keeps the destructor from
// removing anything, and a second call answers false.
bool HashingFileWriter::moveTo(const QString &name)
{
    if (!m_kept || !m_folder.rename(m_name, name)) {
        qCWarning(lcCatalog, "mise en place de %s impossible : %s", qUtf8Printable(name), qUtf8Printable(qt_error_string(errno)));
        return false;
    }
    m_name.clear();
    m_kept = false;
    return true;
}

// Leaves wantMore alone: only a full queue met by append leads to readyForMore.
bool HashingFileWriter::canAccept() const
{
    QMutexLocker lock(&m_shared->mutex);
    return !m_shared->failed && m_shared->queued < kHighWater;
}

bool HashingFileWriter::hasFailed() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->failed;
}

// The block that crosses the bound is still accepted. With blocks of 1 MiB and a stalled worker,
// the eighth brings queued to 8 MiB, so the answer is false and wantMore is set. False also means
// failed, stopped or not open, in which case the block is dropped; hasFailed tells a failure
// apart.
bool HashingFileWriter::append(QByteArray block)
{
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->failed || m_shared->stopped || m_shared->fd < 0)
        return false;
    if (!block.isEmpty()) {
        m_shared->queued += block.size();
        m_shared->queue.push_back(std::move(block));
        if (!m_shared->running) {
            // Set before the lock is released, so that no second worker can be started on the same
            // descriptor.
            m_shared->running = true;
            lock.unlock();
            startWorker();
            lock.relock();
        }
    }
    // Read again under the lock, as the worker may have drained blocks meanwhile; room and
    // wantMore are settled together, so no wake-up is missed.
    const bool room = m_shared->queued < kHighWater;
    if (!room)
        m_shared->wantMore = true;
    return room;
}

void HashingFileWriter::startWorker()
{
    // The worker only reaches this object through a queued call, which Qt
    // drops if the object is gone; the destructor waits for it anyway.
    m_worker = Platform::runOn(WorkerPool::files(), [shared = m_shared, self = QPointer<HashingFileWriter>(this)] {
        const auto notify = [&] {
            Platform::postTo(self.data(), [self] {
                if (self)
                    Q_EMIT self->readyForMore();
            });
        };
        for (;;) {
            QByteArray block;
            {
                QMutexLocker lock(&shared->mutex);
                if (shared->queue.empty() || shared->stopped) {
                    // Cleared under the same lock that found the queue empty: a block appended
                    // afterwards sees no worker and starts one.
                    shared->running = false;
                    return;
                }
                block = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            // The lock is not held here, so append never waits for the disk. The digest takes a
            // block only once it is fully written.
            const bool ok = writeAll(shared->fd, block.constData(), block.size())
                            && EVP_DigestUpdate(shared->digest, block.constData(), size_t(block.size())) == 1;
            if (!ok)
                qCWarning(lcCatalog, "écriture dans le cache impossible : %s", qUtf8Printable(qt_error_string(errno)));
            QMutexLocker lock(&shared->mutex);
            shared->queued -= block.size();
            if (!ok) {
                shared->failed = true;
                shared->queue.clear();
                shared->queued = 0;
            }
            // One signal for each refusal, sent when at most 2 MiB are left rather than at the
            // first free byte, so the feeder is not stopped and woken for every block.
            if (shared->wantMore && (shared->failed || shared->queued <= kLowWater)) {
                shared->wantMore = false;
                notify();
            }
        }
    });
}

void HashingFileWriter::waitedForWorker()
{
    // The worker's last act is to let go of the lock as it returns: taking
    // it once here orders all it did (its writes to the file included)
    // before what this thread does next, the end of its future being told
    // inside Qt, unseen by the thread sanitizer.
    QMutexLocker lock(&m_shared->mutex);
}

// Uses members after each wait, so the writer must outlive the task. On failure m_kept stays false
// and the name stays set, which leaves the removal to discard or the destructor.
QCoro::Task<std::optional<QString>> HashingFileWriter::finish()
{
    if (m_shared->fd < 0)
        co_return std::nullopt;
    // No block is appended any more: the last worker started is the only one.
    if (!m_worker.isFinished())
        co_await m_worker;
    waitedForWorker();
    // g++ 12 mishandles temporaries inside a co_await expression: the future is named first.
    auto closing = Platform::runOn(WorkerPool::files(), [shared = m_shared]() -> std::optional<QString> {
        bool ok = !shared->failed;
        // A delayed write error may show only on closing, so a failed close counts as a failed
        // write. The descriptor is given up either way.
        if (::close(shared->fd) != 0)
            ok = false;
        shared->fd = -1;
        unsigned char sum[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok || EVP_DigestFinal_ex(shared->digest, sum, &length) != 1)
            return std::nullopt;
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sum), int(length)).toHex());
    });
    const auto digest = co_await closing;
    m_kept = digest.has_value();
    co_return digest;
}

// stopped stays set, so later blocks are refused. The file is closed only after the worker has
// ended, as it may still be writing to the descriptor.
QCoro::Task<> HashingFileWriter::discard()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stopped = true;
        m_shared->queue.clear();
        m_shared->queued = 0;
    }
    if (!m_worker.isFinished())
        co_await m_worker;
    waitedForWorker();
    if (m_shared->fd >= 0) {
        ::close(m_shared->fd);
        m_shared->fd = -1;
    }
    if (!m_name.isEmpty())
        m_folder.remove(m_name);
    m_name.clear();
    m_kept = false;
}
