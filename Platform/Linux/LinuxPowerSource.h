#pragma once

#include "Platform/PowerSource.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

class QDBusServiceWatcher;

namespace Platform {

// The power supply as UPower tells it on the system bus (the daemon's
// "OnBattery" and its display device, which stands for the laptop's batteries
// together); where UPower does not answer, the kernel's power-supply classes.
// Low Power Mode is power-profiles-daemon's "power-saver" profile.
//
// Linux has no system-wide thermal pressure state: the kernel throttles on
// its own trip points and tells no one, so the thermal state stays nominal.
class LinuxPowerSource : public PowerSource
{
    Q_OBJECT
public:
    static QString defaultPowerSupplyRoot();

    // `systemBus` and `powerSupplyRoot` are the system's unless a test gives
    // its own bus and folder.
    explicit LinuxPowerSource(QDBusConnection systemBus = QDBusConnection::systemBus(),
                              QString powerSupplyRoot = defaultPowerSupplyRoot(),
                              QObject *parent = nullptr);
    ~LinuxPowerSource() override;

    // Blocks for one bus round trip at most (bounded by a short timeout).
    PowerReading read() override;
    bool lowPowerMode() const override { return m_lowPowerMode; }
    ThermalState thermalState() const override { return ThermalState::Nominal; }

    // The kernel's view alone, as `read` falls back to it.
    PowerReading readPowerSupplyClass() const;

private Q_SLOTS:
    void profilePropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    std::optional<PowerReading> readUPower();
    std::optional<QVariantMap> properties(const QString &path, const QString &interface);
    QCoro::Task<> readActiveProfile();
    void setActiveProfile(const QString &profile);

    QDBusConnection m_bus;
    QString m_root;
    QDBusServiceWatcher *m_profilesWatcher = nullptr;
    bool m_lowPowerMode = false;
    quint64 m_profileGeneration = 0;
};

} // namespace Platform
