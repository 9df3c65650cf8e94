#pragma once

#include <QObject>

namespace Platform {

// Whether the displays are asleep: the screen saver is on or the monitors
// are powered down.
class DisplaySleep : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DisplaySleep() override = default;

    virtual bool asleep() const = 0;

Q_SIGNALS:
    void asleepChanged();
};

} // namespace Platform
