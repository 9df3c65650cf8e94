#pragma once

#include "Platform/Clock.h"
#include "Platform/DesktopWindow.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class MotionPreference;
class VideoLooper;
}

// The video window of one display: the layer of the loop it shows and,
// during a crossfade, the layer of the next loop fading in above it. The
// fade starts when the new loop has its first frame, at the latest 0.9 s
// after the layer was added; the old layer is removed once the new one is
// fully shown.
class DesktopVideoWindow : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReadyFallback{900};

    DesktopVideoWindow(std::unique_ptr<Platform::DesktopWindow> window, Platform::VideoLooper *looper, QUrl url,
                       Platform::MotionPreference &motion, Platform::Clock &clock, QObject *parent = nullptr);
    ~DesktopVideoWindow() override;

    QUrl currentURL() const { return m_current; }
    // The files this window shows: the current one and the one fading out.
    QSet<QUrl> referencedURLs() const;
    bool isVisible() const { return m_window->isVisible(); }
    QRect frame() const { return m_window->geometry(); }
    void updateFrame(const QRect &frame) { m_window->setGeometry(frame); }
    Platform::DesktopWindow &window() const { return *m_window; }

    void crossfade(Platform::VideoLooper *looper, QUrl url, std::chrono::milliseconds duration,
                   std::function<void()> onComplete);

Q_SIGNALS:
    void visibilityChanged();

private:
    void startFade(int layer);
    void completeSwap(int layer);
    void disarm();

    std::unique_ptr<Platform::DesktopWindow> m_window;
    Platform::MotionPreference &m_motion;
    QUrl m_current;
    std::optional<QUrl> m_outgoing;
    int m_active = 0;
    std::optional<int> m_incoming;
    bool m_fadeStarted = false;
    std::chrono::milliseconds m_duration{0};
    std::function<void()> m_onComplete;
    QMetaObject::Connection m_ready;
    Platform::ClockTimer *m_fallback;
    Platform::ClockTimer *m_fadeEnd;
};
