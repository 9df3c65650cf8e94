#include "QtSystemTray.h"

#include <QtWidgets/QSystemTrayIcon>

namespace Platform {

QtSystemTray::QtSystemTray(std::function<QIcon(const QString &)> icon, QObject *parent)
    : Tray(parent)
    , m_icon(std::move(icon))
    , m_tray(std::make_unique<QSystemTrayIcon>())
{
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT activated();
    });
}

QtSystemTray::~QtSystemTray() = default;

bool QtSystemTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtSystemTray::show(const QString &iconName, const QString &tooltip)
{
    m_tray->setIcon(m_icon(iconName));
    m_tray->setToolTip(tooltip);
    m_tray->show();
}

void QtSystemTray::setIcon(const QString &iconName)
{
    m_tray->setIcon(m_icon(iconName));
}

void QtSystemTray::hide()
{
    m_tray->hide();
}

} // namespace Platform
