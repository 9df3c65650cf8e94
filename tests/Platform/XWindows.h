#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
    // and at most `maximum` wide.
    xcb_window_t find(const QByteArray &title, int minimum, int maximum = 1 << 16) const
    {
        xcb_window_t found = XCB_NONE;
        auto *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
        if (!tree)
            return found;
        const auto *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_NONE; ++i) {
            const xcb_window_t w = children[i];
            auto *attributes = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable)
                continue;
            auto *name = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, false, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
            const QByteArray text = name ? QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                                                      xcb_get_property_value_length(name))
                                         : QByteArray();
            std::free(name);
            const int width = geometry(w).width();
            if (text == title && width >= minimum && width <= maximum)
                found = w;
        }
        std::free(tree);
        return found;
    }

    QRect geometry(xcb_window_t w) const
    {
        auto *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        if (!g)
            return {};
        const QRect r(g->x, g->y, g->width, g->height);
        std::free(g);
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

    // What the window manager's close button does.
    void askToClose(xcb_window_t w) const
    {
        const auto atom = [&](const char *name) {
            auto *reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(strlen(name)), name), nullptr);
            const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
            std::free(reply);
            return a;
        };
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

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root;
};
