/*
 * Follows whether widgets are present on the session bus and tells them to reload. A widget is
 * known by the bus name it owns, "<name>.Widget.<family>": the constructor watches these names and
 * asks which have an owner already, and both sources feed setPresent(). reloadAllTimelines() and
 * currentKinds() do not use that record.
 */
#include "Platform/Linux/DBusWidgetCenter.h"

#include "Platform/Linux/DBusAppInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace Platform {

DBusWidgetCenter::DBusWidgetCenter(QString serviceName, QDBusConnection sessionBus, QObject *parent)
    : WidgetCenter(parent)
    , m_bus(std::move(sessionBus))
    , m_path(DBusAppInstance::objectPath(serviceName) + QStringLiteral("/Widget"))
    , m_interface(serviceName + QStringLiteral(".Widget"))
    , m_kindPrefix(serviceName + QStringLiteral(".Widget."))
{
    if (!m_bus.isConnected())
        return;
    QStringList names;
    for (const auto &family : families())
        names.append(widgetServiceName(serviceName, family));
    // The watcher is connected before the questions below are sent, so a widget that starts in
    // between is not missed.
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchedServices(names);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &name, const QString &, const QString &owner) {
                // Once a change has been signalled for a name, the answer to its NameHasOwner
                // question is ignored, so that it cannot overwrite what the signal said.
                m_changedBeforeAnswer.insert(name);
                setPresent(name, !owner.isEmpty());
            });
    // who is there already, asked without waiting
    for (const auto &name : names) {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << name;
        auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusPendingReply<bool> reply = *call;
            if (!reply.isError() && !m_changedBeforeAnswer.contains(name))
                setPresent(name, reply.value());
        });
    }
}

QString DBusWidgetCenter::signalName()
{
    return QStringLiteral("ReloadTimelines");
}

QString DBusWidgetCenter::widgetServiceName(const QString &serviceName, const QString &family)
{
    return serviceName + QStringLiteral(".Widget.") + family;
}

// Decides which names are watched: a widget of another family would not count towards presence,
// though currentKinds() would list it.
QStringList DBusWidgetCenter::families()
{
    return {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")};
}

// A broadcast that expects no answer; without a bus it does nothing.
void DBusWidgetCenter::reloadAllTimelines()
{
    if (m_bus.isConnected())
        m_bus.send(QDBusMessage::createSignal(m_path, m_interface, signalName()));
}

// `done` runs later, not within this call, even without a bus. It gets nullopt when the bus could
// not be asked and an empty list when no widget is there; if this object is destroyed first, it is
// not called.
void DBusWidgetCenter::currentKinds(KindsAnswer done)
{
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kKindsTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [prefix = m_kindPrefix, done = std::move(done)](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    done(std::nullopt);
                    return;
                }
                // With the prefix "a.b.Widget.", the name "a.b.Widget.Small" gives the kind
                // "Small".
                QStringList kinds;
                for (const auto &name : reply.value())
                    if (name.startsWith(prefix) && name.size() > prefix.size())
                        kinds.append(name.mid(prefix.size()));
                done(kinds);
            });
}

// The signal goes out only when isWidgetPresent() differs before and after, so a name passing from
// one owner to another, which stays present, emits nothing.
void DBusWidgetCenter::setPresent(const QString &name, bool present)
{
    const bool before = isWidgetPresent();
    if (present)
        m_present.insert(name);
    else
        m_present.remove(name);
    if (isWidgetPresent() != before)
        Q_EMIT widgetPresenceChanged(isWidgetPresent());
}

} // namespace Platform
