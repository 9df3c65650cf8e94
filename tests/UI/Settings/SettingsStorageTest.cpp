/*
 * Checks which catalogue files SettingsStorage says to keep, and how it measures and empties the
 * sound cache folder. The keep-list test works on values in memory and compares sets of addresses.
 * The other tests write real files, folders and symbolic links at the sound cache path, then wait
 * for the asynchronous size and purge calls and look at what is left on disk. They share that one
 * path, and the size test asserts that no sound folder exists when it starts.
 */
#include "UI/Settings/SettingsStorage.h"

#include "Services/Catalog/Downloader.h"

#include "Await.h"
#include "ReadOnlyFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QUrl file(const QString &path)
{
    return QUrl::fromLocalFile(QStringLiteral("/data/") + path);
}

Piece piece(const QString &id)
{
    Piece p;
    p.id = id;
    p.still = file(id + QStringLiteral("/still.jpg"));
    p.loop = file(id + QStringLiteral("/loop.mp4"));
    return p;
}

// Both paths are relative to the same made-up root as file(). Without a loop the state holds
// nullopt rather than an empty address, so keepFiles has only the still to take from it.
ScreenState state(const QString &id, const QString &still, std::optional<QString> loop = std::nullopt)
{
    return {id, file(still), loop ? std::optional<QUrl>(file(*loop)) : std::nullopt};
}

// Turning the list into a set drops order and repeats, so the comparison is about membership
// alone.
QSet<QUrl> set(const QList<QUrl> &urls)
{
    return QSet<QUrl>(urls.begin(), urls.end());
}

// Makes the parent folders first, because opening a file for writing does not create them. A
// failed assertion here returns from this helper only; the calling test is marked as failed but
// goes on.
void write(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

QString audio()
{
    return SettingsStorage::soundCacheDirectory().value();
}

} // namespace

TEST(SettingsStorage, KeepFilesProtectsWhatIsShownBeingPosedAndLoved)
{
    const QList<Piece> catalogue{piece(QStringLiteral("lac")), piece(QStringLiteral("dune")),
                                 piece(QStringLiteral("foret")), piece(QStringLiteral("mer"))};
    const auto filesOf = [](const QString &id) { return set(piece(id).allFiles()); };

    struct Case
    {
        const char *name;
        QSet<QString> favorites;
        QHash<QString, ScreenState> states;
        std::optional<QString> current, applying;
        QSet<QUrl> expected;
    };
    // In the last row "mer" is in the catalogue, so its own files are kept along with
    // mer/pluie.jpg, which only the state names. "import" is not in the catalogue, so it adds just
    // the still its state names. A favourite has no such address to fall back on, which is why
    // "ancien" yields nothing.
    const QList<Case> cases{
        {"nothing", {}, {}, {}, {}, {}},
        {"being applied only", {}, {}, {}, QStringLiteral("dune"), filesOf(QStringLiteral("dune"))},
        {"current only", {}, {}, QStringLiteral("lac"), {}, filesOf(QStringLiteral("lac"))},
        {"favourite in the catalogue", {QStringLiteral("foret")}, {}, {}, {}, filesOf(QStringLiteral("foret"))},
        {"favourite gone from the catalogue", {QStringLiteral("ancien")}, {}, {}, {}, {}},
        {"display states: the piece's files and the files they name",
         {},
         {{QStringLiteral("A"), state(QStringLiteral("mer"), QStringLiteral("mer/pluie.jpg"), QStringLiteral("mer/loop.mp4"))},
          {QStringLiteral("B"), state(QStringLiteral("import"), QStringLiteral("mine/photo.jpg"))}},
         {},
         {},
         filesOf(QStringLiteral("mer")) + QSet<QUrl>{file(QStringLiteral("mer/pluie.jpg")), file(QStringLiteral("mine/photo.jpg"))}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(set(SettingsStorage::keepFiles(catalogue, c.favorites, c.states, c.current, c.applying)), c.expected)
            << c.name;
    }
}

TEST(SettingsStorage, SoundCacheSizeCountsRegularFilesOnly)
{
    EXPECT_FALSE(QFileInfo::exists(audio()));
    EXPECT_EQ(await(SettingsStorage::soundCacheSize()), 0) << "no folder";

    write(audio() + QStringLiteral("/a.m4a"), 1000);
    write(audio() + QStringLiteral("/.hidden"), 20);
    write(audio() + QStringLiteral("/deep/b.m4a"), 300);
    const auto outside = TestEnvironment::path(QStringLiteral("outside/big.bin"));
    write(outside, 5'000'000);
    ASSERT_TRUE(QFile::link(outside, audio() + QStringLiteral("/link.m4a")));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), audio() + QStringLiteral("/linkdir")));
    // 1000 + 20 + 300 = 1320: hidden and nested files count. The 5,000,000 bytes outside can be
    // reached through both the file link and the folder link, and following either would show in
    // the sum.
    EXPECT_EQ(await(SettingsStorage::soundCacheSize()), 1320);
}

TEST(SettingsStorage, SoundCacheThatIsALinkMeasuresNothingAndItsTargetSurvivesThePurge)
{
    const auto outside = TestEnvironment::path(QStringLiteral("outside"));
    write(outside + QStringLiteral("/keep.bin"), 4000);
    // Only the parent is made: the link takes the name of the sound folder itself, so that name
    // has to be free.
    QDir().mkpath(QFileInfo(audio()).absolutePath());
    ASSERT_TRUE(QFile::link(outside, audio()));

    EXPECT_EQ(await(SettingsStorage::soundCacheSize()), 0);
    EXPECT_TRUE(await(SettingsStorage::purgeSoundCache()));
    // isSymLink looks at the entry itself, while exists() would follow the link to its target.
    EXPECT_FALSE(QFileInfo(audio()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.bin")));
}

TEST(SettingsStorage, PurgeRemovesExactlyTheSoundFolder)
{
    // The catalogue's cache is filled as well, so a purge that reached beyond the sound folder
    // would be noticed.
    const auto catalog = Downloader::cacheDirectory().value();
    write(catalog + QStringLiteral("/files/scenes/lac/still.jpg"), 100);
    write(catalog + QStringLiteral("/catalog.json"), 10);
    write(audio() + QStringLiteral("/a.m4a"), 1000);
    const auto outside = TestEnvironment::path(QStringLiteral("outside/big.bin"));
    write(outside, 4000);
    ASSERT_TRUE(QDir().mkpath(audio() + QStringLiteral("/deep")));
    ASSERT_TRUE(QFile::link(outside, audio() + QStringLiteral("/deep/link.m4a")));

    EXPECT_TRUE(await(SettingsStorage::purgeSoundCache()));
    EXPECT_FALSE(QFileInfo::exists(audio()));
    EXPECT_TRUE(QFileInfo::exists(catalog + QStringLiteral("/files/scenes/lac/still.jpg")));
    EXPECT_TRUE(QFileInfo::exists(catalog + QStringLiteral("/catalog.json")));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // nothing there: nothing to do, and nothing made
    EXPECT_TRUE(await(SettingsStorage::purgeSoundCache()));
    EXPECT_FALSE(QFileInfo::exists(audio()));
}

TEST(SettingsStorage, PurgeThatCannotRemoveSaysSo)
{
    write(audio() + QStringLiteral("/a.m4a"), 1000);
    write(audio() + QStringLiteral("/locked/b.m4a"), 700);
    // Starts as true, so the false expected below can only come from the purge.
    bool removed = true;
    {
        // On Unix, deleting a file needs write permission on its folder, not on the file, so a
        // read-only folder is enough to hold b.m4a in place. The inner block ends the guard's life
        // before the results are checked.
        ReadOnlyFolder locked(audio() + QStringLiteral("/locked"));
        if (!locked.held())
            GTEST_SKIP() << "cannot make a folder read-only here";
        removed = await(SettingsStorage::purgeSoundCache());
    }
    EXPECT_FALSE(removed);
    // The failure does not stop the purge from taking what it can: the 1000 bytes of a.m4a are
    // gone and the 700 in the locked folder remain.
    EXPECT_EQ(await(SettingsStorage::soundCacheSize()), 700);
}
