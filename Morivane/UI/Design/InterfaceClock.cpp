#include "UI/Design/InterfaceClock.h"

#include <QQmlEngine>

namespace {
InterfaceClock *g_provided = nullptr;
}

InterfaceClock::InterfaceClock(Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

InterfaceClock::~InterfaceClock()
{
    if (g_provided == this)
        g_provided = nullptr;
}

void InterfaceClock::provide(InterfaceClock *clock)
{
    g_provided = clock;
}

InterfaceClock *InterfaceClock::create(QQmlEngine *, QJSEngine *)
{
    if (!g_provided)
        qFatal("the interface was loaded before its clock was provided");
    QJSEngine::setObjectOwnership(g_provided, QJSEngine::CppOwnership);
    return g_provided;
}

InterfaceClock *InterfaceClock::provided()
{
    return g_provided;
}
