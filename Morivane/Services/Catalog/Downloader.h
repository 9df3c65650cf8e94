#pragma once

#include "Model/ManifestEntry.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPromise>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Makes sure that the remote media files the application needs are present
// in the cache, and verified, before they are used. For each local cache file
// the manifest knows its remote twin: address, size and SHA-256 digest.
// Files are fetched one after another per `ensure`, streamed to a temporary
// file beside their destination, hashed while they arrive, and moved into
// place only when their digest matched. They are written only inside the
// cache folder, and never through a symbolic link below it. Lives on the
// main thread.
class Downloader : public QObject
{
    Q_OBJECT
    // Share of the bytes done by the running ensure, 0 to 1; null when
    // nothing is downloading.
    Q_PROPERTY(QVariant progress READ progressValue NOTIFY progressChanged)
    // Name of the file being fetched; empty when nothing is downloading.
    Q_PROPERTY(QString label READ labelText NOTIFY labelChanged)

public:
    using Digest = Sha256Digest;
    using Entry = ManifestEntry;

    // Why a download failed, with a French message for the user.
    class Failure
    {
    public:
        enum class Kind {
            Http,        // the server answered outside 200 to 299
            Checksum,    // the file arrived with another digest
            TimedOut,    // the server stayed silent too long
            Interrupted, // the connection ended before the body did
            Unreachable, // no connection to the server
            Network,     // another transport error
            TooLarge,    // the body grew past the expected size
            Oversized,   // the file is said to be, or grew, larger than any file of its kind
            TooSlow,     // the server sends slower than the least rate taken
            Storage,     // the cache could not take the file
            Cancelled,   // the downloader went away
        };

        static Failure http(int status, const QString &fileName) { return {Kind::Http, fileName, status}; }
        // What a transport error of the network says about the transfer:
        // time-out, cut, unreachable server, or another network error.
        static Kind kindOf(QNetworkReply::NetworkError error);
        static Failure of(Kind kind, const QString &fileName) { return {kind, fileName, 0}; }
        // The cache could not take the file for a reason other than room:
        // `problem` says what is wrong with its place.
        static Failure storage(const QString &fileName, QString problem)
        {
            Failure failure{Kind::Storage, fileName, 0};
            failure.m_problem = std::move(problem);
            return failure;
        }

        // `size` bytes declared (or, when 0, sent already past `limit`), more
        // than a file of its kind may hold.
        static Failure oversized(const QString &fileName, qint64 size, qint64 limit)
        {
            Failure failure{Kind::Oversized, fileName, 0};
            failure.m_size = size;
            failure.m_limit = limit;
            return failure;
        }
        // Fewer than `rate` bytes a second came over a whole window.
        static Failure tooSlow(const QString &fileName, qint64 rate)
        {
            Failure failure{Kind::TooSlow, fileName, 0};
            failure.m_limit = rate;
            return failure;
        }

        Kind kind() const { return m_kind; }
        QString fileName() const { return m_fileName; }
        int status() const { return m_status; }
        // Localised text for the user.
        QString message() const;

        friend bool operator==(const Failure &, const Failure &) = default;

    private:
        Failure(Kind kind, QString fileName, int status)
            : m_kind(kind), m_fileName(std::move(fileName)), m_status(status) {}

        Kind m_kind;
        QString m_fileName;
        int m_status;
        QString m_problem;
        qint64 m_size = 0;
        qint64 m_limit = 0;
    };

    // What a download puts up with from the server and the disk.
    struct Limits
    {
        // How long a transfer may stay silent.
        std::chrono::milliseconds silence = std::chrono::seconds(60);
        // A transfer that brings fewer than `minimumRate` bytes a second over
        // a whole `rateWindow` is a server that trickles: it would hold the
        // pose that waits for it for hours.
        qint64 minimumRate = 4'000;
        std::chrono::milliseconds rateWindow = std::chrono::seconds(30);
        // The largest file of each kind, a few times what the largest real
        // one takes: a 5K still or a frame of a series is a few tens of
        // megabytes, a 4K HEVC loop of a minute at 40 Mbit/s about 300 MB,
        // an hour of music at 256 kbit/s about 115 MB.
        qint64 pictureBytes = 100'000'000;
        qint64 loopBytes = 1'000'000'000;
        qint64 soundBytes = 250'000'000;
        // What a download leaves free on the disk, for the rest of the system.
        qint64 spareBytes = 64'000'000;
    };

    using Manifest = MediaManifest;
    using Result = std::optional<Failure>; // nothing on success

    explicit Downloader(QObject *parent = nullptr);
    // Running transfers are aborted; whoever waits gets a cancellation.
    ~Downloader() override;

    // The catalogue cache folder under which the catalogue copy and the
    // catalogue media live; nothing when it cannot be made.
    static std::optional<QString> cacheDirectory();
    // SHA-256 of a file, read in 1 MiB blocks, as 64 lower-case hexadecimal
    // digits; empty when the file cannot be opened or read. Under the cache
    // folder, a link below it is not followed. Blocks: call it off the main
    // thread.
    static QString sha256(const QString &filePath);

    const Manifest &manifest() const { return m_manifest; }
    // Merges entries into the manifest; a given entry replaces the one under
    // the same file.
    void registerEntries(const Manifest &entries);
    // The scene manifest of a fresh catalogue: the given entries, plus the
    // existing ones whose path holds "/audio/" (the sound library's).
    void replaceSceneManifest(const Manifest &entries);

    bool isRemote(const QUrl &file) const;
    // Present and, as far as its size tells, complete. The digest is only
    // checked when a file arrives. Under the cache folder, a file reached
    // through a link below it is not there.
    bool isCached(const QUrl &file) const;
    // The listed files that have a manifest entry and are not cached, in
    // order (a file listed twice is listed twice).
    QList<QUrl> missing(const QList<QUrl> &among) const;
    qint64 bytesMissing(const QList<QUrl> &among) const;

    // Fetches the listed files that are missing, one after another; files
    // without an entry are left alone. Ends with the first failure, or with
    // nothing when every file is in place. A file that another ensure is
    // already fetching is not fetched twice.
    [[nodiscard]] QCoro::Task<Result> ensure(QList<QUrl> files);

    std::optional<double> progress() const { return m_progress; }
    std::optional<QString> label() const { return m_label; }

    // How long a transfer may stay silent before it fails; 60 s.
    void setTimeout(std::chrono::milliseconds timeout) { m_limits.silence = timeout; }
    std::chrono::milliseconds timeout() const { return m_limits.silence; }
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }
    // The largest size taken for a file, after its kind: a sound (under
    // "/audio/"), a video loop, or a picture (a still, a frame of a series,
    // a thumbnail). A file of no known kind gets the largest.
    qint64 sizeLimit(const QUrl &file) const;

Q_SIGNALS:
    void manifestChanged();
    void progressChanged();
    void labelChanged();

private:
    QVariant progressValue() const;
    QString labelText() const { return m_label.value_or(QString()); }
    void setProgress(std::optional<double> progress);
    void setLabel(std::optional<QString> label);

    // The cache folder, found once.
    std::optional<QString> root() const;
    QFuture<Result> start(const QUrl &file, const Entry &entry);
    QCoro::Task<> run(QUrl file, Entry entry, quint64 id, std::shared_ptr<QPromise<Result>> promise);
    QCoro::Task<Result> fetch(Entry entry, QUrl file);

    struct Flight
    {
        quint64 id = 0;
        QFuture<Result> result;
    };

    std::unique_ptr<QNetworkAccessManager> m_network;
    mutable std::optional<QString> m_root; // the cache folder, once found
    Manifest m_manifest;
    std::optional<double> m_progress;
    std::optional<QString> m_label;
    QHash<QUrl, Flight> m_inFlight;
    quint64 m_nextFlight = 0;
    int m_active = 0;
    Limits m_limits;
};
