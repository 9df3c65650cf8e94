#pragma once

#include <QList>
#include <QObject>

#include <optional>

namespace Platform {

// What one power source (a battery, a UPS) reports; every fact may be missing.
struct PowerSourceInfo
{
    std::optional<bool> onMains;      // the source reports mains power
    std::optional<bool> isCharging;
    std::optional<int> currentCapacity; // percent of the full charge

    friend bool operator==(const PowerSourceInfo &, const PowerSourceInfo &) = default;
};

struct PowerReading
{
    bool onBattery = false;           // the machine draws from a battery right now
    QList<PowerSourceInfo> sources;   // in the system's order

    friend bool operator==(const PowerReading &, const PowerReading &) = default;
};

enum class ThermalState { Nominal, Fair, Serious, Critical };

// The machine's power supply, power-saving mode and thermal pressure.
class PowerSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerSource() override = default;

    virtual PowerReading read() = 0;
    virtual bool lowPowerMode() const = 0;
    virtual ThermalState thermalState() const = 0;

Q_SIGNALS:
    void lowPowerModeChanged();
    void thermalStateChanged();
};

} // namespace Platform
