/*
 * Checks how a widget's request reaches the application as a small JSON file in a queue folder.
 * The first tests take the text forms alone: the encoded command, the decimal value and the file
 * name. The next ones go through real folders, where a send writes one file and a drain returns
 * the commands by time and removes their files. The last ones drive the send that waits, with a
 * clock moved by hand, so fifteen checks pass without real delay. The default queue is shared by
 * both sides, so its tests count on finding it empty.
 */
#include "Shared/WidgetCommand.h"

#include "SharedTestFiles.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include "Platform/ClockSleep.h"
#include "Platform/Testing/ManualClock.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// WidgetCommand, the global one, and not in the unnamed namespace below. Failures then show the
// JSON instead of raw bytes.
static void PrintTo(const WidgetCommand &command, std::ostream *out)
{
    *out << command.encode().toStdString();
}

namespace {

// 2024-03-10 12:00:00 UTC
constexpr double someSecond = 731764800.0;

// `at` counts seconds from the reference of SharedDate, which lies 978307200 s after 1970:
// someSecond is 731764800 + 978307200 = 1710072000 in Unix time.
WidgetCommand command(WidgetCommand::Action action, std::optional<QString> value, double at)
{
    return WidgetCommand{action, std::move(value), SharedDate{at}};
}

QString queueFolder()
{
    return WidgetCommand::queueURL()->toLocalFile();
}

// Hidden and System are needed to see everything: without them dot files, pipes and broken links
// would be missing from the list, and a leftover would pass for a deletion. The order by name lets
// tests compare whole lists.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(WidgetCommand, EveryActionRoundTripsAndAnAbsentValueLeavesNoKey)
{
    using A = WidgetCommand::Action;
    // The times include a fraction of a millisecond and a moment before the reference date,
    // because decoding must give back the exact double and not the rounded stamp used in file
    // names.
    const std::vector<std::pair<WidgetCommand, QString>> cases{
        {command(A::Toggle, std::nullopt, someSecond + 0.0004), QStringLiteral("toggle")},
        {command(A::Next, std::nullopt, someSecond), QStringLiteral("next")},
        {command(A::Previous, std::nullopt, -12.5), QStringLiteral("previous")},
        {command(A::ToggleSound, QStringLiteral("K-pluielac"), someSecond), QStringLiteral("toggleSound")},
        {command(A::Timer, QStringLiteral("25"), someSecond), QStringLiteral("timer")},
        {command(A::ToggleMusic, std::nullopt, someSecond), QStringLiteral("toggleMusic")},
    };
    for (const auto &[original, word] : cases) {
        const auto bytes = original.encode();
        const auto object = QJsonDocument::fromJson(bytes).object();
        EXPECT_EQ(object.value(u"action").toString(), word);
        // Absent means no key at all, so the presence of the key has to follow the optional
        // exactly.
        EXPECT_EQ(object.contains(u"value"), original.value.has_value()) << bytes.toStdString();
        EXPECT_EQ(WidgetCommand::decode(bytes), original);
    }
    // unknown keys ignored, null value absent
    EXPECT_EQ(WidgetCommand::decode(R"({"action":"next","at":5,"value":null,"from":"widget"})"),
              command(A::Next, std::nullopt, 5));
}

// Decoding is all or nothing: one missing, mistyped or unknown part gives no command, never a
// partly filled one.
TEST(WidgetCommand, AFileThatIsNotACommandOfTheSixIsRejected)
{
    for (const QByteArray &bytes : {
             // Both the action and a numeric time are required, and the action word is case
             // sensitive. Timer is stricter than the rest: its value must be present and be a
             // whole decimal number that fits 64 bits, so " 15", "1.5" and a number of twenty
             // digits all fail, while toggleSound takes free text but not a JSON number.
             QByteArray("{}"),
             QByteArray(R"({"action":"toggle"})"),
             QByteArray(R"({"at":5})"),
             QByteArray(R"({"action":"jump","at":5})"),
             QByteArray(R"({"action":"Toggle","at":5})"),
             QByteArray(R"({"action":3,"at":5})"),
             QByteArray(R"({"action":"next","at":"5"})"),
             QByteArray(R"({"action":"toggleSound","value":12,"at":5})"),
             QByteArray(R"({"action":"timer","at":5})"),
             QByteArray(R"({"action":"timer","value":"quinze","at":5})"),
             QByteArray(R"({"action":"timer","value":"1.5","at":5})"),
             QByteArray(R"({"action":"timer","value":" 15","at":5})"),
             QByteArray(R"({"action":"timer","value":"","at":5})"),
             QByteArray(R"({"action":"timer","value":"99999999999999999999","at":5})"),
             QByteArray(R"(["toggle"])"),
         })
        EXPECT_EQ(WidgetCommand::decode(bytes), std::nullopt) << bytes.toStdString();
}

TEST(WidgetCommand, DecimalIntegersAreASignAndDigitsOnly)
{
    // The two limits of qint64 parse and their neighbours one step further out do not: overflow
    // gives no value instead of a clamped or wrapped one. Leading zeros and a plus sign are
    // accepted, but spaces, exponents and a lone sign are not.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {QStringLiteral("15"), 15},
        {QStringLiteral("+120"), 120},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("007"), 7},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("-9223372036854775809"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("--1"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt},
        {QStringLiteral("15 "), std::nullopt},
        {QStringLiteral("١٥"), std::nullopt}, // digits of another script
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(WidgetCommand::decimalInteger(text), expected) << text.toStdString();
}

TEST(WidgetCommand, FileNamesCarryTheRoundedMillisecondAndNeverCollide)
{
    // At least 13 digits, zero padded, then an upper-case UUID. The padding makes text order agree
    // with time order for stamps of equal length.
    const QRegularExpression shape(QStringLiteral("^(\\d{13,15})-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.json$"));
    const auto stampOf = [&](double at) {
        const auto name = command(WidgetCommand::Action::Toggle, std::nullopt, at).fileName();
        const auto match = shape.match(name);
        EXPECT_TRUE(match.hasMatch()) << name.toStdString();
        return match.captured(1);
    };
    // 2024-03-10 12:00:00.123 UTC, then 0.4 ms and 0.6 ms after it
    const double whole = someSecond + 0.123;
    // Rounded to the nearest millisecond, not cut: 123.4 ms gives 123 and 123.6 ms gives 124.
    EXPECT_EQ(stampOf(whole + 0.0004), QStringLiteral("1710072000123"));
    EXPECT_EQ(stampOf(whole + 0.0006), QStringLiteral("1710072000124"));
    // the early and late ends: before 1970, not a number, past 13 digits, far past any date
    EXPECT_EQ(stampOf(-SharedDate::referenceFrom1970 - 1), QStringLiteral("0000000000000"));
    // Times before 1970 are held at zero, since a minus sign would break both the shape and the
    // order of the names.
    EXPECT_EQ(stampOf(SharedDate::distantPast().seconds), QStringLiteral("0000000000000"));
    // A NaN compares false with every bound, so a plain range check would let it through to an
    // integer conversion that C++ leaves undefined.
    EXPECT_EQ(stampOf(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0000000000000"));
    // The smallest stamps keep their padding: 1.5 s after 1970 is 1500 ms, written with nine zeros
    // before it.
    EXPECT_EQ(stampOf(-SharedDate::referenceFrom1970 + 1.5), QStringLiteral("0000000001500"));
    // 10000000000 s is 10000000000000 ms, 14 digits: the stamp grows past 13 instead of losing its
    // last ones.
    EXPECT_EQ(stampOf(10000000000.0 - SharedDate::referenceFrom1970), QStringLiteral("10000000000000"));
    // The upper bound is fifteen nines, which the shape above still accepts; infinity ends there
    // too.
    EXPECT_EQ(stampOf(1e300), QStringLiteral("999999999999999"));
    EXPECT_EQ(stampOf(std::numeric_limits<double>::infinity()), QStringLiteral("999999999999999"));

    // the same millisecond: distinct names; later milliseconds: names in issue order
    const auto same = command(WidgetCommand::Action::Next, std::nullopt, whole);
    // Each call makes a new unique part, so a caller that needs the name twice must keep the first
    // result.
    EXPECT_NE(same.fileName(), same.fileName());
    QStringList issued;
    // The offsets round to different milliseconds, for example 124.0 and 125.1 to 124 and 125.
    // Within one millisecond the unique part would decide the order, and the issue order would be
    // lost.
    for (double at : {whole, whole + 0.001, whole + 0.0021, whole + 1, whole + 86400 * 365.0})
        issued.append(command(WidgetCommand::Action::Next, std::nullopt, at).fileName());
    auto sorted = issued;
    sorted.sort();
    EXPECT_EQ(sorted, issued);
}

TEST(WidgetCommand, SendWritesOnePrivateFileInAPrivateFolder)
{
    const auto cmd = command(WidgetCommand::Action::ToggleSound, QStringLiteral("vagues"), someSecond);
    cmd.send();
    const auto folder = queueFolder();
    // The folder is spelled out here because it is the meeting point of sender and reader:
    // changing it on one side alone would lose commands silently.
    EXPECT_EQ(folder, SharedPaths::container() + QStringLiteral("/widget-commands"));
    const auto names = entries(folder);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("1710072000000-"))) << names[0].toStdString();
    EXPECT_EQ(SharedTestFiles::mode(folder), 0700u);
    EXPECT_EQ(SharedTestFiles::mode(folder + QLatin1Char('/') + names[0]), 0600u);
    // Draining returns the command and removes its file, so the folder is empty right after.
    EXPECT_EQ(WidgetCommand::drain(), QList<WidgetCommand>{cmd});
    EXPECT_TRUE(entries(folder).isEmpty());

    // a link in place of the folder: nothing is written through it
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    const auto linked = TestEnvironment::path("linked");
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    // The link leads to a real, writable folder, so only a refusal of the link itself keeps that
    // folder empty.
    cmd.send(linked);
    EXPECT_TRUE(entries(elsewhere).isEmpty());
}

// Builds one folder holding every kind of entry a drain can meet, then checks three outcomes:
// commands returned, files deleted without effect, and entries left in place.
TEST(WidgetCommand, DrainPerformsOnlyWhatItSafelyReadsAndDeletesEveryOtherCommandFile)
{
    const auto folder = TestEnvironment::path("queue");
    QDir().mkpath(folder);
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        SharedTestFiles::write(folder + QLatin1Char('/') + name, bytes);
    };
    // The action goes through actionFromRaw and is dereferenced at once, so only known words may
    // be passed; the unknown word below is written as raw JSON instead. The value is not checked
    // on encoding, which is how a bad timer value can be produced.
    const auto encoded = [](const char *action, const char *value, double at) {
        return command(*WidgetCommand::actionFromRaw(QString::fromLatin1(action)),
                       value ? std::optional<QString>(QString::fromLatin1(value)) : std::nullopt, at)
            .encode();
    };

    // valid: the first name holds the latest time; two share a time and keep their name order
    put(QStringLiteral("1000-a.json"), encoded("next", nullptr, 30));
    put(QStringLiteral("2000-b.json"), encoded("toggleSound", "pluie", 10));
    put(QStringLiteral("3000-c.json"), encoded("timer", "45", 20));
    put(QStringLiteral("3000-d.json"), encoded("toggleMusic", nullptr, 10));
    // dropped for good
    put(QStringLiteral("4000-empty.json"), "{}");
    put(QStringLiteral("4000-word.json"), R"({"action":"dance","at":11})");
    put(QStringLiteral("4000-broken.json"), R"({"action":"next",)");
    put(QStringLiteral("4000-timer.json"), encoded("timer", "un quart", 12));
    // a command hidden at the end of 100 MB of blanks: deleted unread
    {
        // The valid command comes first and 100 blanks of 1 MiB follow. Trailing blanks are legal
        // JSON, so the size is the one reason to drop this file. The enclosing block closes it,
        // which flushes it to disk before the drain.
        QFile big(folder + QStringLiteral("/4000-big.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(encoded("toggleSound", "big", 13));
        const QByteArray blanks(1 << 20, ' ');
        for (int i = 0; i < 100; ++i)
            big.write(blanks);
    }
    // a link named like a command, to a valid command outside the folder
    const auto outside = TestEnvironment::path("outside.json");
    const auto outsideBytes = encoded("toggleSound", "outside", 14);
    SharedTestFiles::write(outside, outsideBytes);
    // The drain must remove the link itself and leave its target, without returning the command
    // the target holds.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/x.json")));
    // a pipe named like a command: not waited on
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/4000-pipe.json")).constData(), 0600), 0);
    // left alone: hidden, other extensions, upper case, a folder
    put(QStringLiteral(".5000-hidden.json"), encoded("next", nullptr, 15));
    put(QStringLiteral("5000-upper.JSON"), encoded("next", nullptr, 16));
    put(QStringLiteral("5000-note.txt"), "note");
    put(QStringLiteral("5000-json"), "no dot");
    put(QStringLiteral("5000-partial.json.tmp"), "{");
    QDir().mkpath(folder + QStringLiteral("/5000-folder.json"));

    // Taken after the file's last write and before the drain, so a change of access time can come
    // from the drain alone.
    struct stat before = {};
    ::stat(QFile::encodeName(outside).constData(), &before);

    const auto commands = WidgetCommand::drain(folder);

    using A = WidgetCommand::Action;
    // Sorted by the time inside the command, then by file name: b and d share 10 and keep their
    // name order, c follows at 20, and a comes last at 30 although its name is first.
    EXPECT_EQ(commands, (QList<WidgetCommand>{command(A::ToggleSound, QStringLiteral("pluie"), 10),
                                              command(A::ToggleMusic, std::nullopt, 10),
                                              command(A::Timer, QStringLiteral("45"), 20),
                                              command(A::Next, std::nullopt, 30)}));
    // The pattern is exact: a lower-case .json ending, no leading dot and not a folder. Unfinished
    // .tmp files must survive, or a drain could delete a command while it is being written.
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral(".5000-hidden.json"), QStringLiteral("5000-folder.json"),
                                            QStringLiteral("5000-json"), QStringLiteral("5000-note.txt"),
                                            QStringLiteral("5000-partial.json.tmp"),
                                            QStringLiteral("5000-upper.JSON")}));
    // the link's target is untouched and was never opened
    struct stat after = {};
    ::stat(QFile::encodeName(outside).constData(), &after);
    // This read comes after the second stat, because reading the file can itself move the access
    // time compared below.
    EXPECT_EQ(SharedTestFiles::read(outside), outsideBytes);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
}

TEST(WidgetCommand, DrainNeverFollowsALinkInPlaceOfTheFolder)
{
    const auto real = TestEnvironment::path("real");
    SharedTestFiles::write(real + QStringLiteral("/1-a.json"), command(WidgetCommand::Action::Next, std::nullopt, 1).encode());
    const auto linked = TestEnvironment::path("linked");
    ASSERT_TRUE(QFile::link(real, linked));
    // The folder behind the link holds a valid command, so an empty result shows the link was
    // refused, and the file must still be there afterwards. A missing folder also gives an empty
    // list.
    EXPECT_TRUE(WidgetCommand::drain(linked).isEmpty());
    EXPECT_EQ(entries(real), QStringList{QStringLiteral("1-a.json")});
    EXPECT_TRUE(WidgetCommand::drain(TestEnvironment::path("missing")).isEmpty());
}

// Runs a waiting send on a manual clock. Its sleeps end only when nextCheck moves that clock, so
// each test decides what happens between two checks.
class SendAndWait : public ::testing::Test
{
protected:
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC)};
    // Handed to sendAndWait in place of a real sleep. It captures the fixture, so the task must
    // not outlive the test body.
    WidgetCommand::Wait wait = [this](std::chrono::milliseconds interval) {
        return Platform::sleepFor(clock, interval);
    };
    int checks = 0;

    // Moves the clock to the next check and lets the waiting task run.
    void nextCheck()
    {
        // The step equals the interval between checks. The clock moves first, which makes the
        // sleep due, and the event loop then resumes the task; in the other order the test would
        // look one check too early.
        clock.advance(100ms);
        ++checks;
        QCoreApplication::processEvents();
    }
};

TEST_F(SendAndWait, ReturnsAtTheFirstCheckAfterTheSnapshotChanges)
{
    // A snapshot has to exist before the send, so that the later save replaces a file instead of
    // creating the first one.
    ASSERT_EQ(WidgetSnapshot().save(), std::nullopt);
    auto task = command(WidgetCommand::Action::Toggle, std::nullopt, someSecond).sendAndWait(wait);
    EXPECT_EQ(entries(queueFolder()).size(), 1); // sent before the first wait
    for (int i = 0; i < 3; ++i) {
        nextCheck();
        ASSERT_FALSE(task.isReady()) << checks;
    }
    // the application answers; the file system may give the new file the very
    // time of the old one when both come within its clock's granularity
    const auto file = QFile::encodeName(WidgetSnapshot::fileURL()->toLocalFile());
    struct stat old = {};
    ASSERT_EQ(::stat(file.constData(), &old), 0);
    ASSERT_EQ(WidgetSnapshot().save(), std::nullopt);
    // Both saves write the same default content, and the old times are put back on the new file.
    // Size, content and modification time therefore all match, and the wait has to notice that the
    // file itself was replaced.
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    nextCheck();
    EXPECT_TRUE(task.isReady());
    // Three checks without an answer and the one that found it. No timer may remain, or the task
    // would have left a sleep behind.
    EXPECT_EQ(checks, 4);
    EXPECT_TRUE(clock.activeTimers().isEmpty());
}

// With no snapshot at the start, going from no file to a file counts as a change; its continued
// absence does not.
TEST_F(SendAndWait, ASnapshotWrittenForTheFirstTimeIsAnAnswer)
{
    auto task = command(WidgetCommand::Action::Next, std::nullopt, someSecond).sendAndWait(wait);
    nextCheck();
    ASSERT_FALSE(task.isReady());
    ASSERT_EQ(WidgetSnapshot().save(), std::nullopt);
    nextCheck();
    EXPECT_TRUE(task.isReady());
}

TEST_F(SendAndWait, WithoutAnAnswerGivesUpAfterFifteenChecksAndLeavesTheCommand)
{
    ASSERT_EQ(WidgetSnapshot().save(), std::nullopt);
    auto task = command(WidgetCommand::Action::Timer, QStringLiteral("30"), someSecond).sendAndWait(wait);
    // Fourteen checks must leave the task waiting and the fifteenth ends it: 15 × 100 ms is 1.5 s.
    // Giving up does not withdraw the command, which the drain below still finds.
    for (int i = 0; i < 14; ++i) {
        nextCheck();
        ASSERT_FALSE(task.isReady()) << checks;
    }
    nextCheck();
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(clock.activeTimers().isEmpty());
    EXPECT_EQ(WidgetCommand::drain(),
              QList<WidgetCommand>{command(WidgetCommand::Action::Timer, QStringLiteral("30"), someSecond)});
}
