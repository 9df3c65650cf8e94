/*
 * Puts a picture on one display by building a pixmap for the whole X root window and publishing it
 * as the root's background. setPicture runs publish on a worker, where a short-lived Connection
 * composes the old root picture and the new one; the pixmap outlives that connection. m_memory
 * then records which file, pixmap and area belong to each display. currentPicture trusts such a
 * record only if the display's area is unchanged and stillShown finds the same pixmap on the root.
 */
#include "X11RootDesktopPictures.h"

#include "DesktopPictureSupport.h"
#include "PictureFile.h"
#include "XcbReply.h"
#include "PoolRun.h"

#include <QCoreApplication>
#include <QImage>
#include <QtConcurrent>
#include <QtEndian>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform {


namespace {

// One X connection for the length of one job, with the screen that the display name selects. Check
// ok before using screen, which stays null when the connection fails or the screen does not exist.
struct Connection
{
    explicit Connection(const QByteArray &name)
    {
        c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
        if (xcb_connection_has_error(c))
            return;
        // The screens come as a list to be walked: for ":0.1" screenNumber is 1 and the loop takes
        // one step.
        auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; it.rem && i < screenNumber; ++i)
            xcb_screen_next(&it);
        screen = it.rem ? it.data : nullptr;
    }
    ~Connection() { xcb_disconnect(c); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return !xcb_connection_has_error(c) && screen; }

    xcb_atom_t atom(const char *name) const
    {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The pixmap id stored on the root under this property, or XCB_NONE if it is missing or not a
    // single 32-bit PIXMAP value. The id may name a pixmap that is already gone, so callers ask
    // for its geometry.
    xcb_pixmap_t pixmapProperty(xcb_atom_t property) const
    {
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, false, screen->root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
        if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_NONE;
        return *static_cast<const xcb_pixmap_t *>(xcb_get_property_value(reply.get()));
    }

    // Waits for the server to handle everything sent; false when it refused any of it.
    bool sync()
    {
        // The answer itself is not needed: the server handles requests in order, so once it has
        // come, everything sent before has been handled.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        bool clean = !xcb_connection_has_error(c);
        while (auto *event = xcb_poll_for_event(c)) {
            // Errors of unchecked requests arrive in the event queue with response type 0.
            if (event->response_type == 0)
                clean = false;
            free(event);
        }
        return clean;
    }

    xcb_connection_t *c = nullptr;
    int screenNumber = 0;
    xcb_screen_t *screen = nullptr;
};

// The pixel layout we can write: 32 bits per pixel, 8 bits per channel in
// the usual masks, which is what every true-colour X server offers.
bool usableFormat(const Connection &x)
{
    const auto *setup = xcb_get_setup(x.c);
    const int depth = x.screen->root_depth;
    if (depth != 24 && depth != 32)
        return false;
    bool bpp32 = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        // Depth and storage differ: depth 24 is usually stored in 32 bits per pixel, but a server
        // may pack it into 24, which putImage cannot write.
        if (it.data->depth == depth)
            bpp32 = it.data->bits_per_pixel == 32;
    }
    if (!bpp32)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(x.screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            // Only the root's own visual matters, as the pixmap becomes that window's background.
            if (visuals.data->visual_id == x.screen->root_visual)
                return visuals.data->red_mask == 0xff0000 && visuals.data->green_mask == 0xff00
                    && visuals.data->blue_mask == 0xff;
        }
    }
    return false;
}

// Needs an image of 32 bits per pixel. It is taken by value, so swapping bytes does not change a
// copy the caller holds.
void putImage(Connection &x, xcb_pixmap_t pixmap, xcb_gcontext_t gc, QImage image, const QPoint &at)
{
    const bool msbFirst = xcb_get_setup(x.c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // The server states the byte order it expects for images. If it differs from this machine's,
    // each pixel is turned round: 0x00112233 becomes 0x33221100.
    if (msbFirst != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int i = 0; i < image.width(); ++i)
                line[i] = qbswap(line[i]);
        }
    }
    const auto stride = image.bytesPerLine();
    // The limit is given in units of four bytes, and 64 bytes are left for the request's header.
    // With a limit of 65535 units, 262076 bytes remain; a row 1920 pixels wide takes 7680, so 34
    // rows fit and 1080 rows need 32 requests.
    const auto maxBytes = std::uint64_t(xcb_get_maximum_request_length(x.c)) * 4 - 64;
    const int rowsPerRequest = std::max<int>(1, int(maxBytes / std::uint64_t(stride)));
    for (int y = 0; y < image.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - y);
        xcb_put_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(rows),
                      int16_t(at.x()), int16_t(at.y() + y), 0, x.screen->root_depth, uint32_t(rows * stride),
                      image.constScanLine(y));
    }
}

// Whether the root window still shows the pixmap `shown` and it covers `area`.
bool stillShown(const QByteArray &displayName, const QString &shown, const QRect &area)
{
    Connection x(displayName);
    if (!x.ok())
        return false;
    const auto pixmap = x.pixmapProperty(x.atom("_XROOTPMAP_ID"));
    // Ids are remembered as decimal text, so the comparison is made on text. Another id means that
    // another program, or a later call, has replaced the picture.
    if (pixmap == XCB_NONE || QString::number(pixmap) != shown)
        return false;
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, pixmap), nullptr));
    return geometry && QRect(0, 0, geometry->width, geometry->height).contains(area);
}

// What publish hands back from the worker to setPicture. The pixmaps are plain ids, which stay
// meaningful after the connection that made them has closed.
struct Published
{
    QString error; // empty when the picture is up
    xcb_pixmap_t pixmap = XCB_NONE;
    xcb_pixmap_t previous = XCB_NONE;
    bool copied = false; // the previous picture was carried over into the new one
    QRect root;
};

// Composes the picture into a new root pixmap, the other displays keeping
// what the previous one showed, and publishes it.
Published publish(const QByteArray &displayName, const QString &file, const QRect &area)
{
    Published result;
    Connection x(displayName);
    if (!x.ok()) {
        result.error = QCoreApplication::translate("DesktopPictures", "affichage X11 injoignable");
        return result;
    }
    if (!usableFormat(x)) {
        result.error = QCoreApplication::translate("DesktopPictures", "format de pixels de l'affichage non pris en charge");
        return result;
    }

    const QRect root(0, 0, x.screen->width_in_pixels, x.screen->height_in_pixels);
    result.root = root;
    // A display may stick out of the root, and only the part inside can be painted. Nothing inside
    // is an error.
    const auto visible = area.intersected(root);
    if (visible.isEmpty()) {
        result.error = QCoreApplication::translate("DesktopPictures", "écran hors du bureau");
        return result;
    }

    auto picture = PictureFile::readFilled(file, area.size(), &result.error);
    if (picture.isNull())
        return result;
    // Cropped only after being read at the full size, so the scale still fits the whole display.
    // For an area at -100,0 of 800x600, the visible part is 700x600 at 0,0, and the copy starts at
    // 100,0 in the picture.
    if (visible != area)
        picture = picture.copy(visible.translated(-area.topLeft()));

    const auto rootAtom = x.atom("_XROOTPMAP_ID");
    const auto setrootAtom = x.atom("ESETROOT_PMAP_ID");
    // Both are read before they are overwritten below; whether they agree decides if the old
    // pixmap's client may be ended.
    const auto previous = x.pixmapProperty(rootAtom);
    const auto previousSetroot = x.pixmapProperty(setrootAtom);

    const xcb_pixmap_t pixmap = xcb_generate_id(x.c);
    xcb_create_pixmap(x.c, x.screen->root_depth, pixmap, x.screen->root, uint16_t(root.width()), uint16_t(root.height()));
    const xcb_gcontext_t gc = xcb_generate_id(x.c);
    // The values follow the order of the mask bits: the foreground, then graphics exposures off,
    // so that copying from a smaller pixmap sends no exposure events.
    const uint32_t gcValues[] = {x.screen->black_pixel, 0};
    xcb_create_gc(x.c, gc, pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);

    // the other displays keep what the previous root picture showed
    const xcb_rectangle_t all = {0, 0, uint16_t(root.width()), uint16_t(root.height())};
    // A new pixmap's content is undefined. Black stays wherever neither the old picture nor the
    // new one reaches.
    xcb_poly_fill_rectangle(x.c, pixmap, gc, 1, &all);
    bool copied = false;
    bool previousExists = false;
    if (previous != XCB_NONE) {
        XcbReply<xcb_get_geometry_reply_t> old(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, previous), nullptr));
        previousExists = bool(old);
        // Copying between different depths is an error, which sync would report, and the new
        // picture would be refused with it. Such an old picture is dropped and the rest stays
        // black.
        if (old && old->depth == x.screen->root_depth) {
            xcb_copy_area(x.c, previous, pixmap, gc, 0, 0, 0, 0, std::min<uint16_t>(old->width, all.width),
                          std::min<uint16_t>(old->height, all.height));
            copied = true;
        }
    }
    putImage(x, pixmap, gc, std::move(picture), visible.topLeft());
    xcb_free_gc(x.c, gc);
    // Checked before anything is published, so that the root's properties never name a pixmap the
    // server refused.
    if (!x.sync()) {
        xcb_free_pixmap(x.c, pixmap);
        result.error = QCoreApplication::translate("DesktopPictures", "l'affichage X11 a refusé l'image");
        return result;
    }

    // Both names get the same id, which marks the pixmap for the next change as one whose client
    // may be ended. The old pixmap is released only after the new one is in place.
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.screen->root, rootAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.screen->root, setrootAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_window_attributes(x.c, x.screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    // Width and height 0 stand for the whole window, which the server repaints from its new
    // background.
    xcb_clear_area(x.c, false, x.screen->root, 0, 0, 0, 0);
    // A pixmap published under both names belongs to a client kept alive only
    // to hold it (as ours is from now on): free it with its client. One that
    // is not may belong to a running program, which must not be killed.
    if (previousExists && previous == previousSetroot)
        xcb_kill_client(x.c, previous);
    // Without this the server would free the pixmap when Connection closes at the end of this
    // function. Now it stays until a client kills its owner by this id, as is done above for the
    // previous one.
    xcb_set_close_down_mode(x.c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    x.sync(); // the picture is up; a refused clean-up of the old one changes nothing for it

    result.pixmap = pixmap;
    result.previous = previous;
    result.copied = copied;
    return result;
}

} // namespace

X11RootDesktopPictures::X11RootDesktopPictures(QByteArray displayName)
    : m_displayName(std::move(displayName))
    , m_memory(QStringLiteral("x11-root"))
{
}

QCoro::Task<std::optional<QUrl>> X11RootDesktopPictures::currentPicture(DisplayInfo display)
{
    // The turn is kept in a local until the coroutine ends, and the call before is awaited before
    // m_memory is read.
    const auto turn = m_calls.take();
    co_await turn.previous;
    const auto entry = m_memory.entry(DesktopPictureSupport::displayKey(display));
    // A display that was moved or resized since no longer matches its record, and no picture is
    // reported for it.
    if (!entry || entry->area != DesktopPictureSupport::deviceArea(display))
        co_return std::nullopt;
    // what we remember holds only while the root still shows our pixmap
    const auto checking = Platform::runOn(DesktopPictureSupport::workers(), stillShown, m_displayName, entry->shown,
                                            entry->area);
    const bool shown = co_await checking;
    if (!shown)
        co_return std::nullopt;
    co_return entry->file;
}

QCoro::Task<DesktopPictures::SetResult> X11RootDesktopPictures::setPicture(QUrl file, DisplayInfo display)
{
    const auto turn = m_calls.take();
    co_await turn.previous;
    QString reason;
    // Refused before any work on the X server, so the present picture stays.
    if (!DesktopPictureSupport::isLocalFile(file, &reason))
        co_return SetResult::refused(reason);

    const auto area = DesktopPictureSupport::deviceArea(display);
    // Reading the picture and waiting for the server happen on the worker pool, and the coroutine
    // goes on with the result.
    const auto publishing = Platform::runOn(DesktopPictureSupport::workers(), publish, m_displayName,
                                              file.toLocalFile(), area);
    const auto published = co_await publishing;
    if (!published.error.isEmpty())
        co_return SetResult::refused(published.error);

    // displays whose picture was carried over now live in the new pixmap
    const auto shown = QString::number(published.pixmap);
    // Say two displays both show pixmap 100 and one gets a new picture in pixmap 200. The other's
    // part was copied, so its record must change to 200, or currentPicture would find 200 on the
    // root and report nothing for it. Records of other pixmaps, or of areas outside the root, are
    // left as they are.
    for (const auto &key : m_memory.displays()) {
        auto entry = m_memory.entry(key);
        if (published.copied && entry && entry->shown == QString::number(published.previous)
            && published.root.contains(entry->area)) {
            entry->shown = shown;
            m_memory.setEntry(key, *entry);
        }
    }
    // Written after the loop, so that the new file and area replace whatever the loop carried over
    // for this display.
    m_memory.setEntry(DesktopPictureSupport::displayKey(display), {file, shown, area});
    const auto saving = DesktopPictureSupport::saveOffThread(m_memory, false);
    // Waited for before reporting success, so this call's turn also covers the saving.
    co_await saving;
    co_return SetResult::done();
}

QStringList X11RootDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders();
}

} // namespace Platform
