#pragma once

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

namespace Platform::X11Stacking {

struct Placed
{
    xcb_window_t window;
    QRect rect;
    bool viewable;
};

// The root's children bottom to top, with their place and whether they show.
QList<Placed> stacking(xcb_connection_t *c, xcb_window_t root);

// The child of the root that holds `window` (itself, or a window manager's frame).
xcb_window_t topLevel(xcb_connection_t *c, xcb_window_t root, xcb_window_t window);

// Whether a window above `top` in `stack`, not one of `ignored`, shows over
// all of `rect`.
bool coveredWhole(const QList<Placed> &stack, xcb_window_t top, const QRect &rect,
                  const QList<xcb_window_t> &ignored = {});

} // namespace Platform::X11Stacking
