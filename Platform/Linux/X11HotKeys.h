#pragma once

#include "HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QSet>

#include <cstdint>

struct xcb_connection_t;
struct _XCBKeySymbols; // xcb_key_symbols_t

namespace Platform {

// Hot keys as key grabs on the X11 root window, made on the application's
// own X connection so that the presses come through its event loop; each
// combination is also grabbed with Caps Lock and Num Lock held, so that the
// locks change nothing. Key codes come from the keyboard map. Without an X11
// connection (a Wayland session) every grab is refused.
class X11HotKeys : public HotKeys, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11HotKeys(QObject *parent = nullptr);
    ~X11HotKeys() override;

    bool grab(quint32 id, QKeyCombination combination) override;
    void release(quint32 id) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        QList<std::uint8_t> codes;
        std::uint16_t modifiers = 0;
        QList<std::uint16_t> locks; // the lock states grabbed with the modifiers
    };

    std::uint16_t maskOf(std::uint32_t keysym) const;
    QList<std::uint16_t> lockVariants() const;
    void ungrab(const Grab &grab);
    void setFiltering(bool on);

    xcb_connection_t *m_c = nullptr;
    std::uint32_t m_root = 0;
    _XCBKeySymbols *m_symbols = nullptr;
    std::uint16_t m_numLock = 0; // the modifier Num Lock sets, as of the last grab
    QHash<quint32, Grab> m_grabs;
    QSet<std::uint8_t> m_down; // grabbed keys held down: their repeats are not new presses
    bool m_filtering = false;
};

} // namespace Platform
