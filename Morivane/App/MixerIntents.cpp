#include "App/MixerIntents.h"

#include "Model/SleepTimer.h"
#include <QCoreApplication>
#include "Services/Audio/AudioMixer.h"

#include "Platform/ClockSleep.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {
// how long the answer waits for the device to take the stream, at most
constexpr int kChecks = 100;
constexpr auto kCheckEvery = 50ms;
} // namespace

MixerIntents::MixerIntents(AudioMixer &mixer, Platform::Clock &clock)
    : m_mixer(mixer)
    , m_clock(clock)
{
}

bool MixerIntents::isPlaying() const
{
    return m_mixer.isPlaying();
}

QCoro::Task<std::optional<QString>> MixerIntents::play()
{
    m_mixer.play();
    if (!m_mixer.hasSomethingToPlay())
        co_return std::nullopt;
    // The device takes the stream a moment after the engine starts, or
    // refuses it (no sound server, a device gone): then the mixer stops and
    // keeps the reason. The answer waits for one or the other, so that it
    // never says the ambiance plays while nothing is heard.
    const QPointer<AudioMixer> mixer(&m_mixer);
    for (int check = 0; check < kChecks && mixer && mixer->isPlaying() && !mixer->engine().isHeard(); ++check)
        co_await Platform::sleepFor(m_clock, kCheckEvery);
    if (!mixer)
        co_return QCoreApplication::translate("MixerIntents", "la sortie audio ne répond pas");
    if (mixer->isPlaying())
        co_return std::nullopt;
    co_return mixer->lastError().value_or(QCoreApplication::translate("MixerIntents", "la sortie audio ne répond pas"));
}

bool MixerIntents::canSkip() const
{
    return m_mixer.canSkipMusic();
}

void MixerIntents::pauseByUser()
{
    m_mixer.pause(PauseReason::user);
}

QCoro::Task<> MixerIntents::skipMusic()
{
    return m_mixer.skipMusic();
}

std::optional<QString> MixerIntents::nowPlayingTitle() const
{
    if (const auto &track = m_mixer.nowPlaying())
        return track->title;
    return std::nullopt;
}

void MixerIntents::setTimer(SleepTimerChoice choice)
{
    // Both name the same lengths in minutes.
    m_mixer.setTimer(SleepTimers::fromMinutes(minutes(choice)).value_or(SleepTimer::off));
}

QString MixerIntents::timerTitle() const
{
    return SleepTimers::title(m_mixer.timer());
}

QList<Ambiance> MixerIntents::saved() const
{
    return m_mixer.saved();
}

void MixerIntents::selectSaved(QUuid id)
{
    m_mixer.select(MixerSource::saved(id));
}
