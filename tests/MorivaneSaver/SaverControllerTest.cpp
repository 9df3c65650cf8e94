/*
 * Drives a SaverController with saved states, a clock moved by hand and test doubles for power and
 * video, and checks what it shows. The Saver fixture writes media and a SaverSnapshot into its
 * folder; the controller picks them up in setUp, on a direct poll or when the clock advances, and
 * answers through RecordingSurface, whose counts and last values the tests read. Loops are checked
 * right after the call that changes them, while decoded stills arrive later and are awaited.
 */
#include "SaverController.h"

#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include "Testing/ManualClock.h"
#include "Testing/TestPowerSource.h"
#include "Testing/TestVideoLooper.h"

#include "Await.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(21, 0), Qt::UTC);

// Records what the controller asks of the window.
class RecordingSurface : public SaverSurface
{
public:
    void showStill(const QImage &image) override
    {
        still = image;
        ++fades;
    }
    void clearStill() override
    {
        still = QImage();
        ++clears;
    }
    // The looper is borrowed, and null stands for no loop. A looper that died without a further
    // showLoop would leave this pointer stale, so the tests check livingCount too.
    void showLoop(Platform::VideoLooper *shown) override { looper = shown; }

    QImage still;
    int fades = 0;
    int clears = 0;
    Platform::VideoLooper *looper = nullptr;
};

// The controller is declared last because it is built from the surface, loopers, power source,
// clock and folder above it; members are destroyed in reverse, so it also goes before them.
struct Saver
{
    QString folder = TestEnvironment::path(QStringLiteral("saver"));
    RecordingSurface surface;
    Platform::Testing::TestVideoLoopers loopers;
    Platform::Testing::TestPowerSource power;
    Platform::Testing::ManualClock clock{start};
    SaverController controller{surface, loopers, power, clock, {folder, WidgetSnapshot::container()}};

    Saver() { QDir().mkpath(folder); }

    // The name's ending picks the kind. A .mov gets four bytes of text, enough because no test
    // here looks at its frames; another name gets a PNG, which is lossless, so colours can be
    // compared exactly.
    QString media(const QString &name, QColor colour = Qt::red)
    {
        const QString path = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".mov"))) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("loop");
        } else {
            QImage image(64, 36, QImage::Format_RGB32);
            image.fill(colour);
            image.save(path, "PNG");
        }
        return path;
    }

    // Saves the state and leaves the controller to find it at its next poll. It must return void
    // for ASSERT_EQ, which on a failed save leaves this helper only, not the test that called it.
    void state(qint64 revision, std::optional<QString> still, std::optional<QString> loop, bool animate = true,
               bool pauseOnBattery = false)
    {
        SaverSnapshot s;
        s.revision = revision;
        s.stillPath = std::move(still);
        s.loopPath = std::move(loop);
        s.animateLoops = animate;
        s.pauseOnBattery = pauseOnBattery;
        ASSERT_EQ(s.save(folder), std::nullopt);
    }

    // One poll, and the still it asked for decoded.
    void poll()
    {
        // The sum of both counts moves whether the still fades in or is cleared. When nothing
        // should change, the wait runs its full 300 ms, which gives an unwanted fade time to show
        // up.
        const int before = surface.fades + surface.clears;
        controller.reloadFromSnapshot();
        waitUntil([&] { return surface.fades + surface.clears != before; }, 300ms);
    }

    // The cast holds because the controller gets its loopers from `loopers` alone; a null looper
    // stays null through it, so callers can test the result.
    Platform::Testing::TestVideoLooper *shownLooper() const
    {
        return static_cast<Platform::Testing::TestVideoLooper *>(surface.looper);
    }
};

// A null image gives an invalid colour, equal to the QColor() that the step table uses for black.
QColor centre(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(SaverController, AStillFadesInOnANewRevisionOrPathOnlyAndAMissingOneIsBlack)
{
    Saver s;
    const QString red = s.media(QStringLiteral("saver-still-1.png"), Qt::red);
    const QString blue = s.media(QStringLiteral("saver-still-2.png"), Qt::blue);
    s.state(1, red, std::nullopt);
    s.controller.setUp();
    ASSERT_TRUE(waitUntil([&] { return s.surface.fades == 1; }));
    EXPECT_EQ(centre(s.surface.still), QColor(Qt::red));

    struct Step
    {
        const char *name;
        qint64 revision;
        std::optional<QString> still;
        // Running totals since the fixture was built, not changes per step: setUp has already led
        // to one fade, so the first step expects 1 again.
        int fades;
        int clears;
        QColor shown;
    };
    const QList<Step> steps{
        {"same revision, same still: nothing", 1, red, 1, 0, Qt::red},
        {"same revision, another still", 1, blue, 2, 0, Qt::blue},
        {"new revision, same still", 2, blue, 3, 0, Qt::blue},
        {"no still", 3, std::nullopt, 3, 1, QColor()},
        {"a path whose file is gone", 4, s.folder + QStringLiteral("/saver-still-9.png"), 3, 2, QColor()},
        {"the failed path is not tried again", 4, s.folder + QStringLiteral("/saver-still-9.png"), 3, 2, QColor()},
        {"back", 5, red, 4, 2, Qt::red},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        s.state(step.revision, step.still, std::nullopt);
        s.poll();
        EXPECT_EQ(s.surface.fades, step.fades);
        EXPECT_EQ(s.surface.clears, step.clears);
        EXPECT_EQ(centre(s.surface.still), step.shown);
        EXPECT_EQ(s.controller.currentRevision(), step.revision);
    }
}

TEST(SaverController, TheLoopFollowsTheRevisionTheSettingsAndTheBattery)
{
    Saver s;
    const QString still = s.media(QStringLiteral("saver-still-1.png"));
    const QString loop = s.media(QStringLiteral("saver-loop-1.mov"));
    s.state(1, still, loop);
    s.controller.setUp();
    // prepared, shown, not played before the saver runs
    ASSERT_NE(s.shownLooper(), nullptr);
    EXPECT_EQ(s.shownLooper()->path(), loop);
    EXPECT_FALSE(s.shownLooper()->isPlaying());
    s.controller.startAnimation();
    EXPECT_TRUE(s.shownLooper()->isPlaying());
    EXPECT_EQ(s.loopers.created.size(), 1);

    // the poll keeps a playing loop, and resumes a stopped one
    s.shownLooper()->setPlaying(false);
    // Moving the clock by 2 s is enough for a poll, with no real waiting.
    s.clock.advance(2s);
    EXPECT_EQ(s.loopers.created.size(), 1);
    EXPECT_TRUE(s.shownLooper()->isPlaying());

    // a new revision rebuilds it even with the same path
    s.state(2, still, loop);
    s.clock.advance(2s);
    EXPECT_EQ(s.loopers.created.size(), 2);
    // Two created but one living shows that the old looper was destroyed, not just hidden.
    EXPECT_EQ(s.loopers.livingCount(), 1);
    EXPECT_TRUE(s.shownLooper()->isPlaying());

    // loops switched off: unloaded and hidden, the battery not asked
    s.state(3, still, loop, false, true);
    s.power.setLowPowerMode(true);
    s.clock.advance(2s);
    EXPECT_EQ(s.surface.looper, nullptr);
    EXPECT_EQ(s.loopers.livingCount(), 0);
    EXPECT_EQ(s.power.reads(), 0);

    // the battery is asked only with pauseOnBattery
    s.state(4, still, loop, true, false);
    // Power-saver mode is still on from the step before, yet the loop returns, as pauseOnBattery
    // is off.
    s.clock.advance(2s);
    EXPECT_NE(s.surface.looper, nullptr);
    EXPECT_EQ(s.power.reads(), 0);

    // power-saver mode with pauseOnBattery: no loop, even on mains
    s.state(5, still, loop, true, true);
    s.clock.advance(2s);
    EXPECT_EQ(s.surface.looper, nullptr);
    s.power.setLowPowerMode(false);
    // Power-saver mode is now off, so the battery alone holds the loop back: 20 % is low, and the
    // 21 % set below is not.
    s.power.setReading({true, {{false, false, 20}}});
    s.clock.advance(2s);
    EXPECT_EQ(s.surface.looper, nullptr);
    EXPECT_GT(s.power.reads(), 0);
    // lifting the condition brings it back within one poll
    s.power.setReading({true, {{false, false, 21}}});
    s.clock.advance(2s);
    ASSERT_NE(s.surface.looper, nullptr);
    EXPECT_TRUE(s.shownLooper()->isPlaying());

    // the loop file gone: no loop
    QFile::remove(loop);
    // The revision stays 5, so the poll must look at the file itself and not only at the state.
    s.clock.advance(2s);
    EXPECT_EQ(s.surface.looper, nullptr);
}

TEST(SaverController, StoppingForgetsTheLoopSoThatStartingRebuildsIt)
{
    Saver s;
    const QString still = s.media(QStringLiteral("saver-still-1.png"));
    const QString loop = s.media(QStringLiteral("saver-loop-1.mov"));
    s.state(1, still, loop);
    s.controller.setUp();
    s.controller.startAnimation();
    ASSERT_TRUE(waitUntil([&] { return s.surface.fades == 1; }));
    s.controller.stopAnimation();
    EXPECT_EQ(s.surface.looper, nullptr);
    EXPECT_EQ(s.loopers.livingCount(), 0);
    EXPECT_EQ(s.controller.currentLoopPath(), std::nullopt);
    EXPECT_FALSE(s.surface.still.isNull()); // the still stays
    // no poll while stopped
    EXPECT_TRUE(s.clock.activeTimers().isEmpty());
    s.controller.startAnimation();
    ASSERT_NE(s.shownLooper(), nullptr);
    EXPECT_TRUE(s.shownLooper()->isPlaying());
    // A second looper is built although revision and path are unchanged, while the still, kept
    // through the stop, does not fade again.
    EXPECT_EQ(s.loopers.created.size(), 2);
    EXPECT_EQ(s.surface.fades, 1);

    // off screen: loop and still go, and come back at the next start
    s.controller.windowLost();
    EXPECT_TRUE(s.surface.still.isNull());
    EXPECT_EQ(s.surface.looper, nullptr);
    s.controller.startAnimation();
    EXPECT_TRUE(waitUntil([&] { return s.surface.fades == 2; }));
    EXPECT_NE(s.surface.looper, nullptr);
}

TEST(SaverController, TheContainersStateServesWhenTheFoldersIsCorruptAndNothingIsWritten)
{
    Saver s;
    const QString red = s.media(QStringLiteral("saver-still-1.png"), Qt::red);
    SaverSnapshot state;
    state.revision = 7;
    state.stillPath = red;
    // Only the container holds a readable state, and its revision 7 tells below which of the two
    // was used.
    ASSERT_EQ(state.save(*WidgetSnapshot::container()), std::nullopt);
    QFile corrupt(s.folder + QStringLiteral("/saver-state.json"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("{\"revision\": ");
    corrupt.close();

    const auto listing = [&] {
        QStringList files;
        for (const QString &folder : {s.folder, *WidgetSnapshot::container()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QFileInfo info(path);
                // Path, size and time in milliseconds: a rewrite with the same content still
                // changes the entry. The list is sorted afterwards because QDirIterator promises
                // no order.
                files << path + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);
            }
        }
        files.sort();
        return files;
    };
    const QStringList before = listing();
    s.controller.setUp();
    s.controller.startAnimation();
    ASSERT_TRUE(waitUntil([&] { return s.surface.fades == 1; }));
    EXPECT_EQ(s.controller.currentRevision(), 7);
    s.clock.advance(10s);
    s.controller.stopAnimation();
    EXPECT_EQ(listing(), before);
}

TEST(SaverController, MediaAreOpenedOnlyAsRegularFilesInsideTheSharedFolders)
{
    Saver s;
    const SaverController::Folders folders{s.folder, WidgetSnapshot::container()};
    const QString inside = s.media(QStringLiteral("saver-still-1.png"));
    const QString outside = TestEnvironment::path(QStringLiteral("elsewhere.png"));
    QFile::copy(inside, outside);
    // Its name lies in the shared folder but its target outside, so a check of the path's folder
    // alone would let it through.
    const QString link = s.folder + QStringLiteral("/saver-still-2.png");
    ASSERT_TRUE(QFile::link(outside, link));
    // Opening a pipe to read blocks until something opens it for writing, which is why the type
    // must be checked before the file is opened.
    const QString fifo = s.folder + QStringLiteral("/saver-still-3.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(s.folder + QStringLiteral("/sub"));
    const QString deeper = s.folder + QStringLiteral("/sub/saver-still-4.png");
    QFile::copy(inside, deeper);

    EXPECT_TRUE(SaverController::isMediaFile(inside, folders));
    EXPECT_FALSE(SaverController::isMediaFile(outside, folders));
    EXPECT_FALSE(SaverController::isMediaFile(link, folders));
    EXPECT_FALSE(SaverController::isMediaFile(fifo, folders));
    EXPECT_FALSE(SaverController::isMediaFile(deeper, folders));
    // Starts with the folder's path, yet `sub/..` leads back to the folder and the next `..` out
    // of it.
    EXPECT_FALSE(SaverController::isMediaFile(s.folder + QStringLiteral("/sub/../../elsewhere.png"), folders));
    EXPECT_FALSE(SaverController::isMediaFile(QStringLiteral("saver-still-1.png"), folders));

    // a pipe named as the still or the loop does not hang the poll
    s.state(1, fifo, fifo);
    QElapsedTimer timer;
    timer.start();
    s.controller.setUp();
    s.controller.startAnimation();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(s.surface.clears, 1);
    EXPECT_EQ(s.surface.looper, nullptr);
    EXPECT_TRUE(SaverController::downsampledImage(fifo, 3840).isNull());
}

TEST(SaverController, AHugeStillDecodesBoundedAndAnUndecodableOneIsBlack)
{
    Saver s;
    const QString huge = s.folder + QStringLiteral("/saver-still-1.jpg");
    {
        QImage image(16000, 900, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 200));
        ASSERT_TRUE(image.save(huge, "JPEG", 70));
    }
    const QImage bounded = SaverController::downsampledImage(huge, 3840);
    EXPECT_EQ(bounded.width(), 3840);
    // 900 × 3840 / 16000 = 216 rows keeps the proportions; the bound leaves one more for rounding.
    EXPECT_LE(bounded.height(), 217);

    const QString broken = s.folder + QStringLiteral("/saver-still-2.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF not really");
    file.close();
    s.state(1, broken, std::nullopt);
    s.controller.setUp();
    ASSERT_TRUE(waitUntil([&] { return s.surface.clears == 1; }));
    EXPECT_EQ(s.surface.fades, 0);
}

TEST(SaverController, TheBatteryIsLowInPowerSaverModeOrOnBatteryBelow21Percent)
{
    using Info = Platform::PowerSourceInfo;
    struct Case
    {
        const char *name;
        bool lowPower;
        Platform::PowerReading reading;
        bool low;
    };
    // Charge counts only on battery: 5 % on mains is not low, 20 % on battery is. An unknown
    // charge or an empty list is not low, and of 80 % and 3 % the first decides.
    const QList<Case> cases{
        {"power saver on mains", true, {false, {}}, true},
        {"on battery at 20 %", false, {true, {Info{false, false, 20}}}, true},
        {"on battery at 21 %", false, {true, {Info{false, false, 21}}}, false},
        {"on mains at 5 %", false, {false, {Info{true, true, 5}}}, false},
        {"on battery, charge unknown", false, {true, {Info{false, false, std::nullopt}}}, false},
        {"on battery, no source", false, {true, {}}, false},
        {"only the first source counts", false, {true, {Info{false, false, 80}, Info{false, false, 3}}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Testing::TestPowerSource power;
        power.setLowPowerMode(c.lowPower);
        power.setReading(c.reading);
        EXPECT_EQ(SaverController::isLowBattery(power), c.low);
    }
}
