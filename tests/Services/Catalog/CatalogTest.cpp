/*
 * Drives the Catalog store against an HTTP server on the loopback interface and checks what it
 * shows, stores and reports. The fixture writes the server's address into Defaults, and load()
 * fetches catalog.json from there. A file that parses becomes the pieces, the downloader's
 * manifest and a cached copy; a failed load falls back to that copy only when no pieces are shown.
 * Tests follow this through signals, the cache folder and the error text, which is French unless
 * the test switches the language. Version comparison is tested apart, without a server.
 */
#include "Services/Catalog/Catalog.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "MemoryWatch.h"
#include "ModelPrinters.h"
#include "Services/Catalog/RemoteCatalogFetch.h"
#include "Services/Catalog/ContentAddress.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace CatalogFixtures;
using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;
using Behaviour = LoopbackHttpServer::Behaviour;

namespace {

const QString kPath = QStringLiteral("/v2/catalog.json");
const QString kUnreachable = QStringLiteral("Catalogue en ligne inaccessible : serveur injoignable.");
const QString kCachedShown = QStringLiteral("Catalogue en ligne inaccessible, version en cache affichée.");

// A body of 2 GiB of spaces, declared or not.
Reply huge(Behaviour behaviour)
{
    Reply reply{200, "{", "application/json", behaviour};
    // The cast makes the whole product 64-bit: 2 GiB is 2147483648, one more than a 32-bit int can
    // hold.
    reply.declaredLength = qint64(2) * 1024 * 1024 * 1024;
    return reply;
}

// The file, `bytes` bytes every 50 ms.
Reply trickled(const QByteArray &body, qint64 bytes = 1)
{
    Reply reply{200, body, "application/json"};
    // One byte every 50 ms is about 60 bytes in 3 s, too slow for a catalogue to arrive whole; 16
    // bytes at a time let about 960 through in the same time.
    reply.trickleInterval = std::chrono::milliseconds(50);
    reply.trickleBytes = bytes;
    return reply;
}

QStringList idsOf(const QList<Piece> &pieces)
{
    QStringList ids;
    for (const auto &piece : pieces)
        ids << piece.id;
    return ids;
}

QString cacheFolder()
{
    return Downloader::cacheDirectory().value_or(QString());
}

QByteArray cachedCopy()
{
    QFile file(cacheFolder() + QStringLiteral("/catalog.json"));
    // A missing or unreadable copy gives an empty array, so a comparison with the expected bytes
    // fails plainly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An address where nothing listens.
QString deadBase()
{
    // Starting a server obtains a real port, and its destruction on return closes that port again.
    // The address is therefore well formed, but connections to it are refused.
    LoopbackHttpServer gone;
    EXPECT_TRUE(gone.start());
    return gone.baseUrl().toString() + QStringLiteral("/v2");
}

// Loads, then notes whether the store still said it was loading.
QCoro::Task<> loadAndNote(Catalog &catalog, std::optional<bool> &loadingAfter)
{
    // The flag is read as soon as this load ends, before the test body can look, so it shows
    // whether another load was still running at that moment. Both parameters are references and
    // must outlive the task.
    co_await catalog.load();
    loadingAfter = catalog.isLoading();
}

// Gives each test a running server and a store address that points at it. Tests create their
// catalogues as locals, so these are destroyed before the server, which is a member of the
// fixture.
class CatalogStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port is known only once the server runs, so the start comes before base() is used. A
        // failed start ends the test here.
        ASSERT_TRUE(server.start());
        pointAt(base());
    }

    QString base() const { return server.baseUrl().toString() + QStringLiteral("/v2"); }
    static void pointAt(const QString &address) { Defaults::standard().set(ContentAddress::settingKey(), address); }

    void serve(const QByteArray &bytes) { server.reply(kPath, Reply{200, bytes, "application/json"}); }

    std::unique_ptr<Catalog> makeCatalog()
    {
        // Calling this again within a test stands for a new launch: the object is fresh, while
        // Defaults and the cache folder keep what the earlier one stored.
        auto catalog = std::make_unique<Catalog>(Defaults::standard());
        catalog->setTimeout(2s);
        return catalog;
    }

    LoopbackHttpServer server;
};

} // namespace

TEST_F(CatalogStore, ALoadPublishesThePiecesTheirManifestAndACopyOnlyWhenSomethingChanged)
{
    const auto bytes = catalogue({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("1.0"));
    serve(bytes);
    auto catalog = makeCatalog();
    // The served file requires 1.0, the same as the running version, so no newer version is asked
    // for and the required version stays unset.
    catalog->setRunningVersion(QStringLiteral("1.0"));
    QSignalSpy pieces(catalog.get(), &Catalog::piecesChanged);
    QSignalSpy loading(catalog.get(), &Catalog::isLoadingChanged);
    QSignalSpy errors(catalog.get(), &Catalog::lastErrorChanged);
    QSignalSpy required(catalog.get(), &Catalog::requiredAppVersionChanged);

    await(catalog->load());
    EXPECT_EQ(idsOf(catalog->pieces()), (QStringList{"a", "b"}));
    EXPECT_FALSE(catalog->isLoading());
    EXPECT_EQ(catalog->lastError(), std::nullopt);
    EXPECT_EQ(catalog->requiredAppVersion(), std::nullopt);
    // A piece refers to its media by the local path in the cache folder, and the manifest maps
    // that path to the remote address it is fetched from.
    const auto still = QUrl::fromLocalFile(cacheFolder() + QStringLiteral("/scenes/a/still.jpg"));
    EXPECT_EQ(catalog->pieces()[0].still, still);
    EXPECT_EQ(catalog->downloader().manifest().size(), 2);
    EXPECT_EQ(catalog->downloader().manifest().value(still).remote(), QUrl(base() + QStringLiteral("/scenes/a/still.jpg")));
    EXPECT_EQ(cachedCopy(), bytes);
    // The address is stored along with the copy, so that a later start can still tell which server
    // the copy's media belong to.
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("catalogBaseURLCached")), base());
    EXPECT_EQ(pieces.size(), 1);
    EXPECT_EQ(loading.size(), 2);

    // The server is asked again and the loading flag goes on and off again, but an identical file
    // announces no change of pieces.
    await(catalog->load()); // the same file again
    EXPECT_EQ(pieces.size(), 1);
    EXPECT_EQ(loading.size(), 4);
    EXPECT_EQ(errors.size(), 0);
    EXPECT_EQ(required.size(), 0);
    EXPECT_EQ(server.count(kPath), 2);
}

TEST_F(CatalogStore, OnlyTheNewestOfTwoOverlappingLoadsPublishesAndEndsTheLoading)
{
    for (const bool newerAnswersFirst : {true, false}) {
        SCOPED_TRACE(newerAnswersFirst ? "newer answers first" : "older answers first");
        // no copy of the round before to show while the loads run
        QFile::remove(cacheFolder() + QStringLiteral("/catalog.json"));
        auto catalog = makeCatalog();
        catalog->setRunningVersion(QStringLiteral("1.0"));
        std::optional<bool> firstLoadingAfter, secondLoadingAfter;
        // each load asks its own address, so that the server knows which one asks
        const auto answer = [&](bool older) {
            // `older` is captured by value because it is a parameter of the outer lambda and is
            // gone once that returns. The flags are captured by reference and live for the whole
            // round.
            return [&, older](const LoopbackHttpServer::Request &) {
                // the held answer waits, the event loop turning, until the other load has ended
                if (older && newerAnswersFirst) {
                    EXPECT_TRUE(waitUntil([&] { return secondLoadingAfter.has_value(); }));
                }
                if (!older && !newerAnswersFirst) {
                    EXPECT_TRUE(waitUntil([&] { return firstLoadingAfter.has_value(); }));
                }
                // Only the older file requires 3.0, above the running 1.0, so the required version
                // at the end tells which file was parsed last.
                const auto bytes = older ? catalogue({QStringLiteral("older")}, QStringLiteral("3.0"))
                                         : catalogue({QStringLiteral("newer")});
                return Reply{200, bytes, "application/json"};
            };
        };
        // Both routes are set anew in each round, because the handlers refer to variables of that
        // round.
        server.route(QStringLiteral("/older/catalog.json"), answer(true));
        server.route(QStringLiteral("/newer/catalog.json"), answer(false));
        QSignalSpy pieces(catalog.get(), &Catalog::piecesChanged);

        // The task starts running at the call, so each load picks up the address set just before
        // it. Moving the second pointAt() up would send both loads to the same place.
        pointAt(server.baseUrl().toString() + QStringLiteral("/older"));
        auto first = loadAndNote(*catalog, firstLoadingAfter);
        pointAt(server.baseUrl().toString() + QStringLiteral("/newer"));
        auto second = loadAndNote(*catalog, secondLoadingAfter);
        ASSERT_TRUE(waitUntil([&] { return firstLoadingAfter && secondLoadingAfter; }));

        EXPECT_EQ(idsOf(catalog->pieces()), QStringList{"newer"});
        // One change in either order: the older load's pieces are dropped whether they arrive
        // before or after the newer ones.
        EXPECT_EQ(pieces.size(), 1);
        EXPECT_EQ(secondLoadingAfter, false);
        // When the older load ends last, the newer one has already turned loading off. When it
        // ends first, the newer one is still running, so the flag must still be on.
        EXPECT_EQ(firstLoadingAfter, newerAnswersFirst ? false : true);
        EXPECT_FALSE(catalog->isLoading());
        // each file that parsed sets the required version, the older one too
        EXPECT_EQ(catalog->requiredAppVersion(),
                  newerAnswersFirst ? std::optional<QString>(QStringLiteral("3.0")) : std::nullopt);
    }
}

TEST_F(CatalogStore, AFailureWithoutPiecesFallsBackToTheCachedCopy)
{
    const auto bytes = catalogue({QStringLiteral("a"), QStringLiteral("b")});
    serve(bytes);
    // The temporary catalogue lives until the end of the full expression, hence until the awaited
    // load has finished.
    await(makeCatalog()->load());
    ASSERT_EQ(cachedCopy(), bytes);

    // next launch, the server is gone
    pointAt(deadBase());
    auto catalog = makeCatalog();
    await(catalog->load());
    EXPECT_EQ(idsOf(catalog->pieces()), (QStringList{"a", "b"}));
    EXPECT_EQ(catalog->lastError(), kCachedShown);
    EXPECT_FALSE(catalog->isLoading());
    // the media keep the address the copy came from
    const auto still = QUrl::fromLocalFile(cacheFolder() + QStringLiteral("/scenes/b/still.jpg"));
    EXPECT_EQ(catalog->downloader().manifest().value(still).remote(), QUrl(base() + QStringLiteral("/scenes/b/still.jpg")));

    // a failure while pieces are shown keeps them and says why
    await(catalog->load());
    EXPECT_EQ(idsOf(catalog->pieces()), (QStringList{"a", "b"}));
    // The text differs from the first failure: the cached copy is announced only by the load that
    // put it on screen. Here pieces were already shown, so the cause of the failure is given
    // instead.
    EXPECT_EQ(catalog->lastError(), kUnreachable);
    EXPECT_EQ(cachedCopy(), bytes);
}

// A slow server does not hide the copy of the last good file: it shows at
// once, and a fresh file takes its place only when it arrives whole.
TEST_F(CatalogStore, AFirstStartShowsTheCachedCopyAtOnceAndAFreshFileOnceWhole)
{
    const auto bytes = catalogue({QStringLiteral("a"), QStringLiteral("b")});
    serve(bytes);
    await(makeCatalog()->load());
    ASSERT_EQ(cachedCopy(), bytes);

    const auto fresh = catalogue({QStringLiteral("c")});
    // The order matters. Each start expects to show a and b from the copy, which the two failing
    // cases leave alone; the successful one replaces it with c and so has to come last.
    const struct
    {
        const char *name;
        Reply reply;
        QStringList after;
        std::optional<QString> error;
    } cases[] = {
        {"trickled past the deadline", trickled(fresh), {"a", "b"}, kCachedShown},
        {"huge declared", huge(Behaviour::Normal), {"a", "b"}, kCachedShown},
        {"trickled, whole in time", trickled(fresh, 16), {"c"}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kPath, c.reply);
        auto catalog = makeCatalog(); // a new start
        // The second limit bounds the whole transfer. The slow trickle sends a byte well within
        // every 300 ms, so it is the 3 s limit that ends it.
        catalog->setFetchLimits({300ms, 3s, RemoteCatalog::FetchLimits::kMaxBytes});
        QElapsedTimer elapsed;
        elapsed.start();
        // Started but not awaited yet, so that the pieces from the copy can be observed while the
        // server is still sending.
        auto loading = catalog->load();
        ASSERT_TRUE(waitUntil([&] { return !catalog->pieces().isEmpty(); }, 1s)) << "shown before the server ended";
        EXPECT_EQ(idsOf(catalog->pieces()), (QStringList{"a", "b"}));
        await(std::move(loading));
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(idsOf(catalog->pieces()), c.after);
        EXPECT_EQ(catalog->lastError(), c.error);
        EXPECT_EQ(cachedCopy(), c.error ? bytes : fresh);
        // Hidden files are listed too, so a partial download left beside the copy would show up
        // here.
        EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"catalog.json"});
    }
}

TEST_F(CatalogStore, AFailureWithoutPiecesOrUsableCopyLeavesAnEmptyCatalogue)
{
    pointAt(deadBase());
    auto catalog = makeCatalog();
    await(catalog->load());
    EXPECT_TRUE(catalog->pieces().isEmpty());
    EXPECT_EQ(catalog->lastError(), kUnreachable);
    EXPECT_FALSE(catalog->isLoading());

    // a copy that does not parse is no fallback
    ASSERT_TRUE(QDir().mkpath(cacheFolder()));
    // The failed load may not have made the folder, hence the mkpath before it. The closing below
    // flushes the cut-off JSON, so that the next load finds it on disk.
    QFile copy(cacheFolder() + QStringLiteral("/catalog.json"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("{\"version\":");
    copy.close();
    await(catalog->load());
    EXPECT_TRUE(catalog->pieces().isEmpty());
    EXPECT_EQ(catalog->lastError(), kUnreachable);
}

TEST_F(CatalogStore, SpeaksTheInterfaceLanguage)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    const auto live = base();
    pointAt(deadBase());
    auto catalog = makeCatalog();
    await(catalog->load());
    EXPECT_EQ(catalog->lastError(), QStringLiteral("Online catalogue unavailable: server unreachable."));
    pointAt(live);
    // An empty scene list is a valid answer with its own message, not a failure of the connection.
    serve(catalogue(QJsonArray{}));
    await(catalog->load());
    EXPECT_EQ(catalog->lastError(), QStringLiteral("The online catalogue is empty."));
}

TEST_F(CatalogStore, AnEmptyCatalogueEmptiesThePiecesAndKeepsTheFavourites)
{
    // Stored before the catalogue is made, because a new catalogue reads its favourites from
    // Defaults. "gone" stays in the set until a file with pieces shows that no such piece exists.
    Defaults::standard().set(QStringLiteral("favorites"), QStringList{"a", "gone"});
    auto catalog = makeCatalog();
    EXPECT_EQ(catalog->favorites(), (QSet<QString>{"a", "gone"}));

    serve(catalogue({QStringLiteral("a"), QStringLiteral("b")}));
    await(catalog->load());
    EXPECT_EQ(catalog->favorites(), QSet<QString>{"a"}); // pruned to what the catalogue holds
    EXPECT_EQ(Defaults::standard().stringList(QStringLiteral("favorites")), QStringList{"a"});

    serve(catalogue(QJsonArray{}));
    await(catalog->load());
    EXPECT_TRUE(catalog->pieces().isEmpty());
    EXPECT_EQ(catalog->lastError(), QStringLiteral("Le catalogue en ligne est vide."));
    // An empty catalogue must not prune, or one empty file from the server would wipe the user's
    // favourites.
    EXPECT_EQ(catalog->favorites(), QSet<QString>{"a"});
    EXPECT_TRUE(catalog->downloader().manifest().isEmpty());

    // a file whose only scene names a file outside the cache is as empty
    const auto outside = files({{QStringLiteral("still"), file(QStringLiteral("../../etc/x"))}});
    // The still's path climbs out of the cache folder, so the scene is dropped; it was the only
    // one, which leaves an empty catalogue.
    serve(catalogue(QJsonArray{entry(QStringLiteral("a"), QStringLiteral("cosy"), outside)}));
    await(catalog->load());
    EXPECT_TRUE(catalog->pieces().isEmpty());
    EXPECT_EQ(catalog->lastError(), QStringLiteral("Le catalogue en ligne est vide."));
    EXPECT_TRUE(catalog->downloader().manifest().isEmpty());
}

TEST_F(CatalogStore, TheRequiredVersionComesFromEachFileThatParses)
{
    auto catalog = makeCatalog();
    catalog->setRunningVersion(QStringLiteral("1.9"));
    // Without its kind the entry makes the whole file unparsable, and so does a moment without its
    // dark value, built next.
    auto kindless = entry(QStringLiteral("a"));
    kindless.remove(QStringLiteral("kind"));
    auto darkless = moment(QStringLiteral("aube"), 0.2, QStringLiteral("aube.jpg"));
    darkless.remove(QStringLiteral("dark"));
    struct Step
    {
        QByteArray bytes;
        std::optional<QString> required;
    };
    // One catalogue goes through the steps in turn, so an expectation can rest on the step before.
    // The unparsable files ask for 1.0, which would clear the requirement if it were read; that
    // 2.0 remains shows it was not. The first step needs comparison by number, since 1.10 is newer
    // than the running 1.9 only because 10 exceeds 9.
    const Step steps[] = {
        {catalogue({QStringLiteral("a")}, QStringLiteral("1.10")), QStringLiteral("1.10")},
        {catalogue({QStringLiteral("a")}, QStringLiteral("1.9")), std::nullopt},
        {catalogue({QStringLiteral("a")}, QStringLiteral("2.0")), QStringLiteral("2.0")},
        // files that do not parse change nothing
        {catalogue(QJsonArray{kindless}, QStringLiteral("1.0")), QStringLiteral("2.0")},
        {catalogue(QJsonArray{entry(QStringLiteral("a"), QStringLiteral("cosy"), {{QStringLiteral("moments"), QJsonArray{darkless}}})},
                   QStringLiteral("1.0")),
         QStringLiteral("2.0")},
        {catalogue(QJsonArray{}, QStringLiteral("3")), QStringLiteral("3")},               // empty, yet it parsed
        {catalogue({QStringLiteral("a")}), std::nullopt},
    };
    for (const auto &step : steps) {
        serve(step.bytes);
        await(catalog->load());
        EXPECT_EQ(catalog->requiredAppVersion(), step.required) << step.bytes.left(60).toStdString();
    }
}

TEST(CatalogVersions, CompareRunsOfDigitsByValue)
{
    struct Case
    {
        const char *a;
        const char *b;
        int order;
    };
    // Digits are compared as numbers, so 02 equals 2 and b2 comes before b10; other characters are
    // compared as they are. When one version is the start of the other, the longer is newer: 1.0.0
    // beats 1.0.
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"1.0", "1.0", 0},    {"1.0.0", "1.0", 1}, {"2", "10", -1},
        {"1.02", "1.2", 0}, {"1.0b2", "1.0b10", -1}, {"1.0b", "1.0a", 1}, {"", "1", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalog::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " " << c.b;

    // The required version is returned only if it is newer than the running one. An unknown
    // running version, given as an empty string, asks for nothing even though it compares lower
    // than any number.
    EXPECT_EQ(Catalog::newerRequired(QStringLiteral("1.10"), QStringLiteral("1.9")), QStringLiteral("1.10"));
    EXPECT_EQ(Catalog::newerRequired(QStringLiteral("1.0"), QStringLiteral("1.0.0")), std::nullopt);
    EXPECT_EQ(Catalog::newerRequired(std::nullopt, QStringLiteral("1.0")), std::nullopt);
    EXPECT_EQ(Catalog::newerRequired(QStringLiteral("9"), QString()), std::nullopt);
}

TEST_F(CatalogStore, FavouritesAreStoredSortedAfterEveryChange)
{
    auto catalog = makeCatalog();
    QSignalSpy changed(catalog.get(), &Catalog::favoritesChanged);
    catalog->toggleFavorite(QStringLiteral("b"));
    // Toggled as b, then a, yet stored as a, b: the set itself has no order, and sorting gives the
    // stored list a fixed one.
    catalog->toggleFavorite(QStringLiteral("a"));
    EXPECT_EQ(Defaults::standard().stringList(QStringLiteral("favorites")), (QStringList{"a", "b"}));
    EXPECT_EQ(catalog->property("favorites").toStringList(), (QStringList{"a", "b"}));
    catalog->toggleFavorite(QStringLiteral("a"));
    EXPECT_EQ(Defaults::standard().stringList(QStringLiteral("favorites")), QStringList{"b"});
    EXPECT_EQ(changed.size(), 3);

    // Assigning the set already held announces nothing, so the count stays at the three toggles.
    catalog->setFavorites({QStringLiteral("b")});
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(makeCatalog()->favorites(), QSet<QString>{"b"});
}

TEST_F(CatalogStore, BadAnswersGiveTheirTextKeepWhatIsShownAndLeaveTheCopyWhole)
{
    const auto good = catalogue({QStringLiteral("a")});
    serve(good);
    auto catalog = makeCatalog();
    // A 1 s limit for the whole transfer keeps the slow cases short, and it is the figure quoted
    // in the trickled case's message.
    catalog->setFetchLimits({300ms, 1s, RemoteCatalog::FetchLimits::kMaxBytes});
    await(catalog->load());
    ASSERT_EQ(idsOf(catalog->pieces()), QStringList{"a"});

    const QString prefix = QStringLiteral("Catalogue en ligne inaccessible : ");
    const auto other = catalogue({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    struct Case
    {
        const char *name;
        Reply reply;
        QString error;
    };
    // The errors are compared as prefixes, because the JSON message goes on with the byte offset.
    // The declared 2147483648 bytes read as 2,15 Go in decimal units and are refused from the
    // announced length; without a length, the body is cut off once it passes 16 Mo.
    const Case cases[] = {
        {"truncated file", Reply{200, other.left(other.size() - 20), "application/json"},
         prefix + QStringLiteral("fichier du catalogue illisible (JSON invalide à l'octet ")},
        {"server error", Reply{500, "oops", "text/plain"}, prefix + QStringLiteral("le serveur a répondu HTTP 500.")},
        {"missing file", Reply{404, "", "text/plain"}, prefix + QStringLiteral("le serveur a répondu HTTP 404.")},
        {"closed mid-body", Reply{200, other, "application/json", Behaviour::CloseMidBody},
         prefix + QStringLiteral("la connexion a été coupée avant la fin du fichier.")},
        {"never answers", Reply{200, other, "application/json", Behaviour::NeverAnswer},
         prefix + QStringLiteral("le serveur ne répond pas.")},
        // what a hostile or broken server does: the body is not held, and the wait ends
        {"huge declared", huge(Behaviour::Normal), prefix + QStringLiteral("le serveur annonce un catalogue de 2,15 Go, plus que les 16 Mo qu'un catalogue peut faire.")},
        {"endless body", huge(Behaviour::NoLength), prefix + QStringLiteral("le serveur envoie un catalogue de plus de 16 Mo.")},
        {"trickled", trickled(other), prefix + QStringLiteral("le serveur n'a pas envoyé le catalogue en 1 s.")},
    };
    for (const auto &c : cases) {
        server.reply(kPath, c.reply);
        // Made anew for each case, so the growth measured belongs to that case alone. The 64 MiB
        // bound leaves room for the 16 Mo limit but not for a 2 GiB body.
        MemoryWatch memory;
        QElapsedTimer elapsed;
        elapsed.start();
        await(catalog->load());
        EXPECT_LT(elapsed.elapsed(), 3000) << c.name;
        EXPECT_LT(memory.peakGrowth(), 64 * 1024 * 1024) << c.name;
        // Writes the measured time and memory into the test report, where they can be read even
        // when the bounds hold.
        RecordProperty(std::string(c.name) + " ms", int(elapsed.elapsed()));
        RecordProperty(std::string(c.name) + " KiB held", int(memory.peakGrowth() / 1024));
        EXPECT_TRUE(catalog->lastError().value_or(QString()).startsWith(c.error))
            << c.name << ": " << catalog->lastError().value_or(QString()).toStdString();
        EXPECT_EQ(idsOf(catalog->pieces()), QStringList{"a"}) << c.name;
        EXPECT_FALSE(catalog->isLoading()) << c.name;
        EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"catalog.json"}) << c.name;
        EXPECT_EQ(cachedCopy(), good) << c.name;
    }

    // still working
    serve(other);
    // After all these failures the same catalogue object loads a good file and clears its error.
    await(catalog->load());
    EXPECT_EQ(idsOf(catalog->pieces()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(catalog->lastError(), std::nullopt);
}

TEST_F(CatalogStore, AStoreThatGoesAwayDuringAFetchEndsQuietly)
{
    server.reply(kPath, Reply{200, "", "application/json", Behaviour::NeverAnswer});
    auto catalog = makeCatalog();
    auto running = catalog->load();
    // The request must have reached the server before the store is destroyed; otherwise the fetch
    // might not be under way when the store goes.
    ASSERT_TRUE(waitUntil([&] { return server.count(kPath) == 1; }));
    catalog.reset();
    // the load ends instead of waiting forever on a reply that is gone
    EXPECT_TRUE(waitUntil([&] { return running.isReady(); }, 2s));
}

TEST_F(CatalogStore, ALocalSourceOnlyTurnsTheLoadingOnAndOff)
{
    serve(catalogue({QStringLiteral("a")}));
    auto catalog = makeCatalog();
    catalog->setSource(Catalog::Source::local);
    QSignalSpy loading(catalog.get(), &Catalog::isLoadingChanged);
    await(catalog->load());
    // Loading goes on and off once, although no request reaches the server and no pieces appear.
    EXPECT_EQ(loading.size(), 2);
    EXPECT_TRUE(catalog->pieces().isEmpty());
    EXPECT_EQ(server.count(kPath), 0);
    EXPECT_EQ(fromRaw<Catalog::Source>(u"local"), Catalog::Source::local);
    EXPECT_EQ(toRaw(Catalog::Source::remote), QStringLiteral("remote"));
    // Raw names are matched with their case, so "Remote" is not a source.
    EXPECT_EQ(fromRaw<Catalog::Source>(u"Remote"), std::nullopt);
}

TEST_F(CatalogStore, FindsPiecesByIdentifierCategoryAndShelf)
{
    // The four pieces cover the shelves: b has a loop, c has states and is therefore living, and a
    // and d have neither.
    const auto loop = files({{QStringLiteral("still"), file(QStringLiteral("b.jpg"))}, {QStringLiteral("loop"), file(QStringLiteral("b.mp4"))}});
    const QJsonObject living{{QStringLiteral("states"), QJsonObject{{QStringLiteral("pluie-jour"), file(QStringLiteral("c-pluie.jpg"))}}}};
    serve(catalogue(QJsonArray{entry(QStringLiteral("a"), QStringLiteral("montagnes")), entry(QStringLiteral("b"), QStringLiteral("cosy"), loop),
                               entry(QStringLiteral("c"), QStringLiteral("cosy"), living), entry(QStringLiteral("d"), QStringLiteral("cosy"))}));
    auto catalog = makeCatalog();
    await(catalog->load());

    ASSERT_TRUE(catalog->piece(u"b"));
    EXPECT_EQ(catalog->piece(u"b")->loop, QUrl::fromLocalFile(cacheFolder() + QStringLiteral("/b.mp4")));
    EXPECT_EQ(catalog->piece(u"zz"), std::nullopt);
    EXPECT_EQ(catalog->piece(u"mes-fonds/0f8c"), std::nullopt);

    const auto cosy = Category::named(u"cosy");
    // No category means no filter, and the pieces come back in the order of the file.
    EXPECT_EQ(idsOf(catalog->pieces(std::nullopt, Piece::Shelf::all)), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(idsOf(catalog->pieces(cosy, Piece::Shelf::all)), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(idsOf(catalog->pieces(cosy, Piece::Shelf::loop)), QStringList{"b"});
    EXPECT_EQ(idsOf(catalog->pieces(cosy, Piece::Shelf::living)), QStringList{"c"});
    // b has a still as well, but its loop puts it on the loop shelf only.
    EXPECT_EQ(idsOf(catalog->pieces(std::nullopt, Piece::Shelf::still)), (QStringList{"a", "d"}));
    EXPECT_TRUE(catalog->pieces(Category::named(u"espace"), Piece::Shelf::all).isEmpty());
}
