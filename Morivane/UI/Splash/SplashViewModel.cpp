/*
 * Keeps one number, the time t, from which the getters work out the picture. A change of clock,
 * start or frozen time calls tick at once; after that t moves only when tick is called from
 * outside.
 */
#include "UI/Splash/SplashViewModel.h"

#include "UI/Design/InterfaceClock.h"

#include "Platform/Clock.h"

#include <QCoreApplication>

SplashViewModel::SplashViewModel(QObject *parent)
    : QObject(parent)
{
}

QObject *SplashViewModel::clockObject() const
{
    return m_clock;
}

void SplashViewModel::setClockObject(QObject *clock)
{
    // An object of another type becomes null here, which takes the clock away.
    auto *typed = qobject_cast<InterfaceClock *>(clock);
    if (typed == m_clock)
        return;
    m_clock = typed;
    Q_EMIT clockChanged();
    tick();
}

void SplashViewModel::setStart(const QDateTime &start)
{
    if (start == m_start)
        return;
    m_start = start;
    Q_EMIT startChanged();
    tick();
}

QVariant SplashViewModel::frozenValue() const
{
    return m_frozen ? QVariant(*m_frozen) : QVariant();
}

void SplashViewModel::setFrozenValue(const QVariant &frozen)
{
    bool ok = false;
    const double value = frozen.toDouble(&ok);
    // Undefined, null or a value that does not convert to a number all mean not frozen.
    const std::optional<double> next = frozen.isValid() && !frozen.isNull() && ok ? std::optional(value) : std::nullopt;
    if (next == m_frozen)
        return;
    m_frozen = next;
    Q_EMIT frozenChanged();
    tick();
}

void SplashViewModel::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    Q_EMIT tChanged();
}

void SplashViewModel::tick()
{
    if (m_frozen) {
        setT(*m_frozen);
        return;
    }
    // Without a clock or a valid start, t keeps its last value.
    if (!m_clock || !m_start.isValid())
        return;
    setT(double(m_start.msecsTo(m_clock->clock().now())) / 1000.0);
}

QString SplashViewModel::legal(const QString &version)
{
    const QString shown = version.isEmpty() ? QString() : tr("Version %1").arg(version);
    return QStringLiteral("Morivane™ · ") + shown + QStringLiteral(" · ") + tr("Tous droits réservés");
}

QString SplashViewModel::legal() const
{
    return legal(QCoreApplication::applicationVersion());
}
