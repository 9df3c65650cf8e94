#pragma once

#include "Platform/DesktopPictures.h"

#include <QDBusConnection>

#include <functional>
#include <memory>

namespace Platform {

// Chooses how desktop pictures are set on this session: from the desktop it
// names ($XDG_CURRENT_DESKTOP) and what answers on the session bus, else the
// X11 root window when there is an X display.
namespace LinuxDesktopPictures {

enum class Desktop { Plasma, Xfce, Gnome, Cinnamon, Mate, X11Root, None };

QString name(Desktop desktop);

struct Session
{
    QString currentDesktop;                             // $XDG_CURRENT_DESKTOP
    std::function<bool(const QString &)> onBus;         // whether a bus name has an owner
    bool hasGSettings = false;                          // the gsettings program is there
    bool hasX11 = false;                                // an X display we can draw the root of
};

Desktop choose(const Session &session);

// The session as it is: environment, session bus, programs.
Session currentSession(const QDBusConnection &bus = QDBusConnection::sessionBus());

std::unique_ptr<DesktopPictures> create(Desktop desktop, std::function<QList<DisplayInfo>()> layout,
                                        const QDBusConnection &bus = QDBusConnection::sessionBus());

} // namespace LinuxDesktopPictures

} // namespace Platform
