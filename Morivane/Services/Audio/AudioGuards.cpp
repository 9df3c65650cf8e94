/*
 * Turns events from the computer into pause and resume calls on the mixer, each with its reason.
 * Sleep reports go straight to the mixer; microphone reports go through micCheck, while power
 * changes and a timer run check, which covers microphone and battery. m_inCall holds the last
 * known microphone state, taken by prime when playback starts, so that micChanged acts on changes
 * alone.
 */
#include "Services/Audio/AudioGuards.h"

#include "Foundation/AppSettings.h"
#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/System/PowerMonitor.h"
#include "Platform/Clock.h"
#include "Platform/MicrophoneMonitor.h"
#include "Platform/PowerSource.h"
#include "Platform/SleepMonitor.h"
#include "Services/Audio/AudioMixer.h"

AudioGuards::AudioGuards(AudioMixer &mixer, Facilities facilities, Defaults &defaults, Platform::Clock &clock, bool watch,
                         QObject *parent)
    : QObject(parent)
    , m_mixer(mixer)
    , m_platform(facilities)
    , m_defaults(defaults)
{
    if (!watch)
        return;
    connect(&m_platform.sleep, &Platform::SleepMonitor::aboutToSleep, this, [this] { m_mixer.pause(PauseReason::sleep); });
    connect(&m_platform.sleep, &Platform::SleepMonitor::woke, this, [this] { m_mixer.resume(PauseReason::sleep); });
    // Queued: a pause is read whole, its reason set after the playing flag.
    connect(&m_mixer, &AudioMixer::isPlayingChanged, this, &AudioGuards::playbackChanged, Qt::QueuedConnection);
    // The sound server tells of every microphone, also one plugged in later:
    // one listener is enough.
    connect(&m_platform.microphones, &Platform::MicrophoneMonitor::inUseChanged, this, &AudioGuards::micCheck);
    connect(&m_platform.power, &Platform::PowerSource::lowPowerModeChanged, this, &AudioGuards::check);
    m_poll = clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_poll, &Platform::ClockTimer::timeout, this, &AudioGuards::check);
    m_poll->start(kPoll);
    check();
}

AudioGuards::~AudioGuards() = default;

bool AudioGuards::pauseWhenMicInUse(const Defaults &defaults)
{
    return defaults.boolean(QStringLiteral("audio.pauseWhenMicInUse")).value_or(true);
}

void AudioGuards::playbackChanged()
{
    if (m_mixer.isPlaying()) {
        if (!m_primed)
            prime();
    } else if (m_mixer.pausedBy() != PauseReason::call) {
        // A pause for a call does not get here and keeps the remembered state: micChanged needs
        // m_inCall still set to notice the call's end and resume.
        m_primed = false;
    }
}

void AudioGuards::prime()
{
    m_inCall = pauseWhenMicInUse(m_defaults) && m_platform.microphones.inUseByAnotherProgram();
    m_primed = true;
}

void AudioGuards::check()
{
    const auto pausedBy = m_mixer.pausedBy();
    const bool guardHolds = pausedBy == PauseReason::battery || pausedBy == PauseReason::call;
    if (m_mixer.isPlaying()) {
        // playbackChanged is queued and may not have run yet; priming here keeps a microphone
        // already in use from counting as a new call.
        if (!guardHolds && !m_primed)
            prime();
    } else if (!guardHolds) {
        m_primed = false;
        return;
    }

    micCheck();

    if (AppSettings::pauseOnLowBattery(m_defaults)) {
        const auto state = PowerMonitor::sample(false);
        // At 20 percent and not charging this is low, at 21 it is not; at 5 while charging it is
        // low only in power-saving mode. An unknown capacity does not count as low by itself.
        const bool low = m_platform.power.lowPowerMode()
                         || (!state.charging && state.capacity && *state.capacity <= kBatteryThreshold);
        if (low) {
            if (m_mixer.isPlaying() && m_platform.power.lowPowerMode())
                qCInfo(lcSon, "pause : économie d'énergie");
            else if (m_mixer.isPlaying())
                qCInfo(lcSon, "pause : batterie à %d %%", state.capacity.value_or(-1));
            m_mixer.pause(PauseReason::battery);
        } else {
            m_mixer.resume(PauseReason::battery);
        }
    } else if (m_mixer.pausedBy() == PauseReason::battery) {
        // The setting was turned off during a battery pause, so the pause it caused is lifted.
        m_mixer.resume(PauseReason::battery);
    }
}

void AudioGuards::micCheck()
{
    // With the setting off no call is followed, so that a call remembered
    // from before cannot hide a new one once the setting is back on.
    if (!pauseWhenMicInUse(m_defaults)) {
        m_inCall = false;
        return;
    }
    if (!m_mixer.isPlaying() && m_mixer.pausedBy() != PauseReason::call)
        return;
    micChanged(m_platform.microphones.inUseByAnotherProgram());
}

void AudioGuards::micChanged(bool inUse)
{
    // With a microphone busy at the start, m_inCall is already true and nothing happens; its
    // release clears the flag, and the next use then pauses.
    if (inUse && !m_inCall)
        m_mixer.pause(PauseReason::call);
    else if (!inUse && m_inCall)
        m_mixer.resume(PauseReason::call);
    m_inCall = inUse;
}
