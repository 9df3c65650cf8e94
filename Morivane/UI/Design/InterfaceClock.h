#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Platform {
class Clock;
}
class QJSEngine;
class QQmlEngine;

// The clock the interface's own motion follows (turning rings and the
// like), so that a test moves it instead of waiting. One per application,
// handed to the interface with `provide` before the first view loads.
class InterfaceClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit InterfaceClock(Platform::Clock &clock, QObject *parent = nullptr);
    ~InterfaceClock() override;

    // The instance the interface uses; the caller keeps ownership.
    static void provide(InterfaceClock *clock);
    static InterfaceClock *create(QQmlEngine *, QJSEngine *);
    // The provided instance, if any.
    static InterfaceClock *provided();

    Platform::Clock &clock() const { return m_clock; }

private:
    Platform::Clock &m_clock;
};
