#pragma once

#include "SleepMonitor.h"

namespace Platform::Testing {

// Sleep and wake when the test says so.
class TestSleepMonitor : public SleepMonitor
{
    Q_OBJECT
public:
    using SleepMonitor::SleepMonitor;

    void sleep() { Q_EMIT aboutToSleep(); }
    void wake() { Q_EMIT woke(); }
};

} // namespace Platform::Testing
