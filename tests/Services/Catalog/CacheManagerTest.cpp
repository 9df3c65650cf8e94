/*
 * Checks how CacheManager measures, frees and shows the application's data folder, using real
 * files under the test's data location. A test writes files with put(), passes refresh() the URLs
 * to keep, then reads usage() for the total bytes, the number of scenes and the reclaimable part.
 * purge() takes such a list again and deletes the rest. The folder and format functions are static
 * and need no instance. Expected texts are French until a test switches the default locale.
 */
#include "Services/Catalog/CacheManager.h"

#include "Foundation/AppLanguage.h"
#include "Await.h"
#include "Platform/Testing/TestFileManager.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <limits>

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString scenes()
{
    return dataHome() + QStringLiteral("/Morivane/catalog/files");
}

// Writes `size` bytes at a path under the scene media folder (or elsewhere
// when the path is absolute).
QString put(const QString &path, qint64 size)
{
    const auto full = QDir::isAbsolutePath(path) ? path : scenes() + QLatin1Char('/') + path;
    // QFile::open does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, 'x'));
    return full;
}

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(CacheManagerFolders, LiveUnderTheUsersDataFolderAndAreMadeOnDemand)
{
    const auto root = CacheManager::root();
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(*root, dataHome() + QStringLiteral("/Morivane"));
    // root() only works out a path; the folder appears later, when folder() makes a subfolder in
    // it.
    EXPECT_FALSE(QFileInfo::exists(*root)) << "the root itself is not made";

    const auto thumbs = CacheManager::folder(QStringLiteral("thumbs"));
    ASSERT_TRUE(thumbs.has_value());
    EXPECT_EQ(*thumbs, *root + QStringLiteral("/thumbs"));
    EXPECT_TRUE(QFileInfo(*thumbs).isDir());
    EXPECT_EQ(CacheManager::folder(QStringLiteral("thumbs")), thumbs) << "an existing folder is fine";

    EXPECT_EQ(CacheManager::scenesDirectory(), *root + QStringLiteral("/catalog/files"));
    // Like root(), scenesDirectory() names its folder without making it.
    EXPECT_FALSE(QFileInfo::exists(*root + QStringLiteral("/catalog/files")));

    // a file where the data folder should be
    QFile blocker(*root + QStringLiteral("/dynamic"));
    // Opening for writing creates an ordinary file named "dynamic", which works only because the
    // "thumbs" call above already made the root. A folder of the same name can then not be made,
    // and folder() reports that as nullopt.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_EQ(CacheManager::folder(QStringLiteral("dynamic")), std::nullopt);
}

TEST(CacheManagerFormat, ShowsDecimalUnitsInTheInterfaceLanguage)
{
    // Units step by 1000, not 1024. Kilobytes show no decimals, megabytes one and gigabytes two,
    // with trailing zeros dropped: 1499 gives 1 KB, 1500 gives 2 KB and 5'000'000 gives 5 MB. The
    // unit is chosen after rounding: 999'999 would round to 1000 KB, so it reads 1 MB. A negative
    // count keeps its sign.
    const struct
    {
        qint64 bytes;
        const char *french;
        const char *english;
    } cases[] = {
        {0, "Zéro Ko", "Zero KB"},
        {1, "1 octet", "1 byte"},
        {999, "999 octets", "999 bytes"},
        {1000, "1 Ko", "1 KB"},
        {1499, "1 Ko", "1 KB"},
        {1500, "2 Ko", "2 KB"},
        {999'499, "999 Ko", "999 KB"},
        {999'999, "1 Mo", "1 MB"},
        {1'234'567, "1,2 Mo", "1.2 MB"},
        {5'000'000, "5 Mo", "5 MB"},
        {1'234'567'890, "1,23 Go", "1.23 GB"},
        {1'500'000'000'000, "1,5 To", "1.5 TB"},
        {-2'500'000, "-2,5 Mo", "-2.5 MB"},
        {std::numeric_limits<qint64>::max(), "9,22 Eo", "9.22 EB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CacheManager::format(c.bytes), QString::fromUtf8(c.french));
    }
    // The default locale belongs to the whole process, so the French loop has to run before this
    // switch.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CacheManager::format(c.bytes), QString::fromUtf8(c.english));
    }
}

TEST(CacheManagerUsage, CountsScenesByTheirGroups)
{
    // The count is of scenes, not files. Everything under vivant/Y is one scene, whatever its
    // subfolder. Elsewhere the extension and an ending such as -5k or -loop4k are dropped before
    // names are compared: C/x.y-5k.jpg and C/x.y.mp4 both become C/x.y, while C/x.jpg stays apart,
    // which makes two.
    const struct
    {
        const char *name;
        QStringList files;
        int pieces;
    } cases[] = {
        {"a living scene is one group", {"vivant/Y/5k/a-5k.jpg", "vivant/Y/anim/a-loop4k.mp4", "vivant/Y/b.jpg"}, 1},
        {"a still and its loop", {"C/X-5k.jpg", "C/X-loop4k.mp4"}, 1},
        {"two stills", {"C/X-5k.jpg", "C/Z-5k.jpg"}, 2},
        {"outside vivant a media folder keys by its own name", {"C/5k/X-5k.jpg", "D/5k/X.jpg", "C/anim/X-loop4k.mp4"}, 2},
        {"files lying in the media folder itself", {"a.jpg", "a-5k.heic", "b.jpg"}, 2},
        {"hidden files count", {"C/.X-5k.jpg", "C/.hidden"}, 2},
        {"a dotted name loses only its last extension", {"C/x.y-5k.jpg", "C/x.y.mp4", "C/x.jpg"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so files left from the case before would be counted again.
        QDir(scenes()).removeRecursively();
        qint64 total = 0;
        for (const auto &file : c.files) {
            // Each file is ten bytes larger than all before it together: 10, 20, then 40, for a
            // total of 70. The sizes all differ, so a file missed or counted twice changes the
            // sum.
            put(file, 10 + total);
            total += 10 + total;
        }
        Platform::Testing::TestFileManager files;
        CacheManager cache(files);
        await(cache.refresh({}));
        EXPECT_EQ(cache.usage().pieces, c.pieces);
        EXPECT_EQ(cache.usage().bytes, total);
        // Nothing was passed as kept, so every byte counts as reclaimable.
        EXPECT_EQ(cache.usage().reclaimable, total);
    }
}

TEST(CacheManagerUsage, AFreshInstallationMeasuresNothingAndPurgesZero)
{
    Platform::Testing::TestFileManager files;
    CacheManager cache(files);
    QSignalSpy usage(&cache, &CacheManager::usageChanged);
    await(cache.refresh({}));
    EXPECT_EQ(cache.usage(), CacheManager::Usage{});
    EXPECT_EQ(usage.count(), 0) << "an equal usage is not announced";
    // With nothing to delete, the purge still finishes and leaves a message, and the working state
    // is off again.
    await(cache.purge({}));
    EXPECT_EQ(cache.lastMessage(), QStringLiteral("Zéro Ko libérés."));
    EXPECT_FALSE(cache.isWorking());
}

TEST(CacheManagerPurge, RemovesOnlyUnkeptMediaFilesAndSaysHowMuch)
{
    const auto kept = put(QStringLiteral("C/X-5k.jpg"), 1000);
    const auto keptToo = put(QStringLiteral("vivant/Y/5k/a-5k.jpg"), 2000);
    const auto loop = put(QStringLiteral("C/X-loop4k.mp4"), 500'000);
    const auto hidden = put(QStringLiteral("C/.part"), 100'000);
    const auto other = put(QStringLiteral("vivant/Y/anim/a-loop4k.mp4"), 900'000);
    // everything around the media folder stays
    const auto root = dataHome() + QStringLiteral("/Morivane");
    const QStringList outside = {
        put(root + QStringLiteral("/catalog/catalog.json"), 10),
        put(root + QStringLiteral("/catalog/audio/rain.m4a"), 10),
        put(root + QStringLiteral("/catalog/images/z.jpg"), 10),
        put(root + QStringLiteral("/thumbs/t.jpg"), 10),
        put(root + QStringLiteral("/ambiances.json"), 10),
    };
    // a link inside the folder to a file outside: neither counted nor followed
    const auto target = put(TestEnvironment::path("elsewhere.jpg"), 10);
    ASSERT_TRUE(QFile::link(target, scenes() + QStringLiteral("/C/link.jpg")));

    // keep URLs written with "." and ".." still name their files
    const QList<QUrl> keep = {url(scenes() + QStringLiteral("/C/./X-5k.jpg")),
                              url(scenes() + QStringLiteral("/vivant/Y/anim/../5k/a-5k.jpg")),
                              url(scenes() + QStringLiteral("/C")), // a folder protects nothing
                              url(scenes() + QStringLiteral("/absent.jpg"))};

    Platform::Testing::TestFileManager files;
    CacheManager cache(files);
    await(cache.refresh(keep));
    // The two kept files hold 1000 + 2000 bytes and the three others 500'000 + 100'000 + 900'000,
    // so 1'500'000 of the 1'503'000 bytes can go.
    EXPECT_EQ(cache.usage().bytes, 1'503'000);
    EXPECT_EQ(cache.usage().reclaimable, 1'500'000);
    EXPECT_EQ(cache.usage().pieces, 3); // C/X, C/.part, vivant/Y

    // Connected after the refresh, so the list holds only the purge's own changes: on once, then
    // off once.
    QList<bool> working;
    QObject::connect(&cache, &CacheManager::isWorkingChanged, [&] { working << cache.isWorking(); });
    await(cache.purge(keep));
    EXPECT_EQ(cache.lastMessage(), QStringLiteral("1,5 Mo libérés."));
    EXPECT_EQ(working, (QList<bool>{true, false}));
    // The scenes C/X and vivant/Y survive through their kept stills although their loops are gone;
    // only C/.part disappears as a scene.
    EXPECT_EQ(cache.usage(), (CacheManager::Usage{3000, 2, 0}));

    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(keptToo));
    EXPECT_FALSE(QFile::exists(loop));
    EXPECT_FALSE(QFile::exists(hidden));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(QFileInfo(scenes() + QStringLiteral("/vivant/Y/anim")).isDir()) << "emptied folders stay";
    for (const auto &path : outside)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(scenes() + QStringLiteral("/C/link.jpg")).isSymLink());
    EXPECT_TRUE(QFile::exists(target));
}

TEST(CacheManagerReveal, ShowsTheDataFolderInItsFileManager)
{
    Platform::Testing::TestFileManager files;
    CacheManager cache(files);
    await(cache.revealInFileManager());
    // The test file manager records the paths it is given, so the test can compare them with the
    // root. The folder must also exist by then, though root() does not make it.
    EXPECT_EQ(files.revealed(), QStringList{*CacheManager::root()});
    EXPECT_TRUE(QFileInfo(*CacheManager::root()).isDir());
}

TEST(CacheManagerReveal, OpensANamedFolderMadeOnDemand)
{
    Platform::Testing::TestFileManager files;
    CacheManager cache(files);
    // The name is taken relative to the root, and the file manager receives the full path of a
    // folder that now exists.
    EXPECT_TRUE(await(cache.openFolder(QStringLiteral("mes-fonds"))));
    EXPECT_EQ(files.opened(), QStringList{*CacheManager::root() + QStringLiteral("/mes-fonds")});
    EXPECT_TRUE(QFileInfo(files.opened().value(0)).isDir());
}
