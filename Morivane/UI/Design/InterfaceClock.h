#pragma once

#include "UI/Design/ProvidedSingleton.h"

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
class InterfaceClock : public QObject, public ProvidedSingleton<InterfaceClock>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit InterfaceClock(Platform::Clock &clock, QObject *parent = nullptr);
    ~InterfaceClock() override;

    Platform::Clock &clock() const { return m_clock; }

private:
    Platform::Clock &m_clock;
};
