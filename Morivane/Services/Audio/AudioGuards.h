#pragma once

#include <QObject>

#include <chrono>

class AudioMixer;
class Defaults;

namespace Platform {
class Clock;
class ClockTimer;
class MicrophoneMonitor;
class PowerSource;
class SleepMonitor;
} // namespace Platform

// Pauses the sound when the situation asks for silence and resumes it once
// that has passed, never lifting a pause that it did not make: the computer
// going to sleep (reason `sleep`), another program recording a microphone
// (`call`), a low battery or the power-saving mode while "pauseOnBattery"
// asks for it (`battery`). A microphone already in use when playback starts
// is the starting situation and does not pause; only one taken later does.
// Main thread.
class AudioGuards : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPoll{60};
    // percent at or below which the battery counts as low
    static constexpr int kBatteryThreshold = 20;

    struct Facilities
    {
        Platform::SleepMonitor &sleep;
        Platform::MicrophoneMonitor &microphones;
        Platform::PowerSource &power;
    };

    // With `watch` false nothing is observed and nothing runs on its own.
    AudioGuards(AudioMixer &mixer, Facilities facilities, Defaults &defaults, Platform::Clock &clock, bool watch,
                QObject *parent = nullptr);
    ~AudioGuards() override;

    // "audio.pauseWhenMicInUse": true when absent or not a Boolean.
    static bool pauseWhenMicInUse(const Defaults &defaults);

    // The whole check: playback, microphones, battery.
    void check();

    // A microphone was in use at the last microphone check.
    bool inCall() const { return m_inCall; }
    // `inCall` was sampled since playback last started.
    bool primed() const { return m_primed; }

private:
    void playbackChanged();
    void prime();
    void micCheck();
    void micChanged(bool inUse);

    AudioMixer &m_mixer;
    Facilities m_platform;
    Defaults &m_defaults;
    Platform::ClockTimer *m_poll = nullptr;
    bool m_inCall = false;
    bool m_primed = false;
};
