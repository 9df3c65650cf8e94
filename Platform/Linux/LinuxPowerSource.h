#pragma once

#include "Platform/PowerSource.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QDBusServiceWatcher;

namespace Platform {

// The power supply as UPower tells it on the system bus (the daemon's
// "OnBattery" and its display device, which stands for the laptop's batteries
// together); where UPower does not answer, the kernel's power-supply classes.
// Low Power Mode is power-profiles-daemon's "power-saver" profile.
//
// Nothing here waits on the bus: UPower's answer is kept and renewed in the
// background (when it says something changed, when it comes and on each
// read), and a read gives the last answer at once.
//
// Linux has no system-wide thermal pressure state: the kernel throttles on
// its own trip points and tells no one. The state is read from the thermal
// zones at each ask (the video layer asks at least every 30 s).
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

    // Never waits: UPower's last answer, else the kernel's view; asks UPower
    // again in the background.
    PowerReading read() override;
    bool lowPowerMode() const override { return m_lowPowerMode; }
    ThermalState thermalState() const override;
    void setThermalRoot(QString root) { m_thermalRoot = std::move(root); }

    // The kernel's view alone, as `read` falls back to it.
    PowerReading readPowerSupplyClass() const;

    // Asks UPower again: its reading, or nothing when it is absent or did not
    // answer within the time-out (the kernel's view stands in until it does).
    QCoro::Task<std::optional<PowerReading>> refresh();

    // How long a call to UPower or power-profiles-daemon may take (5 s unless a test says).
    void setCallTimeout(std::chrono::milliseconds timeout) { m_callTimeout = timeout; }

private Q_SLOTS:
    void profilePropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void upowerChanged();

private:
    static QCoro::Task<std::optional<PowerReading>> readUPower(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                               QString powerSupplyRoot);
    static PowerReading kernelReading(const QString &root);
    QCoro::Task<> readActiveProfile();
    void setActiveProfile(const QString &profile);

    QDBusConnection m_bus;
    QString m_root;
    QString m_thermalRoot;
    std::chrono::milliseconds m_callTimeout{5000};
    QDBusServiceWatcher *m_profilesWatcher = nullptr;
    QDBusServiceWatcher *m_upowerWatcher = nullptr;
    bool m_lowPowerMode = false;
    quint64 m_profileGeneration = 0;
    std::optional<PowerReading> m_upower; // UPower's last answer
    quint64 m_upowerGeneration = 0;
    int m_refreshing = 0;
};

} // namespace Platform
