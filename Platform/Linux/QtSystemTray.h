#pragma once

#include "Tray.h"

#include <QIcon>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace Platform {

// The tray icon through Qt (StatusNotifierItem where a host is registered,
// the XEmbed tray otherwise). Needs a QApplication. `icon` turns an icon's
// name into its picture. Tells `availabilityChanged` when a StatusNotifier
// host registers or the watcher comes or goes.
class QtSystemTray : public Tray
{
    Q_OBJECT
public:
    explicit QtSystemTray(std::function<QIcon(const QString &)> icon, QObject *parent = nullptr);
    ~QtSystemTray() override;

    bool isAvailable() const override;
    void show(const QString &iconName, const QString &tooltip) override;
    void setIcon(const QString &iconName) override;
    void hide() override;
    void setMenu(const QList<MenuEntry> &entries) override;
    std::optional<QRect> iconGeometry() const override;

private:
    // a tray host came or went: the icon registers again with the new one
    Q_SLOT void hostsChanged();

    std::function<QIcon(const QString &)> m_icon;
    // outlives the icon that shows it
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace Platform
