#include "LinuxSleepMonitor.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSleep, "com.corvalisstudio.Morivane.veille")
}

namespace Platform {

LinuxSleepMonitor::LinuxSleepMonitor(QDBusConnection systemBus, QObject *parent)
    : SleepMonitor(parent)
    , m_bus(std::move(systemBus))
{
    // Naming the service makes the bus deliver only what logind itself sends.
    m_watching = m_bus.isConnected()
                 && m_bus.connect(QStringLiteral("org.freedesktop.login1"),
                                QStringLiteral("/org/freedesktop/login1"),
                                QStringLiteral("org.freedesktop.login1.Manager"),
                                QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (!m_watching)
        qCInfo(lcSleep, "veille du système non suivie : bus système indisponible");
}

void LinuxSleepMonitor::prepareForSleep(bool sleeping)
{
    if (sleeping)
        Q_EMIT aboutToSleep();
    else
        Q_EMIT woke();
}

} // namespace Platform
