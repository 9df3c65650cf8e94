/*
 * Tests that other programs' windows can be minimised together and brought back, while one that
 * was minimised already is left alone. The test starts a private virtual X server with a window
 * manager, opens windows through a separate connection, and passes the list returned by hide()
 * back to show(). The manager works asynchronously, so window states are polled after each step
 * and not read just once.
 */
#include "Platform/Linux/X11OtherWindows.h"

#include "Await.h"
#include "XClient.h"

#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// An X display of the test's own with a window manager on it, so that
// minimising windows there disturbs no other test.
class ManagedDisplay
{
public:
    // Leaves `name` empty if the server does not start or reports no number, so that the test can
    // stop there. With -displayfd 1 the server picks a free display and writes its number to
    // standard output.
    ManagedDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray number;
        // The number may arrive in pieces, so reading goes on until the newline; each wait is
        // limited to five seconds.
        while (!number.contains('\n') && m_server.waitForReadyRead(5000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        name = ':' + number.trimmed();
        auto environment = QProcessEnvironment::systemEnvironment();
        // Without this the manager would connect to the display the test program itself was given.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name));
        m_manager.setProcessEnvironment(environment);
        m_manager.setProgram(QStringLiteral("openbox"));
        m_manager.setArguments({QStringLiteral("--sm-disable")});
        m_manager.start();
        m_manager.waitForStarted(5000);
    }
    ~ManagedDisplay()
    {
        // The manager is stopped first, while its display still exists.
        for (auto *process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
        }
    }

    QByteArray name;

private:
    QProcess m_server;
    QProcess m_manager;
};

// Another program's windows, as the window manager sees them: a
// connection of their own, and a process number that is not ours.
class Client : public XClient
{
public:
    explicit Client(const QByteArray &display)
        : XClient(display.constData())
    {
        // open() needs the atoms and the screen list, so the replies are collected before the
        // constructor returns.
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection(), &ewmh), nullptr);
    }
    ~Client() { xcb_ewmh_connection_wipe(&ewmh); }

    xcb_window_t open(const char *title, uint32_t pid)
    {
        const xcb_window_t w = xcb_generate_id(connection());
        const auto *screen = ewmh.screens[0];
        xcb_create_window(connection(), XCB_COPY_FROM_PARENT, w, root(), 100, 100, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // Title and process number are set before mapping, so that the manager finds them when it
        // takes the window over.
        xcb_icccm_set_wm_name(connection(), w, XCB_ATOM_STRING, 8, uint32_t(strlen(title)), title);
        xcb_ewmh_set_wm_pid(&ewmh, w, pid);
        xcb_map_window(connection(), w);
        xcb_flush(connection());
        return w;
    }
    // ICCCM's state of the window: 1 normal, 3 iconic.
    uint32_t state(xcb_window_t w) const { return word(w, "WM_STATE", atom("WM_STATE")); }
    void iconify(xcb_window_t w) const { sendToRoot(w, "WM_CHANGE_STATE", {XCB_ICCCM_WM_STATE_ICONIC}); }
    bool managed(xcb_window_t w) const { return words(root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).contains(w); }

    xcb_ewmh_connection_t ewmh;
};

} // namespace

TEST(X11OtherWindowsTest, TwoWindowsAreMinimisedAndComeBackOneAlreadyMinimisedStaysSo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no window manager installed (tools/install-deps.sh)";
    ManagedDisplay display;
    ASSERT_FALSE(display.name.isEmpty());
    Client other(display.name);
    const uint32_t pid = 1; // not this process
    const xcb_window_t first = other.open("premier", pid);
    const xcb_window_t second = other.open("second", pid);
    const xcb_window_t before = other.open("déjà réduite", pid);
    // A minimise request sent before the manager has taken the window could be lost, so all three
    // must be managed and in the normal state first.
    ASSERT_TRUE(waitUntil([&] {
        return other.managed(first) && other.managed(second) && other.managed(before) && other.state(first) == 1
            && other.state(second) == 1 && other.state(before) == 1;
    })) << "the window manager took the windows";
    other.iconify(before);
    ASSERT_TRUE(waitUntil([&] { return other.state(before) == 3; }));

    Platform::X11OtherWindows windows(display.name);
    const auto hidden = windows.hide();
    EXPECT_EQ(hidden.size(), 2);
    EXPECT_TRUE(hidden.contains(first));
    EXPECT_TRUE(hidden.contains(second));
    EXPECT_TRUE(waitUntil([&] { return other.state(first) == 3 && other.state(second) == 3; }));

    windows.show(hidden);
    EXPECT_TRUE(waitUntil([&] { return other.state(first) == 1 && other.state(second) == 1; }));
    // Leaves time for a mistaken restore of the third window to show before its state is read.
    QTest::qWait(300);
    EXPECT_EQ(other.state(before), 3u);
    // the window on top before is on top again
    xcb_window_t active = XCB_NONE;
    xcb_ewmh_get_active_window_reply(&other.ewmh, xcb_ewmh_get_active_window(&other.ewmh, 0), &active, nullptr);
    // The list from hide() is expected to end with the window that was in front.
    EXPECT_EQ(active, hidden.last());
}

TEST(X11OtherWindowsTest, WithoutADisplayNothingIsHidden)
{
    // No server is expected at this display number, so the object has to cope without a
    // connection.
    Platform::X11OtherWindows windows(QByteArrayLiteral(":4999"));
    EXPECT_TRUE(windows.hide().isEmpty());
    windows.show({1, 2}); // nothing to do, no harm
}
