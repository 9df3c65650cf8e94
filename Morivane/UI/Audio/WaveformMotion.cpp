/*
 * Gives three bars random heights on a shared beat while audio plays, and a fixed low pose
 * otherwise. Changes of clock, of playing or the end of QML construction go through restart(),
 * which joins or leaves the beat and sets the matching pose.
 */
#include "UI/Audio/WaveformMotion.h"

#include "Platform/Clock.h"
#include "UI/Audio/AudioControlSizes.h"
#include "UI/Audio/MotionBeat.h"

#include <QRandomGenerator>

#include <algorithm>

static_assert(MotionBeat::step == WaveformMotion::step, "the bars pose on each beat");

WaveformMotion::WaveformMotion(QObject *parent)
    : QObject(parent)
{
}

WaveformMotion::~WaveformMotion()
{
    follow(false);
}

int WaveformMotion::barHeight(int bar, double height, double phase)
{
    static constexpr std::array<double, 3> tallest{0.75, 1.0, 0.85};
    const double top = tallest[size_t(std::clamp(bar, 0, 2))] * height;
    // Height 13, bar 1, phase 0.5: 3 + 10 × 0.5 = 8. The outer max matters for indicators under
    // about 3 high.
    return std::max(3, AudioControlSizes::rounded(3 + (top - 3) * phase));
}

void WaveformMotion::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    // Must run before the clock is replaced, since leave() has to reach the old clock's beat.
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
    // Poses at once instead of waiting up to 260 ms for the next beat.
    if (moving)
        pose();
    else
        setPhases(rest);
}

void WaveformMotion::follow(bool wanted)
{
    // The live connection records membership, which keeps join() and leave() paired.
    if (wanted == bool(m_beat))
        return;
    if (wanted) {
        auto &beat = MotionBeat::of(*m_clock);
        m_beat = connect(beat.timer(), &Platform::ClockTimer::timeout, this, &WaveformMotion::pose);
        beat.join();
    } else {
        disconnect(m_beat);
        m_beat = {};
        if (m_clock)
            MotionBeat::of(*m_clock).leave();
    }
}

void WaveformMotion::pose()
{
    auto &random = *QRandomGenerator::global();
    std::array<double, 3> phases{};
    for (size_t i = 0; i < phases.size(); ++i) {
        // A draw of 500,000 puts the first bar at 0.35 + 0.6 × 0.5 = 0.65.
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
