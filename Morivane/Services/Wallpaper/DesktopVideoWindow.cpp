/*
 * Swaps the loop of one desktop window by fading a second layer in over the first. crossfade adds
 * the new layer at opacity 0, then either the looper's Ready status or m_fallback leads to
 * startFade, and m_fadeEnd leads to completeSwap, which drops the old layer. m_incoming holds the
 * layer of the swap in progress; timers and late signals are checked against it before they act.
 */
#include "DesktopVideoWindow.h"

#include "Platform/MotionPreference.h"
#include "Platform/VideoLooper.h"

DesktopVideoWindow::DesktopVideoWindow(std::unique_ptr<Platform::DesktopWindow> window, Platform::VideoLooper *looper,
                                       QUrl url, Platform::MotionPreference &motion, Platform::Clock &clock,
                                       QObject *parent)
    : QObject(parent)
    , m_window(std::move(window))
    , m_motion(motion)
    , m_current(std::move(url))
    , m_fallback(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
    , m_fadeEnd(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    m_active = m_window->addVideoLayer(looper, 1.0);
    connect(m_window.get(), &Platform::DesktopWindow::visibilityChanged, this, &DesktopVideoWindow::visibilityChanged);
    connect(m_fallback, &Platform::ClockTimer::timeout, this, [this] {
        if (m_incoming)
            startFade(*m_incoming);
    });
    connect(m_fadeEnd, &Platform::ClockTimer::timeout, this, [this] {
        if (m_incoming)
            completeSwap(*m_incoming);
    });
}

DesktopVideoWindow::~DesktopVideoWindow()
{
    disarm();
    m_fadeEnd->stop();
}

QSet<QUrl> DesktopVideoWindow::referencedURLs() const
{
    QSet<QUrl> urls{m_current};
    if (m_outgoing)
        urls.insert(*m_outgoing);
    return urls;
}

void DesktopVideoWindow::disarm()
{
    QObject::disconnect(m_ready);
    m_fallback->stop();
}

void DesktopVideoWindow::crossfade(Platform::VideoLooper *looper, QUrl url, std::chrono::milliseconds duration,
                                   std::function<void()> onComplete)
{
    disarm();
    if (m_incoming) {
        // an unfinished crossfade: its layer goes, the active one stays
        m_fadeEnd->stop();
        m_window->removeLayer(*m_incoming);
        m_incoming.reset();
    }
    if (m_motion.reduceMotion())
        duration = std::chrono::milliseconds(0);
    // The new file becomes current at once, before it can be seen, so a sync during the fade finds
    // it in currentURL and does not start the same crossfade again.
    m_outgoing = m_current;
    m_current = std::move(url);
    m_duration = duration;
    m_onComplete = std::move(onComplete);
    m_fadeStarted = false;
    const int layer = m_window->addVideoLayer(looper, 0.0);
    m_incoming = layer;
    // Without a looper there is no status to wait for, and a ready one has its frame already.
    if (!looper || looper->status() == Platform::VideoLooper::Status::Ready) {
        startFade(layer);
        return;
    }
    // A queued delivery can arrive after a newer crossfade began; the captured layer lets
    // startFade ignore it.
    m_ready = connect(looper, &Platform::VideoLooper::statusChanged, this,
                      [this, layer](Platform::VideoLooper::Status status) {
                          if (status == Platform::VideoLooper::Status::Ready)
                              startFade(layer);
                      }, Qt::QueuedConnection);
    m_fallback->start(kReadyFallback);
}

void DesktopVideoWindow::startFade(int layer)
{
    // Ready and the fallback can both fire; the first one starts the fade and the other returns
    // here.
    if (m_fadeStarted || m_incoming != layer)
        return;
    m_fadeStarted = true;
    disarm();
    // Reduced motion gives 0 ms and swaps at once; the usual 1200 ms goes through the timer.
    if (m_duration.count() <= 10) {
        m_window->fadeLayer(layer, 1.0, std::chrono::milliseconds(0));
        completeSwap(layer);
        return;
    }
    m_window->fadeLayer(layer, 1.0, m_duration);
    m_fadeEnd->start(m_duration);
}

void DesktopVideoWindow::completeSwap(int layer)
{
    if (m_incoming != layer)
        return;
    const int old = m_active;
    // The state is settled before the callback runs, since its owner prunes by referencedURLs,
    // which must no longer name the outgoing file.
    m_active = layer;
    m_incoming.reset();
    m_outgoing.reset();
    m_window->removeLayer(old);
    if (auto done = std::move(m_onComplete))
        done();
}
