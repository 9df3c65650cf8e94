/*
 * Builds the protocol's "remove" text and broadcasts it over a short-lived X connection of its
 * own, so that no Qt application is needed. completeStartup() finds the root of the screen the
 * display names, creates a window that is never mapped to act as the sender, sends the text as a
 * run of client messages and waits for the server before it disconnects.
 */
#include "X11StartupNotification.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 has the server create the atom when no client has named it yet.
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

QByteArray startupRemoveMessage(const QByteArray &id)
{
    QByteArray quoted;
    for (const char ch : id) {
        if (ch == '"' || ch == '\\' || ch == ' ')
            quoted += '\\';
        quoted += ch;
    }
    return "remove: ID=" + quoted;
}

bool completeStartup(const QByteArray &display, const QByteArray &id)
{
    if (id.isEmpty() || display.isEmpty())
        return false;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        // Even a failed connection is an object that has to be released.
        xcb_disconnect(c);
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(c);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    // the messages name a window of the sender's
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);

    // in pieces of 20 bytes, the last one holding the terminating zero
    QByteArray message = startupRemoveMessage(id);
    message += '\0';
    // An id of 20 plain characters gives 11 + 20 + 1 = 32 bytes, hence two events: 20 bytes of the
    // begin type, then 12 of the other, padded with the zeros of the initialiser.
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + offset, size_t(std::min<qsizetype>(20, message.size() - offset)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    xcb_destroy_window(c, sender);
    auto *done = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr); // all of it reached the server
    std::free(done);
    xcb_disconnect(c);
    return true;
}

} // namespace Platform
