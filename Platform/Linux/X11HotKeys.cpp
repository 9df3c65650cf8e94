/*
 * Turns key combinations into passive grabs on the root window and reports their presses. grab
 * translates a Qt combination into key codes and X modifier bits, asks the server for each lock
 * variant, and keeps the result in m_grabs under the caller's id. nativeEventFilter, installed
 * only while there are grabs, matches incoming presses against m_grabs and emits pressed. m_down
 * holds the pressed codes between press and release. Everything runs on the application's
 * connection, which this code borrows and does not close.
 */
#include "Platform/Linux/X11HotKeys.h"

#include "XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

namespace Platform {

namespace {

// What a key press's state holds besides the modifiers: the pointer buttons.
constexpr std::uint16_t kModifierBits = 0xff;

// Null without a QGuiApplication or when Qt runs on another platform than X11.
xcb_connection_t *applicationConnection()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

// The keysym of a key that types one Latin-1 character; 0 for any other key.
std::uint32_t keysymOf(Qt::Key key)
{
    const int code = int(key);
    if (code < 0x20 || code > 0xff)
        return 0;
    // Latin-1 keysyms equal the character codes, and Qt names letter keys by their capitals:
    // Qt::Key_A is 0x41 and becomes 0x61, the keysym of "a". Function keys and the like lie above
    // 0xff and were turned away before.
    return std::uint32_t(QChar(char16_t(code)).toLower().unicode());
}

} // namespace

X11HotKeys::X11HotKeys(QObject *parent)
    : HotKeys(parent)
    , m_c(applicationConnection())
{
    if (!m_c || xcb_connection_has_error(m_c)) {
        m_c = nullptr;
        return;
    }
    const auto roots = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    m_root = roots.rem ? roots.data->root : 0;
    m_symbols = xcb_key_symbols_alloc(m_c);
}

X11HotKeys::~X11HotKeys()
{
    // Undone by hand and flushed, because the connection stays open after this object and the
    // server would otherwise keep the grabs.
    for (const auto &grab : std::as_const(m_grabs))
        ungrab(grab);
    if (m_c)
        xcb_flush(m_c);
    setFiltering(false);
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
}

// The server's map has eight rows, one for each modifier bit, of perModifier key codes each. A key
// found in row 4 gives 1 << 4 = 0x10, which is Mod2. Returns 0 when no modifier carries the keysym
// or the request fails.
std::uint16_t X11HotKeys::maskOf(std::uint32_t keysym) const
{
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_c, xcb_get_modifier_mapping(m_c), nullptr));
    if (!mapping)
        return 0;
    const auto *codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // Rows are padded with zeros, which are no key codes.
            const auto code = codes[modifier * perModifier + i];
            if (code == 0)
                continue;
            for (int column = 0; column < 4; ++column)
                if (xcb_key_symbols_get_keysym(m_symbols, code, column) == keysym)
                    return std::uint16_t(1u << modifier);
        }
    }
    return 0;
}

// Key grabs match the modifier state exactly, so each lock state needs a grab of its own. Without
// a Num Lock modifier two variants are enough.
QList<std::uint16_t> X11HotKeys::lockVariants() const
{
    const std::uint16_t caps = XCB_MOD_MASK_LOCK;
    if (!m_numLock)
        return {0, caps};
    return {0, caps, m_numLock, std::uint16_t(caps | m_numLock)};
}

bool X11HotKeys::grab(quint32 id, QKeyCombination combination)
{
    // An id already in use is refused, so it must be released before it can stand for another
    // combination.
    if (!m_c || !m_symbols || !m_root || m_grabs.contains(id))
        return false;
    const auto keysym = keysymOf(combination.key());
    if (!keysym)
        return false;

    // the keyboard map may have changed since the last grab
    m_numLock = maskOf(XK_Num_Lock);
    const auto alt = maskOf(XK_Alt_L);
    const auto super = maskOf(XK_Super_L);

    Grab grab;
    const auto wanted = combination.keyboardModifiers();
    // Alt and Super are looked up in the server's map; Mod1 and Mod4 are the usual places when the
    // look-up finds nothing.
    const std::pair<Qt::KeyboardModifier, std::uint16_t> modifiers[] = {
        {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
        {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
        {Qt::AltModifier, alt ? alt : std::uint16_t(XCB_MOD_MASK_1)},
        {Qt::MetaModifier, super ? super : std::uint16_t(XCB_MOD_MASK_4)},
    };
    for (const auto &[qt, x] : modifiers)
        if (wanted.testFlag(qt))
            grab.modifiers |= x;

    // Several keys may carry the same keysym, and each of them is grabbed. The list ends with
    // XCB_NO_SYMBOL and is ours to free.
    if (auto *codes = xcb_key_symbols_get_keycode(m_symbols, keysym)) {
        for (auto *code = codes; *code != XCB_NO_SYMBOL; ++code)
            grab.codes.append(*code);
        std::free(codes);
    }
    if (grab.codes.isEmpty())
        return false; // no key of this keyboard types it

    QList<xcb_void_cookie_t> cookies;
    // Stored with the grab, because m_numLock may differ by the time it is undone and ungrab must
    // name the same states.
    grab.locks = lockVariants();
    for (const auto code : std::as_const(grab.codes))
        for (const auto lock : std::as_const(grab.locks))
            cookies.append(xcb_grab_key_checked(m_c, true, m_root, std::uint16_t(grab.modifiers | lock), code,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    // All requests went out before the first check, which saves a round trip for each. One key
    // with four lock states makes four cookies, and a single refusal fails the whole grab.
    for (const auto &cookie : std::as_const(cookies)) {
        if (auto *error = xcb_request_check(m_c, cookie)) {
            refused = true; // BadAccess: another client holds the combination
            std::free(error);
        }
    }
    if (refused) {
        ungrab(grab); // what we did get of it
        xcb_flush(m_c);
        return false;
    }
    m_grabs.insert(id, grab);
    setFiltering(true);
    return true;
}

void X11HotKeys::release(quint32 id)
{
    const auto it = m_grabs.constFind(id);
    if (it == m_grabs.cend())
        return;
    ungrab(*it);
    // Once the filter is gone no key release would clear these codes, and a later grab of the same
    // key would take its first press for a repeat.
    for (const auto code : it->codes)
        m_down.remove(code);
    m_grabs.erase(it);
    xcb_flush(m_c);
    if (m_grabs.isEmpty())
        setFiltering(false);
}

// Only queues the requests; the callers flush.
void X11HotKeys::ungrab(const Grab &grab)
{
    for (const auto code : grab.codes)
        for (const auto lock : grab.locks)
            xcb_ungrab_key(m_c, code, m_root, std::uint16_t(grab.modifiers | lock));
}

void X11HotKeys::setFiltering(bool on)
{
    if (on == m_filtering || !qApp)
        return;
    m_filtering = on;
    if (on)
        qApp->installNativeEventFilter(this);
    else
        qApp->removeNativeEventFilter(this);
}

bool X11HotKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const auto type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Releases clear the held state but are passed on, so Qt still sees them.
    if (type == XCB_KEY_RELEASE) {
        m_down.remove(key->detail);
        return false;
    }
    const auto locks = std::uint16_t(XCB_MOD_MASK_LOCK | m_numLock);
    // Locks and pointer buttons are dropped before comparing. With Num Lock on 0x10, Ctrl+Alt
    // under both locks arrives as 0x1e and becomes 0x0c, the value stored in the grab.
    const auto state = std::uint16_t(key->state & kModifierBits & ~locks);
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->modifiers != state || !it->codes.contains(key->detail))
            continue;
        if (m_down.contains(key->detail))
            return true; // the key repeats while held
        m_down.insert(key->detail);
        // The loop is left right after the signal, so a slot that grabs or releases does not upset
        // the iteration.
        Q_EMIT pressed(it.key());
        return true;
    }
    return false;
}

} // namespace Platform
