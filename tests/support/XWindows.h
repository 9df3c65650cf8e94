#pragma once

#include "XClient.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// The top-level windows of the test display, found by title and read back
// whole, and what a window manager, a task bar or a close button does to them.
class XWindows : public XClient
{
public:
    // The mapped top-level window named `title` that is at least `minimum`
    // and at most `maximum` wide; under a window manager, among its clients.
    xcb_window_t find(const QByteArray &title, int minimum, int maximum = 1 << 16) const
    {
        for (const xcb_window_t w : topLevels()) {
            // the program's desktop layer (a cross-fade, a video) bears its name too
            if (!isViewable(w) || isDesktopLayer(w))
                continue;
            const int width = geometry(w).width();
            if (bytes(w, XCB_ATOM_WM_NAME) == title && width >= minimum && width <= maximum)
                return w;
        }
        return XCB_NONE;
    }

    // The mapped top-level window that lies exactly at `place`, whatever its title.
    xcb_window_t findAt(const QRect &place) const
    {
        for (const xcb_window_t w : topLevels()) {
            if (isViewable(w) && geometry(w) == place)
                return w;
        }
        return XCB_NONE;
    }

    // Whether the keyboard goes to `w` now.
    bool hasKeyboard(xcb_window_t w) const
    {
        auto *reply = xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
        const bool has = reply && reply->focus == w;
        std::free(reply);
        return has;
    }

    // Whether `w` is marked as a window of the desktop, under every other.
    bool isDesktopLayer(xcb_window_t w) const
    {
        return words(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).contains(atom("_NET_WM_WINDOW_TYPE_DESKTOP"));
    }

    bool isViewable(xcb_window_t w) const
    {
        auto *attributes =
            xcb_get_window_attributes_reply(connection(), xcb_get_window_attributes(connection(), w), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    // What a window manager's minimise button does.
    void minimize(xcb_window_t w) const
    {
        constexpr uint32_t iconic = 3;
        sendToRoot(w, "WM_CHANGE_STATE", {iconic, 0});
    }

    // What a task bar does to bring a window up: the window manager maps,
    // raises and focuses it.
    void activate(xcb_window_t w) const
    {
        constexpr uint32_t fromPager = 2;
        sendToRoot(w, "_NET_ACTIVE_WINDOW", {fromPager, XCB_CURRENT_TIME});
    }

    QImage grab(xcb_window_t w) const { return image(w, QRect(QPoint(0, 0), geometry(w).size())); }

    // What a window manager does when the user drags the window's corner.
    void resize(xcb_window_t w, QSize size) const
    {
        const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(connection(), w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection());
    }

    // What the display shows in `area`, windows and popups included.
    QImage grabScreen(const QRect &area) const { return screen(area); }

    // What the window manager's close button does.
    void askToClose(xcb_window_t w) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection(), false, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(connection());
    }

    // The viewable top-level windows, as `find` goes through them.
    QList<xcb_window_t> viewable() const
    {
        QList<xcb_window_t> out;
        for (const xcb_window_t w : topLevels()) {
            if (isViewable(w) && !out.contains(w))
                out.append(w);
        }
        return out;
    }

private:
    // The root's children, then the windows a window manager manages
    // (which it puts in frames of its own).
    QList<xcb_window_t> topLevels() const
    {
        QList<xcb_window_t> out;
        if (auto *tree = xcb_query_tree_reply(connection(), xcb_query_tree(connection(), root()), nullptr)) {
            const auto *children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                out.append(children[i]);
            std::free(tree);
        }
        out.append(words(root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW));
        return out;
    }
};
