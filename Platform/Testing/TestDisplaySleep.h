#pragma once

#include "DisplaySleep.h"

namespace Platform::Testing {

// Displays that the test puts to sleep and wakes.
class TestDisplaySleep : public DisplaySleep
{
    Q_OBJECT
public:
    using DisplaySleep::DisplaySleep;

    bool asleep() const override { return m_asleep; }
    void check() override { ++checks; }
    void setAsleep(bool asleep)
    {
        if (m_asleep == asleep)
            return;
        m_asleep = asleep;
        Q_EMIT asleepChanged();
    }

    int checks = 0;

private:
    bool m_asleep = false;
};

} // namespace Platform::Testing
