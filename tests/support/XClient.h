#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Another client of the test display: what a window manager, a task bar or
// the user's own hands see and do there. The pointer and keyboard go through
// XTEST; a test that uses them links xcb-xtest.
class XClient
{
public:
    // `display` names another display than the test's own
    explicit XClient(const char *display = nullptr)
        : m_c(xcb_connect(display, nullptr))
    {
        // with no display the connection is in error: isConnected() says so
        if (isConnected())
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~XClient() { xcb_disconnect(m_c); }

    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    xcb_connection_t *connection() const { return m_c; }
    xcb_window_t root() const { return m_root; }
    bool isConnected() const { return !xcb_connection_has_error(m_c); }

    xcb_atom_t atom(const char *name) const
    {
        auto *reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    // A round trip: the server has handled every request sent before.
    void sync() const { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // A property's raw value; empty when it is not set.
    QByteArray bytes(xcb_window_t w, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ANY, uint32_t longs = 1024) const
    {
        auto *reply = xcb_get_property_reply(m_c, xcb_get_property(m_c, false, w, property, type, 0, longs), nullptr);
        QByteArray value;
        if (reply && reply->format != 0)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)); // in bytes
        std::free(reply);
        return value;
    }
    QByteArray bytes(xcb_window_t w, const char *property, xcb_atom_t type = XCB_ATOM_ANY) const
    {
        return bytes(w, atom(property), type);
    }

    // A property of 32-bit words (atoms, windows, cardinals, pixmaps).
    QList<quint32> words(xcb_window_t w, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ANY) const
    {
        const QByteArray raw = bytes(w, property, type);
        QList<quint32> out(raw.size() / 4);
        std::memcpy(out.data(), raw.constData(), size_t(out.size()) * 4);
        return out;
    }
    QList<quint32> words(xcb_window_t w, const char *property, xcb_atom_t type = XCB_ATOM_ANY) const
    {
        return words(w, atom(property), type);
    }

    // The first word of a property, or `otherwise` when it is not set.
    quint32 word(xcb_window_t w, const char *property, xcb_atom_t type = XCB_ATOM_ANY, quint32 otherwise = 0) const
    {
        const auto all = words(w, property, type);
        return all.isEmpty() ? otherwise : all.first();
    }

    // The names of the atoms a property lists (a window's type, its states).
    QList<QByteArray> atomNames(xcb_window_t w, const char *property) const
    {
        QList<QByteArray> names;
        for (const quint32 value : words(w, property, XCB_ATOM_ATOM)) {
            auto *name = xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, value), nullptr);
            if (name)
                names << QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
            std::free(name);
        }
        return names;
    }

    // Whether a window manager runs on the display: one that ended leaves
    // its check property behind, not its window.
    bool hasWindowManager() const
    {
        const xcb_window_t check = word(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, XCB_NONE);
        return check != XCB_NONE && exists(check);
    }

    // Whether a window or pixmap still exists.
    bool exists(xcb_drawable_t d) const
    {
        auto *reply = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, d), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

    // Where a window is on the display, whatever frame holds it.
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

    // What `area` of a window or pixmap holds; null when it can't be read.
    QImage image(xcb_drawable_t d, const QRect &area) const
    {
        auto *reply = xcb_get_image_reply(m_c,
                                          xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, d, int16_t(area.x()),
                                                        int16_t(area.y()), uint16_t(area.width()),
                                                        uint16_t(area.height()), ~0u),
                                          nullptr);
        if (!reply)
            return {};
        QImage out(area.size(), QImage::Format_RGB32);
        std::memcpy(out.bits(), xcb_get_image_data(reply),
                    std::min<size_t>(size_t(out.sizeInBytes()), size_t(xcb_get_image_data_length(reply))));
        std::free(reply);
        return out;
    }
    // What the display shows in `area`, windows and popups included.
    QImage screen(const QRect &area) const { return image(m_root, area); }

    // A plain window of another program, mapped at `area`, of one colour
    // (0xRRGGBB on the test display's true-colour visual).
    xcb_window_t openWindow(const QRect &area, uint32_t events = 0, uint32_t colour = 0) const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const xcb_window_t w = xcb_generate_id(m_c);
        const uint32_t values[] = {colour, events};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
        return w;
    }
    void destroy(xcb_window_t w) const
    {
        xcb_destroy_window(m_c, w);
        xcb_flush(m_c);
    }

    // A client message to the root window, as pagers and task bars send
    // them to the window manager.
    void sendToRoot(xcb_window_t w, const char *type, std::initializer_list<uint32_t> data) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom(type);
        int i = 0;
        for (const uint32_t v : data)
            event.data.data32[i++] = v;
        xcb_send_event(m_c, false, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

    // The user's pointer and keyboard.
    void moveTo(QPoint at) const
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(at.x()), int16_t(at.y()), 0);
        sync();
    }
    void press(uint8_t button = 1) const { fake(XCB_BUTTON_PRESS, button); }
    void release(uint8_t button = 1) const { fake(XCB_BUTTON_RELEASE, button); }
    // As a hand does it: the program sees the pointer arrive, the press,
    // then the release, and has had a moment to act on them.
    void click(QPoint at, uint8_t button = 1) const
    {
        using namespace std::chrono_literals;
        moveTo(at);
        pause(80ms);
        press(button);
        pause(40ms);
        release(button);
        pause(150ms);
    }
    // A key by its X key code, with Shift held when asked.
    void key(uint8_t code, bool shift = false) const
    {
        using namespace std::chrono_literals;
        constexpr uint8_t shiftCode = 50;
        if (shift)
            fake(XCB_KEY_PRESS, shiftCode);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        if (shift)
            fake(XCB_KEY_RELEASE, shiftCode);
        pause(150ms);
    }
    // The key that types `keysym` in the server's keymap; 0 when none does.
    xcb_keycode_t keyCodeOf(xcb_keysym_t keysym) const
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t code = 0;
        const xcb_keysym_t *syms = map ? xcb_get_keyboard_mapping_keysyms(map) : nullptr;
        for (int i = 0; syms && i < count * map->keysyms_per_keycode && !code; ++i) {
            if (syms[i] == keysym)
                code = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
        }
        std::free(map);
        return code;
    }
    // Presses and releases the key that types `keysym`, with the keys of
    // `held` held down in their order (0xffe3: Ctrl, 0xffe9: Alt); false,
    // and nothing pressed, when one of them has no key.
    bool typeKey(xcb_keysym_t keysym, std::initializer_list<xcb_keysym_t> held = {}) const
    {
        using namespace std::chrono_literals;
        const xcb_keycode_t code = keyCodeOf(keysym);
        QList<xcb_keycode_t> modifiers;
        for (const xcb_keysym_t modifier : held)
            modifiers.append(keyCodeOf(modifier));
        if (!code || modifiers.contains(xcb_keycode_t(0)))
            return false;
        for (const xcb_keycode_t modifier : modifiers)
            fake(XCB_KEY_PRESS, modifier);
        fake(XCB_KEY_PRESS, code);
        pause(40ms);
        fake(XCB_KEY_RELEASE, code);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        return true;
    }
    // Presses at `from`, moves in small steps to `to` and lets go: slow
    // enough for a drag and drop to find its target, as a hand would be.
    void drag(QPoint from, QPoint to) const
    {
        using namespace std::chrono_literals;
        moveTo(from);
        pause(150ms);
        press();
        pause(100ms);
        for (int step = 1; step <= 30; ++step) {
            moveTo(from + (to - from) * step / 30);
            pause(30ms);
        }
        pause(300ms);
        release();
        pause(80ms);
    }

    void fake(uint8_t type, uint8_t detail) const
    {
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // Lets this process's event loop run for a while, as a hand takes its
    // time: the program under test may live in this process.
    static void pause(std::chrono::milliseconds duration)
    {
        const QDeadlineTimer deadline(duration);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(0, deadline.remainingTime())));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!deadline.hasExpired())
                QThread::msleep(5);
        } while (!deadline.hasExpired());
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
};
