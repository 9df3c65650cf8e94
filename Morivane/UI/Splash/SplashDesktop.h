#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <memory>
#include <optional>

// The splash's frameless 640 × 400 panel, as the splash controller drives it.
class SplashPanel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SplashPanel() override = default;

    // The picture's time origin, and the still frame it keeps when frozen.
    virtual void play(const QDateTime &start, std::optional<double> frozen) = 0;
    virtual void moveTo(QPoint topLeft) = 0;
    virtual double opacity() const = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void fadeTo(double opacity, std::chrono::milliseconds duration, bool easeInOut) = 0;
    // Shown in front of every window, taking the keyboard.
    virtual void show() = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    // A click or a key press on the panel.
    void skipRequested();
};

// A window of the gallery, which the splash keeps out of sight.
class SplashGalleryWindow
{
public:
    virtual ~SplashGalleryWindow() = default;

    virtual double opacity() const = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void fadeTo(double opacity, std::chrono::milliseconds duration) = 0;
    virtual bool isShown() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // To the front, active.
    virtual void raise() = 0;
    // The usable area of the screen the window is on, if it is on one.
    virtual std::optional<QRect> screenArea() const = 0;
};

// What the splash needs of the desktop: its panel, the screens, whether a
// compositor draws translucent windows, and the gallery's windows.
class SplashDesktop : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SplashDesktop() override = default;

    // A new hidden panel; none when it cannot be made.
    virtual std::unique_ptr<SplashPanel> createPanel() = 0;
    // The usable area of the main screen, else of the first one; none without screens.
    virtual std::optional<QRect> mainScreenArea() const = 0;
    virtual bool compositing() const = 0;
    // Every window whose name begins with "gallery".
    virtual QList<SplashGalleryWindow *> galleryWindows() = 0;

Q_SIGNALS:
    // A gallery window appeared, was shown, became active or was redrawn.
    void galleryChanged();
};
