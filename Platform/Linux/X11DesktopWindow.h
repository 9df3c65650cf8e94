#pragma once

#include "DesktopWindow.h"

#include <QImage>
#include <QPointer>
#include <QVideoFrame>

#include <functional>
#include <map>
#include <memory>

class QPainter;
class QRasterWindow;
class QVariantAnimation;
class QVideoSink;

namespace Platform {

class X11DesktopWindows;

// A window marked as a desktop window through EWMH before it is first
// shown. Its visibility is worked out by `X11DesktopWindows` from the X
// stacking order. It paints with the CPU into shared memory that the X
// server copies from: the frames come at the window's size from the
// looper, so showing one is a copy, where a GPU scene drawn in software
// spent more than the decoding on uploading and converting each picture.
class X11DesktopWindow : public DesktopWindow
{
    Q_OBJECT
public:
    X11DesktopWindow(X11DesktopWindows &owner, const QRect &geometry, Kind kind, bool overIcons);
    ~X11DesktopWindow() override;

    QRect geometry() const override;
    void setGeometry(const QRect &geometry) override;
    bool overIcons() const override { return m_overIcons; }
    void setOverIcons(bool overIcons) override;
    void raise() override;
    bool isVisible() const override { return m_visible; }
    int addVideoLayer(VideoLooper *looper, qreal opacity) override;
    void fadeLayer(int layer, qreal opacity, std::chrono::milliseconds duration) override;
    void removeLayer(int layer) override;
    void setImage(const QImage &image) override;
    void fadeOut(std::chrono::milliseconds duration) override;

    quint32 windowId() const;
    // Called by the owner after a change of the stacking order.
    void setCovered(bool covered);
    bool isOurs(quint32 id) const { return id == windowId(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layer
    {
        QVideoSink *sink = nullptr;
        QPointer<VideoLooper> looper;
        qreal opacity = 1;
        QVideoFrame frame;
        QPointer<QVariantAnimation> animation;
    };
    void paint(QPainter &painter);
    void drawFrame(QPainter &painter, const QVideoFrame &frame);
    void drawStill(QPainter &painter);
    bool shows(int layer) const;
    QSize pixelSize() const;
    void animate(QPointer<QVariantAnimation> &running, qreal from, qreal to, std::chrono::milliseconds duration,
                 std::function<void(qreal)> apply);
    void updateVisible();

    X11DesktopWindows &m_owner;
    Kind m_kind;
    std::unique_ptr<QRasterWindow> m_window;
    std::map<int, Layer> m_layers; // bottom to top
    int m_nextLayer = 1;
    QImage m_image;
    QImage m_filled; // `m_image` scaled to fill the window
    qreal m_contentOpacity = 1;
    QPointer<QVariantAnimation> m_contentFade;
    bool m_overIcons;
    bool m_covered = false;
    bool m_visible = false;
};

} // namespace Platform
