/*
 * Checks the windows that FloatingPanel makes. Two tests give the factory test window kinds that
 * record what they receive, then read the QWindow and its item. The third uses the real X11 kinds,
 * shows the window and reads its properties back through other(), a connection apart from Qt's.
 * That connection sees only what has reached the X server, so the window must be exposed first.
 */
#include "DesignFixture.h"
#include "XClient.h"

#include "UI/Design/FloatingPanel.h"

#include "Platform/Linux/X11WindowKinds.h"
#include "Platform/Testing/TestCompositing.h"
#include "Platform/Testing/TestWindowKinds.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb_icccm.h>


#include <cstdlib>

namespace {

// a connection of our own, reading what any other client would
const XClient &other()
{
    static const XClient x;
    return x;
}

xcb_atom_t atom(const char *name)
{
    return other().atom(name);
}

// The 32-bit values of a window's property, as the window manager reads them.
QList<quint32> property(const QWindow &window, const char *name)
{
    return other().words(xcb_window_t(window.winId()), name);
}

class FloatingPanelTest : public DesignFixture
{
protected:
    Platform::Testing::TestCompositing compositing{true};
};

} // namespace

TEST_F(FloatingPanelTest, MakesAHiddenWindowOfTheSizeHoldingTheItem)
{
    Platform::Testing::TestWindowKinds kinds;
    FloatingPanel factory(*engine, kinds, compositing);
    auto window = factory.create(QStringLiteral("Badge"), QSize(600, 72), {{QStringLiteral("title"), QStringLiteral("%1 reste")}});
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(600, 72));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // a tool window would be transient for the application and minimised with it
    EXPECT_EQ(window->type(), Qt::Window);
    EXPECT_EQ(window->color().alpha(), 0);
    ASSERT_EQ(kinds.floating.size(), 1);
    EXPECT_EQ(kinds.floating.constFirst(), window.get());

    QQuickItem *item = FloatingPanel::content(*window);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("title").toString(), QStringLiteral("%1 reste"));
    EXPECT_EQ(item->size(), QSizeF(600, 72));
    // with a compositor the item draws its own corners
    EXPECT_TRUE(window->mask().isEmpty());

    // QPointer turns null when its item is destroyed, so this shows that the item dies with its
    // window.
    QPointer<QQuickItem> watched(item);
    window.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(FloatingPanelTest, CutsRoundedCornersWithoutACompositorAndRefusesUnknownTypes)
{
    Platform::Testing::TestWindowKinds kinds;
    compositing.active = false;
    FloatingPanel factory(*engine, kinds, compositing);
    auto window = factory.create(QStringLiteral("Badge"), QSize(356, 64), {}, 19);
    ASSERT_TRUE(window);
    const QRegion mask = window->mask();
    // In a 356 × 64 window (0, 0) and (355, 63) are the first and last pixels, both in a corner.
    // (178, 0) is halfway along the top edge and must stay, so only the corners are cut.
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(355, 63)));
    EXPECT_TRUE(mask.contains(QPoint(178, 32)));
    EXPECT_TRUE(mask.contains(QPoint(178, 0)));

    EXPECT_FALSE(factory.create(QStringLiteral("NoSuchThing"), QSize(10, 10)));
    // Still 1: an unknown type yields no window, and nothing more reaches the kinds.
    EXPECT_EQ(kinds.floating.size(), 1);
}

TEST_F(FloatingPanelTest, OnX11ItFloatsOnEveryWorkspaceOutOfTheTaskBarAndTakesNoFocus)
{
    Platform::X11WindowKinds kinds;
    FloatingPanel factory(*engine, kinds, compositing);
    auto window = factory.create(QStringLiteral("Badge"), QSize(600, 72));
    ASSERT_TRUE(window);
    window->setPosition(100, 200);
    FloatingPanel::show(*window);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The whole list is compared, so a second type beside UTILITY fails. The states are looked up
    // one by one, so others may be present.
    EXPECT_EQ(property(*window, "_NET_WM_WINDOW_TYPE"), QList<quint32>{atom("_NET_WM_WINDOW_TYPE_UTILITY")});
    const QList<quint32> states = property(*window, "_NET_WM_STATE");
    for (const char *state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(atom(state))) << state;
    // In EWMH this value means all desktops.
    EXPECT_EQ(property(*window, "_NET_WM_DESKTOP"), QList<quint32>{0xFFFFFFFF});
    // not transient for the application: minimising the gallery leaves it
    EXPECT_TRUE(property(*window, "WM_TRANSIENT_FOR").isEmpty());
    // the window manager hands it no focus, on the first map either
    const QList<quint32> hints = property(*window, "WM_HINTS");
    // WM_HINTS starts with the flags, then the input field. The 0 in the second word counts only
    // when the input flag is set in the first, so both are checked.
    ASSERT_GE(hints.size(), 2);
    EXPECT_TRUE(hints[0] & XCB_ICCCM_WM_HINT_INPUT);
    EXPECT_EQ(hints[1], 0u);
    // A user time of 0 asks the window manager not to focus the window when it is mapped.
    EXPECT_EQ(property(*window, "_NET_WM_USER_TIME"), QList<quint32>{0});
}
