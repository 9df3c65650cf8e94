/*
 * Passes the intents' audio requests on to the AudioMixer, held by reference along with the clock,
 * so both must outlive this object. Starting playback is a coroutine that waits, paced by the
 * clock, until the device takes the stream.
 */
#pragma once

#include "App/IntentBridge.h"

class AudioMixer;
namespace Platform {
class Clock;
}

// What the intents may do with the audio engine.
class MixerIntents : public IntentBridge::Mixer
{
public:
    MixerIntents(AudioMixer &mixer, Platform::Clock &clock);

    bool isPlaying() const override;
    QCoro::Task<std::optional<QString>> play() override;
    void pauseByUser() override;
    bool canSkip() const override;
    QCoro::Task<> skipMusic() override;
    std::optional<QString> nowPlayingTitle() const override;
    void setTimer(SleepTimerChoice choice) override;
    QString timerTitle() const override;
    QList<Ambiance> saved() const override;
    void selectSaved(QUuid id) override;

private:
    AudioMixer &m_mixer;
    Platform::Clock &m_clock;
};
