#pragma once

#include "Model/Coordinate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {
class Clock;
class ClockTimer;
} // namespace Platform

// Whether the lantern of the tray icon is lit: at dawn, at dusk and at night,
// dark by day, following the moment of the day at the user's place. It looks
// again every 600 s; a place that becomes known counts from the next look.
class LanternClock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLit READ isLit NOTIFY isLitChanged)
    Q_PROPERTY(QString imageName READ imageName NOTIFY isLitChanged)

public:
    // Gives the user's place, or none when it is not known.
    using CoordinateProvider = std::function<std::optional<Coordinate>()>;

    // Time and the timer come from `clock`, which must outlive the lantern.
    LanternClock(Platform::Clock &clock, CoordinateProvider coordinate, QObject *parent = nullptr);

    // Looks at the moment of the day now.
    void refresh();

    bool isLit() const { return m_isLit; }
    // The tray icon's image: "MenuBarIconOn" when lit, else "MenuBarIcon".
    QString imageName() const;

Q_SIGNALS:
    void isLitChanged();

private:
    Platform::Clock &m_clock;
    bool m_isLit = false;
    Platform::ClockTimer *m_timer = nullptr;
    CoordinateProvider m_coordinate;
};
