/*
 * Checks how a scene is handed to the screen saver through a shared folder, and how the saver
 * program is installed and listed with the saver hosts. A hand-off copies the still and the loop
 * under names that carry a growing revision, writes a state file that names them and clears older
 * copies. The tests read the folder back from disk and compare whole listings, so a leftover file
 * shows up as well as a missing one. One test runs this same program as a child and kills it
 * during hand-offs. The install tests follow the program's bytes, mode and modification time, then
 * the settings text.
 */
#include "Services/Companion/SaverHandOff.h"

#include "Await.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include "Platform/Testing/ManualClock.h"
#include "Services/Companion/SaverHostRegistration.h"
#include "Shared/SharedPaths.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Uses lstat, so a link is described itself and not its target. The mask drops the file type and
// keeps the permission bits; a path that cannot be read gives 0, which matches none of the
// expected modes.
unsigned modeOf(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Sets the access and modification times alike, in whole seconds. A failed ASSERT leaves this
// helper but not the test that called it.
void setModified(const QString &path, qint64 seconds)
{
    const struct utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Drops the fraction of a second, so that two files can be compared by the unit setModified works
// in.
qint64 modified(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return qint64(st.st_mtim.tv_sec);
}

// Hidden files count, so that temporaries are seen, and the order by name lets a listing be
// compared with a fixed list. Subfolders are left out.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// GoogleTest builds a new fixture for each test, so the clock and the shared path start afresh.
// The shared folder is not made here: a test may hand over into a place that does not exist yet,
// or put a link there first.
class SaverHandOffTest : public ::testing::Test
{
protected:
    // The order matters, as the fields are filled by position: the shared folder, the folder
    // holding the program to install, the home folder and the data folder that receives the
    // installed copy.
    SaverHandOff::Folders folders() const
    {
        return {shared, TestEnvironment::path("install/bin"), QDir::homePath(),
                QDir::homePath() + QStringLiteral("/.local/share")};
    }

    // Starts one hand-off and waits for it. Tests that need several under way at once call
    // syncSaverSnapshot themselves.
    std::optional<SaverSnapshot> handOff(SaverHandOff &handOff, SaverHandOff::Scene scene)
    {
        return await(handOff.syncSaverSnapshot(std::move(scene)));
    }

    // Sources lie outside the shared folder, so a path in the state tells at once whether it names
    // a copy or the source.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const auto path = TestEnvironment::path(QStringLiteral("cache/") + name);
        writeFile(path, bytes);
        return path;
    }

    QString in(const QString &name) const { return shared + QLatin1Char('/') + name; }

    // The time is fixed, so the "updated" value in the state can be compared exactly.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30), Qt::UTC)};
    QString shared = TestEnvironment::path("account/Pictures/.MorivaneSaver");
};

} // namespace

TEST_F(SaverHandOffTest, CopiesTheStillAndLoopPrivatelyAndWritesTheStateThatNamesThem)
{
    SaverHandOff saver(clock, folders());
    const auto still = source(QStringLiteral("lac-5k.jpg"), "still");
    const auto loop = source(QStringLiteral("lac-loop4k.mov"), "loop");
    // The last value comes back as pauseOnBattery. No value is passed for animateLoops: it is true
    // here because there is a loop.
    const auto snapshot = handOff(saver, {QStringLiteral("lac"), QStringLiteral("Lac"), still, loop, false});
    ASSERT_TRUE(snapshot);

    const auto state = QJsonDocument::fromJson(readFile(in(QStringLiteral("saver-state.json")))).object();
    // QJsonObject gives its keys in sorted order, so this fixes the whole set: a key added,
    // dropped or renamed fails here.
    EXPECT_EQ(state.keys(), (QStringList{QStringLiteral("animateLoops"), QStringLiteral("loopPath"),
                                         QStringLiteral("pauseOnBattery"), QStringLiteral("pieceID"),
                                         QStringLiteral("revision"), QStringLiteral("stillPath"),
                                         QStringLiteral("title"), QStringLiteral("updated")}));
    EXPECT_EQ(state.value(u"pieceID").toString(), QStringLiteral("lac"));
    EXPECT_EQ(state.value(u"title").toString(), QStringLiteral("Lac"));
    // The folder held nothing before, so the revision is 1 and both copies carry that number.
    EXPECT_EQ(state.value(u"stillPath").toString(), in(QStringLiteral("saver-still-1.jpg")));
    EXPECT_EQ(state.value(u"loopPath").toString(), in(QStringLiteral("saver-loop-1.mov")));
    EXPECT_EQ(state.value(u"animateLoops"), QJsonValue(true));
    EXPECT_EQ(state.value(u"pauseOnBattery"), QJsonValue(false));
    EXPECT_EQ(state.value(u"revision"), QJsonValue(1));
    EXPECT_EQ(state.value(u"updated").toDouble(), SharedDate::fromDateTime(clock.now()).seconds);
    EXPECT_EQ(SaverSnapshot::decode(readFile(in(QStringLiteral("saver-state.json")))), snapshot);
    // The state is written a second time in the shared container, byte for byte what the returned
    // snapshot encodes to.
    EXPECT_EQ(readFile(SharedPaths::container() + QStringLiteral("/saver-state.json")), snapshot->encode());
    EXPECT_EQ(saver.saverRevision(), 1);

    EXPECT_EQ(readFile(in(QStringLiteral("saver-still-1.jpg"))), QByteArray("still"));
    EXPECT_EQ(readFile(in(QStringLiteral("saver-loop-1.mov"))), QByteArray("loop"));
    // The folder and the copies are open to their owner alone.
    EXPECT_EQ(modeOf(shared), 0700u);
    EXPECT_EQ(modeOf(in(QStringLiteral("saver-still-1.jpg"))), 0600u);
    EXPECT_EQ(modeOf(in(QStringLiteral("saver-loop-1.mov"))), 0600u);
    EXPECT_EQ(entries(shared), (QStringList{QStringLiteral("saver-loop-1.mov"), QStringLiteral("saver-state.json"),
                                            QStringLiteral("saver-still-1.jpg")}));
}

TEST_F(SaverHandOffTest, QuickHandOffsRunInOrderAndTheRevisionKeepsGrowingAcrossRuns)
{
    // what an earlier run left: its state at revision 41 and its copies
    SaverSnapshot earlier;
    earlier.stillPath = in(QStringLiteral("saver-still-41.jpg"));
    earlier.revision = 41;
    ASSERT_EQ(earlier.save(shared), std::nullopt);
    writeFile(in(QStringLiteral("saver-still-41.jpg")), "old");
    // Not one of the saver's own names, so clearing older copies must leave it in place.
    writeFile(in(QStringLiteral("notes.txt")), "kept");

    SaverHandOff saver(clock, folders());
    const auto still = source(QStringLiteral("a.jpg"), "a");
    const auto loop = source(QStringLiteral("a.mov"), "a-loop");
    QList<qint64> revisions;
    std::vector<QCoro::Task<std::optional<SaverSnapshot>>> running;
    // All three are started before the first is awaited, so they would overlap if the saver did
    // not queue them.
    for (int i = 0; i < 3; ++i)
        running.push_back(saver.syncSaverSnapshot({QStringLiteral("a"), {}, still, loop, true}));
    for (auto &task : running)
        revisions << await(std::move(task))->revision;
    // Each continues from the revision found on disk: 41 + 1, then 43 and 44. The listing below
    // keeps the copies of 44 alone.
    EXPECT_EQ(revisions, (QList<qint64>{42, 43, 44}));
    EXPECT_EQ(entries(shared), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("saver-loop-44.mov"),
                                            QStringLiteral("saver-state.json"), QStringLiteral("saver-still-44.jpg")}));

    // a new run, even with the state file gone, goes past the copies it finds
    QFile::remove(in(QStringLiteral("saver-state.json")));
    // The second copy of the state goes as well, so 45 can come from nothing but the 44 in the
    // names of the files left. Starting again at 1 would bring back names used before.
    QFile::remove(SharedPaths::container() + QStringLiteral("/saver-state.json"));
    SaverHandOff next(clock, folders());
    EXPECT_EQ(handOff(next, {QStringLiteral("a"), {}, still, {}, true})->revision, 45);
}

TEST_F(SaverHandOffTest, WhatTheSceneLacksIsLeftOutAndItsOlderCopiesGo)
{
    SaverHandOff saver(clock, folders());
    const auto still = source(QStringLiteral("b.jpg"), "b");
    const auto loop = source(QStringLiteral("b.mov"), "b-loop");
    ASSERT_TRUE(handOff(saver, {QStringLiteral("b"), {}, still, loop, true}));
    ASSERT_TRUE(QFile::exists(in(QStringLiteral("saver-loop-1.mov"))));

    // loops off: no loop copy, and the earlier one goes
    auto noLoop = handOff(saver, {QStringLiteral("b"), {}, still, {}, true});
    // With no loop given, animateLoops turns false too, and the key is absent from the file
    // instead of being null.
    EXPECT_EQ(noLoop->loopPath, std::nullopt);
    EXPECT_FALSE(noLoop->animateLoops);
    EXPECT_FALSE(QJsonDocument::fromJson(readFile(in(QStringLiteral("saver-state.json")))).object().contains(u"loopPath"));
    EXPECT_EQ(entries(shared), (QStringList{QStringLiteral("saver-state.json"), QStringLiteral("saver-still-2.jpg")}));

    // files without an extension take the usual ones
    const auto bare = source(QStringLiteral("still"), "bare");
    const auto bareLoop = source(QStringLiteral("loop"), "bare-loop");
    auto bareNames = handOff(saver, {QStringLiteral("b"), {}, bare, bareLoop, true});
    // The third hand-off of this saver, hence the 3. The extension is taken from the source, and
    // "heic" or "mp4" is used when it has none.
    EXPECT_EQ(bareNames->stillPath, in(QStringLiteral("saver-still-3.heic")));
    EXPECT_EQ(bareNames->loopPath, in(QStringLiteral("saver-loop-3.mp4")));

    // a still whose file is missing is no still
    auto missing = handOff(saver, {QStringLiteral("b"), {}, TestEnvironment::path("cache/gone.jpg"), {}, true});
    EXPECT_EQ(missing->stillPath, std::nullopt);

    // nothing posted: no piece, title, still or loop, no copy left, and the revision still grows
    auto nothing = handOff(saver, {});
    // The fifth hand-off of this test. One with nothing to show still writes a state, so the older
    // scene is no longer named anywhere in it.
    EXPECT_EQ(nothing->revision, 5);
    EXPECT_EQ(nothing->pieceID, std::nullopt);
    EXPECT_EQ(nothing->title, std::nullopt);
    EXPECT_EQ(entries(shared), QStringList{QStringLiteral("saver-state.json")});
}

TEST_F(SaverHandOffTest, ALinkInPlaceOfTheFolderIsNotWrittenThroughAndTheStatePointsAtTheSources)
{
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    // The parent folder must exist before the link can be made in it.
    QDir().mkpath(QFileInfo(shared).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere, shared));
    SaverHandOff saver(clock, folders());
    const auto still = source(QStringLiteral("c.jpg"), "c");
    const auto snapshot = handOff(saver, {QStringLiteral("c"), {}, still, {}, true});
    // With no copy made, the state names the source file itself, so the scene can still be shown.
    EXPECT_EQ(snapshot->stillPath, still);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

// Runs only as the child of the crash test below: hands over, turn by turn,
// two scenes until it is killed, printing each revision written.
TEST(SaverHandOffChild, HandsOverUntilKilled)
{
    const auto folder = qEnvironmentVariable("MORIVANE_SAVER_CHILD_FOLDER");
    // This test is part of every ordinary run of the program too, where the variable is not set
    // and the endless loop below must not start.
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the crash test";
    // The paths are joined with colons, so none may contain one. The order is two stills, then two
    // loops.
    const auto sources = qEnvironmentVariable("MORIVANE_SAVER_CHILD_SOURCES").split(QLatin1Char(':'));
    ASSERT_EQ(sources.size(), 4);
    Platform::Testing::ManualClock clock(QDateTime::currentDateTimeUtc());
    SaverHandOff saver(clock, {folder, {}, {}, {}});
    // Turn 0 takes entries 0 and 2, turn 1 takes 1 and 3, turn 2 starts over, so a still goes with
    // the loop of the same scene. Nothing ends the loop from inside; the parent's kill does.
    for (int turn = 0;; ++turn) {
        const auto snapshot = await(saver.syncSaverSnapshot(
            {QStringLiteral("scene"), {}, sources[turn % 2], sources[2 + turn % 2], true}));
        std::printf("handed over %lld\n", static_cast<long long>(snapshot->revision));
        // Output to a pipe is held back until a buffer fills. Without the flush the parent would
        // wait long for lines already printed, and a kill would lose them.
        std::fflush(stdout);
    }
}

TEST_F(SaverHandOffTest, AKillInTheMiddleOfAHandOffLeavesAStateThatNamesFilesThatExist)
{
    // large enough that a kill often lands inside a copy
    QStringList sources;
    QSet<QByteArray> contents;
    for (const auto &name : {"a.jpg", "b.jpg", "a.mov", "b.mov"}) {
        // Each file is 3 MiB of a single byte value, the sum of two letters of its name. The four
        // sums differ (a+j, b+j, a+m, b+m), so a copy that is cut short or mixed matches none of
        // the sources.
        const QByteArray bytes(3 << 20, name[0] + name[2]);
        sources << source(QString::fromLatin1(name), bytes);
        contents << bytes;
    }
    qint64 lastRevision = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MORIVANE_SAVER_CHILD_FOLDER"), shared);
        environment.insert(QStringLiteral("MORIVANE_SAVER_CHILD_SOURCES"), sources.join(QLatin1Char(':')));
        // what the killed child leaves of its own goes with this test's folder
        QDir().mkpath(TestEnvironment::path("child"));
        environment.insert(QStringLiteral("TMPDIR"), TestEnvironment::path("child"));
        child.setProcessEnvironment(environment);
        // Runs this same test program again, with a filter that leaves just the child test.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SaverHandOffChild.*")});
        QByteArray output;
        // Waits for one, two or three hand-offs, depending on the round, so a finished state
        // exists before the kill. Output can arrive in pieces and is therefore gathered before it
        // is counted.
        ASSERT_TRUE(waitUntil([&] {
            output += child.readAllStandardOutput();
            return output.count("handed over") >= 1 + round % 3;
        })) << child.readAllStandardError().constData();
        // A delay of 0 to 27 ms, longer each round, moves the kill to different points of the
        // hand-off under way.
        spin(std::chrono::milliseconds(3 * round));
        ::kill(pid_t(child.processId()), SIGKILL);
        // The child must be gone before the folder is read, or it could still change the state
        // between two checks.
        ASSERT_TRUE(child.waitForFinished(10000));

        const auto state = SaverSnapshot::decode(readFile(in(QStringLiteral("saver-state.json"))));
        ASSERT_TRUE(state);
        // Each child begins with what the last kill left and finishes at least one hand-off, so
        // the revision must have grown since the round before.
        EXPECT_GT(state->revision, lastRevision);
        lastRevision = state->revision;
        ASSERT_TRUE(state->stillPath && state->loopPath);
        // The kill may come before or after a switch of scene, so any of the four sources will do,
        // as long as the file is there and complete.
        EXPECT_TRUE(contents.contains(readFile(*state->stillPath))) << state->stillPath->toStdString();
        EXPECT_TRUE(contents.contains(readFile(*state->loopPath))) << state->loopPath->toStdString();
    }

    // the next run goes past every revision and clears what the kills left
    SaverHandOff saver(clock, folders());
    const auto snapshot = handOff(saver, {QStringLiteral("scene"), {}, sources[0], {}, true});
    EXPECT_GT(snapshot->revision, lastRevision);
    // No loop is handed over this time, so loops from the killed runs must go along with the older
    // stills and half-written files.
    EXPECT_EQ(entries(shared), (QStringList{QStringLiteral("saver-state.json"),
                                            QStringLiteral("saver-still-%1.jpg").arg(snapshot->revision)}));
}

TEST_F(SaverHandOffTest, InstallingWithoutTheProgramSaysSoUnlessSilent)
{
    SaverHandOff saver(clock, folders());
    QSignalSpy notices(&saver, &SaverHandOff::notice);
    // The argument is the silent switch: the result is false either way, and the notice comes when
    // it is off.
    EXPECT_FALSE(await(saver.installCompanionSaver(true)));
    EXPECT_EQ(notices.size(), 0);
    EXPECT_FALSE(await(saver.installCompanionSaver(false)));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].value<SaverHandOff::NoticeKind>(), SaverHandOff::NoticeKind::Error);
    EXPECT_EQ(notices[0][1].toString(),
              QStringLiteral("Module MorivaneSaver.saver introuvable dans le paquet de l'application."));
    EXPECT_FALSE(saver.isSaverInstalled());

    // a program beside a downloaded file, or anywhere but the install folder, is never taken
    writeFile(QDir::homePath() + QStringLiteral("/Downloads/morivane-saver"), "#!/bin/sh\n");
    // Made executable, so that it is refused for where it lies and not for its mode.
    QFile::setPermissions(QDir::homePath() + QStringLiteral("/Downloads/morivane-saver"), QFile::ExeOwner | QFile::ReadOwner);
    EXPECT_FALSE(await(saver.installCompanionSaver(true)));
}

TEST_F(SaverHandOffTest, InstallingCopiesTheBuildsProgramAndRegistersItWithTheSaverHosts)
{
    // In this format a backslash at the end of a line carries the value on, and the two characters
    // \n end an entry. The lines around the list and the "GL:" entry are there to show that they
    // come through unchanged.
    const QByteArray settings = "mode:\t\trandom\n"
                                "programs:\t\t\t\\\n"
                                "\t\t\t\t  maze -root\t\t\t\t    \\n\\\n"
                                "  GL:\t\t\t  superquadrics -root\t\t\t    \\n\n"
                                "\n"
                                "pointerPollTime:\t0:00:05\n";
    const auto settingsPath = QDir::homePath() + QStringLiteral("/.xscreensaver");
    writeFile(settingsPath, settings);
    ::chmod(QFile::encodeName(settingsPath).constData(), 0640);

    auto places = folders();
    // Points to the real build, because the installed copy is started further down and a dummy
    // file could not run.
    places.programs = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane");
    const auto built = places.programs + QStringLiteral("/morivane-saver");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    SaverHandOff saver(clock, places);
    QSignalSpy notices(&saver, &SaverHandOff::notice);
    QSignalSpy installed(&saver, &SaverHandOff::installed);
    ASSERT_TRUE(await(saver.installCompanionSaver(false)));
    EXPECT_EQ(installed.size(), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].value<SaverHandOff::NoticeKind>(), SaverHandOff::NoticeKind::Info);
    EXPECT_EQ(notices[0][1].toString(), QStringLiteral("Module Morivane installé dans Économiseur d'écran."));

    const auto program = saver.installedProgram();
    EXPECT_TRUE(saver.isSaverInstalled());
    EXPECT_EQ(program, QDir::homePath() + QStringLiteral("/.local/share/Morivane/saver/morivane-saver"));
    EXPECT_EQ(readFile(program), readFile(built));
    EXPECT_EQ(modeOf(program), 0700u);
    // The modification time is carried over with the bytes. The update at start-up compares these
    // times, so a copy stamped with the time of installing would look newer than its build.
    EXPECT_EQ(modified(program), modified(built));
    QProcess run;
    // Starting the copy shows that it runs from its new place, not just that its bytes match.
    run.start(program, {QStringLiteral("--version")});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);

    const auto entry = readFile(QDir::homePath() + QStringLiteral("/.local/share/applications/screensavers/morivane-saver.desktop"));
    EXPECT_TRUE(entry.contains("\nExec=" + program.toUtf8() + " -root\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nCategories=Screensaver;\n")) << entry.constData();

    // The new entry comes first and ends with a continuation, because others follow it. The line
    // with "programs:" gets its own spacing; the entries and settings after it stay as they were.
    const QByteArray registered = "mode:\t\trandom\n"
                                  "programs:\t\t\t\t\t\t\t      \\\n"
                                  "\t\t\t\t  \"Morivane\"  " + program.toUtf8() + " -root\t\t\t\t    \\n\\\n"
                                  "\t\t\t\t  maze -root\t\t\t\t    \\n\\\n"
                                  "  GL:\t\t\t  superquadrics -root\t\t\t    \\n\n"
                                  "\n"
                                  "pointerPollTime:\t0:00:05\n";
    EXPECT_EQ(readFile(settingsPath), registered);
    // The settings file keeps the 0640 given above, so rewriting it neither opens nor narrows the
    // user's own permissions.
    EXPECT_EQ(modeOf(settingsPath), 0640u);

    // installing again replaces the program and lists it once
    ASSERT_TRUE(await(saver.installCompanionSaver(true)));
    EXPECT_EQ(readFile(settingsPath), registered);
    // Still the one notice from the first install, since a silent install reports success no more
    // than failure.
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(SaverHandOffTest, AtStartUpOnlyAnOlderInstalledCopyIsReplaced)
{
    const auto bundled = TestEnvironment::path("install/bin/morivane-saver");
    // The contents are mere markers, "new" for the build and "kept" for an installed copy, as
    // nothing is started in this test.
    writeFile(bundled, "new");
    QFile::setPermissions(bundled, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const qint64 built = 1741944600;
    setModified(bundled, built);

    SaverHandOff saver(clock, folders());
    await(saver.updateCompanionSaverIfNeeded());
    EXPECT_FALSE(saver.isSaverInstalled()); // never installed: left so

    const auto installed = saver.installedProgram();
    // A copy of the same age or ten seconds newer stays, so a start-up does not copy without need
    // or put an older build over a newer one.
    for (const qint64 time : {built, built + 10}) {
        writeFile(installed, "kept");
        // Must come after the write, which sets the time to now.
        setModified(installed, time);
        await(saver.updateCompanionSaverIfNeeded());
        EXPECT_EQ(readFile(installed), QByteArray("kept")) << time;
    }
    setModified(installed, built - 10);
    await(saver.updateCompanionSaverIfNeeded());
    EXPECT_EQ(readFile(installed), QByteArray("new"));
    // The replaced copy has the build's own time, so the next start-up finds them equal and leaves
    // it alone.
    EXPECT_EQ(modified(installed), built);
    EXPECT_EQ(modeOf(installed), 0700u);
}

TEST(SaverHostRegistration, TheProgramHeadsTheProgramsListOnceAndEveryOtherLineStays)
{
    const QString program = QStringLiteral("/home/u/.local/share/Morivane/saver/morivane-saver");
    const auto command = SaverHostRegistration::command(program);
    ASSERT_EQ(command, program + QStringLiteral(" -root"));
    // The exact spacing counts, since the results are compared byte for byte.
    const QByteArray head = "programs:\t\t\t\t\t\t\t      \\\n";
    const QByteArray entry = "\t\t\t\t  \"Morivane\"  " + command->toUtf8() + "\t\t\t\t    \\n";
    // An expected nullopt means there is no new text to write. An entry put into an empty list
    // ends without a continuation, while a first entry on the "programs:" line moves to a line of
    // its own below the new one. The program counts as listed by its path, even under another name
    // such as "M". A file without a list gets none added.
    const std::vector<std::tuple<const char *, QByteArray, std::optional<QByteArray>>> cases{
        {"an empty list", "a: 1\nprograms:\nb: 2\n", "a: 1\n" + head + entry + "\nb: 2\n"},
        {"a first entry on the same line", "programs: maze -root \\n\\\n  rocks -root \\n\n",
         head + entry + "\\\n\t\t\t\t  maze -root \\n\\\n  rocks -root \\n\n"},
        {"already listed", "programs:\t\\\n  \"M\" " + program.toUtf8() + " -root \\n\\\n  maze \\n\n", std::nullopt},
        {"no list of its own", "mode: random\n", std::nullopt},
    };
    for (const auto &[what, file, expected] : cases)
        EXPECT_EQ(SaverHostRegistration::withProgram(file, program, *command), expected) << what;

    // A space would split the command in two, so such a path is put in double quotes.
    EXPECT_EQ(SaverHostRegistration::command(QStringLiteral("/home/a b/morivane-saver")),
              QStringLiteral("\"/home/a b/morivane-saver\" -root"));
    // A path with an apostrophe or a dollar sign, or one that is not absolute, gives no command at
    // all.
    for (const auto *path : {"/home/o'neil/morivane-saver", "/home/$x/morivane-saver", "relative/morivane-saver"})
        EXPECT_EQ(SaverHostRegistration::command(QString::fromUtf8(path)), std::nullopt) << path;
}
