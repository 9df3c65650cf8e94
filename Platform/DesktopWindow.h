#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

#include <chrono>

namespace Platform {

class VideoLooper;

// A borderless window at desktop level on one display: below every other
// window (or just above the desktop's icons), on every workspace, out of the
// task bar and the pager, never focused, and the mouse goes through it.
// It shows video layers stacked in the order they were added (the newest
// on top) or one still picture, scaled to fill. Destroying it closes it.
class DesktopWindow : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Video,     // transparent, holds video layers
        Overlay,   // opaque black, above the icons, holds a still
        Crossfade, // transparent, holds a still that fades out
    };

    using QObject::QObject;
    ~DesktopWindow() override = default;

    virtual QRect geometry() const = 0;
    virtual void setGeometry(const QRect &geometry) = 0;
    virtual bool overIcons() const = 0;
    virtual void setOverIcons(bool overIcons) = 0;
    // Puts the window back at its level, as after a workspace change.
    virtual void raise() = 0;

    // Shown, and not fully covered by another window.
    virtual bool isVisible() const = 0;

    // A layer of `looper`'s frames; an identifier for the calls below.
    virtual int addVideoLayer(VideoLooper *looper, qreal opacity) = 0;
    virtual void fadeLayer(int layer, qreal opacity, std::chrono::milliseconds duration) = 0;
    virtual void removeLayer(int layer) = 0;

    virtual void setImage(const QImage &image) = 0;
    // Fades the whole content out; the window stays until destroyed.
    virtual void fadeOut(std::chrono::milliseconds duration) = 0;

Q_SIGNALS:
    void visibilityChanged();
};

} // namespace Platform
