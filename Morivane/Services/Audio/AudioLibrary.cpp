/*
 * Fetches the sound catalogue from a local folder or a web address, decodes it and publishes
 * sounds, music and credits to observers. load drives the work: fetch returns a decoded file, a
 * problem or both, AudioCatalog builds the lists from it, and publish stores them and sends the
 * signals. For a web address a copy on disk stands in when the network fails or its answer does
 * not decode. Lookups work on the lists last published.
 */
#include "Services/Audio/AudioLibrary.h"

#include "Foundation/AppLanguage.h"
#include "Model/ContentPath.h"
#include "Model/Texts.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/NetworkReplyWait.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent>

#include <algorithm>

namespace {

struct Read
{
    std::optional<QByteArray> bytes;
    QString error;
};

Read readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    auto bytes = file.readAll();
    // readAll cannot report a failure itself, so a read that broke off midway shows only here.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    return {std::move(bytes), {}};
}

// Replaces the cached copy in one step; a failure only costs the next start
// without network its copy.
void keepCopy(const QString &path, const QByteArray &bytes)
{
    QSaveFile copy(path);
    // Without commit QSaveFile drops what it wrote, so a short write leaves the previous copy in
    // place.
    if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size())
        copy.commit();
}

template <typename T>
bool publishIfChanged(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

// What one fetch gives: a decoded file to publish, or none, and the problem
// to show (which may come with a file: the cached copy stood in).
struct AudioLibrary::Outcome
{
    std::optional<AudioCatalog::Root> root;
    std::optional<QString> error;
};

AudioLibrary::AudioLibrary(Downloader *downloader, QObject *parent)
    : QObject(parent)
    , m_downloader(downloader)
{
}

AudioLibrary::~AudioLibrary() = default;

std::optional<QString> AudioLibrary::cachedPath()
{
    const auto folder = Downloader::cacheDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + AudioCatalog::fileName();
}

std::optional<QString> AudioLibrary::mediaDirectory()
{
    const auto folder = Downloader::cacheDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + QStringLiteral("/audio");
}

QCoro::Task<> AudioLibrary::load(QUrl root)
{
    QPointer<AudioLibrary> self(this);
    // If load 1 is still waiting when load 2 starts, the counter reads 2: load 1 then returns
    // without publishing and leaves the loading flag to load 2.
    const quint64 generation = ++m_generation;
    m_lastRoot = root;
    setLoading(true);
    // Read once, so decoding and building use the same language even if it changes during the
    // wait.
    const auto language = AppLanguage::code();
    auto outcome = co_await fetch(root, language);
    // A newer load publishes for itself.
    if (!self || generation != m_generation)
        co_return;
    if (outcome.root) {
        std::optional<QString> media;
        if (!root.isLocalFile()) {
            media = mediaDirectory();
            // Dropping the decoded file here makes the second check skip publish, so the old lists
            // stay and the error is shown.
            if (!media)
                outcome = {std::nullopt, Texts::tr("dossier du cache inaccessible.")};
        }
        if (outcome.root)
            publish(AudioCatalog::build(*outcome.root, root, media, language));
    }
    // A load that fails keeps what is shown: a working library never goes silent.
    setLastError(outcome.error);
    // Cleared last, so a listener to this change finds the lists and the error already set.
    setLoading(false);
}

QCoro::Task<AudioLibrary::Outcome> AudioLibrary::fetch(QUrl root, QString language)
{
    QPointer<AudioLibrary> self(this);
    const auto gone = Outcome{std::nullopt, Texts::tr("erreur réseau.")};
    // A local folder has no fallback: an unreadable or undecodable file is an error, and the
    // cached copy is left alone.
    if (root.isLocalFile()) {
        // g++ 12 destroys the temporaries of a co_await expression twice:
        // the future is made in a statement of its own.
        auto reading = Platform::runOn(WorkerPool::files(), readFile,
                                         ContentPath::appending(root, AudioCatalog::fileName()).toLocalFile());
        const auto read = co_await reading;
        if (!read.bytes)
            co_return Outcome{std::nullopt, Texts::tr("fichier des sons illisible : %1").arg(read.error)};
        auto decoded = AudioCatalog::decode(*read.bytes, language);
        if (!decoded)
            co_return Outcome{std::nullopt, decoded.error()};
        co_return Outcome{std::move(decoded).value(), std::nullopt};
    }

    const QUrl address = ContentPath::appending(root, AudioCatalog::fileName());
    if (!address.isValid() || address.host().isEmpty())
        co_return Outcome{std::nullopt, Texts::tr("adresse du catalogue des sons invalide.")};
    QNetworkRequest request(address);
    request.setTransferTimeout(int(m_timeout.count()));
    // Qt's own cache is bypassed both ways; the copy written below is the one fallback.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QPointer<QNetworkReply> reply = m_network.get(request);
    co_await NetworkReplyWait::untilEnded(reply); // the reply may be gone with its manager
    if (!self || !reply)
        co_return gone;
    // Deletion waits for the event loop, so the reply can still be read here, but not after the
    // next co_await.
    reply->deleteLater();

    // Bytes that do not decode (a portal's page served with 200, say) count
    // as a failed fetch: the cached copy stands in and is kept as it is.
    auto failure = NetworkReplyWait::failureText(*reply);
    std::optional<QString> undecodable;
    if (!failure) {
        const QByteArray bytes = reply->readAll();
        auto decoded = AudioCatalog::decode(bytes, language);
        if (decoded) {
            // The raw bytes are kept, not the decoded result, so a later fallback can decode them
            // in the language of that time.
            if (const auto path = cachedPath()) {
                auto writing = Platform::runOn(WorkerPool::files(), keepCopy, *path, bytes);
                co_await writing;
            }
            co_return Outcome{std::move(decoded).value(), std::nullopt};
        }
        failure = undecodable = decoded.error();
    }

    const auto path = cachedPath();
    if (!path)
        co_return Outcome{std::nullopt, Texts::tr("dossier du cache inaccessible.")};
    auto reading = Platform::runOn(WorkerPool::files(), readFile, *path);
    const auto cached = co_await reading;
    if (!self)
        co_return gone;
    // No copy to stand in: the reason the fetch itself failed is what gets shown.
    if (!cached.bytes)
        co_return Outcome{std::nullopt, failure};
    auto decoded = AudioCatalog::decode(*cached.bytes, language);
    if (!decoded)
        co_return Outcome{std::nullopt, undecodable ? undecodable : decoded.error()};
    // With the network down and a good copy, undecodable is empty and no error shows; if the
    // server's answer did not decode, the copy comes with that error.
    co_return Outcome{std::move(decoded).value(), undecodable};
}

QCoro::Task<> AudioLibrary::reloadIfEmpty()
{
    if (m_sounds.isEmpty() && m_music.isEmpty() && m_lastRoot)
        co_await load(*m_lastRoot);
}

void AudioLibrary::publish(AudioCatalog::Library library)
{
    // Everything is set before anyone hears of it: an observer never sees
    // sounds whose files the downloader does not know yet.
    const bool sounds = publishIfChanged(m_sounds, std::move(library.sounds));
    const bool music = publishIfChanged(m_music, std::move(library.music));
    const bool credits = publishIfChanged(m_credits, std::move(library.credits));
    // Only the three lists were moved from, so the manifest is still whole; it is registered even
    // when no list changed.
    if (m_downloader)
        m_downloader->registerEntries(library.manifest);
    if (sounds)
        Q_EMIT soundsChanged();
    if (music)
        Q_EMIT musicChanged();
    if (credits)
        Q_EMIT creditsChanged();
}

// Returns a copy, which stays valid when a later publish replaces the list.
std::optional<Sound> AudioLibrary::sound(QStringView id) const
{
    for (const auto &sound : m_sounds) {
        if (sound.id == id)
            return sound;
    }
    return std::nullopt;
}

QList<MusicTrack> AudioLibrary::music(MusicStyle style) const
{
    QList<MusicTrack> out;
    for (const auto &track : m_music) {
        if (track.style == style)
            out.append(track);
    }
    return out;
}

QList<MusicStyle> AudioLibrary::styles() const
{
    QList<MusicStyle> out;
    // The order is that of allMusicStyles, not of the catalogue, and a style without a track is
    // left out.
    for (const auto style : allMusicStyles) {
        if (std::any_of(m_music.cbegin(), m_music.cend(), [&](const MusicTrack &track) { return track.style == style; }))
            out.append(style);
    }
    return out;
}

QSet<QString> AudioLibrary::soundIDs() const
{
    QSet<QString> ids;
    for (const auto &sound : m_sounds)
        ids.insert(sound.id);
    return ids;
}

QList<Sound> AudioLibrary::shelf(const std::function<bool(const QString &)> &playing) const
{
    QList<Sound> out;
    for (const auto &sound : m_sounds) {
        // playing is asked about scene-only sounds alone; the others are on the shelf in any case.
        if (!sound.sceneOnly || playing(sound.id))
            out.append(sound);
    }
    return out;
}

bool AudioLibrary::isReady(const QUrl &file)
{
    return file.isLocalFile() && QFileInfo::exists(file.toLocalFile());
}

void AudioLibrary::setLoading(bool loading)
{
    // A second load started during the first finds the flag set and sends no second signal.
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void AudioLibrary::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}
