/*
 * Covers how the gallery window is found, raised or created, and how the application delegate uses
 * that at start, on reopening and on quitting. The coordinator looks for windows by object name
 * and calls the registered opener when none is shown or minimised. The delegate adds timing on a
 * manual clock, plus hooks that are counted here in place of their real work. Showing a new window
 * and running the revert tasks need the real event loop, so those steps are waited for with
 * waitUntil, while the delegate's own delays pass by advancing the clock.
 */
#include "UI/Shell/AppDelegate.h"
#include "UI/Shell/WindowCoordinator.h"

#include "App/Navigator.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "LogCapture.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Plain windows stand for the gallery window: the coordinator finds them by
// name as it finds the real one. The opener creates one, as the scene host does.
class WindowCoordinatorTest : public ::testing::Test
{
protected:
    // The opener leaves its window hidden, so a window that becomes visible later was shown by the
    // coordinator. The splash is given as two callbacks, one that asks whether it is showing and
    // one that cuts it short.
    WindowCoordinatorTest()
    {
        coordinator.registerOpener([this] {
            ++opened;
            windows.push_back(std::make_unique<QWindow>());
            windows.back()->setObjectName(QStringLiteral("gallery"));
            windows.back()->resize(300, 200);
        });
        coordinator.setSplash({[this] { return splashShowing; }, [this] { ++skips; }});
    }

    // Adds a window without touching `opened`, which counts the opener's calls alone. The
    // reference stays good as the vector grows, because the windows live on the heap.
    QWindow &existing(const QString &name = QStringLiteral("gallery"))
    {
        windows.push_back(std::make_unique<QWindow>());
        windows.back()->setObjectName(name);
        windows.back()->resize(300, 200);
        return *windows.back();
    }

    Navigator navigator;
    WindowCoordinator coordinator{navigator};
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC)};
    std::vector<std::unique_ptr<QWindow>> windows;
    int opened = 0;
    bool splashShowing = false;
    int skips = 0;
};

} // namespace

TEST_F(WindowCoordinatorTest, AShownWindowIsRaisedOnThePageAndNoOtherIsMade)
{
    // Shown and first in line, but under another name: the coordinator has to pass over it.
    QWindow &other = existing(QStringLiteral("mini-player"));
    other.show();
    QWindow &gallery = existing();
    gallery.show();
    // A window that is shown but fully transparent still counts as existing, and opening it brings
    // its opacity back to 1.
    gallery.setOpacity(0);
    QSignalSpy announced(&navigator, &PageNavigation::navigateRequested);
    coordinator.openGalleryWindow(QStringLiteral("settings"), true);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(navigator.pending(), QStringLiteral("settings"));
    EXPECT_EQ(gallery.opacity(), 1);
    EXPECT_TRUE(gallery.isVisible());
}

TEST_F(WindowCoordinatorTest, AMinimisedWindowIsRestored)
{
    QWindow &gallery = existing();
    gallery.show();
    // Minimised is not the same as closed: the window is restored and the opener is not called.
    gallery.setWindowStates(Qt::WindowMinimized);
    coordinator.openGalleryWindow(std::nullopt, true);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(WindowCoordinator::isMinimized(&gallery));
}

TEST_F(WindowCoordinatorTest, AHiddenOrMissingWindowIsCreatedAndBroughtForwardOnTheNextTurn)
{
    // This window stays first in the list, so the front() waited for below is this old one and not
    // the one the opener adds.
    existing(); // closed: neither shown nor minimised
    coordinator.openGalleryWindow(QStringLiteral("piece:lac"), true);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(navigator.pending(), QStringLiteral("piece:lac"));
    // the deferred step shows the first gallery window there is
    EXPECT_TRUE(waitUntil([&] { return windows.front()->isVisible(); }));
    // The wait above let the deferred step finish, so no window is taken away before it runs. From
    // here the opener's new window is the only one.
    windows.clear();
    coordinator.openGalleryWindow(std::nullopt, true);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(waitUntil([&] { return windows.front()->isVisible(); }));
}

TEST_F(WindowCoordinatorTest, TheSplashIsCutShortOnlyWhenAskedAndShowing)
{
    struct Case
    {
        bool showing;
        bool skip;
        int skips;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        // Both conditions are needed: a request with no splash on view, or a splash with no
        // request, leaves the count at 0.
        skips = 0;
        splashShowing = c.showing;
        coordinator.openGalleryWindow(std::nullopt, c.skip);
        EXPECT_EQ(skips, c.skips);
    }
}

namespace {

class AppDelegateTest : public WindowCoordinatorTest
{
protected:
    // The hooks are, in order, the purge, the splash, the revert of a try-on and the final quit.
    // With no argument the revert hook is an empty function.
    std::unique_ptr<AppDelegate> delegate(std::function<std::optional<QCoro::Task<>>()> revert = {})
    {
        return std::make_unique<AppDelegate>(
            coordinator, clock,
            AppDelegate::Hooks{[this] { ++purges; }, [this] { ++splashes; }, std::move(revert), [this] { ++quits; }});
    }

    int purges = 0;
    int splashes = 0;
    int quits = 0;
};

// Waits a real hour, far longer than any test here, so the task is still unfinished when the
// manual clock reaches the delegate's limit.
QCoro::Task<> never()
{
    QTimer timer;
    timer.start(std::chrono::hours(1));
    co_await timer;
}

} // namespace

// The window is due 350 ms after launched(): nothing has opened at 340 ms, and the decision falls
// in the next 10 ms. Whatever `meanwhile` does happens between the two, so the delegate must look
// at the windows when the delay ends and not when it starts.
TEST_F(AppDelegateTest, TheWindowOpensAQuarterOfASecondAfterStartUnlessItIsUpOrTheStartWasAtLogin)
{
    struct Case
    {
        const char *name;
        bool atLogin;
        std::function<void()> meanwhile;
        int opened;
    };
    const QList<Case> cases = {
        {"plain", false, [] {}, 1},
        {"at login", true, [] {}, 0},
        {"shown meanwhile", false, [this] { existing().show(); }, 0},
        {"minimised meanwhile", false,
         [this] {
             QWindow &w = existing();
             w.show();
             w.setWindowStates(Qt::WindowMinimized);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A window left from the pass before would count as already up and keep the opener from
        // being called.
        windows.clear();
        opened = 0;
        purges = 0;
        splashes = 0;
        auto d = delegate();
        d->launched(c.atLogin);
        EXPECT_EQ(purges, 1);
        EXPECT_EQ(splashes, 1);
        clock.advance(340ms);
        EXPECT_EQ(opened, 0);
        c.meanwhile();
        clock.advance(10ms);
        EXPECT_EQ(opened, c.opened);
        // opened without cutting the splash short
        EXPECT_EQ(skips, 0);
    }
}

TEST_F(AppDelegateTest, ReopenBringsTheWindowBackAndCutsTheSplashShort)
{
    auto d = delegate();
    splashShowing = true;
    d->reopen();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(skips, 1);
    // The window is shown in a deferred step. Without this wait the second reopen() could still
    // find it hidden and call the opener again.
    ASSERT_TRUE(waitUntil([&] { return windows.front()->isVisible(); }));
    d->reopen();
    EXPECT_EQ(opened, 1);
}

TEST_F(AppDelegateTest, QuittingWaitsForATryOnToRevertButNotForever)
{
    // no try-on: at once, after the purge
    auto plain = delegate([] { return std::optional<QCoro::Task<>>(); });
    plain->terminate();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(purges, 1);

    // a try-on that reverts
    quits = 0;
    bool reverted = false;
    auto reverting = delegate([&]() -> std::optional<QCoro::Task<>> {
        // The flag is a parameter and not a capture: this inner lambda is gone as soon as the task
        // is returned, and a capture would dangle after the first co_await. A parameter is copied
        // into the coroutine's frame, here as a reference to `reverted`, which outlives it.
        return [](bool &flag) -> QCoro::Task<> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(50ms);
            co_await timer;
            flag = true;
        }(reverted);
    });
    reverting->terminate();
    EXPECT_EQ(quits, 0);
    reverting->terminate(); // a second request changes nothing
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_TRUE(reverted);

    // a try-on that never reverts: the application quits 10 s later, and says so
    quits = 0;
    LogCapture log("app");
    auto stuck = delegate([]() -> std::optional<QCoro::Task<>> { return never(); });
    stuck->terminate();
    // The limit is 10 s: no quit after 9 s, one after the tenth. `reverting` is still alive, so
    // its own limit must not add another, and the 20 s further on show that nothing fires late.
    clock.advance(9s);
    EXPECT_EQ(quits, 0);
    clock.advance(1s);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("ne s'est pas annulé en 10 s")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    clock.advance(20s);
    EXPECT_EQ(quits, 1);
}
