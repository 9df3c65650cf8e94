/*
 * Reads the root window's pixels and its background pixmap properties over an X connection of its
 * own, so it sees what the server holds and not what Qt believes. Two methods also change the root
 * window: one plays another program that takes it over, the other cleans up after a test. Both end
 * with a question to the server and wait for the answer, so their changes are in place when they
 * return.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Reads back what the X server shows on its root window.
class RootWindow
{
public:
    RootWindow()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~RootWindow() { xcb_disconnect(m_c); }

    QColor pixel(int x, int y) const
    {
        // Asks for a single pixel with all its colour planes.
        auto *reply = xcb_get_image_reply(m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(x), int16_t(y), 1, 1, ~0u),
                                          nullptr);
        // The default colour is invalid, so a failed read does not pass for black.
        if (!reply)
            return {};
        quint32 value = 0;
        // Takes the pixel as 32 bits wide; the mask then drops the top byte, so 0xff336699 becomes
        // 0x336699.
        std::memcpy(&value, xcb_get_image_data(reply), 4);
        std::free(reply);
        return QColor::fromRgb(value & 0xffffff);
    }

    // Colour at the corners and the middle of an area.
    QList<QColor> samples(const QRect &r) const
    {
        // QRect's right and bottom are the last pixels inside: an area of 100 by 50 at 0,0 is read
        // at 99,49 in the far corner and at 49,24 in the middle.
        return {pixel(r.left(), r.top()), pixel(r.right(), r.top()), pixel(r.left(), r.bottom()),
                pixel(r.right(), r.bottom()), pixel(r.center().x(), r.center().y())};
    }

    // Gives XCB_NONE when the property is missing or not of type PIXMAP, as the server then sends
    // no value and the length is not 4.
    xcb_pixmap_t property(const char *name) const
    {
        auto *atom = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(strlen(name)), name), nullptr);
        auto *reply = xcb_get_property_reply(m_c, xcb_get_property(m_c, false, m_root, atom->atom, XCB_ATOM_PIXMAP, 0, 1), nullptr);
        xcb_pixmap_t pixmap = XCB_NONE;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pixmap = *static_cast<xcb_pixmap_t *>(xcb_get_property_value(reply));
        std::free(reply);
        std::free(atom);
        return pixmap;
    }

    // The picture the desktop shows (the root window's pixmap), whole; null
    // when none is set.
    QImage picture() const
    {
        const xcb_pixmap_t pixmap = property("_XROOTPMAP_ID");
        if (pixmap == XCB_NONE)
            return {};
        auto *geometry = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, pixmap), nullptr);
        // The property may still name a pixmap that has been freed; the server then answers with
        // an error and the picture is null.
        if (!geometry)
            return {};
        const int width = geometry->width;
        const int height = geometry->height;
        std::free(geometry);
        auto *reply = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, uint16_t(width), uint16_t(height), ~0u), nullptr);
        if (!reply)
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        // The image has 4 bytes per pixel, so 8 by 8 pixels take 256 bytes; the smaller of the two
        // sizes keeps the copy inside both buffers.
        std::memcpy(image.bits(), xcb_get_image_data(reply),
                    std::min<size_t>(size_t(image.sizeInBytes()), size_t(xcb_get_image_data_length(reply))));
        std::free(reply);
        return image;
    }

    // The server answers a question about an unknown id with an error, which arrives here as no
    // reply.
    bool exists(xcb_pixmap_t pixmap) const
    {
        auto *reply = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, pixmap), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

    // Another program takes the root window over with a pixmap of its own.
    void replaceWithOwnPixmap()
    {
        // The pixmap is never freed here: it belongs to this connection and goes when the
        // connection closes, so this object has to outlive the checks on it.
        const auto pixmap = xcb_generate_id(m_c);
        xcb_create_pixmap(m_c, 24, pixmap, m_root, 8, 8);
        auto *atom = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, 13, "_XROOTPMAP_ID"), nullptr);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom->atom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
        std::free(atom);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    // Leaves the root window as the session had it: no picture of ours kept alive.
    void clear()
    {
        // the picture our backend kept alive goes with the client that holds it
        if (const auto pixmap = property("ESETROOT_PMAP_ID"); pixmap != XCB_NONE && exists(pixmap))
            xcb_kill_client(m_c, pixmap);
        // Comes after the kill above, which still needs the id stored in the property.
        for (const char *name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
            auto *atom = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(strlen(name)), name), nullptr);
            xcb_delete_property(m_c, m_root, atom->atom);
            std::free(atom);
        }
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        // For a root window, no pixmap means the server's default background. Setting it paints
        // nothing, so the clear below does that; a width and height of 0 reach to the window's far
        // edges.
        xcb_change_window_attributes(m_c, m_root, XCB_CW_BACK_PIXMAP, &none);
        xcb_clear_area(m_c, false, m_root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
};
