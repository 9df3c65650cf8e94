#pragma once

#include "DesktopWindow.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QQuickItem;
class QQuickWindow;
class QPropertyAnimation;

namespace Platform {

class X11DesktopWindows;

// A Qt Quick window marked as a desktop window through EWMH before it is
// first shown. Its visibility is worked out by `X11DesktopWindows` from the
// X stacking order.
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
        QQuickItem *item = nullptr;
        QPointer<VideoLooper> looper;
    };
    void animate(QObject *target, qreal opacity, std::chrono::milliseconds duration);
    void updateVisible();

    X11DesktopWindows &m_owner;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_still = nullptr;
    QHash<int, Layer> m_layers;
    int m_nextLayer = 1;
    bool m_overIcons;
    bool m_covered = false;
    bool m_visible = false;
};

} // namespace Platform
