/*
 * Brings the files named in a manifest into the cache folder and checks their SHA-256 digest
 * before they take their final name. ensure walks through the missing files one by one; start
 * gives callers who want the same file one shared future; run drives fetch, which does the
 * transfer, and settles that future. A failure travels as a value, and an empty result means
 * success. The coroutines can outlive the downloader, so after a suspension they test a guarded
 * pointer before touching a member again.
 */
#include "Services/Catalog/Downloader.h"

#include "Foundation/Log.h"
#include "Services/Catalog/ByteCount.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/FolderHandle.h"
#include "Services/Catalog/HashingFileWriter.h"
#include "Services/Catalog/NetworkReplyWait.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most read in one go, from a file being hashed as from a reply.
constexpr qint64 kBlock = 1024 * 1024;
// What the network layer may hold for us before it stops reading the socket.
constexpr qint64 kReadBuffer = 4 * 1024 * 1024;
// Past this size an error page is no longer read to its end and the transfer is aborted.
constexpr qint64 kErrorPageLimit = 256 * 1024;

QString fileNameOf(const QUrl &file)
{
    return QFileInfo(file.toLocalFile()).fileName();
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// A file under the catalogue cache folder is opened without following a
// link below the folder, so that a link planted there never leads to a file
// elsewhere; any other file is opened as named.
int openForReading(const QString &path)
{
    const auto root = Downloader::cacheDirectory();
    if (const auto parent = root ? FolderHandle::openParent(*root, path, false) : std::nullopt)
        return parent->first.openFile(parent->second, O_RDONLY);
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// The status of a file, the same way: a link below the cache folder is itself.
std::optional<struct stat> statusOf(const std::optional<QString> &root, const QString &path)
{
    if (const auto parent = root ? FolderHandle::openParent(*root, path, false) : std::nullopt)
        return parent->first.status(parent->second);
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

Downloader::Failure::Kind Downloader::Failure::kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts this way
        return Kind::TimedOut;
    case QNetworkReply::RemoteHostClosedError:
        return Kind::Interrupted;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Kind::Unreachable;
    // Whatever has no message of its own, TLS and protocol errors among them, is told as a plain
    // network error.
    default:
        return Kind::Network;
    }
}

QString Downloader::Failure::message() const
{
    switch (m_kind) {
    case Kind::Http:
        return Downloader::tr("Téléchargement de %1 refusé (HTTP %2).").arg(m_fileName, QString::number(m_status));
    case Kind::Checksum:
        return Downloader::tr("Fichier %1 corrompu à l'arrivée (empreinte différente) : réessaie.").arg(m_fileName);
    case Kind::TimedOut:
        return Downloader::tr("Téléchargement de %1 interrompu : le serveur ne répond plus. Réessaie plus tard.").arg(m_fileName);
    case Kind::Interrupted:
        return Downloader::tr("Téléchargement de %1 interrompu avant la fin : réessaie.").arg(m_fileName);
    case Kind::Unreachable:
        return Downloader::tr("Téléchargement de %1 impossible : serveur injoignable. Vérifie ta connexion.").arg(m_fileName);
    case Kind::Network:
        return Downloader::tr("Téléchargement de %1 impossible (erreur réseau) : réessaie.").arg(m_fileName);
    case Kind::TooLarge:
        return Downloader::tr("Téléchargement de %1 interrompu : le fichier dépasse la taille attendue.").arg(m_fileName);
    case Kind::Oversized:
        // A positive size is the one announced. Zero means that the limit was passed while bytes
        // arrived, when the full size is unknown.
        if (m_size > 0)
            return Downloader::tr("Téléchargement de %1 refusé : le serveur l'annonce à %2, plus qu'un tel fichier ne peut faire (%3 au plus).")
                .arg(m_fileName, CacheManager::format(m_size), CacheManager::format(m_limit));
        return Downloader::tr("Téléchargement de %1 interrompu : le serveur envoie plus de %2, plus qu'un tel fichier ne peut faire.")
            .arg(m_fileName, CacheManager::format(m_limit));
    case Kind::TooSlow:
        // The limit is a rate in bytes per second here: 2500 shows as 2, and anything under 1000
        // shows as 1 rather than 0.
        return Downloader::tr("Téléchargement de %1 interrompu : le serveur envoie moins de %2 Ko/s. Réessaie plus tard.")
            .arg(m_fileName, QString::number(std::max<qint64>(1, m_limit / 1000)));
    case Kind::Storage:
        if (!m_problem.isEmpty())
            return Downloader::tr("Impossible d'enregistrer %1 dans le cache : %2").arg(m_fileName, m_problem);
        return Downloader::tr("Impossible d'enregistrer %1 dans le cache : vérifie l'espace disque.").arg(m_fileName);
    case Kind::Cancelled:
        return Downloader::tr("Téléchargement de %1 annulé.").arg(m_fileName);
    }
    return {};
}

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // fetch still reads the status and the error after a reply has ended, and deletes it itself.
    m_network->setAutoDeleteReplies(false);
}

// The transfers end here, their replies with the network manager. Their
// waiters hear of it from the event loop, find this object gone and end with
// a cancellation.
Downloader::~Downloader()
{
    // Replies are children of their manager, so this also finds those that have ended but are not
    // deleted yet.
    const auto replies = m_network->findChildren<QNetworkReply *>();
    for (auto *reply : replies)
        reply->abort();
    m_network.reset();
}

std::optional<QString> Downloader::cacheDirectory()
{
    return CacheManager::folder(QStringLiteral("catalog"));
}

QString Downloader::sha256(const QString &filePath)
{
    const int fd = openForReading(filePath);
    if (fd < 0)
        return {};
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // From here on `ok` carries any failure to the end: the loop and the final step are then
    // skipped, while the descriptor and the context are still released.
    bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    QByteArray block(kBlock, Qt::Uninitialized);
    while (ok) {
        const auto n = ::read(fd, block.data(), size_t(block.size()));
        // A signal interrupted the read before it brought anything; it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        // a failed read gives no digest rather than the digest of a part of the file
        ok = n > 0 && EVP_DigestUpdate(context, block.constData(), size_t(n)) == 1;
    }
    ::close(fd);
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(context, sum, &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        return {};
    // The 32 bytes of the digest become 64 lower-case hexadecimal digits. An empty file gives the
    // digest of no bytes, not an empty text.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sum), int(length)).toHex());
}

// Merges: new entries are added, differing ones overwritten, and the rest stay. The signal comes
// once for the whole batch, and not at all when nothing differs.
void Downloader::registerEntries(const Manifest &entries)
{
    bool changed = false;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        auto existing = m_manifest.find(it.key());
        if (existing == m_manifest.end()) {
            m_manifest.insert(it.key(), it.value());
            changed = true;
        } else if (!(*existing == it.value())) {
            *existing = it.value();
            changed = true;
        }
    }
    if (changed)
        Q_EMIT manifestChanged();
}

// Entries with "/audio/" in their path survive the replacement, and the others go unless they are
// given again. Holding scene A and sound S, a call with scene B leaves B and S. For an address in
// both, the given entry wins.
void Downloader::replaceSceneManifest(const Manifest &entries)
{
    Manifest next = entries;
    for (auto it = m_manifest.cbegin(); it != m_manifest.cend(); ++it) {
        if (it.key().path().contains(QLatin1String("/audio/")) && !next.contains(it.key()))
            next.insert(it.key(), it.value());
    }
    if (next == m_manifest)
        return;
    m_manifest = std::move(next);
    Q_EMIT manifestChanged();
}

// The manifest is keyed by the address of the local copy; the server's address comes from the
// entry.
bool Downloader::isRemote(const QUrl &file) const
{
    return m_manifest.contains(file);
}

bool Downloader::isCached(const QUrl &file) const
{
    // Only presence and size are checked, never the digest, which would mean reading the whole
    // file. With 100 bytes expected, a file of 60 counts as missing; when the manifest gives no
    // size, any regular file will do.
    const auto status = statusOf(root(), file.toLocalFile());
    if (!status || !S_ISREG(status->st_mode))
        return false;
    const auto it = m_manifest.constFind(file);
    if (it == m_manifest.cend() || it->bytes <= 0)
        return true;
    return status->st_size == it->bytes;
}

qint64 Downloader::sizeLimit(const QUrl &file) const
{
    // The folder is looked at before the suffix, so anything under "/audio/" has the sound limit,
    // whatever its extension.
    const QString path = file.path();
    if (path.contains(QLatin1String("/audio/")))
        return m_limits.soundBytes;
    static const QStringList pictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
                                         QStringLiteral("heif"), QStringLiteral("webp"), QStringLiteral("avif")};
    static const QStringList videos = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                       QStringLiteral("mkv"), QStringLiteral("webm")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (pictures.contains(suffix))
        return m_limits.pictureBytes;
    if (videos.contains(suffix))
        return m_limits.loopBytes;
    // An unknown extension gets the largest of the three limits, so that a legitimate file is not
    // refused for its name.
    return std::max({m_limits.pictureBytes, m_limits.loopBytes, m_limits.soundBytes});
}

std::optional<QString> Downloader::root() const
{
    // Only a folder that was found is remembered; after a failure the next call tries again.
    if (!m_root)
        m_root = cacheDirectory();
    return m_root;
}

QList<QUrl> Downloader::missing(const QList<QUrl> &among) const
{
    QList<QUrl> result;
    for (const auto &file : among) {
        // A file the manifest does not know is left out even when it is absent from the disk,
        // since nothing says where to fetch it. So ensure reports success for it.
        if (isRemote(file) && !isCached(file))
            result << file;
    }
    return result;
}

qint64 Downloader::bytesMissing(const QList<QUrl> &among) const
{
    qint64 total = 0;
    for (const auto &file : missing(among))
        total = ByteCount::add(total, m_manifest.value(file).bytes);
    return total;
}

QVariant Downloader::progressValue() const
{
    // With no transfer under way, QML receives undefined rather than 0, which would look like one
    // that has just begun.
    return m_progress ? QVariant(*m_progress) : QVariant();
}

void Downloader::setProgress(std::optional<double> progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void Downloader::setLabel(std::optional<QString> label)
{
    if (m_label == label)
        return;
    m_label = std::move(label);
    Q_EMIT labelChanged();
}

QCoro::Task<Downloader::Result> Downloader::ensure(QList<QUrl> files)
{
    const auto todo = missing(files);
    if (todo.isEmpty())
        co_return std::nullopt;

    qint64 total = 0;
    for (const auto &file : todo)
        total = ByteCount::add(total, m_manifest.value(file).bytes);
    qint64 done = 0;

    QPointer<Downloader> self(this);
    // Counts the overlapping calls, which share one progress and one label.
    ++m_active;
    setProgress(0.0);
    Result failure;
    for (const auto &file : todo) {
        if (isCached(file))
            continue; // another ensure brought it meanwhile
        // Looked up again for each file, because the manifest may have been replaced during an
        // earlier wait.
        const auto it = m_manifest.constFind(file);
        if (it == m_manifest.cend())
            continue;
        // A copy, since neither the iterator nor the entry behind it need survive the wait below.
        const Entry entry = *it;
        setLabel(fileNameOf(file));
        auto flight = start(file, entry);
        const auto result = co_await flight;
        // With the downloader gone, no member may be touched and the rest of the list is dropped;
        // even if this file succeeded, the caller hears of a cancellation.
        if (!self)
            co_return result ? result : Failure::of(Failure::Kind::Cancelled, fileNameOf(file));
        if (result) {
            failure = result;
            // The first failure ends the call. Files already brought stay in the cache, so a new
            // call resumes with what is left.
            break;
        }
        done = ByteCount::add(done, entry.bytes);
        // Moves once per file: with sizes 30 and 70, it stands at 0.3 after the first and 1.0
        // after the second. A total of zero means unknown sizes and would divide by zero.
        setProgress(total > 0 ? std::min(1.0, double(done) / double(total)) : 1.0);
    }
    // The last call to end clears the display; an earlier one would blank it under a transfer
    // still running.
    if (--m_active == 0) {
        setProgress(std::nullopt);
        setLabel(std::nullopt);
    }
    co_return failure;
}

QFuture<Downloader::Result> Downloader::start(const QUrl &file, const Entry &entry)
{
    // A caller who joins a running transfer gets its result, even if the entry passed here differs
    // from the one it began with.
    if (const auto it = m_inFlight.constFind(file); it != m_inFlight.cend())
        return it->result;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    const Flight flight{++m_nextFlight, promise->future()};
    // Must come before run, which can finish without suspending, for instance when the size is
    // refused. It would then find nothing to remove, and an entry added afterwards would stay and
    // hand out the old result for ever.
    m_inFlight.insert(file, flight);
    run(file, entry, flight.id, promise); // runs on by itself
    // Taken from the local copy, because run may already have removed the entry from the map.
    return flight.result;
}

// The parameters are taken by value because they live on in the coroutine after start has
// returned; references would dangle.
QCoro::Task<> Downloader::run(QUrl file, Entry entry, quint64 id, std::shared_ptr<QPromise<Result>> promise)
{
    QPointer<Downloader> self(this);
    Result result;
    // An exception becomes an ordinary failure, so that the waiters still get a result.
    try {
        result = co_await fetch(entry, file);
    } catch (const std::exception &e) {
        qCWarning(lcCatalog, "téléchargement de %s : %s", qUtf8Printable(fileNameOf(file)), e.what());
        result = Failure::of(Failure::Kind::Network, fileNameOf(file));
    }
    if (self) {
        // Removed before the promise is settled, so that a waiter who asks again at once starts a
        // new transfer instead of being handed this result. The number ensures that a run removes
        // only its own entry.
        if (const auto it = m_inFlight.constFind(file); it != m_inFlight.cend() && it->id == id)
            m_inFlight.erase(it);
    }
    promise->addResult(result);
    promise->finish();
}

QCoro::Task<Downloader::Result> Downloader::fetch(Entry entry, QUrl file)
{
    if (isCached(file))
        co_return std::nullopt;

    const QString destination = file.toLocalFile();
    const auto storageFailure = Failure::of(Failure::Kind::Storage, fileNameOf(file));
    // A size no file of its kind has is the server's mistake: nothing is asked of it.
    const qint64 sizeLimit = this->sizeLimit(file);
    if (entry.bytes > sizeLimit) {
        qCWarning(lcCatalog, "%s annoncé à %lld octets, plus que les %lld permis", qUtf8Printable(fileNameOf(file)),
                  qlonglong(entry.bytes), qlonglong(sizeLimit));
        co_return Failure::oversized(fileNameOf(file), entry.bytes, sizeLimit);
    }
    // Files are only written inside the cache folder, and never through a
    // link below it: each folder on the way is opened without following one.
    const auto root = cacheDirectory(); // made again if it went away
    // Two failures are told apart below: no value at all for a destination outside the cache, and
    // a handle that is not open for a folder that could not be opened or made.
    auto parent = root ? FolderHandle::openParent(*root, destination, true) : std::nullopt;
    if (!parent) {
        qCWarning(lcCatalog, "%s hors du cache : rien n'y est écrit", qUtf8Printable(destination));
        co_return storageFailure;
    }
    if (!parent->first.isOpen()) {
        // Read first, before another call can change errno.
        const QString why = qt_error_string(errno);
        const QString place = QFileInfo(destination).absolutePath();
        qCWarning(lcCatalog, "dossier de %s impossible à ouvrir sans lien ni à créer : %s", qUtf8Printable(destination),
                  qUtf8Printable(why));
        co_return Failure::storage(fileNameOf(file), tr("le dossier %1 ne peut être ni ouvert ni créé (%2).").arg(place, why));
    }
    // From here the work goes through this handle and the bare name, not the full path, so it
    // stays in the folder that was just opened.
    const FolderHandle folder = std::move(parent->first);
    const QString name = parent->second;
    const qint64 spare = m_limits.spareBytes;
    // Room for the whole file, before anything is written.
    const auto hasRoomFor = [&folder, spare, &name](qint64 bytes) {
        const auto free = folder.bytesFree();
        // Unknown free space or an unknown size lets the transfer go on; a full disk then shows as
        // a failed write. With 120 bytes free and 50 to spare, a file of 100 is refused, since it
        // needs 150.
        if (!free || bytes <= 0 || ByteCount::add(bytes, spare) <= *free)
            return true;
        qCWarning(lcCatalog, "pas de place pour %s : %lld octets à écrire, %lld libres", qUtf8Printable(name),
                  qlonglong(bytes), qlonglong(*free));
        return false;
    };
    if (!hasRoomFor(entry.bytes))
        co_return storageFailure;
    // Something other than a file where the file belongs (a folder, a
    // device) is a stale entry of our cache: removed, never followed.
    if (const auto standing = folder.status(name); standing && !S_ISREG(standing->st_mode) && !S_ISLNK(standing->st_mode)) {
        qCWarning(lcCatalog, "%s n'est pas un fichier : supprimé du cache", qUtf8Printable(destination));
        if (!folder.removeTree(name)) {
            const QString why = qt_error_string(errno);
            co_return Failure::storage(fileNameOf(file), tr("%1 n'est pas un fichier et ne peut être supprimé (%2).").arg(destination, why));
        }
    }
    // Only one transfer per file runs at a time: what an earlier run left is stale.
    for (const auto &leftover : HashingFileWriter::leftovers(folder, name))
        folder.remove(leftover);
    HashingFileWriter writer;
    if (!writer.open(folder, name))
        co_return storageFailure;

    QPointer<Downloader> self(this);
    QNetworkRequest request(entry.remote());
    // Limits how long the server may stay silent, not how long the transfer may last; checkRate
    // deals with a server that trickles.
    request.setTransferTimeout(int(m_limits.silence.count()));
    QPointer<QNetworkReply> reply = m_network->get(request);
    // Without this limit, Qt would pile up the reply in memory whenever the network is faster than
    // the disk.
    reply->setReadBufferSize(kReadBuffer);

    Result failure;
    qint64 received = 0;
    // Ends the transfer from the event loop: Qt does not expect a reply to
    // be aborted from inside its own signals.
    const auto abortSoon = [&] {
        // The pointer is captured by value, since this runs later, when the locals of the
        // coroutine may be gone.
        QMetaObject::invokeMethod(reply, [reply] {
            if (reply && reply->isRunning() && reply->error() == QNetworkReply::NoError)
                reply->abort();
        }, Qt::QueuedConnection);
    };
    // An error page is read to its end and dropped, so that the reply ends
    // by itself; only a long one is cut short.
    qint64 errorPage = 0;
    const auto stop = [&](Failure why) {
        // Only the first reason counts. The abort that follows ends the reply with a cancellation
        // error, which would otherwise be told as a time-out.
        if (failure)
            return;
        failure = why;
        if (why.kind() != Failure::Kind::Http)
            abortSoon();
    };
    // Moves what the network holds into the writer, as long as it has room.
    const auto pull = [&] {
        while (reply) {
            // After a failure nothing more reaches the writer; an error page is skipped piece by
            // piece as it arrives.
            if (failure) {
                if (failure->kind() == Failure::Kind::Http && reply->bytesAvailable() > 0) {
                    errorPage += reply->skip(reply->bytesAvailable());
                    if (errorPage > kErrorPageLimit)
                        abortSoon();
                }
                return;
            }
            if (writer.hasFailed()) {
                stop(storageFailure);
                return;
            }
            const qint64 available = reply->bytesAvailable();
            // With the writer full, the bytes stay in the reply. Once its buffer is full too, Qt
            // stops reading the socket, which slows the server down; readyForMore starts the flow
            // again.
            if (available <= 0 || !writer.canAccept())
                return;
            QByteArray block = reply->read(std::min(available, kBlock));
            received += block.size();
            // Checked before the block is handed over, so the excess is never written: with 100
            // bytes expected and 90 received, a block of 20 makes 110 and ends the transfer.
            if (entry.bytes > 0 && received > entry.bytes) {
                stop(Failure::of(Failure::Kind::TooLarge, name));
                return;
            }
            // Also holds when the manifest gives no size, where the check above does not apply.
            if (received > sizeLimit) {
                stop(Failure::oversized(name, 0, sizeLimit));
                return;
            }
            writer.append(std::move(block));
        }
    };
    const auto checkHead = [&] {
        const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Statuses below 400 pass for now, because a redirect may still be followed; the final
        // status is judged once the reply has ended.
        if (status.isValid() && status.toInt() >= 400) {
            stop(Failure::http(status.toInt(), name));
            return;
        }
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Without a declared length, the sizes are checked only as the bytes arrive. The length of
        // a redirect's body says nothing about the file.
        if (!length.isValid() || (status.isValid() && !isSuccess(status.toInt())))
            return;
        const qint64 declared = length.toLongLong();
        if (declared > sizeLimit)
            stop(Failure::oversized(name, declared, sizeLimit));
        else if (entry.bytes > 0 && declared > entry.bytes)
            stop(Failure::of(Failure::Kind::TooLarge, name));
        else if (!hasRoomFor(declared))
            stop(storageFailure);
    };
    // A server that sends, but too slowly to ever end, fails as one that is silent does.
    qint64 arrivedBefore = 0;
    const auto checkRate = [&] {
        // Bytes still waiting in the reply count as well, as the server has already sent them.
        const qint64 arrived = received + (reply ? reply->bytesAvailable() : 0);
        const double seconds = double(m_limits.rateWindow.count()) / 1000.0;
        // With a minimum of 2000 bytes per second and a window of 10 s, 15000 new bytes fall short
        // of 20000 and end the transfer.
        if (double(arrived - arrivedBefore) < double(m_limits.minimumRate) * seconds) {
            qCWarning(lcCatalog, "%s : %lld octets en %.0f s", qUtf8Printable(name), qlonglong(arrived - arrivedBefore), seconds);
            stop(Failure::tooSlow(name, m_limits.minimumRate));
        }
        // Each window is judged alone, so a fast start does not make up for a later crawl.
        arrivedBefore = arrived;
    };
    {
        // The slots use locals of this coroutine by reference, so they must not stay connected
        // beyond the block.
        QObject connections; // the connections end with this block
        connect(reply, &QNetworkReply::metaDataChanged, &connections, checkHead);
        connect(reply, &QNetworkReply::readyRead, &connections, pull);
        connect(&writer, &HashingFileWriter::readyForMore, &connections, pull);
        QTimer rate;
        connect(&rate, &QTimer::timeout, &connections, checkRate);
        if (m_limits.minimumRate > 0)
            rate.start(m_limits.rateWindow);
        co_await NetworkReplyWait::untilEnded(reply);
        // No more bytes come from the network, so a running timer would take the draining below
        // for a slow server.
        rate.stop();
        // The reply has gone with the network manager, but the writer belongs to this coroutine
        // and can still drop its unfinished file.
        if (!self) {
            co_await writer.discard();
            co_return Failure::of(Failure::Kind::Cancelled, name);
        }
        // The network is done; what it still holds goes to the writer as room frees up.
        while (!failure && reply->bytesAvailable() > 0) {
            pull();
            if (!failure && reply->bytesAvailable() > 0) {
                // pull leaves bytes behind without a failure only when the writer is full, so room
                // is what must be waited for.
                co_await qCoro(&writer, &HashingFileWriter::readyForMore);
                if (!self) {
                    co_await writer.discard();
                    co_return Failure::of(Failure::Kind::Cancelled, name);
                }
            }
        }
    }

    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status comes before the network error: Qt reports a 404 as an error too, and the number
    // makes the clearer message. A redirect that was not followed also ends here.
    if (!failure && status.isValid() && !isSuccess(status.toInt()))
        failure = Failure::http(status.toInt(), name);
    if (!failure && reply->error() != QNetworkReply::NoError) {
        qCWarning(lcCatalog, "téléchargement de %s : %s", qUtf8Printable(name), qUtf8Printable(reply->errorString()));
        failure = Failure::of(Failure::kindOf(reply->error()), name);
    }
    // Not deleted on the spot, because the coroutine may have been resumed from one of the reply's
    // own signals.
    reply->deleteLater();
    if (failure) {
        co_await writer.discard();
        co_return failure;
    }

    const auto digest = co_await writer.finish();
    if (!self) {
        co_await writer.discard();
        co_return Failure::of(Failure::Kind::Cancelled, name);
    }
    if (!digest) {
        co_await writer.discard();
        co_return storageFailure;
    }
    // The file takes its final name only after this match, which is why isCached can make do with
    // comparing sizes.
    if (!entry.sha256.matches(Digest::fromHex(*digest))) {
        qCWarning(lcCatalog, "empreinte de %s différente : %s au lieu de %s", qUtf8Printable(name), qUtf8Printable(*digest),
                  entry.sha256.isValid() ? qUtf8Printable(entry.sha256.toHex()) : "une empreinte illisible");
        co_await writer.discard();
        co_return Failure::of(Failure::Kind::Checksum, name);
    }
    // One step replaces whatever stands there, a link included.
    if (!writer.moveTo(name)) {
        co_await writer.discard();
        co_return Failure::storage(fileNameOf(file), tr("%1 ne peut être remplacé.").arg(destination));
    }
    co_return std::nullopt;
}
