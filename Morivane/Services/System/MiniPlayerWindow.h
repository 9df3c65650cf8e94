#pragma once

#include <QObject>
#include <QRect>

#include <optional>

// The mini player's floating window as its controller drives it: one
// window at a time, made with its content, shown without taking the focus,
// placed and sized by the controller alone. Frames are in the desktop's
// coordinates, y downwards. Main thread only.
class MiniPlayerWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MiniPlayerWindow() override = default;

    // Makes the window and its content at `frame`, not yet shown.
    virtual void create(const QRect &frame) = 0;
    // On screen, above the others, without activating it.
    virtual void showUnactivated() = 0;
    // Takes it off screen and releases it and its content.
    virtual void destroy() = 0;
    virtual bool exists() const = 0;

    virtual QRect frame() const = 0;
    virtual void setFrame(const QRect &frame) = 0;
    // The area left free by panels on the screen that holds most of `frame`
    // (the nearest when none does); none without any screen.
    virtual std::optional<QRect> screenArea(const QRect &frame) const = 0;
    // The same of the primary screen.
    virtual std::optional<QRect> primaryArea() const = 0;

Q_SIGNALS:
    // The user moved the window (or the window system resized it).
    void moved();
    // Space without a modifier, and Escape with any.
    void spacePressed();
    void cancelPressed();
};
