/*
 * Watches the X root window over a connection of its own and tells each desktop window whether
 * other windows cover it. Windows add themselves when built and remove themselves when destroyed.
 * Events wake the socket notifier, readEvents drains them, and updateCovering compares a fresh
 * stacking list with each window's geometry. The same list serves to find the window that holds
 * the desktop icons.
 */
#include "X11DesktopWindows.h"

#include "X11DesktopWindow.h"
#include "X11Stacking.h"
#include "XcbReply.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstring>

namespace Platform {

using X11Stacking::stacking;
using X11Stacking::topLevel;

namespace {

// Waits for the server's answer. The 0 makes the server create a name it does not know yet; a
// failed request gives 0.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

} // namespace

X11DesktopWindows::X11DesktopWindows(QObject *parent)
    : DesktopWindows(parent)
{
    if (!isAvailable())
        return;
    m_c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that object must still be released.
    // The null then tells the other methods that there is no connection.
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    m_typeAtom = atom(m_c, "_NET_WM_WINDOW_TYPE");
    m_desktopAtom = atom(m_c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    m_currentDesktopAtom = atom(m_c, "_NET_CURRENT_DESKTOP");
    // maps, unmaps, moves and restacking of every top-level window, and the
    // window manager's current workspace
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
    // Requests wait in a buffer until flushed, and no event would come before the mask reaches the
    // server.
    xcb_flush(m_c);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11DesktopWindows::readEvents);
}

X11DesktopWindows::~X11DesktopWindows()
{
    if (m_c)
        xcb_disconnect(m_c);
}

bool X11DesktopWindows::isAvailable() const
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // GNOME's compositor gives programs under XWayland no desktop level
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    // The variable is a list split by colons, so GNOME is also found as one entry among several.
    const bool gnome = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(QLatin1String("GNOME"));
    return !(wayland && gnome);
}

std::unique_ptr<DesktopWindow> X11DesktopWindows::create(const QRect &geometry, DesktopWindow::Kind kind, bool overIcons)
{
    if (!isAvailable())
        return nullptr;
    // Without a connection windows are still made: iconWindow() gives 0, so they are lowered, and
    // none is reported as covered.
    return std::make_unique<X11DesktopWindow>(*this, geometry, kind, overIcons);
}

void X11DesktopWindows::add(X11DesktopWindow *window)
{
    m_windows.append(window);
}

void X11DesktopWindows::remove(X11DesktopWindow *window)
{
    m_windows.removeAll(window);
    // Also drops entries that have become null, which the loops below skip.
    m_windows.removeAll(nullptr);
}

void X11DesktopWindows::readEvents()
{
    bool changed = false;
    bool workspace = false;
    // Empties the queue first, so a burst of ten moves costs one new calculation instead of ten.
    while (auto *event = xcb_poll_for_event(m_c)) {
        // The top bit only marks events sent by another client and is masked off.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            workspace = workspace || property->atom == m_currentDesktopAtom;
        } else {
            changed = true;
        }
        std::free(event);
    }
    if (changed)
        updateCovering();
    if (workspace)
        Q_EMIT workspaceChanged();
}

void X11DesktopWindows::updateCovering()
{
    if (!m_c || m_windows.isEmpty())
        return;
    const auto stack = stacking(m_c, m_root);
    // Collected in full before any window is judged, as each one is compared with all the others
    // left out. A window manager may put a window inside a frame, so the top-level ancestor is
    // what counts.
    QList<xcb_window_t> ours;
    for (const auto &window : std::as_const(m_windows)) {
        if (window)
            ours.append(topLevel(m_c, m_root, window->windowId()));
    }
    for (const auto &window : std::as_const(m_windows)) {
        if (!window)
            continue;
        const xcb_window_t top = topLevel(m_c, m_root, window->windowId());
        // our own windows do not hide each other's video
        const bool covered = X11Stacking::coveredWhole(stack, top, window->geometry(), ours);
        window->setCovered(covered);
    }
}

xcb_window_t X11DesktopWindows::iconWindow() const
{
    if (!m_c)
        return 0;
    QList<xcb_window_t> ours;
    for (const auto &window : std::as_const(m_windows)) {
        if (window)
            ours.append(topLevel(m_c, m_root, window->windowId()));
    }
    for (const auto &placed : stacking(m_c, m_root)) {
        // Our own windows carry the desktop type too and would be found here.
        if (!placed.viewable || ours.contains(placed.window))
            continue;
        XcbReply<xcb_get_property_reply_t> type(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, placed.window, m_typeAtom, XCB_ATOM_ATOM, 0, 8), nullptr));
        // A window without the property answers with format 0.
        if (!type || type->format != 32)
            continue;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(type.get()));
        // The length is in bytes and an atom takes four: 8 bytes are two atoms.
        for (int i = 0; i < xcb_get_property_value_length(type.get()) / 4; ++i) {
            if (atoms[i] == m_desktopAtom)
                return placed.window;
        }
    }
    return 0;
}

} // namespace Platform
