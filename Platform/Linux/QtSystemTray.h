#pragma once

#include "Tray.h"

#include <QIcon>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace Platform {

// The tray icon through Qt (StatusNotifierItem where a host is registered,
// the XEmbed tray otherwise). Needs a QApplication. `icon` turns an icon's
// name into its picture.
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

private:
    std::function<QIcon(const QString &)> m_icon;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace Platform
