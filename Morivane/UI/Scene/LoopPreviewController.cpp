/*
 * Loads a looping video for a URL and fades it in over the one on screen, using two layers that
 * swap roles. A source goes through load(), finishLoad(), crossfade(), reveal() and
 * completeFade(); until the last step the previous loop stays in place. m_current is the wanted
 * URL, m_loading the one being prepared, and m_active and m_incoming are layer indexes with -1 for
 * none. Two counters, one for loads and one for fades, let late callbacks find out that they are
 * outdated. Playback follows pause, visibility and window presence through updatePlayback().
 */
#include "LoopPreviewController.h"

#include "Platform/Clock.h"
#include "Platform/VideoLooper.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"
#include "UI/Design/InterfaceClock.h"

#include <QVideoFrame>
#include <QVideoSink>

namespace {
Platform::Clock &interfaceClock()
{
    auto *clock = InterfaceClock::provided();
    return clock ? clock->clock() : Platform::Clock::system();
}
} // namespace

LoopPreviewController::LoopPreviewController(QObject *parent)
    : LoopPreviewController(interfaceClock(), SharedVideoLoopers::provided(), parent)
{
}

LoopPreviewController::LoopPreviewController(Platform::Clock &clock, SharedVideoLoopers &loopers, QObject *parent)
    : LoopPreviewController(clock, &loopers, parent)
{
}

LoopPreviewController::LoopPreviewController(Platform::Clock &clock, SharedVideoLoopers *loopers, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_loopers(loopers)
    , m_fallback(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
    , m_fadeEnd(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    // The timers pass the generation current when they fire, so they rely on being stopped or
    // restarted when a fade is replaced.
    connect(m_fallback, &Platform::ClockTimer::timeout, this, [this] { reveal(m_fadeGeneration); });
    connect(m_fadeEnd, &Platform::ClockTimer::timeout, this, [this] { completeFade(m_fadeGeneration); });
}

LoopPreviewController::~LoopPreviewController()
{
    tearDown();
}

// load() is called for an unchanged URL too; it decides itself whether anything is left to do.
void LoopPreviewController::setSource(const QUrl &url)
{
    if (url != m_source) {
        m_source = url;
        Q_EMIT sourceChanged();
    }
    if (url.isEmpty())
        tearDown();
    else
        load(url);
}

void LoopPreviewController::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
    updatePlayback();
}

// Read when a fade starts, so a fade under way keeps its length.
void LoopPreviewController::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void LoopPreviewController::setHasWindow(bool hasWindow)
{
    if (hasWindow == m_hasWindow)
        return;
    m_hasWindow = hasWindow;
    Q_EMIT hasWindowChanged();
    if (hasWindow && m_current && !activeLooper() && incomingURL() != m_current && m_loading != m_current)
        load(*m_current);
    updatePlayback();
}

void LoopPreviewController::setWindowVisible(bool visible)
{
    if (visible == m_windowVisible)
        return;
    m_windowVisible = visible;
    Q_EMIT windowVisibleChanged();
    updatePlayback();
}

void LoopPreviewController::setPixelSize(const QSize &size)
{
    if (size == m_pixelSize)
        return;
    m_pixelSize = size;
    Q_EMIT pixelSizeChanged();
    // A layer that gets its looper or sink later receives m_pixelSize in crossfade() or setSink().
    for (auto &layer : m_layers) {
        if (layer.looper && layer.sink)
            layer.looper->setSinkSize(layer.sink, size);
    }
}

void LoopPreviewController::setSink(int index, QVideoSink *sink)
{
    auto &layer = m_layers[index];
    if (layer.sink == sink)
        return;
    // The old sink is detached while its pointer is still known; the new one then takes over the
    // same looper.
    if (layer.looper && layer.sink)
        layer.looper->removeSink(layer.sink);
    layer.sink = sink;
    if (layer.looper && sink) {
        layer.looper->addSink(sink);
        layer.looper->setSinkSize(sink, m_pixelSize);
    }
    Q_EMIT sinksChanged();
}

bool LoopPreviewController::isPlaying() const
{
    for (const auto &layer : m_layers) {
        if (layer.looper && layer.looper->isPlaying())
            return true;
    }
    return false;
}

// The order matters: a new load can begin during a fade, and that still reads as Fading.
LoopPreviewController::State LoopPreviewController::state() const
{
    if (m_incoming >= 0)
        return State::Fading;
    if (m_loading)
        return State::Loading;
    if (m_active >= 0)
        return State::Showing;
    return State::Empty;
}

std::optional<QUrl> LoopPreviewController::activeURL() const
{
    return m_active >= 0 ? std::optional(m_layers[m_active].url) : std::nullopt;
}

std::optional<QUrl> LoopPreviewController::incomingURL() const
{
    return m_incoming >= 0 ? std::optional(m_layers[m_incoming].url) : std::nullopt;
}

Platform::VideoLooper *LoopPreviewController::activeLooper() const
{
    return m_active >= 0 ? m_layers[m_active].looper.get() : nullptr;
}

Platform::VideoLooper *LoopPreviewController::incomingLooper() const
{
    return m_incoming >= 0 ? m_layers[m_incoming].looper.get() : nullptr;
}

void LoopPreviewController::load(const QUrl &url)
{
    if (m_current == url) {
        // the loop shown, or the one coming, is not started again
        if (activeLooper() && activeURL() == url && incomingURL().value_or(url) == url) {
            updatePlayback();
            return;
        }
        if (m_loading == url || incomingURL() == url) {
            updatePlayback();
            return;
        }
    }
    // a load under way is dropped; the loop on screen plays on meanwhile
    QObject::disconnect(m_pendingStatus);
    m_pending.reset();
    m_current = url;
    m_loading = url;
    // If A gets 1 and then B gets 2, a call still queued for A finds that 1 is not 2 in
    // finishLoad() and returns.
    const quint64 generation = ++m_loadGeneration;
    if (!m_loopers) {
        // no video in this program: nothing will come
        m_loading.reset();
        return;
    }
    m_pending = m_loopers->create(url.toLocalFile());
    if (m_pending->status() == Platform::VideoLooper::Status::Loading) {
        m_pendingStatus = connect(m_pending.get(), &Platform::VideoLooper::statusChanged, this,
                                  [this, generation](Platform::VideoLooper::Status status) {
                                      if (status != Platform::VideoLooper::Status::Loading)
                                          finishLoad(generation);
                                  });
    } else {
        // A looper that is ready at once still finishes from the event loop, so load() returns
        // before the layers change.
        QMetaObject::invokeMethod(this, [this, generation] { finishLoad(generation); }, Qt::QueuedConnection);
    }
}

void LoopPreviewController::finishLoad(quint64 generation)
{
    if (generation != m_loadGeneration || !m_pending)
        return;
    QObject::disconnect(m_pendingStatus);
    auto looper = std::move(m_pending);
    // m_loading has a value whenever m_pending does, since load() sets both and tearDown() clears
    // both.
    const QUrl url = *m_loading;
    // without a window the result is dropped, and the loop loads again once
    // the view is back in one
    m_loading.reset();
    if (!m_hasWindow || m_current != url)
        return;
    crossfade(std::move(looper), url);
}

void LoopPreviewController::crossfade(std::unique_ptr<Platform::VideoLooper> looper, const QUrl &url)
{
    // a fade under way is abandoned; the loop on screen stays
    if (m_incoming >= 0)
        tearDownLayer(m_incoming);
    // Layer 1 is used when 0 is on screen, otherwise layer 0, which also covers the first loop
    // with m_active at -1.
    m_incoming = m_active == 0 ? 1 : 0;
    auto &layer = m_layers[m_incoming];
    layer.looper = std::move(looper);
    layer.url = url;
    layer.opacity = 0;
    if (layer.sink) {
        layer.looper->addSink(layer.sink);
        layer.looper->setSinkSize(layer.sink, m_pixelSize);
    }
    m_top = m_incoming;
    // No duration yet, so the return of the opacity to 0 is announced without a fade.
    m_fade = std::chrono::milliseconds(0);
    Q_EMIT layersChanged();

    const quint64 fade = ++m_fadeGeneration;
    m_revealed = false;
    m_fadeEnd->stop();
    if (layer.sink) {
        layer.firstFrame = connect(layer.sink, &QVideoSink::videoFrameChanged, this, [this, fade](const QVideoFrame &f) {
            if (f.isValid())
                reveal(fade);
        });
    }
    // Reveals the layer even if no valid frame arrives, as when it has no sink or playback is
    // held.
    m_fallback->start(kRevealFallback);
    updatePlayback();
}

// Reached from the first valid frame or from the fallback timer, whichever is earlier; m_revealed
// makes a second call return. Opacity and length are set before the signals go out, and m_fadeEnd
// then runs for the same length and leads to completeFade().
void LoopPreviewController::reveal(quint64 fade)
{
    if (m_revealed || fade != m_fadeGeneration || m_incoming < 0)
        return;
    m_revealed = true;
    auto &layer = m_layers[m_incoming];
    QObject::disconnect(layer.firstFrame);
    m_fallback->stop();
    m_fade = m_active < 0 || m_reduceMotion ? kFirstFade : kLaterFade;
    layer.opacity = 1;
    Q_EMIT layersChanged();
    Q_EMIT fadeStarted(m_incoming, int(m_fade.count()));
    m_fadeEnd->start(m_fade);
}

void LoopPreviewController::completeFade(quint64 fade)
{
    if (fade != m_fadeGeneration || m_incoming < 0 || !m_revealed)
        return;
    m_fade = std::chrono::milliseconds(0);
    // The old layer goes first, because tearDownLayer() compares its index with m_active and
    // m_incoming. With 0 on screen and 1 fading in, layer 0 is emptied, m_active becomes 1, and
    // the next loop will use 0.
    if (m_active >= 0)
        tearDownLayer(m_active);
    m_active = m_incoming;
    m_incoming = -1;
    Q_EMIT layersChanged();
    updatePlayback();
}

// Takes the index by value, as callers pass m_active or m_incoming, which are reset here. The sink
// leaves the looper before the looper is destroyed. No layersChanged is sent from here: callers
// emit it once their own changes are done.
void LoopPreviewController::tearDownLayer(int index)
{
    auto &layer = m_layers[index];
    QObject::disconnect(layer.firstFrame);
    if (layer.looper) {
        if (layer.sink)
            layer.looper->removeSink(layer.sink);
        layer.looper->setPlaying(false);
        layer.looper.reset();
    }
    // the next loop on this layer starts from nothing, not from this one's last picture
    if (layer.sink)
        layer.sink->setVideoFrame(QVideoFrame());
    layer.url.clear();
    layer.opacity = 0;
    if (index == m_incoming) {
        m_incoming = -1;
        m_fallback->stop();
        m_fadeEnd->stop();
        m_fade = std::chrono::milliseconds(0);
        // A first-frame callback carrying the old number now returns early in reveal().
        ++m_fadeGeneration;
    }
    if (index == m_active)
        m_active = -1;
}

// Both layers are driven, so the incoming loop runs before it is revealed and can deliver its
// first frame.
void LoopPreviewController::updatePlayback()
{
    const bool play = !m_paused && m_windowVisible && m_hasWindow;
    for (const int index : {m_active, m_incoming}) {
        if (index >= 0 && m_layers[index].looper && m_layers[index].looper->isPlaying() != play)
            m_layers[index].looper->setPlaying(play);
    }
    emitPlaying();
}

// The playing state lives in the loopers, so m_wasPlaying remembers what was last announced and
// playingChanged is sent on a real change.
void LoopPreviewController::emitPlaying()
{
    const bool playing = isPlaying();
    if (playing == m_wasPlaying)
        return;
    m_wasPlaying = playing;
    Q_EMIT playingChanged();
}

// Clearing m_current lets the same URL load afresh afterwards, and the new load generation voids a
// queued finishLoad().
void LoopPreviewController::tearDown()
{
    QObject::disconnect(m_pendingStatus);
    m_pending.reset();
    ++m_loadGeneration;
    m_loading.reset();
    m_current.reset();
    // Read beforehand, since tearDownLayer() sets both indexes back to -1.
    const bool had = m_active >= 0 || m_incoming >= 0;
    if (m_incoming >= 0)
        tearDownLayer(m_incoming);
    if (m_active >= 0)
        tearDownLayer(m_active);
    if (had)
        Q_EMIT layersChanged();
    emitPlaying();
}
