/*
 * Serves power readings, low power mode and thermal state from memory. The two mode setters store
 * first and then signal, and stay silent when the value is unchanged. `setReading` emits nothing,
 * so a new reading is seen only at the next `read`, which also raises the count.
 */
#pragma once

#include "PowerSource.h"

namespace Platform::Testing {

// A power supply whose readings a test sets; counts how often it was read.
class TestPowerSource : public PowerSource
{
    Q_OBJECT
public:
    using PowerSource::PowerSource;

    PowerReading read() override
    {
        ++m_reads;
        return m_reading;
    }
    bool lowPowerMode() const override { return m_lowPower; }
    ThermalState thermalState() const override { return m_thermal; }

    void setReading(PowerReading reading) { m_reading = std::move(reading); }
    void setLowPowerMode(bool on)
    {
        if (m_lowPower == on)
            return;
        m_lowPower = on;
        Q_EMIT lowPowerModeChanged();
    }
    void setThermalState(ThermalState state)
    {
        if (m_thermal == state)
            return;
        m_thermal = state;
        Q_EMIT thermalStateChanged();
    }
    int reads() const { return m_reads; }

private:
    PowerReading m_reading;
    bool m_lowPower = false;
    ThermalState m_thermal = ThermalState::Nominal;
    int m_reads = 0;
};

} // namespace Platform::Testing
