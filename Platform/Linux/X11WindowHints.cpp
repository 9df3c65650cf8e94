/*
 * Writes window manager hints and input shapes for windows given by their X id, over the
 * connection that Qt owns. The two marking functions take the same steps: look up the atoms,
 * replace the window's type, states and desktop, free the atoms and flush. They write the
 * properties directly instead of sending requests to the window manager, which is why they suit
 * windows not yet shown. Without an X11 connection the setters do nothing and the queries answer
 * false or an empty list.
 */
#include "X11WindowHints.h"

#include "XcbReply.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <vector>

namespace Platform::X11WindowHints {

namespace {

// Null without a QGuiApplication or on another platform; the connection is Qt's and must not be
// closed here.
xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void markAsDesktop(quint32 window)
{
    auto *c = applicationConnection();
    if (!c)
        return;
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
        return;
    xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_DESKTOP;
    xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
    xcb_atom_t states[] = {ewmh._NET_WM_STATE_BELOW, ewmh._NET_WM_STATE_STICKY, ewmh._NET_WM_STATE_SKIP_TASKBAR,
                           ewmh._NET_WM_STATE_SKIP_PAGER};
    // This replaces the whole state list, so states set earlier are lost unless they are named
    // here.
    xcb_ewmh_set_wm_state(&ewmh, window, 4, states);
    // In EWMH this desktop number means all desktops.
    xcb_ewmh_set_wm_desktop(&ewmh, window, 0xFFFFFFFF);
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_flush(c);
}

void markAsTrayPanel(quint32 window)
{
    auto *c = applicationConnection();
    if (!c)
        return;
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
        return;
    xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_UTILITY;
    xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
    // Unlike the desktop's window, the panel is kept above the others.
    xcb_atom_t states[] = {ewmh._NET_WM_STATE_ABOVE, ewmh._NET_WM_STATE_STICKY, ewmh._NET_WM_STATE_SKIP_TASKBAR,
                           ewmh._NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(&ewmh, window, 4, states);
    xcb_ewmh_set_wm_desktop(&ewmh, window, 0xFFFFFFFF);
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_flush(c);
}

void setInputShape(quint32 window, const QList<QRect> &areas)
{
    auto *c = applicationConnection();
    if (!c)
        return;
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(size_t(areas.size()));
    for (const QRect &r : areas) {
        // A negative width would wrap when cast: -1 becomes 65535 and would open a huge area.
        if (!r.isEmpty())
            rectangles.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    }
    // SET replaces the former shape. With no rectangles left the input region is empty and the
    // pointer passes through the whole window. UNSORTED promises nothing about the order of the
    // areas.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         uint32_t(rectangles.size()), rectangles.data());
    xcb_flush(c);
}

bool hasCompositor()
{
    auto *c = applicationConnection();
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!c || !x11)
        return false;
    // the selection a compositing manager of the first screen owns
    static const char name[] = "_NET_WM_CM_S0";
    // sizeof counts the terminating zero, which is not part of the name.
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(sizeof name - 1), name), nullptr));
    if (!atom)
        return false;
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    // The atom may exist without a compositor, so only an owner of the selection counts.
    return owner && owner->owner != XCB_NONE;
}

QList<QRect> inputShape(quint32 window)
{
    QList<QRect> areas;
    auto *c = applicationConnection();
    if (!c)
        return areas;
    XcbReply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr));
    if (!reply)
        return areas;
    const auto *rects = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        areas.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    return areas;
}

} // namespace Platform::X11WindowHints
