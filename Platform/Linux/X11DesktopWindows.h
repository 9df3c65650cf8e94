#pragma once

#include "DesktopWindows.h"

#include <QList>
#include <QPointer>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Platform {

class X11DesktopWindow;

// Desktop windows on X11 (and XWayland). Watches the root window's children
// on a connection of its own, so that each window learns when another one
// covers it whole (a full-screen or maximised window on its display).
class X11DesktopWindows : public DesktopWindows
{
    Q_OBJECT
public:
    explicit X11DesktopWindows(QObject *parent = nullptr);
    ~X11DesktopWindows() override;

    bool isAvailable() const override;
    std::unique_ptr<DesktopWindow> create(const QRect &geometry, DesktopWindow::Kind kind, bool overIcons) override;

    // for the windows
    void add(X11DesktopWindow *window);
    void remove(X11DesktopWindow *window);
    void updateCovering();
    // The desktop's own icon window, when it has one that is not ours.
    xcb_window_t iconWindow() const;

private:
    void readEvents();

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_typeAtom = 0;
    xcb_atom_t m_desktopAtom = 0;
    xcb_atom_t m_currentDesktopAtom = 0;
    QSocketNotifier *m_notifier = nullptr;
    QList<QPointer<X11DesktopWindow>> m_windows;
};

} // namespace Platform
