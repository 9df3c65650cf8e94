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
    // Asks again what gives no notice of its own (whether the monitors
    // are powered down); `asleepChanged` follows once the answer differs.
    virtual void check() = 0;

Q_SIGNALS:
    void asleepChanged();
};

} // namespace Platform
