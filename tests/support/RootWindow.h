#pragma once

#include "XClient.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

// Reads back what the X server shows on its root window.
class RootWindow : public XClient
{
public:
    QColor pixel(int x, int y) const
    {
        const QImage one = screen(QRect(x, y, 1, 1));
        return one.isNull() ? QColor() : QColor::fromRgb(one.pixel(0, 0) & 0xffffff);
    }

    // Colour at the corners and the middle of an area.
    QList<QColor> samples(const QRect &r) const
    {
        return {pixel(r.left(), r.top()), pixel(r.right(), r.top()), pixel(r.left(), r.bottom()),
                pixel(r.right(), r.bottom()), pixel(r.center().x(), r.center().y())};
    }

    xcb_pixmap_t property(const char *name) const { return word(root(), name, XCB_ATOM_PIXMAP, XCB_NONE); }

    // The picture the desktop shows (the root window's pixmap), whole; null
    // when none is set.
    QImage picture() const
    {
        const xcb_pixmap_t pixmap = property("_XROOTPMAP_ID");
        if (pixmap == XCB_NONE)
            return {};
        auto *geometry = xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), pixmap), nullptr);
        if (!geometry)
            return {};
        const QRect whole(0, 0, geometry->width, geometry->height);
        std::free(geometry);
        return image(pixmap, whole);
    }

    // Another program takes the root window over with a pixmap of its own.
    void replaceWithOwnPixmap()
    {
        const auto pixmap = xcb_generate_id(connection());
        xcb_create_pixmap(connection(), 24, pixmap, root(), 8, 8);
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, root(), atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                            &pixmap);
        sync();
    }

    // Leaves the root window as the session had it: no picture of ours kept alive.
    void clear()
    {
        // the picture our backend kept alive goes with the client that holds it
        if (const auto pixmap = property("ESETROOT_PMAP_ID"); pixmap != XCB_NONE && exists(pixmap))
            xcb_kill_client(connection(), pixmap);
        for (const char *name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
            xcb_delete_property(connection(), root(), atom(name));
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection(), root(), XCB_CW_BACK_PIXMAP, &none);
        xcb_clear_area(connection(), false, root(), 0, 0, 0, 0);
        sync();
    }
};
