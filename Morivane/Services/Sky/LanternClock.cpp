/*
 * Keeps m_isLit, and the image name that follows from it, in step with the moment of the day. Both
 * the constructor and a repeating timer go through refresh, which signals only when the value
 * changed.
 */
#include "Services/Sky/LanternClock.h"

#include "Model/SolarClock.h"

#include "Platform/Clock.h"

#include <chrono>

using namespace std::chrono_literals;

LanternClock::LanternClock(Platform::Clock &clock, CoordinateProvider coordinate, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_coordinate(std::move(coordinate))
{
    // The timer first fires after 600 s, so the state is found here, before listeners can connect:
    // they must read isLit once themselves.
    refresh();
    m_timer = m_clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_timer, &Platform::ClockTimer::timeout, this, &LanternClock::refresh);
    m_timer->start(600s);
}

void LanternClock::refresh()
{
    const auto place = m_coordinate ? m_coordinate() : std::nullopt;
    const auto moment = SolarClock::moment(m_clock.now(),
                                           place ? std::optional(place->latitude) : std::nullopt,
                                           place ? std::optional(place->longitude) : std::nullopt);
    const bool lit = moment != DayMoment::jour;
    if (lit == m_isLit)
        return;
    m_isLit = lit;
    Q_EMIT isLitChanged();
}

QString LanternClock::imageName() const
{
    return m_isLit ? QStringLiteral("MenuBarIconOn") : QStringLiteral("MenuBarIcon");
}
