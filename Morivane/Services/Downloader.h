#pragma once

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
    // A SHA-256 digest as its 32 bytes. One read from a text that is not 64
    // lower-case hexadecimal digits matches no file.
    class Digest
    {
    public:
        Digest() = default; // matches no file
        static Digest fromHex(QStringView text);
        static Digest fromHex(QByteArrayView text);
        // 32 bytes; any other length matches no file.
        static Digest fromBytes(QByteArrayView bytes);

        bool isValid() const { return m_valid; }
        // Both are digests, and the same one.
        bool matches(const Digest &other) const { return m_valid && other.m_valid && m_bytes == other.m_bytes; }
        // 64 lower-case hexadecimal digits; empty when it matches no file.
        QString toHex() const;

        // The same digest, or both match no file.
        friend bool operator==(const Digest &, const Digest &) = default;

    private:
        std::array<uchar, 32> m_bytes{};
        bool m_valid = false;
    };

    // One manifest entry. Its address is kept as the base address it lives
    // under and its path as written (the catalogue names tens of thousands
    // of files under one base); it is made when the file is fetched. Equal
    // entries have the same address, size and digest.
    struct Entry
    {
        Entry() = default;
        // A file at a whole address.
        Entry(QUrl remote, qint64 bytes, Digest sha256)
            : base(std::move(remote)), bytes(bytes), sha256(sha256) {}
        Entry(QUrl remote, qint64 bytes, QStringView sha256)
            : Entry(std::move(remote), bytes, Digest::fromHex(sha256)) {}
        // A file at `path` under `base`: each segment of the path is appended
        // to the base address as one encoded path segment.
        Entry(QUrl base, QString path, qint64 bytes, Digest sha256)
            : base(std::move(base)), path(std::move(path)), bytes(bytes), sha256(sha256) {}

        // Where the file is fetched from.
        QUrl remote() const;

        QUrl base;
        QString path;     // empty: the base is the whole address
        qint64 bytes = 0; // 0 or less: no size check
        Digest sha256;

        friend bool operator==(const Entry &a, const Entry &b);
    };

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
            Storage,     // the cache could not take the file
            Cancelled,   // the downloader went away
        };

        static Failure http(int status, const QString &fileName) { return {Kind::Http, fileName, status}; }
        // What a transport error of the network says about the transfer:
        // time-out, cut, unreachable server, or another network error.
        static Kind kindOf(QNetworkReply::NetworkError error);
        static Failure of(Kind kind, const QString &fileName) { return {kind, fileName, 0}; }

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
    };

    using Manifest = QHash<QUrl, Entry>; // local file URL → remote twin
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
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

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
    std::chrono::milliseconds m_timeout = std::chrono::seconds(60);
};

size_t qHash(const Downloader::Entry &entry, size_t seed = 0);
