#pragma once

#include "SaverController.h"

#include "VideoLooper.h"

#include <QImage>
#include <QPointer>
#include <QRasterWindow>
#include <QVideoFrame>

#include <chrono>

class QVariantAnimation;
class QVideoSink;

// The screen saver's window: black, the still filling it (a new one fades in
// over 1.2 s) and the loop's frames above it, made at the window's size by
// the looper. It paints with the CPU, as the desktop's video windows do.
class SaverWindow : public QRasterWindow, public SaverSurface
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stillFade{1200};

    explicit SaverWindow(QWindow *parent = nullptr);
    ~SaverWindow() override;

    void showStill(const QImage &image) override;
    void clearStill() override;
    void showLoop(Platform::VideoLooper *looper) override;

    bool showsLoop() const { return m_looper != nullptr; }
    qreal stillOpacity() const { return m_stillOpacity; }

Q_SIGNALS:
    // The window was shown for the first time.
    void firstShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;

private:
    QSize pixelSize() const;
    const QImage &filled(const QImage &image, QImage &cache);

    QImage m_still;
    QImage m_stillFilled;
    QImage m_previous; // fading out under the new still
    QImage m_previousFilled;
    qreal m_stillOpacity = 1;
    QPointer<QVariantAnimation> m_fade;
    QPointer<Platform::VideoLooper> m_looper;
    QVideoSink *m_sink = nullptr;
    QVideoFrame m_frame;
    bool m_shown = false;
};
