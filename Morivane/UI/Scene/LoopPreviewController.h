#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

#include "Platform/VideoLooper.h"

#include <QVideoSink>

class SharedVideoLoopers;

namespace Platform {
class Clock;
class ClockTimer;
}

// The rules of a looping video preview. Two layers take turns: the one on
// screen and, while another loop comes, the one fading in above it. A new
// loop is revealed on its first frame, or 0.7 s after its looper answered
// whatever came, and fades in over 0.35 s the first time (or with less
// motion) and 0.75 s later; the old loop goes once the new one is fully
// shown. The loops take frames only while the preview is wanted and seen.
// The view gives the two layers' sinks, its pixel size and what it knows of
// its window; it draws `opacity(i)` with `fadeMs` as the animation.
class LoopPreviewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool hasWindow READ hasWindow WRITE setHasWindow NOTIFY hasWindowChanged)
    Q_PROPERTY(bool windowVisible READ windowVisible WRITE setWindowVisible NOTIFY windowVisibleChanged)
    Q_PROPERTY(QSize pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    Q_PROPERTY(QVideoSink *sink0 READ sink0 WRITE setSink0 NOTIFY sinksChanged)
    Q_PROPERTY(QVideoSink *sink1 READ sink1 WRITE setSink1 NOTIFY sinksChanged)
    Q_PROPERTY(qreal opacity0 READ opacity0 NOTIFY layersChanged)
    Q_PROPERTY(qreal opacity1 READ opacity1 NOTIFY layersChanged)
    // the layer drawn above the other
    Q_PROPERTY(int topLayer READ topLayer NOTIFY layersChanged)
    // the length of the opacity change under way, 0 for none
    Q_PROPERTY(int fadeMs READ fadeMs NOTIFY layersChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)

public:
    static constexpr std::chrono::milliseconds kRevealFallback{700};
    static constexpr std::chrono::milliseconds kFirstFade{350};
    static constexpr std::chrono::milliseconds kLaterFade{750};

    enum class State { Empty, Loading, Fading, Showing };
    Q_ENUM(State)

    // For the interface: the application's clock and shared loopers.
    explicit LoopPreviewController(QObject *parent = nullptr);
    LoopPreviewController(Platform::Clock &clock, SharedVideoLoopers &loopers, QObject *parent = nullptr);
    ~LoopPreviewController() override;

private:
    LoopPreviewController(Platform::Clock &clock, SharedVideoLoopers *loopers, QObject *parent);

public:

    QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    bool hasWindow() const { return m_hasWindow; }
    void setHasWindow(bool hasWindow);
    bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QSize pixelSize() const { return m_pixelSize; }
    void setPixelSize(const QSize &size);
    QVideoSink *sink0() const { return m_layers[0].sink; }
    QVideoSink *sink1() const { return m_layers[1].sink; }
    void setSink0(QVideoSink *sink) { setSink(0, sink); }
    void setSink1(QVideoSink *sink) { setSink(1, sink); }

    qreal opacity0() const { return m_layers[0].opacity; }
    qreal opacity1() const { return m_layers[1].opacity; }
    int topLayer() const { return m_top; }
    int fadeMs() const { return int(m_fade.count()); }
    bool isPlaying() const;

    State state() const;
    // The file on screen, the one fading in.
    std::optional<QUrl> activeURL() const;
    std::optional<QUrl> incomingURL() const;
    std::optional<QUrl> loadingURL() const { return m_loading; }
    Platform::VideoLooper *activeLooper() const;
    Platform::VideoLooper *incomingLooper() const;

    // Stops and lets go of everything.
    Q_INVOKABLE void tearDown();

Q_SIGNALS:
    void sourceChanged();
    void pausedChanged();
    void reduceMotionChanged();
    void hasWindowChanged();
    void windowVisibleChanged();
    void pixelSizeChanged();
    void sinksChanged();
    void layersChanged();
    void playingChanged();
    // layer `layer` fades in over `ms`
    void fadeStarted(int layer, int ms);

private:
    struct Layer
    {
        QPointer<QVideoSink> sink;
        std::unique_ptr<Platform::VideoLooper> looper;
        QUrl url;
        qreal opacity = 0;
        QMetaObject::Connection firstFrame;
    };

    void load(const QUrl &url);
    void finishLoad(quint64 generation);
    void crossfade(std::unique_ptr<Platform::VideoLooper> looper, const QUrl &url);
    void reveal(quint64 fade);
    void completeFade(quint64 fade);
    void tearDownLayer(int index);
    void updatePlayback();
    void setSink(int index, QVideoSink *sink);
    void emitPlaying();

    Platform::Clock &m_clock;
    QPointer<SharedVideoLoopers> m_loopers;
    QUrl m_source;
    bool m_paused = false;
    bool m_reduceMotion = false;
    bool m_hasWindow = false;
    bool m_windowVisible = true;
    QSize m_pixelSize;

    Layer m_layers[2];
    int m_active = -1;
    int m_incoming = -1;
    int m_top = 0;
    std::chrono::milliseconds m_fade{0};

    std::optional<QUrl> m_current;
    std::optional<QUrl> m_loading;
    // the looper made for the pending load, waiting for its first answer
    std::unique_ptr<Platform::VideoLooper> m_pending;
    QMetaObject::Connection m_pendingStatus;
    quint64 m_loadGeneration = 0;
    quint64 m_fadeGeneration = 0;
    bool m_revealed = false;
    Platform::ClockTimer *m_fallback;
    Platform::ClockTimer *m_fadeEnd;
    bool m_wasPlaying = false;
};
