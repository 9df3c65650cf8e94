#pragma once

#include <QByteArray>
#include <QList>
#include <QImage>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// The top-level window of that title on the test display, read back whole.
class XWindows
{
public:
    XWindows()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~XWindows() { xcb_disconnect(m_c); }

    // The mapped top-level window named `title` that is at least `minimum`
    // and at most `maximum` wide; under a window manager, among its clients.
    xcb_window_t find(const QByteArray &title, int minimum, int maximum = 1 << 16) const
    {
        for (const xcb_window_t w : topLevels()) {
            // the program's desktop layer (a cross-fade, a video) bears its name too
            if (!isViewable(w) || isDesktopLayer(w))
                continue;
            auto *name = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, false, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
            const QByteArray text = name ? QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                                                      xcb_get_property_value_length(name))
                                         : QByteArray();
            std::free(name);
            const int width = geometry(w).width();
            if (text == title && width >= minimum && width <= maximum)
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
        auto *reply = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const bool has = reply && reply->focus == w;
        std::free(reply);
        return has;
    }

    // Whether `w` is marked as a window of the desktop, under every other.
    bool isDesktopLayer(xcb_window_t w) const
    {
        auto *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, false, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 8), nullptr);
        bool desktop = false;
        if (reply) {
            const xcb_atom_t desktopType = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
            const auto *types = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            desktop = std::find(types, types + count, desktopType) != types + count;
        }
        std::free(reply);
        return desktop;
    }

    bool isViewable(xcb_window_t w) const
    {
        auto *attributes = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    // Whether a window manager runs on the display.
    bool hasWindowManager() const
    {
        auto *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
        const xcb_window_t check = reply && xcb_get_property_value_length(reply) >= 4
                                       ? *static_cast<const xcb_window_t *>(xcb_get_property_value(reply))
                                       : XCB_NONE;
        std::free(reply);
        // a window manager that ended leaves the property behind, not its window
        auto *g = check ? xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, check), nullptr) : nullptr;
        std::free(g);
        return g != nullptr;
    }

    // What a window manager's minimise button does.
    void minimize(xcb_window_t w) const
    {
        constexpr uint32_t iconic = 3;
        sendToRoot(w, atom("WM_CHANGE_STATE"), {iconic, 0});
    }

    // What a task bar does to bring a window up: the window manager maps,
    // raises and focuses it.
    void activate(xcb_window_t w) const
    {
        constexpr uint32_t fromPager = 2;
        sendToRoot(w, atom("_NET_ACTIVE_WINDOW"), {fromPager, XCB_CURRENT_TIME});
    }

    // Where the window is on the display, whatever frame holds it.
    QRect geometry(xcb_window_t w) const
    {
        auto *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        if (!g)
            return {};
        QRect r(g->x, g->y, g->width, g->height);
        std::free(g);
        if (auto *t = xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr)) {
            r.moveTo(t->dst_x, t->dst_y);
            std::free(t);
        }
        return r;
    }

    QImage grab(xcb_window_t w) const
    {
        const QRect r = geometry(w);
        auto *reply = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, uint16_t(r.width()), uint16_t(r.height()), ~0u),
            nullptr);
        if (!reply)
            return {};
        QImage image(r.size(), QImage::Format_RGB32);
        std::memcpy(image.bits(), xcb_get_image_data(reply),
                    std::min<size_t>(size_t(image.sizeInBytes()), size_t(xcb_get_image_data_length(reply))));
        std::free(reply);
        return image;
    }

    // What a window manager does when the user drags the window's corner.
    void resize(xcb_window_t w, QSize size) const
    {
        const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(m_c);
    }

    // What the display shows in `area`, windows and popups included.
    QImage grabScreen(const QRect &area) const
    {
        auto *reply = xcb_get_image_reply(m_c,
                                          xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()),
                                                        int16_t(area.y()), uint16_t(area.width()),
                                                        uint16_t(area.height()), ~0u),
                                          nullptr);
        if (!reply)
            return {};
        QImage image(area.size(), QImage::Format_RGB32);
        std::memcpy(image.bits(), xcb_get_image_data(reply),
                    std::min<size_t>(size_t(image.sizeInBytes()), size_t(xcb_get_image_data_length(reply))));
        std::free(reply);
        return image;
    }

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
        xcb_send_event(m_c, false, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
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
    xcb_atom_t atom(const char *name) const
    {
        auto *reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return a;
    }

    // The root's children, then the windows a window manager manages
    // (which it puts in frames of its own).
    QList<xcb_window_t> topLevels() const
    {
        QList<xcb_window_t> out;
        if (auto *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr)) {
            const auto *children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                out.append(children[i]);
            std::free(tree);
        }
        if (auto *list = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, false, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr)) {
            const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(list));
            for (int i = 0; i < xcb_get_property_value_length(list) / 4; ++i)
                out.append(ids[i]);
            std::free(list);
        }
        return out;
    }

    void sendToRoot(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = type;
        int i = 0;
        for (const uint32_t v : data)
            event.data.data32[i++] = v;
        xcb_send_event(m_c, false, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
};
