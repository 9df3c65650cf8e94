/*
 * Adds or removes two EWMH states on a Qt window over Qt's own X connection, and reads them back.
 * Each call looks the atoms up anew through a local Ewmh object. setHidden() edits the state list
 * and writes it back, then also sends a request to the window manager when the window is visible.
 * Without an X11 connection, nothing is changed and isHidden() answers false.
 */
#include "X11TaskbarPresence.h"


#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <memory>

namespace Platform {

namespace {

xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Owns the atom data of one call. It is wiped only when the lookup succeeded, and copying is
// barred because two copies would free the same memory.
struct Ewmh
{
    explicit Ewmh(xcb_connection_t *c)
    {
        ready = xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr) != 0;
    }
    ~Ewmh()
    {
        if (ready)
            xcb_ewmh_connection_wipe(&ewmh);
    }
    Ewmh(const Ewmh &) = delete;
    Ewmh &operator=(const Ewmh &) = delete;

    xcb_ewmh_connection_t ewmh{};
    bool ready = false;
};

QList<xcb_atom_t> states(xcb_ewmh_connection_t &ewmh, xcb_window_t window)
{
    QList<xcb_atom_t> atoms;
    xcb_ewmh_get_atoms_reply_t reply;
    if (xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &reply, nullptr)) {
        for (uint32_t i = 0; i < reply.atoms_len; ++i)
            atoms.append(reply.atoms[i]);
        // A successful reply belongs to the caller, so it is released once the atoms are copied.
        xcb_ewmh_get_atoms_reply_wipe(&reply);
    }
    return atoms;
}

} // namespace

void X11TaskbarPresence::setHidden(QWindow &window, bool hidden)
{
    auto *c = applicationConnection();
    if (!c)
        return;
    Ewmh e(c);
    if (!e.ready)
        return;
    // winId() creates the native window if there is none yet.
    const auto id = xcb_window_t(window.winId());
    // the property, for a window not yet shown and for a desktop without a
    // window manager; Qt keeps states it does not know when it maps the window
    QList<xcb_atom_t> atoms = states(e.ewmh, id);
    for (const xcb_atom_t atom : {e.ewmh._NET_WM_STATE_SKIP_TASKBAR, e.ewmh._NET_WM_STATE_SKIP_PAGER}) {
        // Removing first keeps an atom from being listed twice after repeated calls; the other
        // states stay in the list, which matters because the write below replaces the whole
        // property.
        atoms.removeAll(atom);
        if (hidden)
            atoms.append(atom);
    }
    xcb_ewmh_set_wm_state(&e.ewmh, id, uint32_t(atoms.size()), atoms.data());
    if (window.isVisible()) {
        // a mapped window's states belong to the window manager: ask it
        xcb_ewmh_request_change_wm_state(&e.ewmh, 0, id,
                                         hidden ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                                         e.ewmh._NET_WM_STATE_SKIP_TASKBAR, e.ewmh._NET_WM_STATE_SKIP_PAGER,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    }
    xcb_flush(c);
}

bool X11TaskbarPresence::isHidden(const QWindow &window)
{
    auto *c = applicationConnection();
    if (!c)
        return false;
    Ewmh e(c);
    if (!e.ready)
        return false;
    const auto atoms = states(e.ewmh, xcb_window_t(window.winId()));
    return atoms.contains(e.ewmh._NET_WM_STATE_SKIP_TASKBAR) && atoms.contains(e.ewmh._NET_WM_STATE_SKIP_PAGER);
}

} // namespace Platform
