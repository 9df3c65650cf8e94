#pragma once

#include "WindowCoverage.h"

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Platform {

// On X11 (and XWayland): a window is covered when one window above it in
// the stacking order shows over all of it. Watches the root window's
// children on a connection of its own.
class X11WindowCoverage : public WindowCoverage
{
    Q_OBJECT
public:
    explicit X11WindowCoverage(QObject *parent = nullptr);
    ~X11WindowCoverage() override;

    bool covered(const QWindow *window) const override;

private:
    void readEvents();

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Platform
