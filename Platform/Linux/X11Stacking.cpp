/*
 * Takes a snapshot of the root window's children from the X server and answers from it whether one
 * of them hides a rectangle. A caller reads stacking() once, finds its own entry through
 * topLevel(), since a window manager may put a frame between a window and the root, and hands both
 * to coveredWhole(), which sends no request itself.
 */
#include "X11Stacking.h"

#include "XcbReply.h"

namespace Platform::X11Stacking {

QList<Placed> stacking(xcb_connection_t *c, xcb_window_t root)
{
    QList<Placed> list;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return list;
    const auto *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_geometry_cookie_t> geometries;
    // Send every request before awaiting the first reply, so that the waits overlap instead of
    // adding up per child.
    for (int i = 0; i < count; ++i) {
        attributes.append(xcb_get_window_attributes(c, children[i]));
        geometries.append(xcb_get_geometry(c, children[i]));
    }
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes.at(i), nullptr));
        XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometries.at(i), nullptr));
        // A child may be destroyed after the tree query; it is left out.
        if (!a || !g)
            continue;
        // X leaves the border out of the size: width 100 with border 2 takes 104 pixels.
        list.append({children[i], QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width),
                     a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT});
    }
    return list;
}

xcb_window_t topLevel(xcb_connection_t *c, xcb_window_t root, xcb_window_t window)
{
    for (int depth = 0; depth < 8; ++depth) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == root || tree->parent == XCB_NONE)
            return window;
        window = tree->parent;
    }
    return window;
}

bool coveredWhole(const QList<Placed> &stack, xcb_window_t top, const QRect &rect, const QList<xcb_window_t> &ignored)
{
    bool above = false;
    for (const auto &placed : stack) {
        if (placed.window == top) {
            above = true;
            continue;
        }
        // One window has to hide the whole rectangle; two halves do not count.
        if (above && placed.viewable && !ignored.contains(placed.window) && placed.rect.contains(rect))
            return true;
    }
    return false;
}

} // namespace Platform::X11Stacking
