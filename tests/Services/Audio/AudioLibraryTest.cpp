/*
 * Loads sound catalogues through AudioLibrary from a loopback server or a folder, and checks what
 * it publishes, what it registers with the Downloader and what it keeps on disk. JSON built by
 * small helpers goes out through serve, a load is awaited, and the library, the manifest and the
 * cached copy are compared with it. Much of this concerns failure: a fetch or a file that goes
 * wrong must leave the last good list and its copy in place. Loads can overlap, and the newest one
 * decides.
 */
#include "Services/Audio/AudioLibrary.h"

#include "Foundation/AppLanguage.h"
#include "Await.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"
#include "Services/Catalog/Downloader.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

const QString kPath = QStringLiteral("/v2/audio/audio.json");

// One catalogue entry; without a file name it uses the id, so "vent" gives "vent.m4a". The texts
// go in unescaped and must hold no quotes or backslashes.
QByteArray sound(const char *id, const char *file = nullptr)
{
    const QByteArray name = file ? QByteArray(file) : QByteArray(id) + ".m4a";
    return R"({"id": ")" + QByteArray(id) + R"(", "title": {"fr": ")" + QByteArray(id) + R"("}, "kind": "loop", "file": ")"
           + name + R"(", "bytes": 4, "sha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "seconds": 1})";
}

// There is always one jazz track besides the sounds, so the manifest holds one entry more than the
// sounds accepted. "extra" lands after the music array and must begin with its own comma.
QByteArray catalogue(const QList<QByteArray> &sounds, const QByteArray &extra = {})
{
    QByteArray list;
    for (const auto &s : sounds)
        list += (list.isEmpty() ? "" : ",") + s;
    return R"({"version": 1, "sounds": [)" + list
           + R"(], "music": [{"id": "t", "title": "Nuit", "style": "jazz", "file": "musique/t.m4a", "bytes": 1, "sha256": "", "seconds": 9}])"
           + extra + "}";
}

QStringList idsOf(const QList<Sound> &sounds)
{
    QStringList ids;
    for (const auto &s : sounds)
        ids << s.id;
    return ids;
}

// No path or no file gives an empty array, so a missing copy shows up as a failed comparison and
// not as a crash.
QByteArray cachedCopy()
{
    QFile file(AudioLibrary::cachedPath().value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeCachedCopy(const QByteArray &bytes)
{
    // The file is flushed and closed when it goes out of scope, so the copy is complete before the
    // caller starts a load.
    QFile file(*AudioLibrary::cachedPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QUrl inMedia(const QString &relative)
{
    return QUrl::fromLocalFile(*AudioLibrary::mediaDirectory() + QLatin1Char('/') + relative);
}

// Loads, then notes that the load has ended.
QCoro::Task<> loadAndNote(AudioLibrary &library, QUrl root, std::optional<bool> &ended)
{
    // The root is a parameter by value: the coroutine keeps its own copy, while the temporary URL
    // at the call is gone as soon as the load first waits. The library and the flag are references
    // and must outlive the task.
    co_await library.load(root);
    ended = true;
}

class AudioLibraryStore : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    QUrl root() const { return QUrl(server.baseUrl().toString() + QStringLiteral("/v2/audio")); }
    // A later call for the same path replaces the reply, which is how a test changes the server's
    // answer between two loads.
    void serve(int status, const QByteArray &bytes) { server.reply(kPath, Reply{status, bytes, "application/json"}); }

    std::unique_ptr<AudioLibrary> makeLibrary()
    {
        auto library = std::make_unique<AudioLibrary>(&downloader);
        // Keeps a request that gets no answer from holding up the test.
        library->setTimeout(2s);
        return library;
    }

    LoopbackHttpServer server;
    // The library keeps a pointer to it. Each test's library is a local and is gone before the
    // fixture's members are.
    Downloader downloader;
};

} // namespace

TEST_F(AudioLibraryStore, ALoadPublishesSortedSoundsRegistersTheirFilesAndKeepsACopy)
{
    // The order is deliberately wrong, and one file name has a space and a question mark, which a
    // path and a URL write differently.
    const auto bytes = catalogue({sound("zzz"), sound("marche"), sound("pluie", "pluie douce?.m4a"), sound("aaa")});
    serve(200, bytes);
    auto library = makeLibrary();
    QSignalSpy sounds(library.get(), &AudioLibrary::soundsChanged);
    QSignalSpy loading(library.get(), &AudioLibrary::isLoadingChanged);
    await(library->load(root()));

    EXPECT_EQ(library->lastError(), std::nullopt);
    EXPECT_FALSE(library->isLoading());
    // Once to true and once back to false.
    EXPECT_EQ(loading.size(), 2);
    // Not plain alphabetical order: pluie and marche come ahead of aaa and zzz, which then follow
    // by name.
    EXPECT_EQ(idsOf(library->sounds()), (QStringList{"pluie", "marche", "aaa", "zzz"}));
    EXPECT_EQ(library->soundIDs(), (QSet<QString>{"pluie", "marche", "aaa", "zzz"}));
    EXPECT_EQ(library->styles(), QList<MusicStyle>{MusicStyle::jazz});
    EXPECT_EQ(library->music(MusicStyle::jazz).size(), 1);
    EXPECT_TRUE(library->music(MusicStyle::piano).isEmpty());
    EXPECT_EQ(cachedCopy(), bytes);

    const auto rain = library->sound(u"pluie");
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->url, inMedia(QStringLiteral("pluie douce?.m4a")));
    const auto &manifest = downloader.manifest();
    // Four sounds and the music track.
    EXPECT_EQ(manifest.size(), 5);
    // In the remote address the space becomes %20 and the question mark %3F; left as it is, the
    // mark would begin a query and cut the file name short. The local path keeps both characters.
    EXPECT_EQ(manifest.value(rain->url).remote().toString(QUrl::FullyEncoded),
              root().toString() + QStringLiteral("/pluie%20douce%3F.m4a"));
    EXPECT_EQ(manifest.value(library->music()[0].url).remote(), QUrl(root().toString() + QStringLiteral("/musique/t.m4a")));
    // Registering does not download: the file is known but not there yet.
    EXPECT_FALSE(AudioLibrary::isReady(rain->url));

    await(library->load(root())); // the same file again
    // Still the one signal from the first load: an unchanged catalogue is not announced again.
    EXPECT_EQ(sounds.size(), 1);
}

TEST_F(AudioLibraryStore, AFailedFetchFallsBackToTheCachedCopy)
{
    writeCachedCopy(catalogue({sound("vent")}));
    serve(404, "absent");
    auto library = makeLibrary();
    // The fallback counts as a success, so no error is left behind even though the server answered
    // 404.
    await(library->load(root()));
    EXPECT_EQ(idsOf(library->sounds()), QStringList{"vent"});
    EXPECT_EQ(library->lastError(), std::nullopt);
    EXPECT_EQ(cachedCopy(), catalogue({sound("vent")})); // not written back
}

TEST_F(AudioLibraryStore, FreshBytesThatDoNotDecodeNeitherEmptyTheLibraryNorReplaceTheCopy)
{
    const auto good = catalogue({sound("pluie"), sound("vent")});
    serve(200, good);
    auto library = makeLibrary();
    await(library->load(root()));
    ASSERT_EQ(library->sounds().size(), 2);

    // a captive portal's page, then a file without "version", both served with 200
    for (const QByteArray &bad : {QByteArray("<html>Connectez-vous</html>"), catalogue({sound("x")}).replace("\"version\": 1,", "")}) {
        serve(200, bad);
        await(library->load(root()));
        EXPECT_EQ(idsOf(library->sounds()), (QStringList{"pluie", "vent"})) << bad.toStdString();
        ASSERT_TRUE(library->lastError()) << bad.toStdString();
        EXPECT_TRUE(library->lastError()->startsWith(QStringLiteral("fichier des sons illisible"))) << library->lastError()->toStdString();
        EXPECT_EQ(cachedCopy(), good);
    }

    // without a cached copy the library keeps what it shows
    QFile::remove(*AudioLibrary::cachedPath());
    // The server still sends the file without a version. Now there is no copy to fall back on
    // either, so the list in memory has to stay, and the error names the missing field.
    await(library->load(root()));
    EXPECT_EQ(library->sounds().size(), 2);
    EXPECT_TRUE(library->lastError()->contains(QStringLiteral("version")));
}

TEST_F(AudioLibraryStore, NoServerAndNoCopyGiveTheNetworkErrorAndReloadIfEmptyTriesAgain)
{
    auto library = makeLibrary();
    // No root is known yet, so there is nothing to ask and no request goes out.
    await(library->reloadIfEmpty()); // before any load: nothing
    EXPECT_EQ(server.count(kPath), 0);
    EXPECT_FALSE(library->isLoading());

    QUrl dead;
    {
        // Started only to obtain a port, then closed at the end of the block, so the address is
        // well formed but nobody listens there.
        LoopbackHttpServer gone;
        ASSERT_TRUE(gone.start());
        dead = QUrl(gone.baseUrl().toString() + QStringLiteral("/v2/audio"));
    }
    await(library->load(dead));
    EXPECT_TRUE(library->sounds().isEmpty());
    EXPECT_EQ(library->lastError(), QStringLiteral("serveur injoignable."));

    serve(200, catalogue({sound("pluie")}));
    await(library->load(root()));
    ASSERT_EQ(library->sounds().size(), 1);
    await(library->reloadIfEmpty()); // something to show: no load
    // Only the explicit load reached the server.
    EXPECT_EQ(server.count(kPath), 1);
}

TEST_F(AudioLibraryStore, AnOlderLoadThatEndsLastPublishesNothing)
{
    server.reply(QStringLiteral("/slow/audio/audio.json"), Reply{200, {}, "application/json", LoopbackHttpServer::Behaviour::NeverAnswer});
    serve(200, catalogue({sound("pluie")}));
    auto library = makeLibrary();
    // The old load ends by this time-out, since its reply never comes; one second keeps the test
    // short.
    library->setTimeout(1s);
    std::optional<bool> slowEnded;
    auto slow = loadAndNote(*library, QUrl(server.baseUrl().toString() + QStringLiteral("/slow/audio")), slowEnded);
    // Waits until the first request has arrived, so that the second load really overtakes one
    // under way.
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("/slow/audio/audio.json")) == 1; }));
    EXPECT_TRUE(library->isLoading());
    await(library->load(root()));
    EXPECT_EQ(idsOf(library->sounds()), QStringList{"pluie"});
    // The first load gives up only now, after the second has published. The checks that follow
    // show that its failure changes neither the list nor the error.
    ASSERT_TRUE(waitUntil([&] { return slowEnded.has_value(); }));
    EXPECT_EQ(idsOf(library->sounds()), QStringList{"pluie"});
    EXPECT_EQ(library->lastError(), std::nullopt); // the late time-out is not news
    EXPECT_FALSE(library->isLoading());
}

TEST_F(AudioLibraryStore, AMediaPathThatLeavesTheFolderMakesItsEntryUnavailable)
{
    // Two paths climb out of the media folder and one has the form of a partial download; all
    // three entries are dropped. The last path climbs too but stays inside: "sous/../vent.m4a"
    // comes down to "vent.m4a".
    serve(200, catalogue({sound("pluie"), sound("fuite", "../../x.m4a"), sound("cache", "../audio.json"),
                          sound("part", ".a.m4a.0badf00d.part"), sound("dedans", "sous/../vent.m4a")}));
    auto library = makeLibrary();
    await(library->load(root()));
    EXPECT_EQ(idsOf(library->sounds()), (QStringList{"pluie", "dedans"}));
    EXPECT_EQ(library->sound(u"dedans")->url, inMedia(QStringLiteral("vent.m4a")));
    for (auto it = downloader.manifest().cbegin(); it != downloader.manifest().cend(); ++it)
        EXPECT_TRUE(it.key().toLocalFile().startsWith(*AudioLibrary::mediaDirectory() + QLatin1Char('/'))) << it.key().toString().toStdString();
    // The two accepted sounds and the music track; dropped entries are not registered either.
    EXPECT_EQ(downloader.manifest().size(), 3);
}

TEST_F(AudioLibraryStore, CreditsTakeTheirTextsInTheLanguageAndTheirChanges)
{
    // The delimiter j is needed because the text contains a parenthesis followed by a quote, in
    // "javascript:alert(1)", which would end a plain raw string there.
    const QByteArray credits = R"j(, "credits": [
        {"sound": {"fr": "Pluie", "en": "Rain"}, "title": "Averse", "author": "A", "url": "https://example.org/a", "license": "CC0"},
        {"sound": "Vagues", "title": "Houle", "author": "B", "url": "javascript:alert(1)", "license": "CC BY 4.0",
         "changes": {"fr": "raccourci"}, "kind": "music"},
        {"sound": {}, "title": "T", "author": "C", "url": "http://example.org/c", "license": "CC BY", "changes": {}}])j";
    serve(200, catalogue({sound("pluie")}, credits));
    // The language follows Qt's default locale and is read again by updateTranslations, so both
    // calls come before the load that picks the texts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    auto library = makeLibrary();
    await(library->load(root()));
    const auto &list = library->credits();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].sound, QStringLiteral("Rain"));
    EXPECT_FALSE(list[0].isMusic);
    EXPECT_EQ(list[0].link(), QUrl(QStringLiteral("https://example.org/a")));
    // A plain string instead of a table of languages is taken as it stands.
    EXPECT_EQ(list[1].sound, QStringLiteral("Vagues"));
    // The changes exist in French only and are used all the same, joined to the licence with a
    // dot.
    EXPECT_EQ(list[1].license, QStringLiteral("CC BY 4.0 · raccourci"));
    EXPECT_TRUE(list[1].isMusic);
    EXPECT_EQ(list[1].url, QUrl(QStringLiteral("javascript:alert(1)"))); // kept as data…
    EXPECT_EQ(list[1].link(), std::nullopt);                              // …never opened
    EXPECT_EQ(list[2].sound, QString());
    // An empty table of changes adds neither text nor separator.
    EXPECT_EQ(list[2].license, QStringLiteral("CC BY"));

    // Text that is not a URL at all is treated differently from an unwelcome scheme: the whole
    // file is refused with an error.
    serve(200, catalogue({sound("pluie")}, R"(, "credits": [{"sound": "S", "title": "T", "author": "A", "url": "pas une adresse", "license": "L"}])"));
    await(library->load(root()));
    EXPECT_TRUE(library->lastError());
}

TEST(AudioLibraryOnDisk, AFolderRootUsesItsFilesInPlaceAndRegistersNothing)
{
    const auto folder = TestEnvironment::path(QStringLiteral("sons"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Downloader downloader;
    AudioLibrary library(&downloader);
    await(library.load(QUrl::fromLocalFile(folder)));
    // The folder exists but holds no audio.json, and there is no earlier list to keep.
    EXPECT_TRUE(library.lastError());
    EXPECT_TRUE(library.sounds().isEmpty());

    QFile file(folder + QStringLiteral("/audio.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalogue({sound("pluie"), sound("fuite", "../x.m4a")}));
    file.close();
    QFile media(folder + QStringLiteral("/pluie.m4a"));
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    // Left empty on purpose: isReady accepts it although the catalogue announces 4 bytes.
    media.close();
    await(library.load(QUrl::fromLocalFile(folder)));
    EXPECT_EQ(library.lastError(), std::nullopt);
    // The rule about paths that leave the folder holds for a local root as well.
    EXPECT_EQ(idsOf(library.sounds()), QStringList{"pluie"});
    EXPECT_EQ(library.sounds()[0].url, QUrl::fromLocalFile(folder + QStringLiteral("/pluie.m4a")));
    EXPECT_TRUE(AudioLibrary::isReady(library.sounds()[0].url));
    EXPECT_TRUE(downloader.manifest().isEmpty());
    // The catalogue is already on disk, so no copy is made of it.
    EXPECT_FALSE(QFile::exists(*AudioLibrary::cachedPath()));

    // The predicate answers false for every id, and the one sound is still on the shelf.
    const auto shelf = library.shelf([](const QString &) { return false; });
    EXPECT_EQ(shelf.size(), 1);
}
