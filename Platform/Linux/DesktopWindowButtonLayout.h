#pragma once

#include "WindowButtonLayout.h"

#include <QString>

namespace Platform {

class SettingsPortal;

// The desktop's title-bar buttons: KDE Plasma's from its "kwinrc"
// ("ButtonsOnLeft", "ButtonsOnRight" of [org.kde.kdecoration2]), every
// other desktop's from the settings portal's
// "org.gnome.desktop.wm.preferences" "button-layout".
class DesktopWindowButtonLayout : public WindowButtonLayout
{
    Q_OBJECT
public:
    DesktopWindowButtonLayout(SettingsPortal &portal, QString kwinrcPath, QString currentDesktop,
                              QObject *parent = nullptr);

    QCoro::Task<std::optional<Layout>> read() override;

    // $XDG_CONFIG_HOME/kwinrc
    static QString defaultKwinrcPath();

private:
    SettingsPortal &m_portal;
    QString m_kwinrc;
    QString m_desktop;
};

} // namespace Platform
