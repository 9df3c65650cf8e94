#pragma once

#include "Platform/OtherWindows.h"

#include <QByteArray>

struct xcb_connection_t;

namespace Platform {

// The other programs' windows on an X11 desktop, through the window
// manager: the ordinary windows of _NET_CLIENT_LIST that another process
// owns and that are not already minimised are iconified (WM_CHANGE_STATE);
// coming back, each is activated (_NET_ACTIVE_WINDOW) from the bottom of the
// stack up, so that their order stays. Without an X11 display, or without a
// window manager that keeps the client list, nothing is hidden.
class X11OtherWindows : public OtherWindows
{
public:
    // `display` as for DISPLAY; empty: the session's.
    explicit X11OtherWindows(const QByteArray &display = {});
    ~X11OtherWindows() override;
    X11OtherWindows(const X11OtherWindows &) = delete;
    X11OtherWindows &operator=(const X11OtherWindows &) = delete;

    QList<Window> hide() override;
    void show(const QList<Window> &windows) override;

private:
    bool connected();

    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
    void *m_ewmh = nullptr; // xcb_ewmh_connection_t, kept out of the header
};

} // namespace Platform
