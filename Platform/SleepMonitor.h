#pragma once

#include <QObject>

namespace Platform {

// The computer going to sleep and waking up.
class SleepMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SleepMonitor() override = default;

Q_SIGNALS:
    void aboutToSleep();
    void woke();
};

} // namespace Platform
