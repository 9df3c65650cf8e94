/*
 * Tells whether windows are composited right now, from the running Qt platform and, on X11, from
 * the X server itself. An X11 call waits for up to two server round trips on Qt's own connection
 * and caches nothing, so a compositor that starts or stops shows in the next answer.
 */
#include "LinuxCompositing.h"

#include "XcbReply.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace Platform {

bool LinuxCompositing::isActive() const
{
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *c = x11->connection();
    // the screen of the display name ":0.1", else the first
    const QByteArray display = qgetenv("DISPLAY");
    // ":0.1" has its last dot after the colon and gives screen 1; "host.lan:0" has its dot before
    // the colon, in the host name, and gives 0, as does ":0".
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    const int screen = dot > colon ? display.mid(dot + 1).toInt() : 0;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for an existing atom only, so the query itself does not create the name.
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace Platform
