/*
 * Exercises the settings store both through its public calls and through the raw JSON file behind
 * it. Most checks follow one path: a first Defaults object takes values, sync() writes them out,
 * and a second object opened on the same path shows what really reached the disk. Typed readers
 * return an optional, so a missing key or a value of another type shows up as nullopt. Content
 * that cannot be used at load is moved aside under the path given by movedAsidePath(), and the
 * store then starts empty.
 */
#include "Foundation/Defaults.h"

#include "Await.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Asked of TestEnvironment at each call, so the path is worked out only while a test is running.
QString settingsPath()
{
    return TestEnvironment::path(QStringLiteral("settings/Morivane.json"));
}



} // namespace

TEST(Defaults, EveryTypeSurvivesARoundTripThroughTheFile)
{
    // The 250 milliseconds matter: a date format that stops at whole seconds would fail the
    // comparison at the end.
    const QDateTime when(QDate(2026, 6, 21), QTime(5, 46, 58, 250), Qt::UTC);
    {
        Defaults d(settingsPath());
        d.set("flag", true);
        d.set("count", qint64(42));
        // This is 2^53 + 1, the first integer a double cannot hold. A store that passed integers
        // through double would give back 9007199254740992.
        d.set("big", qint64(9007199254740993));
        d.set("ratio", 0.5);
        d.set("name", QStringLiteral("Crépuscule « été »"));
        d.set("list", QStringList{"a", "b"});
        // The length is explicit because the first byte is NUL, where a plain C string would end.
        // The 14 covers 13 written bytes plus the literal's own terminator. 0xff is not valid
        // UTF-8, so these bytes would not survive being stored as plain text.
        d.set("bytes", QByteArray("\x00\x01\xff{\"json\":1}", 14));
        d.set("dict", QVariantMap{{"x", 1}, {"y", QStringLiteral("z")}, {"nested", QVariantMap{{"b", false}}}});
        d.set("when", when);
        d.sync();
    }
    // The writing object is gone by now, so every value below comes from the file.
    Defaults d(settingsPath());
    EXPECT_EQ(d.boolean("flag"), true);
    EXPECT_EQ(d.integer("count"), 42);
    EXPECT_EQ(d.integer("big"), qint64(9007199254740993));
    EXPECT_EQ(d.number("ratio"), 0.5);
    EXPECT_EQ(d.string("name"), QStringLiteral("Crépuscule « été »"));
    EXPECT_EQ(d.stringList("list"), (QStringList{"a", "b"}));
    EXPECT_EQ(d.data("bytes"), QByteArray("\x00\x01\xff{\"json\":1}", 14));
    const auto dict = d.dictionary("dict");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->value("x").toInt(), 1);
    EXPECT_EQ(dict->value("y").toString(), QStringLiteral("z"));
    // The type is checked rather than the value, because toBool() on a missing entry would also
    // give false.
    EXPECT_EQ(dict->value("nested").toMap().value("b").typeId(), QMetaType::Bool);
    EXPECT_EQ(d.date("when"), when);
}

// Readers do not convert between types: contains() tells whether a key exists, while a typed
// reader gives nullopt both for no value and for a value of another type.
TEST(Defaults, AbsentAndOtherTypesAreDifferentReadings)
{
    Defaults d(settingsPath());
    d.set("on", true);
    d.set("text", QStringLiteral("true"));

    // absent
    EXPECT_FALSE(d.contains("missing"));
    EXPECT_EQ(d.boolean("missing"), std::nullopt);
    // a Boolean
    EXPECT_EQ(d.boolean("on"), true);
    // a text under a key read as a Boolean
    EXPECT_TRUE(d.contains("text"));
    EXPECT_EQ(d.boolean("text"), std::nullopt);

    // numbers and Booleans are kept apart; a list with a non-text item is no list of texts
    d.set("one", 1);
    d.set("half", 2.5);
    d.set("mixed", QVariantList{QStringLiteral("a"), 3});
    // Conversion goes one way only: the integer 1 also reads as the number 1.0, but 2.5 is not cut
    // down to an integer, and 1 and true never stand in for each other.
    EXPECT_EQ(d.boolean("one"), std::nullopt);
    EXPECT_EQ(d.integer("on"), std::nullopt);
    EXPECT_EQ(d.integer("half"), std::nullopt);
    EXPECT_EQ(d.number("one"), 1.0);
    EXPECT_EQ(d.stringList("mixed"), std::nullopt);
    EXPECT_EQ(d.string("one"), std::nullopt);
    EXPECT_EQ(d.data("text"), std::nullopt);
    EXPECT_EQ(d.dictionary("mixed"), std::nullopt);
}

TEST(Defaults, ChangeSignalNamesTheKeyAndOnlyFiresOnRealChanges)
{
    Defaults d(settingsPath());
    QSignalSpy spy(&d, &Defaults::changed);
    int watched = 0;
    // Unlike the spy, which records every key, this callback runs for "favorites" alone.
    d.watch("favorites", &d, [&] { ++watched; });

    d.set("favorites", QStringList{"a"});
    d.set("favorites", QStringList{"a"}); // same value
    d.set("other", 1);
    d.remove("favorites");
    d.remove("favorites"); // already gone
    d.set("other", QVariant()); // null removes

    // Six calls give four signals: both first sets, the first remove and the null set. Two of them
    // concern "favorites", hence watched == 2. No event loop runs before this check, so the signal
    // must be delivered inside the call that makes the change.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), "favorites");
    EXPECT_EQ(spy.at(1).at(0).toString(), "other");
    EXPECT_EQ(spy.at(2).at(0).toString(), "favorites");
    EXPECT_EQ(spy.at(3).at(0).toString(), "other");
    EXPECT_EQ(watched, 2);
    EXPECT_FALSE(d.contains("other"));
}

TEST(Defaults, UnreadableFilesAreSetAsideAndNeverOverwritten)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Three ways to be unusable: JSON cut off midway, valid JSON whose root is not an object, and
    // bytes that are no text. The last one needs its length of 10 to keep the two trailing NULs.
    const Case cases[] = {
        {"truncated", QByteArray(R"({"favorites": ["a", "b"], "bareDesk)")},
        {"not an object", QByteArray("[1, 2, 3]")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so a copy set aside by one case cannot be met by the
        // next.
        const auto path = TestEnvironment::path(QStringLiteral("%1/Morivane.json").arg(QString::fromLatin1(c.name)));
        writeFile(path, c.bytes);

        Defaults d(path);
        EXPECT_TRUE(d.keys().isEmpty());
        ASSERT_FALSE(d.movedAsidePath().isEmpty());
        EXPECT_TRUE(d.movedAsidePath().startsWith(path + ".unreadable-"));
        EXPECT_EQ(readFile(d.movedAsidePath()), c.bytes);

        d.set("fresh", true);
        d.sync();
        Defaults again(path);
        EXPECT_EQ(again.boolean("fresh"), true);
        // Checked a second time because a save and a fresh load have happened since: neither may
        // touch the copy.
        EXPECT_EQ(readFile(d.movedAsidePath()), c.bytes);
    }
}

TEST(Defaults, OnlyARegularFileIsReadAndAnythingElseIsSetAsideAtOnce)
{
    struct Case
    {
        const char *name;
        // Returns void because the ASSERT_ macros used in these lambdas need a void function.
        std::function<void(const QString &)> make;
        bool readable;
    };
    // Opening a fifo for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so the kind of file must be known before it is read. The 17 MiB file is valid JSON, which
    // leaves its size as the only reason to refuse it. A link is fine as long as it leads to a
    // regular file.
    const Case cases[] = {
        {"fifo", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, false},
        {"link to a device", [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }, false},
        {"too large", [](const QString &path) {
             writeFile(path, "{\"a\": \"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}");
         }, false},
        {"link to a file", [](const QString &path) {
             writeFile(path + QStringLiteral(".real"), R"({"kept": true})");
             ASSERT_TRUE(QFile::link(path + QStringLiteral(".real"), path));
         }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = TestEnvironment::path(QStringLiteral("special/%1").arg(QString::fromLatin1(c.name)));
        QDir().mkpath(folder);
        const auto path = folder + QStringLiteral("/Morivane.json");
        c.make(path);

        QElapsedTimer timer;
        timer.start();
        Defaults d(path);
        EXPECT_LT(timer.elapsed(), 2000);
        if (c.readable) {
            EXPECT_EQ(d.boolean("kept"), true);
            EXPECT_TRUE(d.movedAsidePath().isEmpty());
            continue;
        }
        EXPECT_TRUE(d.keys().isEmpty());
        EXPECT_FALSE(d.movedAsidePath().isEmpty());
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // prove that the link itself has gone.
        EXPECT_FALSE(QFileInfo(path).isSymLink() || QFileInfo::exists(path)) << "set aside";
        d.set("fresh", true);
        d.sync();
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(Defaults(path).boolean("fresh"), true);
    }
}

TEST(Defaults, AFileDamagedWhileRunningCostsNoSetting)
{
    Defaults d(settingsPath());
    d.set("favorites", QStringList{"a"});
    ASSERT_TRUE(d.sync());
    // Overwrites the file behind the back of the running store, which still holds "favorites" in
    // memory.
    writeFile(settingsPath(), R"({"favor)");

    d.set("bareDesktop", true);
    // The save has to write the whole store from memory. Merging the new key into the damaged file
    // would lose "favorites".
    ASSERT_TRUE(d.sync());
    Defaults again(settingsPath());
    EXPECT_TRUE(again.movedAsidePath().isEmpty());
    EXPECT_EQ(again.stringList("favorites"), QStringList{"a"});
    EXPECT_EQ(again.boolean("bareDesktop"), true);
}

TEST(Defaults, ChangesReachTheFileWithoutAnExplicitSync)
{
    Defaults d(settingsPath());
    d.set("autoplay", false);
    // The store is still alive here, so the write cannot come from its destructor.
    ASSERT_TRUE(waitUntil([] { return readFile(settingsPath()).contains("autoplay"); }));
    EXPECT_EQ(Defaults(settingsPath()).boolean("autoplay"), false);
}

TEST(Defaults, AnEmptyFileIsAnEmptyStoreAndWritesAreAtomic)
{
    writeFile(settingsPath(), "");
    Defaults d(settingsPath());
    // Zero bytes are not valid JSON either, yet they count as a store without keys, unlike the
    // truncated file above.
    EXPECT_TRUE(d.movedAsidePath().isEmpty());
    d.set("k", QStringLiteral("v"));
    d.sync();
    // the file is replaced whole: no temporary file is left beside it
    const auto entries = QDir(QFileInfo(settingsPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{"Morivane.json"});
    // The space after the colon pins the indented layout; compact JSON would have none.
    EXPECT_TRUE(readFile(settingsPath()).contains("\"k\": \"v\""));
}

// A leftover is recognised by the settings file's exact name, a dot and six letters. It must also
// be a regular file, not a link or folder, and belong to the current user.
TEST(Defaults, CopiesLeftByAnInterruptedSaveAreRemovedAtStartAndNothingElse)
{
    const auto folder = TestEnvironment::path(QStringLiteral("leftovers"));
    const auto path = folder + QStringLiteral("/Morivane.json");
    writeFile(path, R"({"kept": true})");
    writeFile(folder + "/outside.json", "{}");

    // a copy named the way Qt names the temporary file of a save
    QTemporaryFile interrupted(path);
    interrupted.setAutoRemove(false);
    ASSERT_TRUE(interrupted.open());
    interrupted.write(R"({"kept": false, "half)");
    interrupted.close();
    // Confirms the naming that the handwritten AbCdEf file below relies on.
    ASSERT_TRUE(QFileInfo(interrupted.fileName()).fileName().startsWith("Morivane.json."));
    writeFile(folder + "/Morivane.json.AbCdEf", "{");

    // look-alikes that are not ours to remove
    const QStringList others{"Morivane.json.abc123", "Morivane.json.abcdefg", "Morivane.json.abcde",
                             "Morivane.json.unreadable-20260101-101010-000", "morivane.json.AbCdEf",
                             "Other.json.AbCdEf", "Morivane.jsonXAbCdEf", "Morivane.json.AbCdEf.bak", ".Morivane.json.AbCdEf"};
    for (const auto &name : others)
        writeFile(folder + '/' + name, "{}");
    // The name fits the pattern exactly, as does the folder's on the next line, so only the kind
    // of entry can save them.
    ASSERT_TRUE(QFile::link(folder + "/outside.json", folder + "/Morivane.json.LinkEd"));
    ASSERT_TRUE(QDir(folder).mkdir("Morivane.json.Folder"));
    QStringList kept = others + QStringList{"Morivane.json", "outside.json", "Morivane.json.LinkEd", "Morivane.json.Folder"};
    // Giving a file to another user takes root rights, so this case is skipped for ordinary users.
    if (::geteuid() == 0) {
        // someone else's file, even under our name
        writeFile(folder + "/Morivane.json.Foreig", "{}");
        ASSERT_EQ(::chown(QFile::encodeName(folder + "/Morivane.json.Foreig").constData(), 65534, 65534), 0);
        kept.append("Morivane.json.Foreig");
    }

    Defaults d(path);
    EXPECT_EQ(d.boolean("kept"), true);
    auto found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    found.sort();
    kept.sort();
    EXPECT_EQ(found, kept);
    EXPECT_EQ(readFile(folder + "/outside.json"), "{}");
}

TEST(Defaults, TheStandardStoreLivesInTheTestsFolder)
{
    EXPECT_TRUE(Defaults::standard().filePath().startsWith(TestEnvironment::folder()));
    EXPECT_TRUE(Defaults::standardPath().endsWith("/.config/Morivane/Morivane.json"));
    Defaults::standard().set("hasOnboarded", true);
    Defaults::standard().sync();
    EXPECT_TRUE(QFile::exists(Defaults::standardPath()));
}
