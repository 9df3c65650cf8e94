/*
 * Runs Downloader against HTTP servers on loopback and checks what it returns, what lands in the
 * cache folder and how many requests reach the server. In the fixture, publish() puts bytes in the
 * served folder and registers a matching manifest entry, and ensure() then waits for the download
 * to end. Failures are provoked after publish(), by changing the entry, overriding the server's
 * reply or preparing the disk. The cache folder is state on disk that the fixture does not empty,
 * so the comparisons of its whole content count on a test starting with none. The digest and
 * manifest tests use neither server nor fixture.
 */
#include "Services/Catalog/Downloader.h"

#include "Model/ContentPath.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "MemoryWatch.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>

#include <sys/resource.h>

namespace {

// toHex() writes lower-case digits, the only spelling that Digest::fromHex accepts. Tests that
// need a refused digest turn this text to upper case.
QString hexDigest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The same size and seed give the same bytes again, so a test can rebuild its content instead of
// keeping it. Two seeds with one size give files that only their digest tells apart.
QByteArray noise(qsizetype size, quint32 seed)
{
    // The bytes start out undefined, and the loop below overwrites each of them.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (auto &b : bytes)
        b = char(generator.generate());
    return bytes;
}



// Every file in a folder tree, hidden ones included, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList names;
    QDir dir(folder);
    // Hidden entries matter because the downloader's temporary files begin with a dot. Without
    // NoDotAndDotDot the recursion would enter the folder itself and its parent. QDir sorts by
    // name by default, which lets tests compare with a fixed list.
    for (const auto &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Only files are named: an empty folder adds nothing, so an empty result still allows for
        // folders that were created and left.
        if (info.isDir()) {
            for (const auto &inner : filesUnder(info.filePath()))
                names << info.fileName() + QLatin1Char('/') + inner;
        } else {
            names << info.fileName();
        }
    }
    return names;
}

// A server that answers every request with a long body that it sends a few
// bytes at a time, for as long as the client listens.
class TricklingServer : public QObject
{
public:
    // At 256 bytes every 5 ms, 10 MiB takes 40960 ticks, or more than 200 seconds, so the transfer
    // is still running when a test drops its client.
    static constexpr qint64 kLength = 10 * 1024 * 1024;

    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, hence the loop until none is
            // pending.
            while (auto *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        // Without a port argument the system picks a free one, which url() reads back. It must
        // therefore be called after start().
        return m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // Body bytes sent so far for a path.
    qint64 sent(const QString &path) const { return m_sent.value(path); }

private:
    void answer(QTcpSocket *socket)
    {
        // A request can arrive in several pieces, so its text is gathered per socket until the
        // blank line that ends the headers. The hash creates the empty buffer on first use.
        auto &request = m_requests[socket];
        if (request.endsWith("\r\n\r\n"))
            return; // answered already
        request += socket->readAll();
        if (!request.endsWith("\r\n\r\n"))
            return;
        // "GET /x.jpg HTTP/1.1" splits at the spaces into the method, "/x.jpg" and the version.
        // value(1) gives an empty path, not an access out of range, if there is no second part.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(kLength) + "\r\n\r\n");
        // The timer is a child of the socket and the socket is also the context of the connection,
        // so the sending stops when the socket is destroyed.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, path] {
            socket->write(QByteArray(256, 'x'));
            // Counts the bytes handed to the socket, which may be ahead of what the client has
            // read.
            m_sent[path] += 256;
        });
        timer->start(5);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
    QHash<QString, qint64> m_sent;
};

// A content server on loopback and a downloader whose cache is the test's.
class DownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // server that did not start or a cache without a path.
        ASSERT_TRUE(server.start());
        served = TestEnvironment::path("served");
        QDir().mkpath(served);
        // The prefix stands for the served folder: served/files/a.jpg answers at /v2/files/a.jpg,
        // the address that entryFor() builds and remotePath() asks about.
        server.serveFolder(served, QStringLiteral("/v2/"));
        const auto cache = Downloader::cacheDirectory();
        ASSERT_TRUE(cache.has_value());
        media = *cache + QStringLiteral("/files");
    }

    // fromLocalFile keeps characters such as ? and # as part of the path, where parsing the same
    // text as a URL would start a query or a fragment.
    QUrl local(const QString &name) const { return QUrl::fromLocalFile(media + QLatin1Char('/') + name); }
    // The path is left unescaped, the form in which the server's counts and routes are looked up.
    QString remotePath(const QString &name) const { return QStringLiteral("/v2/files/") + name; }

    // Publishes `bytes` on the server and enters it in the manifest.
    QUrl publish(const QString &name, const QByteArray &bytes)
    {
        writeFile(served + QStringLiteral("/files/") + name, bytes);
        const auto file = local(name);
        // Registering merges with the entries already there, so a test can publish several files
        // in turn. The cache is not touched: the returned URL names a file that does not exist
        // until ensure() fetches it.
        downloader.registerEntries({{file, entryFor(name, bytes)}});
        return file;
    }

    Downloader::Entry entryFor(const QString &name, const QByteArray &bytes) const
    {
        // For a.jpg the address ends in /v2/files/a.jpg. The name concerns the server only, so a
        // test can pair this entry with a local file of another name or place.
        const QUrl base(server.baseUrl().toString() + QStringLiteral("/v2"));
        return {ContentPath::appending(base, QStringLiteral("files/") + name), bytes.size(), hexDigest(bytes)};
    }

    Downloader::Result ensure(const QList<QUrl> &files)
    {
        // A result without a value means success; otherwise it holds the Failure with its kind and
        // message.
        return await(downloader.ensure(files));
    }

    // Members are destroyed in reverse order, so the downloader goes first, while the server it
    // may still be connected to exists.
    LoopbackHttpServer server;
    Downloader downloader;
    QString served;
    QString media;
};

} // namespace

TEST(DownloaderDigest, StreamsAFileThroughSha256)
{
    const auto big = noise(2 * 1024 * 1024 + 12345, 7); // several 1 MiB blocks and a tail
    // The digests of the empty file and of "abc" are written out, so they do not depend on the
    // helper. The big file is compared with a hash taken over all its bytes at once, which shows
    // that no block is lost or repeated where the streaming moves to the next one.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString digest;
    } cases[] = {
        {"empty", QByteArray(), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")},
        {"abc", QByteArray("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")},
        {"big", big, hexDigest(big)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = TestEnvironment::path(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        EXPECT_EQ(Downloader::sha256(path), c.digest);
    }
    // An absent file gives an empty string, unlike the empty file above, which has a real digest.
    EXPECT_EQ(Downloader::sha256(TestEnvironment::path("absent")), QString());
    // a folder opens but cannot be read: no digest, not the digest of nothing
    EXPECT_EQ(Downloader::sha256(TestEnvironment::folder()), QString());
}

TEST(DownloaderDigest, OnlySixtyFourLowerCaseHexadecimalDigitsMakeADigest)
{
    const auto text = hexDigest("abc");
    const auto digest = Downloader::Digest::fromHex(text);
    EXPECT_TRUE(digest.isValid());
    EXPECT_EQ(digest.toHex(), text);
    EXPECT_TRUE(digest.matches(Downloader::Digest::fromHex(text.toLatin1())));
    EXPECT_FALSE(digest.matches(Downloader::Digest::fromHex(hexDigest("abd"))));
    // Each text breaks the form in one way: upper-case letters, 63 digits, 65 digits, 64
    // characters that are not hexadecimal, and nothing at all.
    for (const auto &other : {text.toUpper(), text.left(63), text + QLatin1Char('0'), QString(64, QLatin1Char('g')), QString()}) {
        SCOPED_TRACE(other.toStdString());
        const auto refused = Downloader::Digest::fromHex(other);
        EXPECT_FALSE(refused.isValid());
        EXPECT_FALSE(refused.matches(refused)) << "matches nothing, not even itself";
        EXPECT_EQ(refused.toHex(), QString());
    }
}

TEST_F(DownloaderTest, FetchesVerifiesAndPlacesFilesWithProgressByWholeFiles)
{
    const auto small = noise(100, 1), large = noise(300, 2);
    const auto a = publish(QStringLiteral("a.jpg"), small);
    const auto b = publish(QStringLiteral("sub dir/b?x#y.jpg"), large); // characters a path keeps

    QList<QVariant> progress;
    QStringList labels;
    // Progress is read through the property, where the absence of a value becomes an invalid
    // QVariant. The end of a run thus shows up in the list as QVariant().
    QObject::connect(&downloader, &Downloader::progressChanged, [&] { progress << downloader.property("progress"); });
    QObject::connect(&downloader, &Downloader::labelChanged, [&] { labels << downloader.label().value_or(QStringLiteral("<none>")); });

    // Both files are absent, so their manifest sizes add up: 100 + 300.
    EXPECT_EQ(downloader.bytesMissing({a, b}), 400);
    EXPECT_EQ(ensure({a, b}), std::nullopt);
    EXPECT_EQ(readFile(a.toLocalFile()), small);
    EXPECT_EQ(readFile(b.toLocalFile()), large);
    // Progress is weighted by bytes and moves when a file is complete: 0 at the start, 100 / 400 =
    // 0.25 after the first, 400 / 400 = 1 after the second, then no value.
    EXPECT_EQ(progress, (QList<QVariant>{0.0, 0.25, 1.0, QVariant()}));
    EXPECT_EQ(labels, (QStringList{"a.jpg", "b?x#y.jpg", "<none>"}));
    // The request must have carried ? and # in escaped form. Unescaped, the first would start a
    // query and the second would not be sent at all, and this count would be 0.
    EXPECT_EQ(server.count(QStringLiteral("/v2/files/sub dir/b?x#y.jpg")), 1);
    EXPECT_EQ(filesUnder(media), (QStringList{"a.jpg", "sub dir/b?x#y.jpg"})) << "no temporary file is left";

    // everything is here now: nothing is fetched and nothing is published
    progress.clear();
    // Requests are forgotten here so that the check below sees only those of the second ensure().
    server.clearRequests();
    EXPECT_EQ(ensure({a, b}), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(DownloaderTest, ATotalOfZeroBytesJumpsToDoneAfterTheFirstFile)
{
    const auto a = publish(QStringLiteral("a.jpg"), "one");
    const auto b = publish(QStringLiteral("b.jpg"), "two");
    auto entries = downloader.manifest();
    // Sizes of zero or less count as unknown. They are not held against the three bytes that
    // arrive, and with no positive total there is nothing to divide by. Progress goes to 1 after
    // the first file, and the second adds no signal because the value stays the same.
    entries[a].bytes = 0;
    entries[b].bytes = -1;
    downloader.registerEntries(entries);

    QList<QVariant> progress;
    QObject::connect(&downloader, &Downloader::progressChanged, [&] { progress << downloader.property("progress"); });
    EXPECT_EQ(ensure({a, b}), std::nullopt);
    EXPECT_EQ(progress, (QList<QVariant>{0.0, 1.0, QVariant()}));
}

TEST_F(DownloaderTest, FilesWithoutAnEntryPassThroughUntouched)
{
    const auto own = QUrl::fromLocalFile(TestEnvironment::path("mine.jpg"));
    QSignalSpy progress(&downloader, &Downloader::progressChanged);
    QSignalSpy label(&downloader, &Downloader::labelChanged);
    // Neither file exists on disk, yet the result is success: ensure() answers only for files in
    // the manifest and does not promise that the others are present.
    EXPECT_EQ(ensure({own, local(QStringLiteral("unknown.jpg"))}), std::nullopt);
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(label.count(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DownloaderTest, TheSizeDecidesWhatIsCached)
{
    const auto content = noise(300, 3);
    const auto right = publish(QStringLiteral("right.jpg"), content);
    const auto wrong = publish(QStringLiteral("wrong.jpg"), content);
    const auto unsized = publish(QStringLiteral("unsized.jpg"), content);
    const auto absent = publish(QStringLiteral("absent.jpg"), content);
    auto entries = downloader.manifest();
    entries[unsized].bytes = 0;
    downloader.registerEntries(entries);

    const auto otherContentSameSize = noise(300, 4);
    // Four states are set up: a copy of the right size with other bytes, one of 5 bytes where 300
    // are expected, one whose entry gives no size, and a file left absent.
    writeFile(right.toLocalFile(), otherContentSameSize);
    writeFile(wrong.toLocalFile(), "short");
    writeFile(unsized.toLocalFile(), "anything");

    EXPECT_TRUE(downloader.isCached(right)) << "the digest is only checked on arrival";
    EXPECT_FALSE(downloader.isCached(wrong));
    EXPECT_TRUE(downloader.isCached(unsized));
    EXPECT_FALSE(downloader.isCached(absent));
    EXPECT_TRUE(downloader.isCached(QUrl::fromLocalFile(served + QStringLiteral("/files/right.jpg")))) << "no entry: present is enough";
    // The order of the request and its duplicates are kept.
    EXPECT_EQ(downloader.missing({right, wrong, unsized, absent, wrong}), (QList<QUrl>{wrong, absent, wrong}));
    // Only wrong.jpg counts, at its full manifest size and not at the difference from the 5 bytes
    // present: 300 + 0 + 300.
    EXPECT_EQ(downloader.bytesMissing({wrong, right, wrong}), 600) << "a file listed twice counts twice";

    EXPECT_EQ(ensure({right, wrong, unsized}), std::nullopt);
    EXPECT_EQ(readFile(right.toLocalFile()), otherContentSameSize);
    EXPECT_EQ(readFile(wrong.toLocalFile()), content) << "the stale copy is replaced";
    EXPECT_EQ(readFile(unsized.toLocalFile()), "anything");
    // The one request is for wrong.jpg. The other two count as cached and keep their bytes, even
    // where these do not fit the digest.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.count(remotePath(QStringLiteral("wrong.jpg"))), 1);
}

TEST_F(DownloaderTest, TwoEnsuresSharingAFileFetchItOnce)
{
    const auto shared = publish(QStringLiteral("shared.mp4"), noise(5000, 5));
    const auto own = publish(QStringLiteral("own.jpg"), noise(10, 6));
    // A QCoro task starts running when it is called, so both are under way before the first await.
    // The second takes own.jpg first and then either joins the transfer of shared.mp4 or finds the
    // file in the cache; one request is right in both cases.
    auto first = downloader.ensure({shared});
    auto second = downloader.ensure({own, shared});
    EXPECT_EQ(await(std::move(first)), std::nullopt);
    EXPECT_EQ(await(std::move(second)), std::nullopt);
    EXPECT_EQ(server.count(remotePath(QStringLiteral("shared.mp4"))), 1);
    EXPECT_TRUE(downloader.isCached(shared));
    EXPECT_TRUE(downloader.isCached(own));
    // Looked at only once both tasks have ended, since the two share one progress and one label.
    EXPECT_EQ(downloader.progress(), std::nullopt);
    EXPECT_EQ(downloader.label(), std::nullopt);
}

TEST_F(DownloaderTest, ALargeFileStreamsToDiskIntact)
{
    // larger than every buffer on the way, so that reading pauses and resumes
    const auto content = noise(40 * 1024 * 1024 + 321, 8);
    const auto file = publish(QStringLiteral("loop-4k.mp4"), content);
    EXPECT_EQ(ensure({file}), std::nullopt);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two arrays of 40 MiB.
    EXPECT_TRUE(readFile(file.toLocalFile()) == content);
}

TEST_F(DownloaderTest, RefusedAndCorruptDownloadsLeaveNothingBehind)
{
    const auto file = publish(QStringLiteral("x.jpg"), noise(100, 9));
    // a long error page is not read to its end
    server.reply(remotePath(QStringLiteral("x.jpg")), {404, QByteArray(2 * 1024 * 1024, 'e'), "text/html"});
    // The route set above takes precedence over the file that publish() put in the served folder,
    // and clearRoutes() below brings that file back.
    auto failure = ensure({file});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Http);
    EXPECT_EQ(failure->message(), QStringLiteral("Téléchargement de x.jpg refusé (HTTP 404)."));
    EXPECT_TRUE(filesUnder(media).isEmpty());

    // the server now sends other bytes than the manifest's digest names
    server.clearRoutes();
    auto entries = downloader.manifest();
    // The size still fits, so the body is received whole and only the digest can refuse it. The
    // file must not have taken its final name by then.
    entries[file].sha256 = Downloader::Digest::fromHex(hexDigest("something else"));
    downloader.registerEntries(entries);
    failure = ensure({file});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Checksum);
    EXPECT_EQ(failure->message(), QStringLiteral("Fichier x.jpg corrompu à l'arrivée (empreinte différente) : réessaie."));
    EXPECT_TRUE(filesUnder(media).isEmpty());
    EXPECT_EQ(downloader.progress(), std::nullopt);
    EXPECT_EQ(downloader.label(), std::nullopt);

    // a stale copy stays as it was
    writeFile(file.toLocalFile(), "stale");
    // The 5 bytes do not fit the entry's 100, so a download is tried and fails on the same wrong
    // digest. The old copy may be replaced only after the new one has been verified.
    EXPECT_TRUE(ensure({file}).has_value());
    EXPECT_EQ(filesUnder(media), QStringList{"x.jpg"});
    EXPECT_EQ(readFile(file.toLocalFile()), "stale");
}

TEST_F(DownloaderTest, AnUpperCaseDigestMatchesNoFile)
{
    const auto content = noise(100, 14);
    const auto file = publish(QStringLiteral("x.jpg"), content);
    auto entries = downloader.manifest();
    // fromHex refuses the upper-case text and gives an invalid digest, which matches nothing. The
    // right bytes therefore fail with Checksum: an unusable digest does not switch the check off,
    // whereas an unknown size does relax the size check.
    entries[file].sha256 = Downloader::Digest::fromHex(hexDigest(content).toUpper());
    downloader.registerEntries(entries);
    const auto failure = ensure({file});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Checksum);
    EXPECT_TRUE(filesUnder(media).isEmpty());
}

TEST_F(DownloaderTest, AnEnsureStopsAtTheFirstFailureAndKeepsWhatItFetched)
{
    const auto good = publish(QStringLiteral("good.jpg"), "good");
    const auto bad = publish(QStringLiteral("bad.jpg"), "bad");
    const auto later = publish(QStringLiteral("later.jpg"), "later");
    server.reply(remotePath(QStringLiteral("bad.jpg")), {500});
    // Files are taken in the order of the list. good.jpg is in place before bad.jpg is asked for,
    // and the failure ends the run before later.jpg is requested.
    const auto failure = ensure({good, bad, later});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), QStringLiteral("Téléchargement de bad.jpg refusé (HTTP 500)."));
    EXPECT_TRUE(downloader.isCached(good));
    EXPECT_EQ(server.count(remotePath(QStringLiteral("later.jpg"))), 0);
}

TEST_F(DownloaderTest, BrokenTransfersFailCleanlyAndTheNextOneWorks)
{
    using Behaviour = LoopbackHttpServer::Behaviour;
    using Kind = Downloader::Failure::Kind;
    // Keeps the case of the silent server short, which ends only through this timeout.
    downloader.setTimeout(std::chrono::milliseconds(400));
    const auto content = noise(64 * 1024, 10);
    const auto bigger = noise(3 * 1024 * 1024, 11);
    // The manifest expects 64 KiB in all four cases. The body of 3 MiB exceeds it once with a
    // length announced in advance and once without, where only counting the bytes as they arrive
    // can reveal it. Both must give the same kind and message.
    const struct
    {
        const char *name;
        LoopbackHttpServer::Reply reply;
        Kind kind;
        QString message;
    } cases[] = {
        {"closed mid-body", {200, content, "image/jpeg", Behaviour::CloseMidBody}, Kind::Interrupted,
         QStringLiteral("Téléchargement de x.jpg interrompu avant la fin : réessaie.")},
        {"silent server", {200, content, "image/jpeg", Behaviour::NeverAnswer}, Kind::TimedOut,
         QStringLiteral("Téléchargement de x.jpg interrompu : le serveur ne répond plus. Réessaie plus tard.")},
        {"announced longer", {200, bigger, "image/jpeg"}, Kind::TooLarge,
         QStringLiteral("Téléchargement de x.jpg interrompu : le fichier dépasse la taille attendue.")},
        {"grows past the size", {200, bigger, "image/jpeg", Behaviour::NoLength}, Kind::TooLarge,
         QStringLiteral("Téléchargement de x.jpg interrompu : le fichier dépasse la taille attendue.")},
    };
    const auto file = publish(QStringLiteral("x.jpg"), content);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file and the downloader stay the same from case to case, so a transfer that left
        // anything behind after failing would disturb the next one.
        server.reply(remotePath(QStringLiteral("x.jpg")), c.reply);
        const auto failure = ensure({file});
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_TRUE(filesUnder(media).isEmpty()) << filesUnder(media).join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(downloader.progress(), std::nullopt);
    }
    // the same file served properly now arrives
    server.clearRoutes();
    EXPECT_EQ(ensure({file}), std::nullopt);
    EXPECT_EQ(readFile(file.toLocalFile()), content);
}

TEST_F(DownloaderTest, AnUnreachableServerSaysSo)
{
    const auto file = local(QStringLiteral("x.jpg"));
    quint16 port = 0;
    {
        QTcpServer probe; // a port that nobody listens on once it closes
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(port));
    // Size and digest merely complete the entry: the connection is refused before a byte arrives.
    downloader.registerEntries({{file, {address, 3, hexDigest("abc")}}});
    const auto failure = ensure({file});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Unreachable);
    EXPECT_EQ(failure->message(), QStringLiteral("Téléchargement de x.jpg impossible : serveur injoignable. Vérifie ta connexion."));
}

TEST_F(DownloaderTest, AFolderWhereAFileBelongsIsRemovedOrNamedInTheError)
{
    const auto file = publish(QStringLiteral("x.jpg"), noise(100, 12));
    // a folder stands where the file belongs: a stale entry of our cache
    writeFile(file.toLocalFile() + QStringLiteral("/inside"), "a folder's file");
    // The folder with its content has to be removed before the file can take its name.
    EXPECT_EQ(ensure({file}), std::nullopt);
    EXPECT_EQ(readFile(file.toLocalFile()), noise(100, 12));
    EXPECT_EQ(filesUnder(media), QStringList{"x.jpg"});

    // a place that cannot be made: the error names it, not the disk
    const QString folder = media + QLatin1Char('/') + QString(300, QLatin1Char('d'));
    const auto other = QUrl::fromLocalFile(folder + QStringLiteral("/y.jpg"));
    // The entry points to x.jpg, which the server does hold, so only the local place can make this
    // download fail.
    downloader.registerEntries({{other, entryFor(QStringLiteral("x.jpg"), noise(100, 12))}});
    const auto failure = ensure({other});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Storage);
    EXPECT_TRUE(failure->message().contains(folder)) << failure->message().toStdString();
    EXPECT_FALSE(failure->message().contains(QStringLiteral("espace disque"))) << failure->message().toStdString();
    EXPECT_EQ(filesUnder(media), QStringList{"x.jpg"});
}

TEST_F(DownloaderTest, AFullDiskFailsTheDownloadAndLeavesNoPartialFile)
{
    const auto content = noise(6 * 1024 * 1024, 13);
    // Published before the limit is lowered, because this process also writes the 6 MiB to the
    // served folder.
    const auto file = publish(QStringLiteral("loop-4k.mp4"), content);
    // files of this process may not grow past 1 MiB, as on a full disk
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead, and that is what the downloader gets to see.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit changes. The hard one stays as it was, so the process may raise its
    // limit again afterwards.
    limited.rlim_cur = 1024 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Nothing is asserted until the limit and the handler are back, since a failing ASSERT returns
    // at once and would leave both in force for later tests.
    const auto failure = ensure({file});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Downloader::Failure::Kind::Storage);
    EXPECT_TRUE(filesUnder(media).isEmpty());
    EXPECT_EQ(ensure({file}), std::nullopt) << "room again: the next attempt succeeds";
}

TEST_F(DownloaderTest, WritesOnlyInsideTheCacheFolderAndNeverThroughALink)
{
    // a file elsewhere, of the size the manifest expects but other bytes
    const auto content = noise(300, 20);
    const auto outside = TestEnvironment::path("outside");
    const auto elsewhere = outside + QStringLiteral("/x.jpg");
    const auto before = noise(300, 21);
    writeFile(elsewhere, before);
    // The folder has to exist before a link can be placed in it.
    QDir().mkpath(media);
    // One link stands for a folder on the way, so that link/x.jpg leads to outside/x.jpg; the
    // other, linked.jpg, stands for the file itself.
    ASSERT_TRUE(QFile::link(outside, media + QStringLiteral("/link")));
    const auto through = publish(QStringLiteral("link/x.jpg"), content);
    const auto linked = publish(QStringLiteral("linked.jpg"), content);
    ASSERT_TRUE(QFile::link(elsewhere, linked.toLocalFile()));

    // Both paths lead to a file of 300 bytes, the size the manifest expects. They would count as
    // cached if links were followed.
    EXPECT_FALSE(downloader.isCached(through));
    EXPECT_FALSE(downloader.isCached(linked));
    EXPECT_EQ(Downloader::sha256(through.toLocalFile()), QString());
    EXPECT_EQ(Downloader::sha256(linked.toLocalFile()), QString());
    EXPECT_EQ(Downloader::sha256(elsewhere), hexDigest(before)) << "a file outside the cache is read as named";

    // nor is it written through: the link is a stale entry of the cache,
    // removed and replaced by a folder of its own
    writeFile(elsewhere, "other size");
    EXPECT_EQ(ensure({through}), std::nullopt);
    EXPECT_FALSE(QFileInfo(media + QStringLiteral("/link")).isSymLink());
    EXPECT_EQ(readFile(through.toLocalFile()), content);
    // the file arrives in place of the link, which leads nowhere any more
    EXPECT_EQ(ensure({linked}), std::nullopt);
    EXPECT_FALSE(QFileInfo(linked.toLocalFile()).isSymLink());
    EXPECT_EQ(readFile(linked.toLocalFile()), content);
    EXPECT_EQ(filesUnder(outside), QStringList{"x.jpg"});
    EXPECT_EQ(readFile(elsewhere), "other size");

    // an entry outside the cache folder, or whose name a U+0000 would cut short
    for (const auto &path : {outside + QStringLiteral("/y.jpg"), media + QStringLiteral("/z") + QChar(0) + QStringLiteral(".jpg")}) {
        const auto file = QUrl::fromLocalFile(path);
        // The address is that of linked.jpg, which is published and fits the size and digest, so a
        // refusal can only come from the local path.
        downloader.registerEntries({{file, entryFor(QStringLiteral("linked.jpg"), content)}});
        const auto refused = ensure({file});
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->kind(), Downloader::Failure::Kind::Storage);
    }
    EXPECT_EQ(filesUnder(outside), QStringList{"x.jpg"});
    EXPECT_EQ(filesUnder(media), (QStringList{"link/x.jpg", "linked.jpg"}));

    // the cache folder itself may live elsewhere
    const auto cache = *Downloader::cacheDirectory();
    const auto moved = TestEnvironment::path("moved");
    // The folder moves with all its content and a link takes its old name. Links below the cache
    // folder are refused, but one at the cache folder itself is followed: media keeps its path,
    // and the bytes must turn up under moved.
    ASSERT_TRUE(QDir().rename(cache, moved));
    ASSERT_TRUE(QFile::link(moved, cache));
    const auto file = publish(QStringLiteral("y.jpg"), content);
    EXPECT_EQ(ensure({file}), std::nullopt);
    EXPECT_TRUE(downloader.isCached(file));
    EXPECT_EQ(readFile(moved + QStringLiteral("/files/y.jpg")), content);
    EXPECT_EQ(Downloader::sha256(file.toLocalFile()), hexDigest(content));
}

TEST_F(DownloaderTest, LeftoversOfAnInterruptedRunAreCleared)
{
    // names that a pattern would misread
    const auto file = publish(QStringLiteral("*%1[a].jpg"), "fresh");
    // A leftover is named by a dot, the name of the file, eight hexadecimal digits and .part. Only
    // those of the file being fetched are removed; the next two belong to other files and must
    // stay.
    writeFile(media + QStringLiteral("/.*%1[a].jpg.0badf00d.part"), "half");
    writeFile(media + QStringLiteral("/.other.jpg.0badf00d.part"), "not mine");
    writeFile(media + QStringLiteral("/.x%1[a].jpg.0badf00d.part"), "not mine either");
    EXPECT_EQ(ensure({file}), std::nullopt);
    EXPECT_EQ(readFile(file.toLocalFile()), "fresh");
    EXPECT_EQ(filesUnder(media), (QStringList{"*%1[a].jpg", ".other.jpg.0badf00d.part", ".x%1[a].jpg.0badf00d.part"}));
}

TEST_F(DownloaderTest, WaitersAreReleasedWhenTheDownloaderGoesAway)
{
    TricklingServer trickling;
    ASSERT_TRUE(trickling.start());
    server.reply(remotePath(QStringLiteral("x.jpg")), {200, "abc", "image/jpeg", LoopbackHttpServer::Behaviour::NeverAnswer});
    server.reply(remotePath(QStringLiteral("y.jpg")), {200, "abc", "image/jpeg", LoopbackHttpServer::Behaviour::NeverAnswer});
    // The downloader is destroyed in two states: while it waits for an answer that does not come,
    // and in the middle of a body.
    const struct
    {
        const char *name;
        QUrl x, y;
        std::function<bool()> transferring;
    } cases[] = {
        {"silent server", entryFor(QStringLiteral("x.jpg"), "abc").remote(), entryFor(QStringLiteral("y.jpg"), "abc").remote(),
         [&] { return server.requests().size() == 2; }},
        {"slow server", trickling.url(QStringLiteral("/x.jpg")), trickling.url(QStringLiteral("/y.jpg")),
         [&] { return trickling.sent(QStringLiteral("/x.jpg")) > 1000 && trickling.sent(QStringLiteral("/y.jpg")) > 1000; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A downloader of its own, because it has to be destroyed in the middle of the test. It
        // writes to the same cache folder as the fixture's.
        auto owned = std::make_unique<Downloader>();
        const auto x = local(QStringLiteral("x.jpg")), y = local(QStringLiteral("y.jpg"));
        // The size equals the length that the trickling server announces. A smaller one would end
        // the transfer as too large before the downloader goes away.
        owned->registerEntries({{x, {c.x, TricklingServer::kLength, hexDigest("abc")}},
                                {y, {c.y, TricklingServer::kLength, hexDigest("abc")}}});
        // two waiters share the transfer of x, one of them and a third wait for y
        const QList<QList<QUrl>> lists{{x}, {x, y}, {y}};
        // The outer optional tells whether a waiter has come back, the inner one whether it came
        // back with a failure. The list has its full length from the start, so the waiters can
        // write by index in any order.
        QList<std::optional<Downloader::Result>> results(lists.size());
        // The captures live in the lambda object and not in the coroutine, so wait must outlast
        // the tasks it starts. The index is a parameter and is copied into each coroutine.
        const auto wait = [&](qsizetype i) -> QCoro::Task<> {
            auto outcome = co_await owned->ensure(lists[i]);
            results[i] = std::move(outcome);
        };
        // A std::vector, because a task can be moved but not copied, which QList requires.
        std::vector<QCoro::Task<>> waits;
        for (qsizetype i = 0; i < lists.size(); ++i)
            waits.push_back(wait(i));
        // Three waiters make only two requests, one for x and one for y. In the slow case, more
        // than 1000 bytes sent for each path means at least four chunks of 256, so both bodies
        // have begun.
        ASSERT_TRUE(waitUntil(c.transferring));

        // The coroutines are suspended inside ensure() of the object that is destroyed here. They
        // must still resume, with Cancelled, without using it again.
        owned.reset();
        // Qt flushes deferred deletions on its own at times (QTest and Qt
        // Quick do), before the queued calls that were posted earlier
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The limit of 5 seconds turns a waiter that is not released into a failure instead of a
        // test that hangs.
        ASSERT_TRUE(waitUntil([&] { return std::all_of(results.cbegin(), results.cend(), [](const auto &r) { return r.has_value(); }); },
                              std::chrono::seconds(5)));
        for (const auto &result : results) {
            ASSERT_TRUE(result->has_value());
            EXPECT_EQ((*result)->kind(), Downloader::Failure::Kind::Cancelled);
        }
        // Polled, since the temporary files may disappear a little after the waiters have been
        // released.
        EXPECT_TRUE(waitUntil([&] { return filesUnder(media).isEmpty(); })) << filesUnder(media).join(QLatin1Char(',')).toStdString();
    }
}

TEST(DownloaderManifest, RegisteringMergesAndAFreshCatalogueKeepsOnlyTheSounds)
{
    Downloader downloader;
    const auto url = [](const char *path) { return QUrl::fromLocalFile(QString::fromLatin1(path)); };
    // Sixty-four times the letter a has the form of a digest. Nothing is downloaded here, so it
    // need not belong to any content.
    const auto entry = [](const char *remote, qint64 bytes) {
        return Downloader::Entry{QUrl(QString::fromLatin1(remote)), bytes, QString(64, QLatin1Char('a'))};
    };
    QSignalSpy changed(&downloader, &Downloader::manifestChanged);
    downloader.registerEntries({{url("/c/catalog/files/a.jpg"), entry("https://h/a", 1)},
                                {url("/c/catalog/audio/rain.m4a"), entry("https://h/rain", 2)},
                                {url("/c/catalog/audio/wind.m4a"), entry("https://h/wind", 3)},
                                {url("/c/catalog/audiobook.jpg"), entry("https://h/book", 4)}});
    // The same local file with other values replaces its entry. That is a change, hence the second
    // signal.
    downloader.registerEntries({{url("/c/catalog/files/a.jpg"), entry("https://h/a2", 10)}});
    EXPECT_EQ(downloader.manifest().value(url("/c/catalog/files/a.jpg")).bytes, 10);
    EXPECT_EQ(changed.count(), 2);
    downloader.registerEntries({{url("/c/catalog/files/a.jpg"), entry("https://h/a2", 10)}});
    EXPECT_EQ(changed.count(), 2) << "no change, no signal";

    // New entries win, so wind.m4a takes its new address and size. rain.m4a survives because it
    // lies in the audio folder, while a.jpg goes. So does audiobook.jpg, whose path begins like
    // that folder's but is not inside it.
    downloader.replaceSceneManifest({{url("/c/catalog/files/b.jpg"), entry("https://h/b", 5)},
                                     {url("/c/catalog/audio/wind.m4a"), entry("https://h/wind2", 6)}});
    const Downloader::Manifest expected = {{url("/c/catalog/files/b.jpg"), entry("https://h/b", 5)},
                                           {url("/c/catalog/audio/rain.m4a"), entry("https://h/rain", 2)},
                                           {url("/c/catalog/audio/wind.m4a"), entry("https://h/wind2", 6)}};
    EXPECT_EQ(downloader.manifest(), expected);
    // Only the manifest decides this: the file does not have to exist.
    EXPECT_TRUE(downloader.isRemote(url("/c/catalog/audio/rain.m4a")));
    EXPECT_FALSE(downloader.isRemote(url("/c/catalog/files/a.jpg")));

    // an entry is its address, size and digest, however its address is kept
    const auto digest = Downloader::Digest::fromHex(QString(64, QLatin1Char('a')));
    // The same address in two forms: a base with a relative path that contains a plain space, and
    // a whole URL with %20. They must compare equal and have equal hashes, or a hashed container
    // could hold the same entry twice.
    const Downloader::Entry relative{QUrl(QStringLiteral("https://h/v2")), QStringLiteral("files/a b.jpg"), 5, digest};
    const Downloader::Entry whole{QUrl(QStringLiteral("https://h/v2/files/a%20b.jpg")), 5, digest};
    EXPECT_EQ(relative.remote(), whole.remote());
    EXPECT_EQ(relative, whole);
    EXPECT_EQ(qHash(relative), qHash(whole));
    // The first comparison changes only the address, the second changes the size.
    EXPECT_NE(relative, (Downloader::Entry{QUrl(QStringLiteral("https://h/v2/files/a%20c.jpg")), 5, digest}));
    EXPECT_NE(relative, (Downloader::Entry{whole.base, 6, digest}));
}

// A server that trickles, or says or sends more than any file of its kind
// holds, is named as the fault soon, holds nothing in memory and leaves
// nothing on disk; a file said to be larger than the room on the disk is not
// asked for.
TEST_F(DownloaderTest, AServerAtFaultIsNamedSoonAndLeavesNothingInMemoryOrOnDisk)
{
    using Kind = Downloader::Failure::Kind;
    using Reply = LoopbackHttpServer::Reply;
    using namespace std::chrono_literals;
    // 2 GiB are 2,147,483,648 bytes, which the messages give in decimal units as 2,15 Go.
    constexpr qint64 kHuge = qint64(2) * 1024 * 1024 * 1024;
    auto limits = downloader.limits();
    // The least rate is in bytes per second, 2000 being the 2 Ko/s of the message. The short
    // window lets the verdict fall soon, and the picture limit of 4,000,000 bytes appears as 4 Mo.
    limits.minimumRate = 2000;
    limits.rateWindow = 300ms;
    limits.pictureBytes = 4'000'000;
    downloader.setLimits(limits);
    const auto content = noise(64 * 1024, 20);
    const QString sounds = Downloader::cacheDirectory().value() + QStringLiteral("/audio");
    const auto trickled = [](Reply reply, std::chrono::milliseconds interval, qint64 bytes) {
        reply.trickleInterval = interval;
        reply.trickleBytes = bytes;
        return reply;
    };
    // The declared length is set apart from the body, so a reply can claim 2 GiB without the test
    // holding them.
    const auto declaring = [](Reply reply, qint64 length) {
        reply.declaredLength = length;
        return reply;
    };
    // A size of 0 in the manifest leaves the limit for the kind of file as the bound. Where asked
    // is false, the catalogue's own size already exceeds that limit, and the refusal comes before
    // any request.
    const struct
    {
        const char *name;
        QUrl file;
        qint64 bytes; // in the manifest
        Reply reply;
        Kind kind;
        QString message;
        bool asked;
    } cases[] = {
        {"trickled media", local(QStringLiteral("still.jpg")), content.size(), trickled({200, content}, 50ms, 1), Kind::TooSlow,
         QStringLiteral("Téléchargement de still.jpg interrompu : le serveur envoie moins de 2 Ko/s. Réessaie plus tard."), true},
        {"huge declared media", local(QStringLiteral("loop.mov")), 0, declaring({200, {}}, kHuge), Kind::Oversized,
         QStringLiteral("Téléchargement de loop.mov refusé : le serveur l'annonce à 2,15 Go, plus qu'un tel fichier ne peut faire (1 Go au plus)."), true},
        {"endless body", local(QStringLiteral("frame.jpg")), 0, declaring({200, {}, "image/jpeg", LoopbackHttpServer::Behaviour::NoLength}, kHuge),
         Kind::Oversized, QStringLiteral("Téléchargement de frame.jpg interrompu : le serveur envoie plus de 4 Mo, plus qu'un tel fichier ne peut faire."),
         true},
        {"huge size in the catalogue", QUrl::fromLocalFile(sounds + QStringLiteral("/rain.m4a")), kHuge, {200, content}, Kind::Oversized,
         QStringLiteral("Téléchargement de rain.m4a refusé : le serveur l'annonce à 2,15 Go, plus qu'un tel fichier ne peut faire (250 Mo au plus)."), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The path lies directly under /v2/ and not under files/, and each case has a file name of
        // its own, so the count for a path starts at zero.
        const QString path = QStringLiteral("/v2/") + c.file.fileName();
        server.reply(path, c.reply);
        downloader.registerEntries({{c.file, {server.baseUrl().resolved(QUrl(path)), c.bytes, hexDigest(content)}}});
        // Created just before the download so that it watches the transfer itself. A body of 2 GiB
        // kept in memory would go far beyond the 32 MiB allowed below.
        MemoryWatch memory;
        QElapsedTimer elapsed;
        elapsed.start();
        const auto failure = ensure({c.file});
        ASSERT_TRUE(failure.has_value());
        // One byte every 50 ms is 20 bytes per second, a hundredth of the least rate. Without the
        // check on the rate, 64 KiB would take close to 55 minutes.
        EXPECT_LT(elapsed.elapsed(), 3000);
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_EQ(server.count(path), c.asked ? 1 : 0);
        EXPECT_LT(memory.peakGrowth(), 32 * 1024 * 1024);
        // The measured figures go into the test report, for comparison between runs.
        RecordProperty(std::string(c.name) + " ms", int(elapsed.elapsed()));
        RecordProperty(std::string(c.name) + " KiB held", int(memory.peakGrowth() / 1024));
        EXPECT_TRUE(filesUnder(media).isEmpty()) << filesUnder(media).join(QLatin1Char(',')).toStdString();
        // rain.m4a belongs to the audio folder, which lies beside media, so both places are
        // searched.
        EXPECT_TRUE(filesUnder(sounds).isEmpty()) << filesUnder(sounds).join(QLatin1Char(',')).toStdString();
    }

    // more than the disk has room for: the full disk's message, and nothing asked
    const auto free = QStorageInfo(media).bytesAvailable();
    // QStorageInfo gives -1 when it cannot tell the room, and the size computed from it below
    // would then mean nothing.
    ASSERT_GT(free, 0);
    // With the limit for loops out of the way, big.mov is not refused as oversized first. One byte
    // more than the free room must then be enough to fail.
    limits.loopBytes = std::numeric_limits<qint64>::max();
    downloader.setLimits(limits);
    const auto big = local(QStringLiteral("big.mov"));
    server.reply(QStringLiteral("/v2/big.mov"), {200, content});
    downloader.registerEntries({{big, {server.baseUrl().resolved(QUrl(QStringLiteral("/v2/big.mov"))), free + 1, hexDigest(content)}}});
    const auto full = ensure({big});
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->message(), QStringLiteral("Impossible d'enregistrer big.mov dans le cache : vérifie l'espace disque."));
    EXPECT_EQ(server.count(QStringLiteral("/v2/big.mov")), 0);

    // slow, but above the least rate: the file arrives
    const auto slow = publish(QStringLiteral("slow.jpg"), content);
    // 4096 bytes every 50 ms make about 82,000 bytes per second, some forty times the least rate.
    // The 64 KiB take 16 chunks and about 0.8 seconds, longer than the window of 300 ms, so the
    // transfer does not simply end before its rate can be judged.
    server.reply(remotePath(QStringLiteral("slow.jpg")), trickled({200, content}, 50ms, 4096));
    EXPECT_EQ(ensure({slow}), std::nullopt);
    EXPECT_EQ(readFile(slow.toLocalFile()), content);
}
