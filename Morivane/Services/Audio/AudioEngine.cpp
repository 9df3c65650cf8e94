/*
 * Renders the sound graph in one of two modes: a device pulls blocks through renderInto on its own
 * thread while a timer and the feeder work beside it, or render pulls them on the caller's thread
 * and does the feeding and the completions itself. halt is the shared way down for stop, the
 * destructor and an output that fails. Removed players wait in a retired list until the pass
 * counter shows that the pass running at their removal has ended.
 */
#include "Services/Audio/AudioEngine.h"

#include "Platform/AudioOutput.h"
#include "Platform/Clock.h"
#include "Model/Texts.h"

#include <algorithm>

using namespace std::chrono_literals;

AudioEngine::AudioEngine() = default;

AudioEngine::AudioEngine(Platform::AudioOutput *output, Platform::Clock &clock)
    : m_output(output)
{
    // completions come back to the main thread at this pace while a device plays
    m_pump = clock.createTimer(Platform::ClockTimer::Kind::Repeating, &m_context);
    QObject::connect(m_pump, &Platform::ClockTimer::timeout, &m_context, [this] { deliverCompletions(); });
    if (m_output) {
        QObject::connect(m_output, &Platform::AudioOutput::deviceChanged, &m_context,
                         [this] { outputStopped(std::nullopt); });
        QObject::connect(m_output, &Platform::AudioOutput::failed, &m_context,
                         [this](const QString &why) { outputStopped(why); });
        QObject::connect(m_output, &Platform::AudioOutput::started, &m_context, [this] { m_outputStarted = true; });
    }
}

AudioEngine::~AudioEngine()
{
    halt();
}

std::optional<QString> AudioEngine::start()
{
    if (m_running)
        return std::nullopt;
    // A failure is told once: this start returns it and clears it, and the following one tries the
    // device again.
    if (m_failure)
        return std::exchange(m_failure, std::nullopt);
    if (!m_manual) {
        if (!m_output)
            return Texts::tr("Aucune sortie audio.");
        // (a device may take the stream before `start` returns)
        m_outputStarted = false;
        if (auto refused = m_output->start([this](float *out, int frames) { renderInto(out, frames); }))
            return refused;
        m_pump->start(20ms);
        m_feeder.start();
    }
    m_running = true;
    return std::nullopt;
}

void AudioEngine::stop()
{
    halt();
    deliverCompletions();
}

void AudioEngine::halt()
{
    if (!m_running)
        return;
    // Cleared before the output stops: a report it sends while stopping then finds nothing running
    // in outputStopped and is ignored.
    m_running = false;
    m_outputStarted = false;
    if (!m_manual) {
        m_output->stop();
        m_pump->stop();
        m_feeder.stop();
    }
}

void AudioEngine::enableManualRendering()
{
    // Stops before the mode flips, because halt reads m_manual to know whether the output, pump
    // and feeder have to be stopped.
    stop();
    m_manual = true;
}

void AudioEngine::disableManualRendering()
{
    stop();
    m_manual = false;
}

void AudioEngine::outputStopped(std::optional<QString> failure)
{
    if (!m_running || m_manual)
        return;
    m_failure = std::move(failure);
    halt();
    deliverCompletions();
    if (onConfigurationChange)
        onConfigurationChange();
}

PlayerNode *AudioEngine::addPlayer(MixerNode &into)
{
    m_players.push_back(std::make_unique<PlayerNode>());
    PlayerNode *player = m_players.back().get();
    if (!into.connect(player)) {
        m_players.pop_back();
        return nullptr;
    }
    return player;
}

MixerNode *AudioEngine::addMixer(MixerNode &into)
{
    m_mixers.push_back(std::make_unique<MixerNode>());
    MixerNode *mixer = m_mixers.back().get();
    if (!into.connect(mixer)) {
        m_mixers.pop_back();
        return nullptr;
    }
    return mixer;
}

void AudioEngine::removePlayer(PlayerNode *player)
{
    const auto it = std::find_if(m_players.begin(), m_players.end(), [player](const auto &p) { return p.get() == player; });
    if (it == m_players.end())
        return;
    m_main.disconnect(player);
    for (const auto &mixer : m_mixers)
        mixer->disconnect(player);
    // The count is read after the disconnects: with an earlier reading, a pass starting in between
    // could reach the player while an even count marked it free.
    m_retired.push_back({std::move(*it), m_passes.load(std::memory_order_acquire)});
    m_players.erase(it);
    collectRetired();
}

void AudioEngine::collectRetired()
{
    // Even counts lie between passes. A player removed at 6 goes at once; one removed at 7 stays
    // while the count is 7 and goes when it reads 8 or more.
    const quint64 now = m_passes.load(std::memory_order_acquire);
    // a node removed between passes is free; one removed during a pass once it ended
    std::erase_if(m_retired, [now](const Retired &r) { return r.pass % 2 == 0 || now != r.pass; });
}

void AudioEngine::renderInto(float *out, int frames)
{
    m_passes.fetch_add(1, std::memory_order_acq_rel);
    int done = 0;
    while (done < frames) {
        const int n = std::min(frames - done, AudioNode::kMaxFrames);
        float *to = out + done * AudioNode::kChannels;
        std::fill_n(to, n * AudioNode::kChannels, 0.0f);
        m_main.renderAdd(to, n);
        done += n;
    }
    m_passes.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<float> AudioEngine::render(qint64 frames)
{
    std::vector<float> out(size_t(std::max<qint64>(frames, 0)) * AudioNode::kChannels);
    for (qint64 done = 0; done < frames; done += AudioNode::kMaxFrames) {
        const int n = int(std::min<qint64>(frames - done, AudioNode::kMaxFrames));
        // Feeding and completions run around each block, not once per call, so a completion can
        // change the graph in time for the next block.
        m_feeder.feedAll();
        renderInto(out.data() + done * AudioNode::kChannels, n);
        deliverCompletions();
    }
    return out;
}

void AudioEngine::deliverCompletions()
{
    collectRetired();
    // a completion may add or remove players
    std::vector<PlayerNode *> players;
    for (const auto &p : m_players)
        players.push_back(p.get());
    // Each pointer of the copy is looked up again before use, as an earlier completion may have
    // freed its player; players added meanwhile wait for the next call.
    for (PlayerNode *p : players) {
        if (std::any_of(m_players.begin(), m_players.end(), [p](const auto &q) { return q.get() == p; }))
            p->deliverCompletions();
    }
}
