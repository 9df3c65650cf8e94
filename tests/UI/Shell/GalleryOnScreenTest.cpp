/*
 * Drives the gallery window with synthetic clicks and keys and compares the result with its
 * GalleryState and the window's own state. SetUp opens the window and keeps pointers to both; the
 * click and key helpers then send an event and run the event loop briefly, so that bindings and
 * handlers have acted before a test looks. Effects that may take longer are polled with waitUntil.
 * The last test uses a plain window of its own to check the taskbar state under X11.
 */
#include "Linux/X11TaskbarPresence.h"
#include "UI/Shell/GalleryState.h"

#include "WindowFixture.h"

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The real gallery window on the test display, driven with synthetic
// mouse and keys.
class GalleryOnScreen : public WindowFixture
{
protected:
    void SetUp() override
    {
        build();
        window = openGallery();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window and state without checking them.
        ASSERT_NE(window, nullptr);
        // past the 0.2 s after which the window leaves no control focused
        spin(300ms);
        state = qobject_cast<GalleryState *>(galleryState());
        ASSERT_NE(state, nullptr);
    }

    // Clicks the middle of the named item. The point is mapped to the scene because the event is
    // sent to the window, not to the item. If the item is missing, the assertion leaves this
    // helper only and the test carries on.
    void click(const QString &objectName, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = item(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, button, {}, centre);
        spin(30ms);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window, Qt::Key(key), modifiers);
        spin(30ms);
    }

    QQuickWindow *window = nullptr;
    GalleryState *state = nullptr;
};

} // namespace

TEST_F(GalleryOnScreen, TabsAndTheSearchDriveThePage)
{
    const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/shell");
    QDir().mkpath(out);
    window->grabWindow().save(out + QStringLiteral("/gallery-home.png"));

    click(QStringLiteral("topMenu.ambiance"));
    EXPECT_EQ(state->destinationName(), QStringLiteral("ambiance"));
    click(QStringLiteral("topMenu.settings"));
    EXPECT_EQ(state->destinationName(), QStringLiteral("settings"));

    click(QStringLiteral("topMenu.search"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
    // The letters below are sent to the window, which hands them to whichever item has focus, so
    // the field must hold it before typing starts.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput"))->hasActiveFocus(); }));
    for (const char c : {'l', 'a', 'c'})
        QTest::keyClick(window, c);
    spin(30ms);
    EXPECT_EQ(state->query(), QStringLiteral("lac"));
    EXPECT_TRUE(state->searching());
    // The search began on the settings page, so the move to browse is an effect of searching.
    EXPECT_EQ(state->destinationName(), QStringLiteral("browse"));
    // typing on keeps the field and its focus
    EXPECT_TRUE(item(QStringLiteral("searchInput"))->hasActiveFocus());
    window->grabWindow().save(out + QStringLiteral("/gallery-search.png"));
    key(Qt::Key_Escape);
    EXPECT_EQ(state->query(), QString());
    EXPECT_FALSE(state->searching());
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) == nullptr; }));

    // Ctrl+F opens it again, from the menu's key
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
}

TEST_F(GalleryOnScreen, TheMenusKeysWorkAcrossTheWindow)
{
    // The order matters: the window opens on home, so Ctrl+1 comes after other pages, where it has
    // something to change. Likewise Ctrl+7 follows screens, so its "browse" cannot be left over
    // from Ctrl+2.
    const QList<std::pair<int, QString>> cases = {
        {Qt::Key_2, "browse"}, {Qt::Key_3, "ambiance"}, {Qt::Key_4, "mine"}, {Qt::Key_5, "schedule"},
        {Qt::Key_6, "screens"}, {Qt::Key_7, "browse"}, {Qt::Key_1, "home"}, {Qt::Key_Comma, "settings"},
        {Qt::Key_0, "home"},
    };
    for (const auto &[k, page] : cases) {
        key(k, Qt::ControlModifier);
        EXPECT_EQ(state->destinationName(), page) << k;
    }
    // These two keys are told apart by the filter they set, not by the page name.
    key(Qt::Key_8, Qt::ControlModifier);
    EXPECT_EQ(state->filter(), GalleryFilter::shelf(Piece::Shelf::living));
    key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(state->filter(), GalleryFilter::shelf(Piece::Shelf::loop));

    // Escape ends full-frame mode
    state->setContemplation(true);
    key(Qt::Key_Escape);
    EXPECT_FALSE(state->contemplation());

    // F10 opens the application menu
    key(Qt::Key_F10);
    EXPECT_TRUE(waitUntil([&] {
        auto *menu = window->findChild<QObject *>(QStringLiteral("applicationMenu"));
        return menu && menu->property("opened").toBool();
    }));
    spin(300ms);
    const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/shell");
    QDir().mkpath(out);
    window->grabWindow().save(out + QStringLiteral("/gallery-menu.png"));

    // Ctrl+Q asks the scene host to quit, once Escape has closed the menu
    // (while it fades out it still holds the keys)
    key(Qt::Key_Escape);
    // A menu that no longer exists counts as closed, just like one that is no longer visible.
    EXPECT_TRUE(waitUntil([&] {
        auto *menu = window->findChild<QObject *>(QStringLiteral("applicationMenu"));
        return !menu || !menu->property("visible").toBool();
    }));
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(terminations, 1);
}

TEST_F(GalleryOnScreen, TheWindowsOwnButtonsAndItsStrip)
{
    click(QStringLiteral("windowButton.maximize"));
    EXPECT_EQ(window->visibility(), QWindow::Maximized);
    click(QStringLiteral("windowButton.maximize"));
    EXPECT_NE(window->visibility(), QWindow::Maximized);

    // a double click on the strip maximises too
    QQuickItem *strip = item(QStringLiteral("dragStrip"));
    ASSERT_NE(strip, nullptr);
    // Given to the window without mapping, so it relies on the strip lying along the window's top
    // left. For a strip 1280 wide the point is (940, 6).
    const QPoint inStrip(int(strip->width()) / 2 + 300, 6);
    QTest::mouseDClick(window, Qt::LeftButton, {}, inStrip);
    spin(50ms);
    EXPECT_EQ(window->visibility(), QWindow::Maximized);
    QTest::mouseDClick(window, Qt::LeftButton, {}, inStrip);
    spin(50ms);

    click(QStringLiteral("windowButton.minimize"));
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMinimized));
    // Asking for the gallery again brings back the existing window: the flag is read from the
    // pointer taken in SetUp.
    coordinator->openGalleryWindow(std::nullopt, true);
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMinimized));

    // A QPointer turns null when its object is destroyed, so the wait proves that the window is
    // deleted and not merely hidden. The plain window pointer must not be used after that.
    QPointer<QQuickWindow> closing(window);
    click(QStringLiteral("windowButton.close"));
    EXPECT_TRUE(waitUntil([&] { return closing.isNull(); }));
    // Closing the gallery does not ask the host to quit, unlike Ctrl+Q.
    EXPECT_EQ(terminations, 0);
}

TEST_F(GalleryOnScreen, ButtonsFollowTheDesktopsLayout)
{
    buttons.change(Platform::WindowButtonLayout::Layout{{}, {Platform::WindowButtonLayout::Button::close}});
    // The minimize button's disappearance shows that the new layout has arrived; only then is the
    // close button looked up and measured.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("windowButton.minimize")) == nullptr; }));
    QQuickItem *close = item(QStringLiteral("windowButton.close"));
    ASSERT_NE(close, nullptr);
    // The same 29 from the edge that ChromeLayout gives for the outermost button, with half a
    // pixel allowed for rounding.
    EXPECT_NEAR(close->x() + close->width() / 2, window->width() - 29, 0.5);
    EXPECT_NEAR(close->y() + close->height() / 2, 29, 0.5);
}

TEST_F(GalleryOnScreen, TheTaskbarStatesReachTheXServer)
{
    Platform::X11TaskbarPresence presence;
    QWindow plain;
    plain.resize(200, 100);
    // Creates the native window without showing it, so the hidden state is set before the window
    // is first mapped. The check after show() then proves that mapping did not lose it.
    plain.create();
    presence.setHidden(plain, true);
    EXPECT_TRUE(Platform::X11TaskbarPresence::isHidden(plain));
    plain.show();
    ASSERT_TRUE(waitUntil([&] { return plain.isExposed(); }));
    EXPECT_TRUE(Platform::X11TaskbarPresence::isHidden(plain));
    presence.setHidden(plain, false);
    EXPECT_FALSE(Platform::X11TaskbarPresence::isHidden(plain));
}
