/*
 * Generates the sample content, serves it from a loopback HTTP server and takes the application's
 * catalogue, downloader, cache manager and sound library through it. The stages lean on one
 * another: the server's address is stored in the settings before the catalogue loads, the manifest
 * is examined after that load, and the downloaded files then feed the cache measure, the purge and
 * the sound checks. The expected files are gathered straight from catalog.json, so the manifest is
 * compared with the raw JSON and not with the catalogue's own reading of it.
 */
#include "TestEnvironment.h"

#include "Foundation/Defaults.h"
#include "Await.h"
#include "LoopbackHttpServer.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Catalog/Catalog.h"
#include "QtPrinters.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Platform/Testing/TestFileManager.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Every "path" the catalogue names, with its size and digest.
void collectFiles(const QJsonValue &value, QHash<QString, QJsonObject> &files)
{
    // Walks the JSON to whatever depth it has; texts, numbers, booleans and nulls end the descent.
    if (value.isArray()) {
        for (const auto &item : value.toArray())
            collectFiles(item, files);
    } else if (value.isObject()) {
        const auto object = value.toObject();
        // Both keys are required, so an object with a path but no digest is passed over. The path
        // is the hash key: a file named twice counts once, and the later object replaces the
        // earlier one.
        if (object.value(QStringLiteral("path")).isString() && object.contains(QStringLiteral("sha256")))
            files.insert(object.value(QStringLiteral("path")).toString(), object);
        for (const auto &item : object)
            collectFiles(item, files);
    }
}

} // namespace

TEST(SampleCatalog, TheStoreLoadsEverySceneAndEveryMediaFileArrivesVerified)
{
    const auto outdir = TestEnvironment::path(QStringLiteral("content"));
    QProcess generator;
    // The merged channels put the generator's error text into the message shown when the exit code
    // is not 0.
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/tools/sample-content/morivane-sample-content"),
                    {outdir});
    // Up to four minutes. The exit code means something only once the process has ended, hence the
    // wait comes first.
    ASSERT_TRUE(generator.waitForFinished(240000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAll().toStdString();

    LoopbackHttpServer server;
    server.serveFolder(outdir);
    ASSERT_TRUE(server.start());
    // The server's root is the output folder, so an address under /v2 leads to the file of the
    // same relative path under outdir/v2.
    const QString base = server.baseUrl().toString() + QStringLiteral("/v2");
    Defaults::standard().set(ContentAddress::settingKey(), base);

    Catalog catalog(Defaults::standard());
    await(catalog.load());
    EXPECT_EQ(catalog.lastError(), std::nullopt);
    EXPECT_EQ(catalog.requiredAppVersion(), std::nullopt);
    QStringList ids;
    for (const auto &piece : catalog.pieces())
        ids << piece.id;
    // Lists are compared in order, so moving a scene fails here just as adding or dropping one
    // does.
    EXPECT_EQ(ids, (QStringList{"lac-alpin", "ruelle-neon", "baie-vagues", "clairiere", "temple-saisons", "dunes",
                                "aurore-boreale", "nebuleuse", "chalet-feu",
                                // the scenes the interface names, their folders nested under files/
                                "anime/maison-de-the-jardin-koi", "japon/miyajima-torii-mer",
                                "montagnes/cervin-riffelsee-aube", "japon/kyoto-gion-heure-bleue",
                                "japon/fuji-pagode-chureito", "anime/lofi-bureau-nuit",
                                "ciel/voie-lactee-lac-alpin-reflet", "japon/arashiyama-bambou",
                                "cosy/hamac-porche-ete-apres-midi", "montagnes/himalaya-ama-dablam",
                                "cosy/chalet-baie-vitree-neige-matin", "montagnes/alpes-melezes-automne",
                                "villes/new-york-manhattan-depuis-brooklyn", "villes/dubai-skyline-desert-nuit"}));
    for (const auto &id : WallpaperService::fallbackSceneIDs)
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();

    QFile file(outdir + QStringLiteral("/v2/catalog.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QString, QJsonObject> files;
    collectFiles(QJsonDocument::fromJson(file.readAll()).object(), files);
    // A nearly empty collection would let the loops below pass without having checked much.
    ASSERT_GT(files.size(), 20);

    const auto cache = Downloader::cacheDirectory().value_or(QString());
    const auto &manifest = catalog.downloader().manifest();
    // Equal sizes here, together with the lookup of each collected path in the loop, show that the
    // manifest holds these files and no others.
    EXPECT_EQ(manifest.size(), files.size());
    QList<QUrl> locals;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The cache mirrors the catalogue's relative paths: the entry for `a/b.jpg` is keyed by
        // the local address cache/a/b.jpg and points to base/a/b.jpg.
        const auto local = QUrl::fromLocalFile(cache + QLatin1Char('/') + it.key());
        ASSERT_TRUE(manifest.contains(local)) << it.key().toStdString();
        const auto entry = manifest.value(local);
        EXPECT_EQ(entry.remote(), QUrl(base + QLatin1Char('/') + it.key()));
        EXPECT_EQ(entry.bytes, it->value(QStringLiteral("bytes")).toInteger());
        EXPECT_EQ(entry.sha256.toHex(), it->value(QStringLiteral("sha256")).toString());
        locals << local;
    }

    // the addresses lead to the files the digests describe
    const auto failure = await(catalog.downloader().ensure(locals));
    ASSERT_FALSE(failure) << failure->message().toStdString();
    for (const auto &local : locals)
        EXPECT_TRUE(QFile::exists(local.toLocalFile())) << local.toLocalFile().toStdString();

    // the settings page's measure of the scene media sees every downloaded
    // file, and a purge keeping one still frees all the others
    qint64 total = 0;
    for (const auto &entry : files)
        total += entry.value(QStringLiteral("bytes")).toInteger();
    Platform::Testing::TestFileManager fileManager;
    CacheManager cacheManager(fileManager);
    // No file is named as kept, so the whole size counts as reclaimable below.
    await(cacheManager.refresh({}));
    EXPECT_EQ(cacheManager.usage().bytes, total);
    EXPECT_EQ(cacheManager.usage().reclaimable, total);
    const QUrl kept = catalog.pieces().first().still;
    const qint64 keptBytes = QFileInfo(kept.toLocalFile()).size();
    // With a kept file of 0 bytes, the size check after the purge could not tell a kept file from
    // a lost one.
    ASSERT_GT(keptBytes, 0);
    await(cacheManager.purge({kept}));
    EXPECT_EQ(cacheManager.usage().bytes, keptBytes);
    EXPECT_EQ(cacheManager.usage().reclaimable, 0);
    EXPECT_TRUE(QFile::exists(kept.toLocalFile()));
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/catalog.json"))) << "the catalogue copy is not scene media";

    // the sound library over the same server: every sound and track arrives verified
    AudioLibrary library(&catalog.downloader());
    await(library.load(QUrl(base + QStringLiteral("/audio"))));
    EXPECT_EQ(library.lastError(), std::nullopt);
    ASSERT_FALSE(library.sounds().isEmpty());
    ASSERT_FALSE(library.music().isEmpty());
    EXPECT_EQ(library.credits().size(), 3);
    EXPECT_EQ(library.sounds().first().id, QStringLiteral("pluie"));
    QList<QUrl> media;
    for (const auto &sound : library.sounds())
        media << sound.url;
    for (const auto &track : library.music())
        media << track.url;
    for (const auto &url : media) {
        // The address is a local one inside the cache, yet the downloader must know where to fetch
        // it from, even before the file exists.
        EXPECT_TRUE(catalog.downloader().isRemote(url)) << url.toString().toStdString();
        EXPECT_TRUE(url.toLocalFile().startsWith(cache + QStringLiteral("/audio/"))) << url.toString().toStdString();
    }
    const auto soundFailure = await(catalog.downloader().ensure(media));
    ASSERT_FALSE(soundFailure) << soundFailure->message().toStdString();
    for (const auto &url : media)
        EXPECT_TRUE(AudioLibrary::isReady(url)) << url.toString().toStdString();
    // a catalogue reload keeps the sound files registered
    await(catalog.load());
    // The sounds were registered by the library and not by the catalogue, so a reload that rebuilt
    // the manifest from the scenes alone would fail here.
    for (const auto &url : media)
        EXPECT_TRUE(catalog.downloader().isRemote(url)) << url.toString().toStdString();
}
