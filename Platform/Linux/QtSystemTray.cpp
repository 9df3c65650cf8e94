/*
 * Drives a QSystemTrayIcon and keeps it registered as tray hosts come and go. Icon names pass
 * through the function given at construction, and menu entries become a new QMenu whose rows call
 * the entries' actions. Two D-Bus sources, the watcher's host signal and the watcher service's own
 * arrival or departure, both lead to hostsChanged.
 */
#include "QtSystemTray.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

namespace Platform {

QtSystemTray::QtSystemTray(std::function<QIcon(const QString &)> icon, QObject *parent)
    : Tray(parent)
    , m_icon(std::move(icon))
    , m_tray(std::make_unique<QSystemTrayIcon>())
{
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Middle clicks and context menu requests are not passed on.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT activated();
    });
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    auto bus = QDBusConnection::sessionBus();
    // The same string names the service and its interface. This D-Bus connect takes its slot as a
    // string, so hostsChanged must stay a declared slot.
    bus.connect(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, QStringLiteral("StatusNotifierHostRegistered"),
                this, SLOT(hostsChanged()));
    auto *watch = new QDBusServiceWatcher(watcher, bus,
                                          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                          this);
    connect(watch, &QDBusServiceWatcher::serviceRegistered, this, &QtSystemTray::hostsChanged);
    connect(watch, &QDBusServiceWatcher::serviceUnregistered, this, &QtSystemTray::hostsChanged);
}

void QtSystemTray::hostsChanged()
{
    // Hiding and showing registers the icon anew. A hidden icon stays hidden, and with no tray
    // available there is nothing to register with, but listeners are told in each case.
    if (m_tray->isVisible() && isAvailable()) {
        m_tray->hide();
        m_tray->show();
    }
    Q_EMIT availabilityChanged();
}

// Defined here because the unique pointers need the full QMenu and QSystemTrayIcon types, which
// the header only declares.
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

namespace Platform {

void QtSystemTray::setMenu(const QList<MenuEntry> &entries)
{
    auto menu = std::make_unique<QMenu>();
    for (const auto &entry : entries) {
        // the text after a tab is drawn as the row's key, bound to nothing
        auto *action = menu->addAction(entry.keys.isEmpty() ? entry.title : entry.title + QLatin1Char('\t') + entry.keys);
        // The action is copied into the lambda, so the entries need not outlive this call; an
        // entry without one makes a row that does nothing.
        QObject::connect(action, &QAction::triggered, this, [run = entry.action] {
            if (run)
                run();
        });
    }
    // The tray icon does not own its menu. It gets the new one before the assignment below deletes
    // the old, so it never points to a deleted menu.
    m_tray->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

std::optional<QRect> QtSystemTray::iconGeometry() const
{
    const QRect place = m_tray->geometry();
    // An empty rectangle means that Qt does not know the place.
    if (place.isEmpty())
        return std::nullopt;
    return place;
}

} // namespace Platform
