/*
 * Keeps only a reference: the clock must outlive this object.
 */
#include "UI/Design/InterfaceClock.h"

#include <QQmlEngine>

InterfaceClock::InterfaceClock(Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

InterfaceClock::~InterfaceClock() = default;

