/*
 * Works out the button's state and countdown text from the mixer's timer and the interface clock.
 * Both setters and the mixer's `changed` lead to `refresh`, which rebuilds the values from scratch
 * and emits a signal only for the part that moved. While a countdown runs, `refresh` also arms a
 * single-shot clock timer whose timeout calls `refresh` again, so each tick schedules the next
 * one.
 */
#include "UI/Ambiance/SleepTimerLabel.h"

#include "Platform/Clock.h"

#include <QCoreApplication>

SleepTimerLabel::SleepTimerLabel(QObject *parent)
    : QObject(parent)
{
}

SleepTimerLabel::~SleepTimerLabel() = default;

void SleepTimerLabel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_mixer = mixer;
    if (mixer) {
        m_links.append(connect(mixer, &AudioMixer::changed, this, &SleepTimerLabel::refresh));
        m_links.append(connect(mixer, &QObject::destroyed, this, [this] { setMixer(nullptr); }));
    }
    Q_EMIT mixerChanged();
    refresh();
}

void SleepTimerLabel::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    // The timer was created by the former clock, so it goes with it; the QPointer turns null and
    // `refresh` creates another from the new clock if a countdown runs.
    m_clock = clock;
    delete m_timer;
    Q_EMIT clockChanged();
    refresh();
}

QString SleepTimerLabel::tooltip()
{
    return QCoreApplication::translate("SleepTimerLabel", "Lancer un cycle Focus (25/45 min) ou un minuteur de veille");
}

QString SleepTimerLabel::countdownText(qint64 milliseconds)
{
    // Rounds up to whole seconds and stops at 0: 59 001 ms gives 60, shown as "1:00", and 3 725
    // 000 ms gives "1:02:05".
    const qint64 seconds = std::max<qint64>(0, (milliseconds + 999) / 1000);
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString SleepTimerLabel::timerLabel(std::optional<int> minutes, bool focus)
{
    if (!minutes)
        return QCoreApplication::translate("SleepTimerLabel", "Focus & Minuteur");
    return focus ? QCoreApplication::translate("SleepTimerLabel", "Focus · %1 min").arg(*minutes)
                 : QCoreApplication::translate("SleepTimerLabel", "Arrêt · %1 min").arg(*minutes);
}

void SleepTimerLabel::refresh()
{
    State state;
    QString countdown;
    if (m_mixer) {
        const auto &m = *m_mixer;
        state.set = m.timer() != SleepTimer::off;
        state.focus = SleepTimers::isFocus(m.timer());
        const auto ends = m.timerEnds();
        const auto now = m_clock ? m_clock->clock().now() : QDateTime::currentDateTimeUtc();
        const qint64 left = ends ? now.msecsTo(*ends) : 0;
        // A timer whose end has passed no longer counts, even if the mixer still says it runs;
        // `label` is then shown.
        state.counting = ends && m.timerRunning() && left > 0;
        if (state.counting)
            countdown = countdownText(left);
        state.label = timerLabel(m.timerMinutes(), state.focus);
    }
    // the countdown moves on by itself, at each change of its whole seconds
    if (state.counting && m_clock) {
        if (!m_timer) {
            m_timer = m_clock->clock().createTimer(Platform::ClockTimer::Kind::SingleShot, this);
            connect(m_timer, &Platform::ClockTimer::timeout, this, &SleepTimerLabel::refresh);
        }
        const qint64 left = m_clock->clock().now().msecsTo(*m_mixer->timerEnds());
        // Waits until the rounded-up text changes: with 12 300 ms left it shows 13 seconds and
        // waits 300 ms, then a remainder of 0 means a full 1000 ms, not an immediate timeout.
        const qint64 toNext = left % 1000 == 0 ? 1000 : left % 1000;
        m_timer->start(std::chrono::milliseconds(toNext));
    } else if (m_timer) {
        // this may run from the timer's own signal: stop it, keep it
        m_timer->stop();
    }
    // Both comparisons come before the members are overwritten, and both members are stored before
    // either signal, so a listener reads state and countdown from the same moment.
    const bool stateMoved = state != m_state;
    const bool countdownMoved = countdown != m_countdown;
    m_state = std::move(state);
    m_countdown = std::move(countdown);
    if (stateMoved)
        Q_EMIT stateChanged();
    if (countdownMoved)
        Q_EMIT countdownChanged();
}
