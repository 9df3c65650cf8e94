/*
 * Drives the mini player through its settings, placement, resizing and automatic appearance, with
 * a clock that moves when a test advances it. A departure of the gallery window leads to a
 * question about installed widgets, and the answer decides whether the player shows, after its
 * conditions are checked again. A resize writes the new size at once and then moves the frame step
 * by step on the clock. Settings, window and doubles belong to the fixture and outlast each
 * player, so a test can build a new player on what the last one stored. A dismissal blocks
 * automatic shows until a gallery window returns; a plain hide does not.
 */
#include "App/MiniPlayer.h"

#include "Foundation/Defaults.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestWidgetCenter.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "TestMiniPlayerWindow.h"

#include <QSignalSpy>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using Size = MiniPlayerControl::Size;

namespace {

const QRect kScreen(0, 0, 1440, 875);
const std::optional<QString> kGallery = QStringLiteral("gallery");

// One mini player on doubles: settings in a file of the test, a manual
// clock, the motion setting and the widget question the test answers.
class MiniPlayerTest : public ::testing::Test
{
protected:
    // Builds a new player on the same settings and the same window, replacing the previous one, so
    // references from an earlier make() dangle afterwards. The callbacks read the fixture when
    // they run, which lets a test change `playing` between a departure and the widget answer.
    MiniPlayer &make()
    {
        mini = std::make_unique<MiniPlayer>(defaults, clock, motion, widgets);
        mini->setWindow(&window);
        mini->shouldAppear = [this] { return playing; };
        mini->togglePlayback = [this] { ++toggles; };
        mini->openGallery = [this] { ++galleryOpens; };
        return *mini;
    }
    // Bottom-right corner of the window at `corner`, already shown in `size`.
    void openAt(Size size, QPoint corner)
    {
        // The stored frame is a top-left origin plus a size, so the dimensions are subtracted from
        // the corner: compact is 356 by 64, and corner (1000, 775) gives origin (644, 711). Both
        // keys are written before make() so that the new player finds them.
        const QSize dims = MiniPlayerControl::dimensions(size);
        defaults.set(MiniPlayer::sizeKey(), MiniPlayerControl::rawValue(size));
        defaults.set(MiniPlayer::frameKey(), QVariantMap{{QStringLiteral("x"), corner.x() - dims.width()},
                                                         {QStringLiteral("y"), corner.y() - dims.height()},
                                                         {QStringLiteral("width"), dims.width()},
                                                         {QStringLiteral("height"), dims.height()}});
        make().show();
    }
    // Goes 20 ms past the nominal duration, so the last step falls inside the advance.
    void finishAnimation() { clock.advance(MiniPlayer::kResizeDuration + 20ms); }

    Defaults defaults{TestEnvironment::path(QStringLiteral("mini-settings.json"))};
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC)};
    Platform::Testing::TestMotionPreference motion;
    Platform::Testing::TestWidgetCenter widgets;
    TestMiniPlayerWindow window;
    // Declared after the settings, the doubles and the window, so the player is destroyed before
    // the objects it was given.
    std::unique_ptr<MiniPlayer> mini;
    bool playing = true;
    int toggles = 0;
    int galleryOpens = 0;
};

TEST_F(MiniPlayerTest, SettingsAreReadWithTheirDefaultsAndEveryAssignmentWrites)
{
    struct Case
    {
        QVariant size;
        QVariant automatic;
        Size expectedSize;
        bool expectedAutomatic;
    };
    // A value of the wrong kind counts as absent: the unknown size "large" and the number 42 give
    // normal, and the text "yes" and the number 0 leave the automatic show on. Only a real boolean
    // false turns it off.
    const Case cases[] = {
        {{}, {}, Size::normal, true},
        {QStringLiteral("large"), QStringLiteral("yes"), Size::normal, true},
        {QStringLiteral("compact"), false, Size::compact, false},
        {QStringLiteral("expanded"), true, Size::expanded, true},
        {42, 0, Size::normal, true},
    };
    for (const auto &c : cases) {
        defaults.remove(MiniPlayer::sizeKey());
        defaults.remove(MiniPlayer::automaticKey());
        // An invalid variant in the table means that the key stays absent, which is the
        // first-launch case.
        if (c.size.isValid())
            defaults.set(MiniPlayer::sizeKey(), c.size);
        if (c.automatic.isValid())
            defaults.set(MiniPlayer::automaticKey(), c.automatic);
        auto &m = make();
        EXPECT_EQ(m.size(), c.expectedSize) << c.size.toString().toStdString();
        EXPECT_EQ(m.automatic(), c.expectedAutomatic) << c.automatic.toString().toStdString();
    }

    // With the key gone, the read of true below can only come from the assignment, not from a
    // value left by the loop.
    defaults.remove(MiniPlayer::automaticKey());
    auto &m = make();
    QSignalSpy changed(&m, &MiniPlayerControl::automaticChanged);
    m.setAutomatic(true); // unchanged, still written
    EXPECT_EQ(defaults.boolean(MiniPlayer::automaticKey()), true);
    EXPECT_EQ(changed.count(), 0);
    m.setAutomatic(false);
    EXPECT_EQ(defaults.boolean(MiniPlayer::automaticKey()), false);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MiniPlayerTest, TheFirstShowSitsNearThePrimaryCornerInTheStoredSize)
{
    defaults.set(MiniPlayer::sizeKey(), QStringLiteral("compact"));
    auto &m = make();
    // The first screen starts at y = 24 and is 851 high, so its bottom edge is 875. The second one
    // lies to the right and would give another corner if it were chosen.
    window.setScreens({QRect(0, 24, 1440, 851), QRect(1440, 0, 1920, 1080)});
    m.show();
    EXPECT_TRUE(m.isOpen());
    EXPECT_TRUE(window.shown());
    // A margin of 24 is kept from the right and bottom edges, which gives x = 1060 and y = 787.
    EXPECT_EQ(window.frame(), QRect(1440 - 24 - 356, 875 - 24 - 64, 356, 64));
    // the frame is kept from the first show on
    const auto saved = defaults.dictionary(MiniPlayer::frameKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("x")).toInt(), 1060);

    // a second show only brings it forward
    m.show();
    // The window is created once and shown twice; a second creation would lose the position the
    // user gave it.
    EXPECT_EQ(window.creations(), 1);
    EXPECT_EQ(window.shows(), 2);
}

TEST_F(MiniPlayerTest, ASavedFrameComesBackAndIsPushedInsideTheScreen)
{
    struct Case
    {
        QRect saved;
        QRect expected;
    };
    // A frame that sticks out is moved, not shrunk. In the second case the right edge would be
    // 1656 and the bottom 1002, so the origin becomes (1084, 723), where they meet 1440 and 875.
    const Case cases[] = {
        {QRect(300, 200, 356, 152), QRect(300, 200, 356, 152)},
        // off the right and bottom edges
        {QRect(1300, 850, 356, 152), QRect(1440 - 356, 875 - 152, 356, 152)},
        // on a screen that is gone, to the left
        {QRect(-900, 100, 356, 152), QRect(0, 100, 356, 152)},
        // origin (0, 0) is no saved frame: the first placement
        {QRect(0, 0, 356, 152), QRect(1440 - 24 - 356, 875 - 24 - 152, 356, 152)},
    };
    for (const auto &c : cases) {
        defaults.set(MiniPlayer::frameKey(), QVariantMap{{QStringLiteral("x"), c.saved.x()},
                                                         {QStringLiteral("y"), c.saved.y()},
                                                         {QStringLiteral("width"), c.saved.width()},
                                                         {QStringLiteral("height"), c.saved.height()}});
        // The window double is shared by the cases, so the last one is dropped and each show has
        // to place a new window from the saved frame.
        window.destroy();
        make().show();
        EXPECT_EQ(window.frame(), c.expected) << ::testing::PrintToString(c.saved);
    }
}

// The rule takes everything as arguments, so it is tested without a window: subtract the new size
// from the old bottom-right corner, then push the result inside the area.
TEST_F(MiniPlayerTest, TheFrameRuleKeepsTheBottomRightCornerInsideTheScreen)
{
    struct Case
    {
        Size size;
        QRect previous;
        std::optional<QRect> area;
        QRect expected;
    };
    // In the third case 275 - 432 is -157, so y is raised to 0 and the bottom edge moves down to
    // 432. In the fourth the window is larger than the area in both directions: x = 400 - 416 =
    // -16 keeps the right edge, while y = 50 keeps the top edge, so the overflow goes left and
    // down. Without an area the subtraction stands as it is: 5356 - 416 = 4940 and 5064 - 432 =
    // 4632.
    const Case cases[] = {
        // bottom-right at (1000, 775): compact → expanded → back
        {Size::expanded, QRect(644, 711, 356, 64), kScreen, QRect(584, 343, 416, 432)},
        {Size::compact, QRect(584, 343, 416, 432), kScreen, QRect(644, 711, 356, 64)},
        // bottom-right at (1000, 275): the top edge stops at the screen's
        {Size::expanded, QRect(644, 211, 356, 64), kScreen, QRect(584, 0, 416, 432)},
        // larger than the screen: its right and top edges
        {Size::expanded, QRect(10, 10, 356, 64), QRect(100, 50, 300, 200), QRect(-16, 50, 416, 432)},
        // no screen: the size only
        {Size::expanded, QRect(5000, 5000, 356, 64), std::nullopt, QRect(4940, 4632, 416, 432)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MiniPlayer::frame(c.size, c.previous, c.area), c.expected) << ::testing::PrintToString(c.previous);
}

TEST_F(MiniPlayerTest, ResizingAnimatesAroundTheCornerAndDropsRequestsMeanwhile)
{
    openAt(Size::compact, {1000, 775});
    auto &m = *mini;
    QSignalSpy sizes(&m, &MiniPlayerControl::sizeChanged);

    // growing: the larger layout at once, the frame on the clock
    window.clearFrames();
    m.grow();
    EXPECT_EQ(m.size(), Size::normal);
    EXPECT_TRUE(m.resizing());
    // The setting is written when the resize starts, so a quit during the animation would still
    // keep the requested size.
    EXPECT_EQ(defaults.string(MiniPlayer::sizeKey()), QStringLiteral("normal"));
    m.setSize(Size::expanded); // dropped, not queued, not written
    EXPECT_EQ(defaults.string(MiniPlayer::sizeKey()), QStringLiteral("normal"));
    // Partway through the animation: the height must lie strictly between 64 and 152, which rules
    // out a jump to either end.
    clock.advance(110ms);
    const QRect half = window.frame();
    EXPECT_GT(half.height(), 64);
    EXPECT_LT(half.height(), 152);
    // The corner is x + width, because QRect::right() is one less for historical reasons. It must
    // hold in the intermediate frames too, not just at the end.
    EXPECT_EQ(half.x() + half.width(), 1000);
    EXPECT_EQ(half.y() + half.height(), 775);
    finishAnimation();
    EXPECT_FALSE(m.resizing());
    EXPECT_EQ(window.frame(), QRect(644, 623, 356, 152));
    EXPECT_EQ(m.size(), Size::normal);
    // Several intermediate frames prove that the window was moved in steps.
    EXPECT_GT(window.frames().size(), 5);

    // shrinking: the smaller layout only once the window has shrunk
    m.shrink();
    EXPECT_EQ(m.size(), Size::normal);
    finishAnimation();
    EXPECT_EQ(m.size(), Size::compact);
    EXPECT_EQ(window.frame(), QRect(644, 711, 356, 64));
    // One signal for the growth and one for the shrink; the dropped request for expanded gave
    // none.
    EXPECT_EQ(sizes.count(), 2);
    m.shrink(); // nothing below compact
    EXPECT_FALSE(m.resizing());

    // the same size: no write, no animation
    defaults.remove(MiniPlayer::sizeKey());
    m.setSize(Size::compact);
    EXPECT_FALSE(m.resizing());
    EXPECT_FALSE(defaults.contains(MiniPlayer::sizeKey()));

    // the last frame is the saved one
    const auto saved = defaults.dictionary(MiniPlayer::frameKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("height")).toInt(), 64);
}

TEST_F(MiniPlayerTest, GrowingTwiceReachesExpandedOnlyAfterTheFirstAnimation)
{
    openAt(Size::compact, {1000, 775});
    mini->grow();
    // Dropped, because the first resize is still running. A queued request would take the player
    // to expanded without the third call.
    mini->grow();
    finishAnimation();
    EXPECT_EQ(mini->size(), Size::normal);
    mini->grow();
    finishAnimation();
    EXPECT_EQ(mini->size(), Size::expanded);
    EXPECT_EQ(window.frame(), QRect(584, 343, 416, 432));
    // Nothing lies above expanded, so no resize starts.
    mini->grow();
    EXPECT_FALSE(mini->resizing());
}

TEST_F(MiniPlayerTest, ReducedMotionResizesAtOnceAndWithoutAWindowOnlyTheSizeChanges)
{
    // Set before the window opens, so no step of this test is animated.
    motion.setReduceMotion(true);
    openAt(Size::expanded, {1000, 775});
    window.clearFrames();
    mini->shrink();
    EXPECT_FALSE(mini->resizing());
    EXPECT_EQ(mini->size(), Size::normal);
    // Exactly one frame, the final one: 1000 - 356 = 644 and 775 - 152 = 623.
    EXPECT_EQ(window.frames(), QList<QRect>{QRect(644, 623, 356, 152)});

    mini->hide();
    // With no window there is no frame to move, but the size still changes and is stored for the
    // next show.
    mini->shrink();
    EXPECT_EQ(mini->size(), Size::compact);
    EXPECT_EQ(defaults.string(MiniPlayer::sizeKey()), QStringLiteral("compact"));
}

TEST_F(MiniPlayerTest, HidingDuringAResizeOnlySettlesTheSize)
{
    openAt(Size::expanded, {1000, 775});
    mini->shrink();
    // Stops inside the shrink, when size() still reports the larger layout. Hiding must not lose
    // the requested size, and the clock steps that follow must not bring the window back.
    clock.advance(50ms);
    mini->hide();
    finishAnimation();
    EXPECT_EQ(mini->size(), Size::normal);
    EXPECT_FALSE(mini->resizing());
    EXPECT_FALSE(window.exists());
}

TEST_F(MiniPlayerTest, AMoveByTheUserIsSavedWhileTheWindowExists)
{
    auto &m = make();
    m.show();
    window.moveByUser(QRect(200, 300, 356, 152));
    auto saved = defaults.dictionary(MiniPlayer::frameKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("y")).toInt(), 300);
    m.hide();
    // The window is gone after hide(), so this move must not replace the stored position, and y
    // stays 300.
    window.moveByUser(QRect(700, 700, 356, 152));
    saved = defaults.dictionary(MiniPlayer::frameKey());
    EXPECT_EQ(saved->value(QStringLiteral("y")).toInt(), 300);
}

// The conditions are tested twice, before the widget question and again when its answer arrives,
// since the answer comes later and the state can change in between.
TEST_F(MiniPlayerTest, TheAutomaticShowAsksForWidgetsAndRechecksEverything)
{
    struct Case
    {
        const char *name;
        bool automatic;
        bool playing;
        bool asked;
        std::optional<QStringList> kinds;
        // Runs between the question and the answer; an empty function means that nothing changes.
        std::function<void()> meanwhile;
        bool shown;
    };
    // Where the question is not asked, `kinds` has no role. Where it is, a missing list is a
    // failed question and counts as no widget, so the player shows; only the kind "MorivaneNow" in
    // the list prevents it.
    const Case cases[] = {
        {"plays", true, true, true, QStringList{}, {}, true},
        {"setting off", false, true, false, {}, {}, false},
        {"paused", true, false, false, {}, {}, false},
        {"the now widget", true, true, true, QStringList{QStringLiteral("Small"), QStringLiteral("MorivaneNow")}, {}, false},
        {"another widget", true, true, true, QStringList{QStringLiteral("Small")}, {}, true},
        {"failed question", true, true, true, std::nullopt, {}, true},
        {"stopped meanwhile", true, true, true, QStringList{}, [this] { playing = false; }, false},
        {"gallery back meanwhile", true, true, true, QStringList{},
         [this] { mini->windowReturned(kGallery); }, false},
        {"closed meanwhile", true, true, true, QStringList{}, [this] { mini->close(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.destroy();
        // A new player for each case, so no dismissal or pending departure carries over. The
        // lambdas of the table look `mini` up when they run and so reach this player.
        make();
        mini->setAutomatic(c.automatic);
        // Set again for each case, because "stopped meanwhile" leaves it false.
        playing = c.playing;
        mini->windowLeft(kGallery);
        ASSERT_EQ(widgets.pendingQuestions(), c.asked ? 1 : 0);
        if (c.meanwhile)
            c.meanwhile();
        // Also called in the cases that asked nothing, where the player has to stay hidden.
        widgets.answer(c.kinds);
        EXPECT_EQ(mini->isOpen(), c.shown);
        EXPECT_EQ(window.shown(), c.shown);
    }
}

TEST_F(MiniPlayerTest, ANewerDepartureSupersedesThePendingShow)
{
    make();
    mini->windowLeft(kGallery);
    mini->windowLeft(kGallery);
    ASSERT_EQ(widgets.pendingQuestions(), 2);
    // This answer belongs to the first departure, which the second has replaced, so it shows
    // nothing although it reports no widget. The next answer belongs to the current departure.
    widgets.answer(QStringList{});
    EXPECT_FALSE(mini->isOpen());
    widgets.answer(QStringList{});
    EXPECT_TRUE(mini->isOpen());
    EXPECT_EQ(window.creations(), 1);
}

TEST_F(MiniPlayerTest, AfterCloseNothingShowsUntilTheGalleryReturnsAndToggleShowsRegardless)
{
    make();
    mini->toggle();
    EXPECT_TRUE(mini->isOpen());
    mini->toggle(); // the menu's toggle while open is a dismissal
    EXPECT_FALSE(mini->isOpen());

    mini->windowLeft(kGallery);
    // The dismissal stops the automatic show before the widget question, so there is none to
    // answer.
    EXPECT_EQ(widgets.pendingQuestions(), 0);

    // another window's return changes nothing
    mini->windowReturned(QStringLiteral("réglages"));
    mini->windowLeft(kGallery);
    EXPECT_EQ(widgets.pendingQuestions(), 0);

    // A name that continues "gallery", here "gallery-2", counts as the gallery and lifts the
    // dismissal.
    mini->windowReturned(QStringLiteral("gallery-2"));
    mini->windowLeft(kGallery);
    widgets.answer(QStringList{});
    EXPECT_TRUE(mini->isOpen());

    // the gallery's return hides it
    mini->windowReturned(kGallery);
    EXPECT_FALSE(mini->isOpen());

    // toggle shows whatever the conditions
    playing = false;
    mini->setAutomatic(false);
    // Playback stopped, setting off and widget present would each prevent the automatic show;
    // toggle() shows the player without asking.
    widgets.setWidgetPresent(true);
    mini->toggle();
    EXPECT_TRUE(mini->isOpen());
    EXPECT_EQ(widgets.pendingQuestions(), 0);
}

TEST_F(MiniPlayerTest, ShowGalleryOpensItAndHidesWithoutDismissing)
{
    make();
    mini->show();
    mini->showGallery();
    EXPECT_EQ(galleryOpens, 1);
    EXPECT_FALSE(mini->isOpen());
    EXPECT_FALSE(window.exists());
    // If showGallery() counted as a dismissal, this departure would ask nothing and the player
    // would stay hidden.
    mini->windowLeft(kGallery);
    widgets.answer(QStringList{});
    EXPECT_TRUE(mini->isOpen());

    // without a window nothing shows; hide only clears the flag
    mini->setWindow(nullptr);
    EXPECT_FALSE(mini->isOpen());
    mini->show();
    EXPECT_FALSE(mini->isOpen());
    mini->hide();
    EXPECT_FALSE(mini->isOpen());
}

TEST_F(MiniPlayerTest, KeysOfTheWindowReachTheCallbacks)
{
    make();
    mini->show();
    Q_EMIT window.spacePressed();
    EXPECT_EQ(toggles, 1);
    Q_EMIT window.cancelPressed();
    EXPECT_FALSE(mini->isOpen());
    // the Escape key is a dismissal
    mini->windowLeft(kGallery);
    EXPECT_EQ(widgets.pendingQuestions(), 0);
    // without a callback the key does nothing
    mini->togglePlayback = nullptr;
    Q_EMIT window.spacePressed();
    EXPECT_EQ(toggles, 1);
}

// The player is not handed these windows: it learns of them from events sent through the
// application and tells them apart by object name.
TEST_F(MiniPlayerTest, TheApplicationsWindowsTellDeparturesAndReturnsByName)
{
    make();
    LogCapture log("son");
    struct Case
    {
        QString name;
        QString line;
        bool asks;
    };
    // The number in the log line says whether the name counts as a gallery: 1 for "gallery" and
    // "gallery-2", 0 otherwise. A window without a name is logged as "?" and asks nothing.
    const Case cases[] = {
        {QStringLiteral("gallery"), QStringLiteral("fenêtre partie : gallery (galerie : 1)"), true},
        {QStringLiteral("gallery-2"), QStringLiteral("fenêtre partie : gallery-2 (galerie : 1)"), true},
        {QStringLiteral("réglages"), QStringLiteral("fenêtre partie : réglages (galerie : 0)"), false},
        {QString(), QStringLiteral("fenêtre partie : ? (galerie : 0)"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        log.clear();
        QWindow w;
        w.setObjectName(c.name);
        // Questions of earlier cases are still pending, so the difference is compared, not the
        // total.
        const int before = int(widgets.pendingQuestions());
        // minimised, as the window system reports it
        w.setWindowStates(Qt::WindowMinimized);
        QWindowStateChangeEvent minimised(Qt::WindowNoState);
        QCoreApplication::sendEvent(&w, &minimised);
        EXPECT_EQ(log.lines(), QStringList{c.line});
        EXPECT_EQ(int(widgets.pendingQuestions()) - before, c.asks ? 1 : 0);
        // closed
        QCloseEvent closing;
        QCoreApplication::sendEvent(&w, &closing);
        // Closing logs the same line as minimising, so the second event brings its count to 2.
        EXPECT_EQ(log.count(c.line), 2);
    }
    // Answers every question left by the loop; those of older departures are superseded, and the
    // newest one shows the player.
    while (widgets.pendingQuestions() > 0)
        widgets.answer(QStringList{});
    EXPECT_TRUE(mini->isOpen());

    // restored
    QWindow gallery;
    gallery.setObjectName(QStringLiteral("gallery"));
    gallery.setWindowStates(Qt::WindowNoState);
    // The old state is minimised and the window now has none, which makes this a return; the
    // gallery's return hides the player.
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    QCoreApplication::sendEvent(&gallery, &restored);
    EXPECT_FALSE(mini->isOpen());
}

} // namespace
