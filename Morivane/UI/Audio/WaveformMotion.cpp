#include "UI/Audio/WaveformMotion.h"

#include "Platform/Clock.h"
#include "UI/Audio/AudioControlSizes.h"

#include <QRandomGenerator>

#include <algorithm>

WaveformMotion::WaveformMotion(QObject *parent)
    : QObject(parent)
{
}

namespace {

// The beat every indicator on one interface clock poses on: a repeating
// timer while at least one follows it.
class WaveformBeat : public QObject
{
public:
    static WaveformBeat &of(InterfaceClock &clock)
    {
        static const QString name = QStringLiteral("waveformBeat");
        if (auto *found = clock.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            return *static_cast<WaveformBeat *>(found);
        auto *beat = new WaveformBeat(clock);
        beat->setObjectName(name);
        return *beat;
    }

    Platform::ClockTimer *timer() const { return m_timer; }
    void join()
    {
        if (m_followers++ == 0)
            m_timer->start(WaveformMotion::step);
    }
    void leave()
    {
        if (m_followers > 0 && --m_followers == 0)
            m_timer->stop();
    }

private:
    explicit WaveformBeat(InterfaceClock &clock)
        : QObject(&clock)
        , m_timer(clock.clock().createTimer(Platform::ClockTimer::Kind::Repeating, this))
    {
    }

    Platform::ClockTimer *m_timer;
    int m_followers = 0;
};

} // namespace

WaveformMotion::~WaveformMotion()
{
    follow(false);
}

int WaveformMotion::barHeight(int bar, double height, double phase)
{
    static constexpr std::array<double, 3> tallest{0.75, 1.0, 0.85};
    const double top = tallest[size_t(std::clamp(bar, 0, 2))] * height;
    return std::max(3, AudioControlSizes::rounded(3 + (top - 3) * phase));
}

void WaveformMotion::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    follow(false);
    m_clock = clock;
    Q_EMIT clockChanged();
    restart();
}

void WaveformMotion::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
    restart();
}

void WaveformMotion::componentComplete()
{
    m_complete = true;
    restart();
}

void WaveformMotion::restart()
{
    if (!m_complete)
        return;
    const bool moving = m_playing && m_clock;
    follow(moving);
    if (moving)
        pose();
    else
        setPhases(rest);
}

void WaveformMotion::follow(bool wanted)
{
    if (wanted == bool(m_beat))
        return;
    if (wanted) {
        auto &beat = WaveformBeat::of(*m_clock);
        m_beat = connect(beat.timer(), &Platform::ClockTimer::timeout, this, &WaveformMotion::pose);
        beat.join();
    } else {
        disconnect(m_beat);
        m_beat = {};
        if (m_clock)
            WaveformBeat::of(*m_clock).leave();
    }
}

void WaveformMotion::pose()
{
    auto &random = *QRandomGenerator::global();
    std::array<double, 3> phases{};
    for (size_t i = 0; i < phases.size(); ++i) {
        const auto [low, high] = ranges[i];
        // both ends included
        phases[i] = low + (high - low) * double(random.bounded(1'000'001)) / 1'000'000;
    }
    setPhases(phases);
}

void WaveformMotion::setPhases(std::array<double, 3> phases)
{
    if (m_phases == phases)
        return;
    m_phases = phases;
    Q_EMIT phasesChanged();
}
