#pragma once

#include "App/IntentBridge.h"

class AudioMixer;

// What the intents may do with the audio engine.
class MixerIntents : public IntentBridge::Mixer
{
public:
    explicit MixerIntents(AudioMixer &mixer);

    bool isPlaying() const override;
    std::optional<QString> play() override;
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
};
