#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>

namespace Platform {

// A timer handed out by a `Clock`. A single-shot timer fires once per start;
// a repeating one fires every interval until stopped. Starting an active
// timer restarts it.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    enum class Kind { SingleShot, Repeating };

    using QObject::QObject;
    ~ClockTimer() override = default;

    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

// The wall clock and the timers of the event loop. Every reading of the time
// that a rule depends on, and every timer, comes from here, so that tests can
// move time instead of waiting.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // A new stopped timer owned by `parent`, firing on the caller's thread.
    virtual ClockTimer *createTimer(ClockTimer::Kind kind, QObject *parent) = 0;

    // The real clock.
    static Clock &system();
    // The installed clock (a test's), otherwise the real one. Only for
    // functions at type level, which have no instance to receive a clock;
    // a service takes its clock in its constructor.
    static Clock &current();
};

} // namespace Platform
