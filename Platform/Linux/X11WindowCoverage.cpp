/*
 * Turns changes among the root window's children into a changed() signal, while covered() asks the
 * server afresh at each call and keeps no result. A null m_c means another platform or a failed
 * connection: covered() then answers false and no events are watched.
 */
#include "X11WindowCoverage.h"

#include "X11Stacking.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

namespace Platform {

X11WindowCoverage::X11WindowCoverage(QObject *parent)
    : WindowCoverage(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // Reports children being created, moved, restacked, mapped or destroyed; several clients may
    // select it at once.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_c);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11WindowCoverage::readEvents);
}

X11WindowCoverage::~X11WindowCoverage()
{
    if (m_c)
        xcb_disconnect(m_c);
}

bool X11WindowCoverage::covered(const QWindow *window) const
{
    // Testing handle() first keeps winId() from creating a native window just to answer.
    if (!m_c || !window || !window->handle())
        return false;
    const auto top = X11Stacking::topLevel(m_c, m_root, xcb_window_t(window->winId()));
    const auto stack = X11Stacking::stacking(m_c, m_root);
    for (const auto &placed : stack) {
        if (placed.window == top)
            return X11Stacking::coveredWhole(stack, top, placed.rect);
    }
    return false;
}

void X11WindowCoverage::readEvents()
{
    bool any = false;
    // Empties the queue before signalling, so a burst of events gives one changed().
    while (auto *event = xcb_poll_for_event(m_c)) {
        any = true;
        std::free(event);
    }
    if (any)
        Q_EMIT changed();
}

} // namespace Platform
