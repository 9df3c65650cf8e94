/*
 * Minimises other programs' windows by asking the window manager, and later brings them back. hide
 * walks the client list, leaves out our own, special and already hidden windows, and returns the
 * ids it asked to iconify. show takes that list in the same order and activates the windows that
 * still exist. Both go through connected, which opens the connection and loads the EWMH atoms on
 * first use.
 */
#include "X11OtherWindows.h"

#include "XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <unistd.h>

#include <algorithm>

namespace Platform {

namespace {

xcb_ewmh_connection_t *ewmhOf(void *ewmh)
{
    return static_cast<xcb_ewmh_connection_t *>(ewmh);
}

// Falls back to the plain client list, whose order need not be the stacking order. Empty when the
// window manager offers neither. The reply owns its memory, so it is wiped after copying.
QList<xcb_window_t> clientList(xcb_ewmh_connection_t *ewmh)
{
    QList<xcb_window_t> windows;
    xcb_ewmh_get_windows_reply_t list;
    // the stacking order, bottom first, where the window manager keeps it
    if (xcb_ewmh_get_client_list_stacking_reply(ewmh, xcb_ewmh_get_client_list_stacking(ewmh, 0), &list, nullptr)
        || xcb_ewmh_get_client_list_reply(ewmh, xcb_ewmh_get_client_list(ewmh, 0), &list, nullptr)) {
        for (uint32_t i = 0; i < list.windows_len; ++i)
            windows.append(list.windows[i]);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    return windows;
}

bool isOrdinary(xcb_ewmh_connection_t *ewmh, xcb_window_t window)
{
    xcb_ewmh_get_atoms_reply_t types;
    if (!xcb_ewmh_get_wm_window_type_reply(ewmh, xcb_ewmh_get_wm_window_type(ewmh, window), &types, nullptr))
        return true; // no type: a normal window
    bool normal = types.atoms_len == 0;
    // A window may list several types, and one NORMAL among them is enough. A window typed only as
    // a dock, desktop or dialog is left alone.
    for (uint32_t i = 0; i < types.atoms_len; ++i) {
        if (types.atoms[i] == ewmh->_NET_WM_WINDOW_TYPE_NORMAL)
            normal = true;
    }
    xcb_ewmh_get_atoms_reply_wipe(&types);
    return normal;
}

// Looks first at the EWMH state, then at ICCCM's WM_STATE. When neither can be read the window
// counts as visible.
bool isHidden(xcb_ewmh_connection_t *ewmh, xcb_window_t window)
{
    bool hidden = false;
    xcb_ewmh_get_atoms_reply_t states;
    if (xcb_ewmh_get_wm_state_reply(ewmh, xcb_ewmh_get_wm_state(ewmh, window), &states, nullptr)) {
        for (uint32_t i = 0; i < states.atoms_len; ++i) {
            if (states.atoms[i] == ewmh->_NET_WM_STATE_HIDDEN)
                hidden = true;
        }
        xcb_ewmh_get_atoms_reply_wipe(&states);
    }
    if (hidden)
        return true;
    // ICCCM: an iconic or withdrawn window is out of sight too
    auto *c = ewmh->connection;
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, 8, "WM_STATE");
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, cookie, nullptr));
    if (!atom)
        return false;
    XcbReply<xcb_get_property_reply_t> state(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, atom->atom, 0, 2), nullptr));
    // The state is the first 32-bit value, so fewer than four bytes means the property is absent
    // or of another type.
    if (!state || xcb_get_property_value_length(state.get()) < 4)
        return false;
    const uint32_t value = *static_cast<const uint32_t *>(xcb_get_property_value(state.get()));
    return value != XCB_ICCCM_WM_STATE_NORMAL;
}

// None when the window does not give its process. None differs from any number, so hide treats
// such a window as another program's.
std::optional<uint32_t> pidOf(xcb_ewmh_connection_t *ewmh, xcb_window_t window)
{
    uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, window), &pid, nullptr))
        return pid;
    return std::nullopt;
}

// ICCCM's request to the window manager to iconify a client.
void iconify(xcb_ewmh_connection_t *ewmh, xcb_window_t window)
{
    auto *c = ewmh->connection;
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 15, "WM_CHANGE_STATE"), nullptr));
    if (!atom)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    // Sent to the root window with the substructure masks, which is how the message reaches the
    // window manager instead of the client. It is only queued; hide flushes.
    xcb_send_event(c, 0, ewmh->screens[0]->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

X11OtherWindows::X11OtherWindows(const QByteArray &display)
    : m_display(display)
{
}

X11OtherWindows::~X11OtherWindows()
{
    if (m_ewmh) {
        // Wiping frees what the EWMH helper allocated inside the structure, not the structure or
        // the connection, so those follow separately.
        xcb_ewmh_connection_wipe(ewmhOf(m_ewmh));
        delete ewmhOf(m_ewmh);
    }
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11OtherWindows::connected()
{
    // m_ewmh set means ready, as long as the connection holds. m_connection set without it means
    // that an earlier attempt failed.
    if (m_ewmh)
        return !xcb_connection_has_error(m_connection);
    // connected on first use: a session without X11 never tries again
    if (m_connection)
        return false;
    m_connection = xcb_connect(m_display.isEmpty() ? nullptr : m_display.constData(), nullptr);
    // The failed connection object is kept on purpose: its being non-null records the attempt, and
    // the destructor disconnects it.
    if (xcb_connection_has_error(m_connection))
        return false;
    auto *ewmh = new xcb_ewmh_connection_t;
    if (!xcb_ewmh_init_atoms_replies(ewmh, xcb_ewmh_init_atoms(m_connection, ewmh), nullptr)) {
        delete ewmh;
        return false;
    }
    m_ewmh = ewmh;
    return true;
}

QList<OtherWindows::Window> X11OtherWindows::hide()
{
    QList<Window> hidden;
    if (!connected())
        return hidden;
    auto *ewmh = ewmhOf(m_ewmh);
    const uint32_t self = uint32_t(::getpid());
    for (const xcb_window_t window : clientList(ewmh)) {
        if (pidOf(ewmh, window) == self || !isOrdinary(ewmh, window) || isHidden(ewmh, window))
            continue;
        iconify(ewmh, window);
        // The order of the client list is kept, since show rebuilds the stack from it. The id is
        // noted without waiting for the window manager to act.
        hidden.append(window);
    }
    xcb_flush(m_connection);
    return hidden;
}

void X11OtherWindows::show(const QList<Window> &windows)
{
    if (windows.isEmpty() || !connected())
        return;
    auto *ewmh = ewmhOf(m_ewmh);
    const QList<xcb_window_t> present = clientList(ewmh);
    // from the bottom up: the last one activated ends on top, as it was
    for (const Window window : windows) {
        // Windows closed in the meantime are no longer in the client list and are skipped.
        if (!present.contains(window))
            continue;
        // The source type presents the request as the user's wish, as a pager would, and not as a
        // program raising itself.
        xcb_ewmh_request_change_active_window(ewmh, 0, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                              XCB_NONE);
    }
    xcb_flush(m_connection);
}

} // namespace Platform
