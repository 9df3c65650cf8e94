/*
 * Runs the sleep timer and brings playback to a soft end. m_timerLeft holds the seconds still due
 * and m_timerAnchor the moment they started to run; without an anchor the remaining time stands
 * still. runCountdown() waits until the end is reached, then endCountdown() rings the chime if
 * wanted, fades both buses and pauses. A cancelled MixerTask makes either of them give up, and
 * both check after a wait that the mixer still exists.
 */
#include "Services/Audio/AudioMixer.h"

#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/MixerTask.h"
#include "Services/Audio/PlayerNode.h"
#include "Services/Catalog/Downloader.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {
const QString kChime = QStringLiteral("K-cloche");
constexpr float kChimeVolume = 0.36f;
constexpr int kFadeSteps = 200; // and the last one at 0: 10 s in steps of 50 ms
} // namespace

void AudioMixer::setTimer(SleepTimer choice)
{
    assign(m_timer, choice, &AudioMixer::timerChanged);
    // The old countdown is cancelled before the new time is set, or it could go on to end playback
    // on the new choice.
    if (const auto task = std::exchange(m_timerTask, nullptr))
        task->cancel();
    setTimerAnchor(std::nullopt);
    if (choice == SleepTimer::off) {
        setTimerLeft(std::nullopt);
        refreshTimerMinutes();
        return;
    }
    setTimerLeft(SleepTimers::minutes(choice) * 60.0);
    refreshTimerMinutes();
    // A focus choice made in silence starts playback; otherwise the countdown is asked for
    // directly.
    if (SleepTimers::isFocus(choice) && !m_isPlaying && hasSomethingToPlay())
        play();
    else
        startTimerCountdown();
}

std::optional<double> AudioMixer::timerRemaining() const
{
    if (m_timer == SleepTimer::off || !m_timerLeft)
        return std::nullopt;
    if (!m_timerAnchor)
        return m_timerLeft;
    // With 600 seconds left and an anchor 90 seconds old, this gives 510. It stops at 0 once the
    // end has passed.
    return std::max(0.0, *m_timerLeft - double(m_timerAnchor->msecsTo(m_clock.now())) / 1000.0);
}

std::optional<QDateTime> AudioMixer::timerEnds() const
{
    if (m_timer == SleepTimer::off || !m_timerLeft)
        return std::nullopt;
    // Without an anchor the end is reckoned from now, so it moves along with the clock.
    return m_timerAnchor.value_or(m_clock.now()).addMSecs(qint64(std::llround(*m_timerLeft * 1000)));
}

QCoro::Task<> AudioMixer::runCountdown(std::shared_ptr<MixerTask> task)
{
    QPointer<AudioMixer> self(this);
    for (;;) {
        // Worked out afresh on each round, so a changed anchor or remaining time is taken into
        // account.
        const auto ends = timerEnds();
        if (!ends)
            co_return;
        refreshTimerMinutes();
        const auto left = std::chrono::milliseconds(m_clock.now().msecsTo(*ends));
        if (left <= 0ms)
            break;
        // Waits a second at most to keep the displayed minutes current, and less at the end: with
        // 400 ms left it waits 400 ms.
        auto waiting = task->sleep(std::min<std::chrono::milliseconds>(left, 1s));
        co_await std::move(waiting);
        // When playback has stopped, the countdown ends here without chime or fade.
        if (!self || task->isCancelled() || !m_isPlaying)
            co_return;
    }
    auto ending = endCountdown(task);
    co_await std::move(ending);
}

QCoro::Task<> AudioMixer::endCountdown(std::shared_ptr<MixerTask> task)
{
    QPointer<AudioMixer> self(this);
    if (!m_manualRendering) {
        if (m_timerChime) {
            auto chime = playEndChime();
            // Returns once the chime is scheduled, not when it has finished, so the fade below
            // runs while it rings.
            co_await std::move(chime);
            if (!self)
                co_return;
        }
        // Both buses go down together: k = 200 is the full gain, 100 half of it and 0 silence.
        for (int k = kFadeSteps; k >= 0; --k) {
            m_musicBus->setOutputVolume(musicGain() * float(k) / float(kFadeSteps));
            m_soundBus->setOutputVolume(soundsGain() * float(k) / float(kFadeSteps));
            auto waiting = task->sleep(50ms);
            co_await std::move(waiting);
            if (!self)
                co_return;
            if (task->isCancelled())
                break;
        }
    }
    // Also reached when the timer was cancelled in mid-fade: the buses return to their gains and
    // playback goes on.
    if (task->isCancelled()) {
        restoreBuses();
        co_return;
    }
    // Pausing comes before the buses are restored, or the sound would jump back to full volume for
    // a moment.
    pause(PauseReason::timer);
    restoreBuses();
    m_engine.mainMixer().setOutputVolume(1.0f);
    assign(m_timer, SleepTimer::off, &AudioMixer::timerChanged);
    setTimerLeft(std::nullopt);
    refreshTimerMinutes();
}

void AudioMixer::restoreBuses()
{
    m_musicBus->setOutputVolume(musicGain());
    m_soundBus->setOutputVolume(soundsGain());
}

// Each obstacle ends in a quiet return, so a chime that cannot ring does not keep the timer from
// finishing.
QCoro::Task<> AudioMixer::playEndChime()
{
    QPointer<AudioMixer> self(this);
    if (!m_engine.isRunning())
        co_return;
    const auto sound = m_library.sound(kChime);
    if (!sound)
        co_return;
    if (auto *downloader = m_library.downloader(); downloader && !AudioLibrary::isReady(sound->url)) {
        // a failed fetch leaves the opening to say whether it can ring
        auto ensuring = downloader->ensure({sound->url});
        co_await std::move(ensuring);
        if (!self)
            co_return;
    }
    auto decoding = decode(sound->url);
    const auto file = co_await std::move(decoding);
    if (!self || !file || !m_engine.isRunning())
        co_return;
    // straight into the main mixer: neither the switches nor the closing fade touch it
    PlayerNode *node = m_engine.addPlayer(m_engine.mainMixer());
    if (!node)
        co_return;
    node->setVolume(kChimeVolume);
    node->play();
    // Plays eight seconds at most, counted in frames: at 44100 Hz that is 352800, or the whole
    // file if it is shorter.
    const auto frames = std::min(file->frames(), qint64(musicFormat.sampleRate) * 8);
    node->schedule(
        file,
        [this, node](PlayerNode::Ending) {
            // not from inside the node's own completion
            QMetaObject::invokeMethod(
                this,
                [this, node] {
                    node->stop();
                    m_engine.removePlayer(node);
                },
                Qt::QueuedConnection);
        },
        false, 0, frames);
}
