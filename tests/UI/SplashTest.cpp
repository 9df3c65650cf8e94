/*
 * Covers the splash in three layers: the timeline that turns seconds into positions and colours,
 * the outlines of the word's letters, and the controller that decides whether to show the panel
 * and when to end it. The controller runs on a manual clock against a fake desktop, whose panel
 * and gallery windows record what they are told. A normal run lasts 9.6 s up to the reveal and 0.8
 * s more while panel and gallery change places. A still frame and a skip reach that same reveal by
 * a shorter way.
 */
#include "Foundation/Defaults.h"
#include "UI/Splash/SplashController.h"
#include "UI/Splash/SplashDesktop.h"
#include "UI/Splash/SplashGlyphs.h"
#include "UI/Splash/SplashTimeline.h"
#include "UI/Splash/SplashViewModel.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestMotionPreference.h"

#include "TestEnvironment.h"

#include <QGuiApplication>

#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// --- the timeline -----------------------------------------------------------

TEST(SplashTimelineTest, ValuesAtTheTellingInstants)
{
    struct Row
    {
        double t;
        // A NaN in a row means that the value is not checked at that instant.
        double firstLetter, lastLetter, tracking, sunX, sunY, daylight, night, lantern, lamp, exit;
    };
    const Row rows[] = {
        // nothing yet: night, the sun under the left horizon
        {0, 0, 0, 0.205, -0.06, -0.05, 0, 1, 0, 0, 0},
        // a clock set back counts as the start
        {-3, 0, 0, 0.205, -0.06, -0.05, 0, 1, 0, 0, 0},
        {0.8, 0, 0, 0.205, std::nan(""), std::nan(""), 0, std::nan(""), 0, 0, 0},
        // letters in, the row closed up
        {2.6, 1, 1, -0.015, std::nan(""), std::nan(""), std::nan(""), 0, 0, 0, 0},
        // noon: the sun at its highest over the word, full daylight
        {4, 1, 1, -0.015, 0.5, 0.75, 1, 0, 0, 0, 0},
        {8.6, 1, 1, -0.015, 1.06, -0.05, 0, 0.811, 1, 1, 0},
        {10.4, 1, 1, -0.015, 1.06, -0.05, 0, 1, 1, 1, 1},
        {60, 1, 1, -0.015, 1.06, -0.05, 0, 1, 1, 1, 1},
    };
    for (const auto &row : rows) {
        const SplashTimeline line{row.t};
        // The tolerance of 0.002 lets the rows hold rounded figures such as 0.811.
        auto expect = [&](const char *what, double seen, double wanted) {
            if (!std::isnan(wanted)) {
                EXPECT_NEAR(seen, wanted, 0.002) << what << " at t = " << row.t;
            }
        };
        // The word has eight letters, so index 7 is the last. It starts at 0.8 + 7 * 0.1 = 1.5 s
        // and is complete 1.1 s later, which is why the 2.6 s row expects 1 for both ends of the
        // word.
        expect("first letter", line.letter(0), row.firstLetter);
        expect("last letter", line.letter(7), row.lastLetter);
        expect("tracking", line.tracking(), row.tracking);
        expect("sun x", line.sun().x(), row.sunX);
        expect("sun y", line.sun().y(), row.sunY);
        expect("daylight", line.daylight(), row.daylight);
        expect("night", line.night(), row.night);
        expect("lantern", line.lantern(), row.lantern);
        expect("lamp", line.lamp(), row.lamp);
        // The exit runs from 9.6 s to 10.4 s, the same 0.8 s that the controller takes for its
        // reveal.
        expect("exit", line.exit(), row.exit);
    }
}

TEST(SplashTimelineTest, InkSunlightAndTheLegalLine)
{
    // at noon the sun lights the word fully and the ink is dark brown
    EXPECT_NEAR(SplashTimeline{4}.titleSunlight(), 1, 1e-9);
    EXPECT_EQ(SplashTimeline{4}.ink(), QColor(70, 44, 34));
    EXPECT_EQ(SplashTimeline{4}.legalInk(), QColor(27, 25, 52));
    // cream at night, and no sunlight below the horizon
    EXPECT_EQ(SplashTimeline{8.6}.ink(), QColor(251, 243, 230));
    EXPECT_NEAR(SplashTimeline{0}.titleSunlight(), 0, 1e-9);
    EXPECT_EQ(SplashTimeline{8.6}.legalInk(), QColor(251, 243, 230));
    // each letter takes 1.1 s, 0.1 s after the one before
    EXPECT_NEAR(SplashTimeline{1.45}.letter(1), 0.5, 1e-9);
    EXPECT_EQ(SplashTimeline{1.45}.letter(7), 0);
    // A time that is not a number counts as the start, so no NaN gets into the drawing.
    EXPECT_EQ(SplashTimeline::seg(std::nan(""), 0, 1), 0);
    // the row spreads by 0.22 em of 62 px before the letters come
    EXPECT_NEAR(SplashTimeline{0}.spread(), 0.22 * 62, 1e-9);
    EXPECT_NEAR(SplashTimeline{3}.spread(), 0, 1e-9);

    EXPECT_EQ(SplashViewModel::legal(QStringLiteral("1.4 (57)")), QStringLiteral("Morivane™ · Version 1.4 (57) · Tous droits réservés"));
    // without a version the two separators stand side by side
    EXPECT_EQ(SplashViewModel::legal({}), QStringLiteral("Morivane™ ·  · Tous droits réservés"));
}

TEST(SplashGlyphsTest, OnePlacedOutlinePerGlyphAndASizeRoundedUp)
{
    const auto &word = SplashGlyphs::word();
    ASSERT_EQ(word.paths.size(), 8);
    // A size equal to its own ceiling is a whole number of pixels.
    EXPECT_EQ(word.size.width(), std::ceil(word.size.width()));
    EXPECT_EQ(word.size.height(), std::ceil(word.size.height()));
    // Joins the bounding boxes of all the letters, so the limits checked after the loop hold for
    // the word as a whole. They leave a pixel or two of slack for outlines that reach slightly
    // past their box.
    QRectF ink;
    double lastLeft = -1;
    for (const auto &path : word.paths) {
        ASSERT_FALSE(path.isEmpty());
        // in line order, left to right
        EXPECT_GT(path.boundingRect().left(), lastLeft);
        lastLeft = path.boundingRect().left();
        ink |= path.boundingRect();
    }
    // the letters stand inside the word's box, baseline at the ascent
    EXPECT_GE(ink.top(), -1);
    EXPECT_LE(ink.right(), word.size.width() + 2);
    EXPECT_GT(ink.height(), 30);
    EXPECT_LE(ink.bottom(), word.size.height() + 1);

    // a glyph without an outline keeps its place in the list
    const auto spaced = SplashGlyphs::build(SplashGlyphs::font(QGuiApplication::font().family()), QStringLiteral("Mo ri"));
    ASSERT_EQ(spaced.paths.size(), 5);
    EXPECT_TRUE(spaced.paths[2].isEmpty());
    EXPECT_FALSE(spaced.paths[3].isEmpty());
    // The gap still takes up width: the letter after it starts to the right of where the "o" ends.
    EXPECT_GT(spaced.paths[3].boundingRect().left(), spaced.paths[1].boundingRect().right());
}

// --- the controller ---------------------------------------------------------

struct Fade
{
    double to;
    std::chrono::milliseconds duration;
};

// Writes what it is told into a shared record. The controller owns and destroys the panel, so the
// tests keep the record, which outlives it and can tell that `destroyed` was set.
class FakePanel : public SplashPanel
{
public:
    struct Record
    {
        std::optional<QDateTime> start;
        std::optional<double> frozen;
        std::optional<QPoint> position;
        double opacity = 1;
        QList<Fade> fades;
        bool easeIn = false;
        bool shown = false;
        bool destroyed = false;
        // Counts the calls to play(), which tells a restart by a skip apart from the first start.
        int plays = 0;
    };
    explicit FakePanel(std::shared_ptr<Record> record)
        : r(std::move(record))
    {
    }
    ~FakePanel() override { r->destroyed = true; }
    void play(const QDateTime &start, std::optional<double> frozen) override
    {
        r->start = start;
        r->frozen = frozen;
        ++r->plays;
    }
    void moveTo(QPoint topLeft) override { r->position = topLeft; }
    double opacity() const override { return r->opacity; }
    void setOpacity(double opacity) override { r->opacity = opacity; }
    // The opacity jumps to its end value at once and no animation runs, so tests read the list of
    // fades for the timing. `easeIn` stays true once any fade has asked for it.
    void fadeTo(double opacity, std::chrono::milliseconds duration, bool easeInOut) override
    {
        r->fades.append({opacity, duration});
        r->easeIn = r->easeIn || easeInOut;
        r->opacity = opacity;
    }
    void show() override { r->shown = true; }
    void hide() override { r->shown = false; }

    std::shared_ptr<Record> r;
};

// Stands for a gallery window and stays owned by the fake desktop. Its fades also finish at once,
// so `alpha` shows the target as soon as the reveal begins.
class FakeGalleryWindow : public SplashGalleryWindow
{
public:
    double opacity() const override { return alpha; }
    void setOpacity(double opacity) override { alpha = opacity; }
    void fadeTo(double opacity, std::chrono::milliseconds duration) override
    {
        fades.append({opacity, duration});
        alpha = opacity;
    }
    bool isShown() const override { return shown; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    void raise() override { ++raised; }
    std::optional<QRect> screenArea() const override { return area; }

    double alpha = 1;
    bool shown = true;
    int raised = 0;
    QList<Fade> fades;
    std::optional<QRect> area;
};

class FakeDesktop : public SplashDesktop
{
public:
    std::unique_ptr<SplashPanel> createPanel() override
    {
        // Stands for a system that cannot give a panel. The controller then gets null and has to
        // let the gallery through.
        if (!canMakePanel)
            return nullptr;
        // Each panel gets a new record. A test that keeps its own pointer to the old one can still
        // read it afterwards.
        panel = std::make_shared<FakePanel::Record>();
        auto made = std::make_unique<FakePanel>(panel);
        live = made.get();
        return made;
    }
    std::optional<QRect> mainScreenArea() const override { return screen; }
    bool compositing() const override { return composited; }
    // The list is built anew on each call from windows this object owns, so the pointers are good
    // only while `windows` keeps them.
    QList<SplashGalleryWindow *> galleryWindows() override
    {
        QList<SplashGalleryWindow *> list;
        for (auto &w : windows)
            list.append(w.get());
        return list;
    }
    // Adds the window silently. A test calls changed() afterwards to let the controller hear of
    // it, as the real desktop would announce one that appears later.
    FakeGalleryWindow &addWindow()
    {
        windows.push_back(std::make_unique<FakeGalleryWindow>());
        return *windows.back();
    }
    void changed() { Q_EMIT galleryChanged(); }

    bool canMakePanel = true;
    bool composited = true;
    std::optional<QRect> screen = QRect(0, 0, 1920, 1080);
    std::shared_ptr<FakePanel::Record> panel;
    // Needed to emit the panel's own signal, which the record cannot do. It turns null by itself
    // when the controller destroys the panel.
    QPointer<FakePanel> live; // the panel object itself, while it lives
    std::vector<std::unique_ptr<FakeGalleryWindow>> windows;
};

class SplashControllerTest : public ::testing::Test
{
protected:
    // Replaces any earlier controller, so one test can go through several starts with other
    // settings or launch flags.
    SplashController &make(SplashController::Launch launch = {})
    {
        controller = std::make_unique<SplashController>(clock, defaults, desktop, motion, launch);
        return *controller;
    }
    double elapsed() const { return double(t0.msecsTo(clock.now())) / 1000; }

    const QDateTime t0{QDate(2026, 3, 1), QTime(9, 0), Qt::UTC};
    Platform::Testing::ManualClock clock{t0};
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    FakeDesktop desktop;
    Platform::Testing::TestMotionPreference motion{false};
    // Declared last and so destroyed first, while the clock, the settings, the desktop and the
    // motion preference it was given still exist.
    std::unique_ptr<SplashController> controller;
};

TEST_F(SplashControllerTest, WhenTheSplashShows)
{
    const QVariant absent;
    struct Row
    {
        const char *name;
        bool atLogin, testMode;
        QVariant splash, splashTime;
        bool onboarded, force, shows;
    };
    // The rows set out an order of precedence. A login launch or test mode rules the splash out
    // whatever else is set; next, a `splash` of false beats both force and a preview. After that
    // any one reason is enough: `splash` true, force, a preview time, or an onboarding not yet
    // done. A `splash` that is not a Boolean is passed over, so "oui" changes neither outcome.
    const Row rows[] = {
        {"first run", false, false, absent, absent, false, false, true},
        {"onboarded", false, false, absent, absent, true, false, false},
        {"onboarded, forced", false, false, absent, absent, true, true, true},
        {"splash true", false, false, true, absent, true, false, true},
        {"splash false", false, false, false, absent, false, false, false},
        {"splash false beats force", false, false, false, absent, false, true, false},
        {"splash false beats a preview", false, false, false, 3.0, true, false, false},
        {"splash not a Boolean is absent", false, false, QStringLiteral("oui"), absent, true, false, false},
        {"splash not a Boolean, first run", false, false, QStringLiteral("oui"), absent, false, false, true},
        {"preview", false, false, absent, 4.0, true, false, true},
        {"login launch", true, false, true, absent, false, true, false},
        {"test mode", false, true, true, absent, false, true, false},
    };
    for (const auto &row : rows) {
        defaults.remove(QStringLiteral("splash"));
        defaults.remove(QStringLiteral("splashTime"));
        // An invalid QVariant stands for a missing key, which the removal above has already
        // arranged.
        if (row.splash.isValid())
            defaults.set(QStringLiteral("splash"), row.splash);
        if (row.splashTime.isValid())
            defaults.set(QStringLiteral("splashTime"), row.splashTime);
        defaults.set(QStringLiteral("hasOnboarded"), row.onboarded);
        // Drops the record of the row before, so a panel found afterwards was made by this row.
        desktop.panel.reset();
        auto &splash = make({row.atLogin, row.testMode});
        EXPECT_EQ(splash.showIfNeeded(row.force), row.shows) << row.name;
        EXPECT_EQ(splash.isShowing(), row.shows) << row.name;
        EXPECT_EQ(desktop.panel != nullptr, row.shows) << row.name;
    }
}

TEST_F(SplashControllerTest, AFullRunFadesInPlaysRevealsAndEnds)
{
    auto &gallery = desktop.addWindow();
    auto &splash = make();
    // an early look does not move the animation's start
    clock.advance(3s);
    EXPECT_FALSE(splash.isShowing());
    ASSERT_TRUE(splash.showIfNeeded(false));
    const auto shownAt = clock.now();
    auto panel = desktop.panel;
    // The animation counts from the moment the splash is shown, 3 s after the controller was made,
    // and not from the controller's construction.
    EXPECT_EQ(panel->start, shownAt);
    EXPECT_FALSE(panel->frozen);
    EXPECT_TRUE(panel->shown);
    ASSERT_EQ(panel->fades.size(), 1);
    EXPECT_EQ(panel->fades[0].to, 1);
    EXPECT_EQ(panel->fades[0].duration, 800ms);
    EXPECT_TRUE(panel->easeIn);
    // The gallery is made transparent as soon as the splash is up, not at the end of the panel's
    // fade.
    EXPECT_EQ(gallery.alpha, 0);

    // The reveal comes 9600 ms after the showing: one millisecond earlier the panel has only its
    // fade-in and the gallery none at all.
    clock.advance(9599ms);
    EXPECT_TRUE(panel->fades.size() == 1 && gallery.fades.isEmpty());
    clock.advance(1ms);
    // the reveal: panel out, gallery in, over 0.8 s
    ASSERT_EQ(panel->fades.size(), 2);
    EXPECT_EQ(panel->fades[1].to, 0);
    EXPECT_EQ(panel->fades[1].duration, 800ms);
    ASSERT_EQ(gallery.fades.size(), 1);
    EXPECT_EQ(gallery.fades[0].to, 1);
    EXPECT_EQ(gallery.raised, 1);
    EXPECT_TRUE(splash.isShowing());
    clock.advance(799ms);
    EXPECT_TRUE(splash.isShowing());
    clock.advance(1ms);
    EXPECT_FALSE(splash.isShowing());
    // The end destroys the panel and does not merely hide it. The record stays readable because
    // the test holds a share in it.
    EXPECT_TRUE(panel->destroyed);
    EXPECT_EQ(gallery.alpha, 1);
}

TEST_F(SplashControllerTest, ReducedMotionShowsOneStillFrameForLess)
{
    motion.setReduceMotion(true);
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    auto panel = desktop.panel;
    // The still picture is the timeline at 8.6 s, where lantern and lamp are fully lit and the
    // exit has not begun. It stands for 1.2 s with no fade-in, then takes the usual 0.8 s to go:
    // 2.0 s in all.
    EXPECT_EQ(panel->frozen, 8.6);
    EXPECT_EQ(panel->opacity, 1);
    EXPECT_TRUE(panel->fades.isEmpty());
    clock.advance(1199ms);
    EXPECT_TRUE(panel->fades.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(panel->fades.size(), 1);
    clock.advance(800ms);
    EXPECT_FALSE(splash.isShowing());
    EXPECT_EQ(elapsed(), 2.0);
}

TEST_F(SplashControllerTest, APreviewWaitsForAClickHoweverLate)
{
    defaults.set(QStringLiteral("hasOnboarded"), true);
    // The time is stored as text here and still read as a number.
    defaults.set(QStringLiteral("splashTime"), QStringLiteral("5.5"));
    auto &gallery = desktop.addWindow();
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    auto panel = desktop.panel;
    EXPECT_EQ(panel->frozen, 5.5);
    EXPECT_EQ(panel->opacity, 1);
    // A preview sets no timer at all, so however much time passes, it cannot end by itself.
    EXPECT_TRUE(clock.activeTimers().isEmpty());
    clock.advance(60s);
    EXPECT_TRUE(splash.isShowing());
    EXPECT_EQ(gallery.alpha, 0);

    // long past 9.6 s, a click still ends it: the picture plays its exit
    ASSERT_TRUE(desktop.live);
    Q_EMIT desktop.live->skipRequested();
    // The start is moved to 9.6 s before now, which puts the timeline at the beginning of its
    // exit, and the frozen time is dropped so that the picture moves again.
    EXPECT_EQ(panel->start, clock.now().addMSecs(-9600));
    EXPECT_FALSE(panel->frozen);
    // Advancing by nothing runs what is due at this very instant: the skip leaves the reveal to
    // the clock and does not do it within the call.
    clock.advance(0ms);
    EXPECT_EQ(gallery.fades.size(), 1);
    clock.advance(800ms);
    EXPECT_FALSE(splash.isShowing());
    EXPECT_EQ(gallery.alpha, 1);
}

TEST_F(SplashControllerTest, APreviewTimeThatIsNoNumberShowsTheStart)
{
    defaults.set(QStringLiteral("splashTime"), QStringLiteral("bientôt"));
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    // Text that is no number still counts as a preview, frozen at 0.
    EXPECT_EQ(desktop.panel->frozen, 0.0);
}

TEST_F(SplashControllerTest, ASkipEndsItAtOnceButNotTwice)
{
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    auto panel = desktop.panel;
    clock.advance(2s);
    splash.skip();
    EXPECT_EQ(panel->start, clock.now().addMSecs(-9600));
    // One play for the showing and one for the skip. The count must stay at 2 through the second
    // skip, which would otherwise begin the exit again.
    EXPECT_EQ(panel->plays, 2);
    clock.advance(0ms);
    EXPECT_TRUE(splash.revealing());
    // a second skip during the reveal changes nothing
    clock.advance(400ms);
    splash.skip();
    EXPECT_EQ(panel->plays, 2);
    clock.advance(399ms);
    EXPECT_TRUE(splash.isShowing());
    clock.advance(1ms);
    EXPECT_FALSE(splash.isShowing());
    // 2 s before the skip and 0.8 s of reveal: the second skip at 2.4 s neither shortened nor
    // lengthened it.
    EXPECT_EQ(elapsed(), 2.8);
    // and after the end
    splash.skip();
    EXPECT_FALSE(splash.isShowing());
}

TEST_F(SplashControllerTest, TheGalleryStaysTransparentUntilTheReveal)
{
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    // opened 0.35 s later, activated: hidden again each time
    auto &gallery = desktop.addWindow();
    clock.advance(350ms);
    desktop.changed();
    EXPECT_EQ(gallery.alpha, 0);
    // Plays the part of a window made opaque again while the splash is still up. The next change
    // has to hide it once more.
    gallery.alpha = 1;
    desktop.changed();
    EXPECT_EQ(gallery.alpha, 0);
    // 350 + 9250 = 9600 ms, the moment of the reveal: a gallery that arrives late does not put it
    // off.
    clock.advance(9250ms);
    EXPECT_EQ(gallery.raised, 1);
    // once revealing, a change no longer hides it
    desktop.changed();
    EXPECT_EQ(gallery.alpha, 1);
}

TEST_F(SplashControllerTest, CentredOnTheMainScreenThenOnceOnTheGallerysScreen)
{
    // The panel measures 640 by 400, so on 1920 by 1080 it stands at (640, 340). Halves are
    // rounded away from zero: 1921 gives 640.5 and so 641, while on the screen left of the origin
    // -1921 + 640.5 = -1280.5 becomes -1281.
    EXPECT_EQ(SplashController::centre(QRectF(0, 0, 1921, 1081)), QPoint(641, 341));
    EXPECT_EQ(SplashController::centre(QRectF(-1921, -1081, 1921, 1081)), QPoint(-1281, -741));
    EXPECT_EQ(SplashController::centre(QRectF(0, 0, 1920, 1080)), QPoint(640, 340));

    desktop.screen = QRect(0, 27, 1920, 1053);
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    // The area starts 27 px down: 27 + (1053 - 400) / 2 = 353.5, rounded to 354.
    EXPECT_EQ(desktop.panel->position, QPoint(640, 354));
    auto &gallery = desktop.addWindow();
    gallery.area = QRect(1920, 0, 2560, 1440);
    desktop.changed();
    // On the gallery's screen (2560 - 640) / 2 = 960 is added to its left edge at 1920, and (1440
    // - 400) / 2 = 520. The panel makes this move once; when the gallery changes screen again it
    // stays.
    EXPECT_EQ(desktop.panel->position, QPoint(1920 + 960, 520));
    gallery.area = QRect(0, 0, 1920, 1080);
    desktop.changed();
    EXPECT_EQ(desktop.panel->position, QPoint(1920 + 960, 520));
}

TEST_F(SplashControllerTest, NoScreenLeavesThePanelWhereItIs)
{
    desktop.screen.reset();
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    // The position is still unset, so moveTo() was not called at all, yet the splash is shown.
    EXPECT_FALSE(desktop.panel->position);
}

TEST_F(SplashControllerTest, APanelThatCannotBeMadeHoldsNothingBack)
{
    desktop.canMakePanel = false;
    auto &gallery = desktop.addWindow();
    auto &splash = make();
    // Even a forced splash reports false when there is no panel. Later changes leave the gallery
    // opaque and no timer is left running, so nothing waits for a reveal that would not come.
    EXPECT_FALSE(splash.showIfNeeded(true));
    EXPECT_FALSE(splash.isShowing());
    desktop.changed();
    EXPECT_EQ(gallery.alpha, 1);
    EXPECT_TRUE(clock.activeTimers().isEmpty());
}

TEST_F(SplashControllerTest, WithoutACompositorNothingFadesAndTheGalleryStaysUnmapped)
{
    desktop.composited = false;
    auto &gallery = desktop.addWindow();
    auto &splash = make();
    ASSERT_TRUE(splash.showIfNeeded(false));
    auto panel = desktop.panel;
    EXPECT_EQ(panel->opacity, 1);
    EXPECT_TRUE(panel->fades.isEmpty());
    // Opacity is of no use without a compositor, so the window itself is hidden and its alpha
    // stays at 1. One that shows itself during the splash is hidden again at the next change.
    EXPECT_FALSE(gallery.shown);
    EXPECT_EQ(gallery.alpha, 1);
    gallery.shown = true;
    desktop.changed();
    EXPECT_FALSE(gallery.shown);
    clock.advance(9600ms);
    // the panel leaves at once and the gallery comes up
    EXPECT_FALSE(panel->shown);
    EXPECT_TRUE(panel->fades.isEmpty());
    EXPECT_TRUE(gallery.shown);
    EXPECT_EQ(gallery.raised, 1);
    // The controller still counts the 0.8 s of the reveal although nothing fades, and reports the
    // splash as over only after that.
    clock.advance(800ms);
    EXPECT_FALSE(splash.isShowing());
}

} // namespace
