/*
 * Exercises a snapshot's JSON form and its storage in real files. The first tests encode a
 * snapshot, alter the resulting object and decode it again, with nullopt standing for a refused
 * document. The later ones settle which folder is shared, then save to a folder and load from it.
 * Nullopt has opposite meanings there: from save it is success, from load it says that neither
 * copy could be read. The filled snapshot built near the top serves as the known value throughout.
 */
#include "Shared/SaverSnapshot.h"

#include "SharedTestFiles.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "Shared/SharedPaths.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the snapshot
// type's own namespace, outside the unnamed one below. A failed comparison then shows the JSON.
static void PrintTo(const SaverSnapshot &snapshot, std::ostream *out)
{
    *out << snapshot.encode().toStdString();
}

namespace {

using SharedTestFiles::objectOf;

// Sets every field the first test expects in the JSON, so a field lost on the way through encode
// and decode breaks the equality.
SaverSnapshot fullSnapshot()
{
    SaverSnapshot s;
    s.pieceID = QStringLiteral("lac-leman");
    s.title = QStringLiteral("Aube sur le « Léman »");
    s.stillPath = QStringLiteral("/home/u/Pictures/.MorivaneSaver/saver-still-7.jpg");
    s.loopPath = QStringLiteral("/home/u/Pictures/.MorivaneSaver/saver-loop-7.mov");
    s.animateLoops = true;
    s.pauseOnBattery = false;
    s.revision = 7;
    // A quarter of a second is exact in binary, so the round trip can be compared with plain
    // equality.
    s.updated = SharedDate{756123456.25};
    return s;
}

} // namespace

TEST(SaverSnapshot, EncodesItsEightFieldsAndOnlyTheRequiredOnesWhenEmpty)
{
    const auto full = fullSnapshot();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the encoder
    // inserts them in.
    EXPECT_EQ(objectOf(full.encode()).keys(),
              (QStringList{QStringLiteral("animateLoops"), QStringLiteral("loopPath"), QStringLiteral("pauseOnBattery"),
                           QStringLiteral("pieceID"), QStringLiteral("revision"), QStringLiteral("stillPath"),
                           QStringLiteral("title"), QStringLiteral("updated")}));
    EXPECT_EQ(SaverSnapshot::decode(full.encode()), full);

    const SaverSnapshot empty;
    const auto object = objectOf(empty.encode());
    // The four texts that were never set leave no key at all, not even a null one. The two
    // switches, the revision and the date are written regardless.
    EXPECT_EQ(object.keys(), (QStringList{QStringLiteral("animateLoops"), QStringLiteral("pauseOnBattery"),
                                          QStringLiteral("revision"), QStringLiteral("updated")}));
    EXPECT_EQ(object.value(u"animateLoops"), QJsonValue(true));
    EXPECT_EQ(object.value(u"pauseOnBattery"), QJsonValue(true));
    EXPECT_EQ(object.value(u"revision"), QJsonValue(1));
    // made now, in seconds since 2001
    const double now = SharedDate::fromDateTime(QDateTime::currentDateTimeUtc()).seconds;
    EXPECT_NEAR(object.value(u"updated").toDouble(), now, 60);
    EXPECT_EQ(SaverSnapshot::decode(empty.encode()), empty);
}

TEST(SaverSnapshot, AMissingRequiredKeyOrAWrongTypeRejectsTheDocument)
{
    const auto valid = objectOf(fullSnapshot().encode());
    // Each entry is one change to an otherwise valid document. Undefined marks a key to take out;
    // other values replace what is there. The last two show that an optional field may be absent
    // but may not have the wrong type, and 7.5 that a revision must be whole.
    const std::vector<std::pair<const char16_t *, QJsonValue>> changes{
        {u"animateLoops", QJsonValue::Undefined},
        {u"pauseOnBattery", QJsonValue::Undefined},
        {u"revision", QJsonValue::Undefined},
        {u"updated", QJsonValue::Undefined},
        {u"revision", QStringLiteral("7")},
        {u"revision", 7.5},
        {u"animateLoops", 1},
        {u"updated", QStringLiteral("2024-01-01")},
        {u"stillPath", 5},
        {u"pieceID", true},
    };
    for (const auto &[key, value] : changes) {
        // A fresh copy for each pass keeps the changes apart, so a refusal can only come from the
        // one being tried.
        auto object = valid;
        if (value.isUndefined())
            object.remove(QStringView(key));
        else
            object.insert(QStringView(key), value);
        EXPECT_EQ(SaverSnapshot::decode(QJsonDocument(object).toJson()), std::nullopt)
            << QString::fromUtf16(key).toStdString();
    }

    // a null loop is no loop, and a key of a newer writer is ignored
    auto object = valid;
    object.insert(QStringLiteral("loopPath"), QJsonValue::Null);
    object.insert(QStringLiteral("speed"), 2);
    auto expected = fullSnapshot();
    expected.loopPath.reset();
    EXPECT_EQ(SaverSnapshot::decode(QJsonDocument(object).toJson()), expected);
    // Well-formed JSON is not enough: the top level has to be an object.
    EXPECT_EQ(SaverSnapshot::decode("[]"), std::nullopt);
}

TEST(SaverSnapshot, TheSharedFolderIsInTheAccountsHomeNotInTheProcesssHome)
{
    // the test session's stand-in for the account's home, then the real lookup
    const QByteArray given = qgetenv("MORIVANE_TEST_ACCOUNT_HOME");
    // Set up before the first change, because the ASSERT below can leave the test early and later
    // tests in the process still need the given value.
    const auto restore = qScopeGuard([&] { qputenv("MORIVANE_TEST_ACCOUNT_HOME", given); });
    qputenv("MORIVANE_TEST_ACCOUNT_HOME", "/tmp/stand-in-home/");
    // The trailing slash is gone from the result, so paths can be built by appending "/Pictures"
    // without doubling it.
    EXPECT_EQ(SharedPaths::accountHome(), QStringLiteral("/tmp/stand-in-home"));
    qputenv("MORIVANE_TEST_ACCOUNT_HOME", "relative/home");
    // A relative value is not taken as the home, since its meaning would depend on the working
    // directory.
    EXPECT_NE(SharedPaths::accountHome(), QStringLiteral("relative/home"));
    qunsetenv("MORIVANE_TEST_ACCOUNT_HOME");

    const struct passwd *entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // The entry holds raw bytes; decoding and cleaning them gives a path that can be compared as
    // text with Qt's.
    const auto accountHome = QDir::cleanPath(QFile::decodeName(entry->pw_dir));
    // If both homes were the same, the next check would pass even for a lookup that read $HOME.
    ASSERT_NE(accountHome, QDir::homePath()); // the test environment moved $HOME
    EXPECT_EQ(SharedPaths::accountHome(), accountHome);
    EXPECT_EQ(SaverSnapshot::sharedDirectory(), accountHome + QStringLiteral("/Pictures/.MorivaneSaver"));
    EXPECT_EQ(SaverSnapshot::fileURL(),
              QUrl::fromLocalFile(accountHome + QStringLiteral("/Pictures/.MorivaneSaver/saver-state.json")));
    // without an account entry, the shared container
    EXPECT_EQ(SaverSnapshot::sharedDirectory(std::nullopt), SharedPaths::container());
}

// Save is given one folder but writes two files with the same bytes; load prefers the one in that
// folder.
TEST(SaverSnapshot, SavesPrivatelyWithASecondCopyInTheContainerWhichLoadFallsBackOn)
{
    const auto folder = TestEnvironment::path("home/Pictures/.MorivaneSaver");
    const auto state = folder + QStringLiteral("/saver-state.json");
    const auto containerCopy = SharedPaths::container() + QStringLiteral("/saver-state.json");
    const auto snapshot = fullSnapshot();
    ASSERT_EQ(snapshot.save(folder), std::nullopt);
    EXPECT_EQ(SharedTestFiles::read(state), snapshot.encode());
    EXPECT_EQ(SharedTestFiles::read(containerCopy), snapshot.encode());
    // The folder did not have to exist beforehand. The mode is read with lstat and includes the
    // special bits, so 0700 and 0600 are exact.
    EXPECT_EQ(SharedTestFiles::mode(folder), 0700u);
    EXPECT_EQ(SharedTestFiles::mode(state), 0600u);
    EXPECT_EQ(SharedTestFiles::mode(containerCopy), 0600u);
    EXPECT_EQ(SaverSnapshot::load(folder), snapshot);

    // a damaged first copy: the container's is read, and nothing is repaired
    SharedTestFiles::write(state, "{\"revision\":");
    EXPECT_EQ(SaverSnapshot::load(folder), snapshot);
    EXPECT_EQ(SharedTestFiles::read(state), QByteArray("{\"revision\":"));
    // With the container's copy gone, only the cut-off JSON is left, and load returns nothing
    // rather than a partly filled snapshot.
    QFile::remove(containerCopy);
    EXPECT_EQ(SaverSnapshot::load(folder), std::nullopt);
}

TEST(SaverSnapshot, ALinkInPlaceOfTheFolderIsNotWrittenThrough)
{
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    const auto folder = TestEnvironment::path("home/Pictures/.MorivaneSaver");
    // Only the parent is made here: the link must take the folder's own name, and QFile::link does
    // not replace an existing entry.
    QDir().mkpath(TestEnvironment::path("home/Pictures"));
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    // Any value here is a failure report. The save must stop before writing, or the state file
    // would land in the folder the link points to.
    EXPECT_NE(fullSnapshot().save(folder), std::nullopt);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}
