/*
 * Runs the ambient sounds, with one layer for each sound id. startPlayer registers the layer, then
 * runLayer downloads and decodes the file, attaches a node to the sound bus and fades it in.
 * tearDown removes the layer at once while its node may go on fading out under a separate key.
 * Since files take time, a layer's serial and its MixerTask tell a resumed coroutine whether the
 * layer is still its own. Fades share m_fadeTasks, with one running fade for each key.
 */
#include "Services/Audio/AudioMixer.h"

#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/MixerTask.h"
#include "Services/Audio/PlayerNode.h"
#include "Services/Catalog/Downloader.h"

#include <QRandomGenerator>

#include <cmath>

using namespace std::chrono_literals;

void AudioMixer::startPlayer(const SoundLevel &level)
{
    if (m_players.contains(level.soundID))
        return;
    const auto sound = m_library.sound(level.soundID);
    if (!sound || !m_engine.isRunning())
        return;
    // An id can be torn down and started again while the first file is still loading; the serial
    // tells the two layers apart.
    const quint64 serial = ++m_layerSerial;
    auto players = m_players;
    // Registered without a node before the file is ready, so a second call for the same id returns
    // at the check above.
    players.insert(level.soundID, Layer{nullptr, serial});
    assign(m_players, std::move(players), &AudioMixer::playersChanged);
    setState(level.soundID, AudioLibrary::isReady(sound->url) ? SoundState::ready : SoundState::preparing);
    auto task = MixerTask::make(m_clock);
    m_loopTasks.insert(level.soundID, task);
    runLayer(*sound, level.soundID, serial, level.gain(), task);
}

// The sound and its id are taken by value, because references to the caller's variables could
// dangle once the coroutine is suspended.
QCoro::Task<> AudioMixer::runLayer(Sound sound, QString soundID, quint64 serial, float gain,
                                   std::shared_ptr<MixerTask> task)
{
    QPointer<AudioMixer> self(this);
    // a layer torn down, or replaced, while its file was prepared ends quietly
    const auto stillOurs = [&] {
        return self && !task->isCancelled() && m_players.value(soundID).serial == serial;
    };
    if (auto *downloader = m_library.downloader(); downloader && !AudioLibrary::isReady(sound.url)) {
        auto ensuring = downloader->ensure({sound.url});
        const auto failure = co_await std::move(ensuring);
        if (!stillOurs())
            co_return;
        if (failure) {
            layerFailed(soundID, tr("%1 n'a pas pu être téléchargé : %2").arg(sound.title, failure->message()));
            co_return;
        }
    }
    auto decoding = decode(sound.url);
    const auto file = co_await std::move(decoding);
    if (!stillOurs())
        co_return;
    if (!file) {
        layerFailed(soundID, tr("Son illisible : %1").arg(sound.title));
        co_return;
    }
    setState(soundID, SoundState::ready);
    if (!m_engine.isRunning())
        co_return;
    PlayerNode *node = m_engine.addPlayer(*m_soundBus);
    if (!node)
        co_return;
    m_files.insert(soundID, file);
    auto players = m_players;
    players[soundID].node = node;
    assign(m_players, std::move(players), &AudioMixer::playersChanged);
    // Silent before play, so that the sound comes in through the fade and not at full level.
    node->setVolume(0.0f);
    node->play();
    if (auto fading = m_fadeTasks.take(soundID))
        fading->cancel();
    fade(soundID, node, gain, 2.0);

    if (sound.kind == Sound::Kind::loop) {
        // the node repeats the file itself, without a gap at the seam
        node->schedule(file, {}, true);
        co_return;
    }
    const auto range = sound.interval.value_or(Sound::Interval{20, 60});
    const auto lower = qint64(std::llround(range.lower * 1000));
    // Keeps a reversed interval from giving an invalid range. bounded excludes its upper end,
    // hence the + 1 below: the default interval draws from 20000 to 60000 ms, both included.
    const auto upper = std::max(lower, qint64(std::llround(range.upper * 1000)));
    // The node's callback holds only a weak reference, so a scheduled file does not keep the task
    // alive.
    std::weak_ptr<MixerTask> weak = task;
    for (;;) {
        // The pause comes before the first play, so an occasional sound is not heard as soon as
        // its layer starts.
        const auto pause = std::chrono::milliseconds(QRandomGenerator::global()->bounded(lower, upper + 1));
        if (!co_await task->sleep(pause) || !self)
            co_return;
        node->schedule(file, [weak](PlayerNode::Ending) {
            if (const auto t = weak.lock())
                t->wake();
        });
        // Waits for the file to end before drawing the next pause, so plays of one sound do not
        // overlap.
        if (!co_await task->waitWoken() || !self)
            co_return;
    }
}

void AudioMixer::layerFailed(const QString &soundID, const QString &text)
{
    setLastError(text);
    setState(soundID, SoundState::unavailable);
    // The state is kept so that toggleSound finds the sound unavailable and tries it again instead
    // of removing it.
    tearDown(soundID, true, true);
}

void AudioMixer::tearDown(const QString &soundID, bool immediate, bool keepState)
{
    if (!keepState)
        setState(soundID, std::nullopt);
    // Cancelled before the node is detached, because runLayer uses the node after its waits and
    // relies on the cancellation to stop.
    if (const auto task = m_loopTasks.take(soundID))
        task->cancel();
    if (const auto fading = m_fadeTasks.take(soundID))
        fading->cancel();
    m_files.remove(soundID);
    if (!m_players.contains(soundID))
        return;
    auto players = m_players;
    const Layer layer = players.take(soundID);
    assign(m_players, std::move(players), &AudioMixer::playersChanged);
    if (!layer.node)
        return;
    if (immediate || m_manualRendering) {
        detach(layer.node);
        return;
    }
    // The separate key lets the same sound start again with a new node while the old one fades
    // out.
    const QString key = soundID + QStringLiteral("-out");
    PlayerNode *node = layer.node;
    fade(key, node, 0.0f, 2.0, [this, key, node] {
        m_fadingOut.remove(key);
        detach(node);
    });
    // Inserted after fade, which detaches the node it finds under this key when it replaces a
    // task; inserted earlier, the new node could be the one detached.
    m_fadingOut.insert(key, node);
}

void AudioMixer::detach(PlayerNode *node)
{
    node->stop();
    m_engine.removePlayer(node);
}

void AudioMixer::fade(const QString &key, PlayerNode *node, float target, double seconds, std::function<void()> then)
{
    // A finished task stays in the map, but its callback has already emptied m_fadingOut, so
    // nothing is detached twice.
    if (const auto running = m_fadeTasks.take(key)) {
        running->cancel();
        // a fade-out replaced before its end leaves no node behind
        if (PlayerNode *old = m_fadingOut.take(key))
            detach(old);
    }
    if (m_manualRendering) {
        node->setVolume(target);
        if (then)
            then();
        return;
    }
    auto task = MixerTask::make(m_clock);
    m_fadeTasks.insert(key, task);
    // Starting from the node's present volume avoids a jump when one fade replaces another.
    runFade(task, node, node->volume(), target, seconds, std::move(then));
}

QCoro::Task<> AudioMixer::runFade(std::shared_ptr<MixerTask> task, PlayerNode *node, float from, float target,
                                  double seconds, std::function<void()> then)
{
    QPointer<AudioMixer> self(this);
    // Steps of about 50 ms, at least one: 2 s gives 40 steps.
    const int steps = std::max(int(seconds / 0.05), 1);
    const auto step = std::chrono::milliseconds(qint64(std::floor(seconds * 1000)) / steps);
    for (int i = 1; i <= steps; ++i) {
        if (!co_await task->sleep(step) || !self)
            co_return;
        node->setVolume(from + (target - from) * float(i) / float(steps));
    }
    // Reached only by a fade that ran to its end; whoever cancels one has to deal with its node.
    if (then)
        then();
}
