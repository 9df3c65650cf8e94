/*
 * Starts, pauses, resumes and stops the mixer's playback together with its sleep timer. `play`
 * starts the engine first, then the sound layers, the music and the countdown. `pause` freezes the
 * music and the timer before stopping the engine but leaves the players in `m_players`, so that a
 * later `play` can start them again, while `stop` tears them down. `m_isPlaying` decides whether
 * `play` and `pause` act at all, and `m_pausedBy` whether `resume` does.
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Log.h"
#include "Platform/Clock.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/MixerTask.h"
#include "Services/Audio/PlayerNode.h"

namespace {

QString seconds(std::optional<double> elapsed)
{
    return QString::number(elapsed.value_or(-1.0), 'f', 1);
}

} // namespace

void AudioMixer::toggle()
{
    if (m_isPlaying)
        pause(PauseReason::user);
    else
        play();
}

void AudioMixer::play()
{
    if (m_isPlaying || !hasSomethingToPlay())
        return;
    qCInfo(lcSon, "lecture : reprise à %s s de %s", qUtf8Printable(seconds(m_lastElapsed)),
           qUtf8Printable(m_nowPlaying ? m_nowPlaying->title : QStringLiteral("—")));
    if (m_manualRendering && !m_engine.isRunning() && !m_engine.isManualRendering())
        m_engine.enableManualRendering();
    // A failed start returns before any state is set, so the mixer still counts as not playing and
    // a later `play` can try again.
    if (const auto error = m_engine.start()) {
        setLastError(*error);
        return;
    }
    setPlaying(true);
    setHasPlayed(true);
    setPausedBy(std::nullopt);
    m_engine.mainMixer().setOutputVolume(1.0f);
    m_musicBus->setOutputVolume(musicGain());
    m_soundBus->setOutputVolume(soundsGain());

    // layers whose file was still being prepared start afresh below
    auto players = m_players;
    // Entries without a node are dropped and their loop tasks cancelled, so each layer left has a
    // node for the `play` loop below.
    for (auto it = players.begin(); it != players.end();) {
        if (it->node) {
            ++it;
            continue;
        }
        if (const auto task = m_loopTasks.take(it.key()))
            task->cancel();
        it = players.erase(it);
    }
    assign(m_players, std::move(players), &AudioMixer::playersChanged);
    for (const auto &layer : std::as_const(m_players))
        layer.node->play();
    syncSounds();

    if (m_musicOn && current().style) {
        if (!m_nowPlaying) {
            startStyle();
        } else {
            startDecks();
            // The start is set in the past so that the elapsed time goes on: with 42.5 s already
            // heard, it lies 42500 ms before now.
            setMusicStartedAt(m_clock.now().addMSecs(-qint64(std::llround(musicElapsed().value_or(0) * 1000))));
            startMusicTicker();
        }
    }
    startTimerCountdown();
}

void AudioMixer::pause(PauseReason reason)
{
    if (!m_isPlaying)
        return;
    qCInfo(lcSon, "pause (%s) à %s s de %s", qUtf8Printable(toRaw(reason)), qUtf8Printable(seconds(musicElapsed())),
           qUtf8Printable(m_nowPlaying ? m_nowPlaying->title : QStringLiteral("—")));
    setPlaying(false);
    setPausedBy(reason);
    freezeListening();
    m_engine.stop();
}

void AudioMixer::freezeListening()
{
    setMusicStartedAt(std::nullopt);
    pauseDecks();
    if (const auto ticker = std::exchange(m_musicTicker, nullptr))
        ticker->cancel();
    freezeTimer();
}

void AudioMixer::resume(PauseReason ifPausedBy)
{
    // A pause made for another reason stays: one made by the user is not ended by a caller that
    // resumes its own.
    if (!m_isPlaying && m_pausedBy == ifPausedBy)
        play();
}

void AudioMixer::stop()
{
    setPlaying(false);
    setPausedBy(std::nullopt);
    // `keys()` returns a list of its own, so the loop does not depend on `m_players` staying
    // unchanged.
    for (const auto &id : m_players.keys())
        tearDown(id, true, false);
    setMusicGeneration(m_musicGeneration + 1);
    stopMusic(false);
    freezeTimer();
    m_engine.stop();
}

void AudioMixer::freezeTimer()
{
    if (const auto task = std::exchange(m_timerTask, nullptr))
        task->cancel();
    // With 600 s left and an anchor set 45 s ago, 555 s remain. Clearing the anchor afterwards
    // keeps a second freeze from taking the same time off again.
    if (m_timerAnchor && m_timerLeft)
        setTimerLeft(std::max(0.0, *m_timerLeft - double(m_timerAnchor->msecsTo(m_clock.now())) / 1000.0));
    setTimerAnchor(std::nullopt);
}

void AudioMixer::startTimerCountdown()
{
    if (m_timer == SleepTimer::off || !m_timerLeft || !m_isPlaying)
        return;
    // An anchor already set is kept, since moving it to now would lose the time run since then.
    if (!m_timerAnchor)
        setTimerAnchor(m_clock.now());
    if (const auto task = std::exchange(m_timerTask, nullptr))
        task->cancel();
    m_timerTask = MixerTask::make(m_clock);
    runCountdown(m_timerTask);
}
