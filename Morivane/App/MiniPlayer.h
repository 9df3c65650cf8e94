#pragma once

#include "Services/System/MiniPlayerControl.h"

#include <QDateTime>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class Defaults;
class MiniPlayerWindow;
class QWindow;

namespace Platform {
class Clock;
class ClockTimer;
class MotionPreference;
class WidgetCenter;
} // namespace Platform

// The floating mini player: a small window above the others, on every
// workspace, with the audio state and its controls while the gallery is out
// of sight. Decides when it shows by itself (the gallery minimised or
// closed while the audio plays), when it goes, and resizes it anchored at
// its bottom-right corner. Knows nothing of the audio or the gallery: the
// application state gives it callbacks. Main thread; lives as long as the
// application state.
class MiniPlayer : public MiniPlayerControl
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kResizeDuration{220};
    // The first show's distance from the primary screen's bottom-right corner.
    static constexpr int kFirstMargin = 24;
    // The kind of the application's own desktop widget, which makes the
    // automatic show unnecessary.
    static QString nowWidgetKind() { return QStringLiteral("MorivaneNow"); }
    static QString sizeKey() { return QStringLiteral("miniPlayer.size"); }
    static QString automaticKey() { return QStringLiteral("miniPlayer.automatic"); }
    static QString frameKey() { return QStringLiteral("MorivaneMiniPlayer"); }

    // Watches the application's windows when an application runs.
    MiniPlayer(Defaults &defaults, Platform::Clock &clock, Platform::MotionPreference &motion,
               Platform::WidgetCenter &widgets, QObject *parent = nullptr);
    ~MiniPlayer() override;

    // Brings the gallery window up; none: `showGallery()` only hides.
    std::function<void()> openGallery;
    // Play or pause, for the Space key.
    std::function<void()> togglePlayback = [] {};
    // Whether the automatic show is wanted now.
    std::function<bool()> shouldAppear = [] { return false; };

    // The window the mini player shows in (none: nothing ever shows). It
    // must outlive the mini player or be taken back first.
    void setWindow(MiniPlayerWindow *window);

    Size size() const override { return m_size; }
    bool isOpen() const override { return m_isOpen; }
    bool automatic() const override { return m_automatic; }
    void setAutomatic(bool automatic) override;
    bool resizing() const { return m_resizing; }

    void show();
    void hide();
    void toggle() override;
    void close() override;
    void showGallery() override;
    void setSize(Size size) override;
    void grow() override;
    void shrink() override;

    // A top-level window was minimised or closed, restored or activated:
    // the gallery's, by its identifier (none for a window without one),
    // sends the mini player up or away.
    void windowLeft(const std::optional<QString> &identifier);
    void windowReturned(const std::optional<QString> &identifier);

    // A window is the gallery when its identifier begins with "gallery".
    static bool isGallery(const std::optional<QString> &identifier);
    // The frame of `size` keeping `previous`'s bottom-right corner, pushed
    // into `area` (the screen's free area) when there is one; a frame
    // larger than the area lies on its right and top edges. y downwards.
    static QRect frame(Size size, const QRect &previous, const std::optional<QRect> &area);

private:
    void galleryLeft();
    void galleryReturned();
    void setOpen(bool open);
    void setSizeValue(Size size);
    void stepResize();
    void finishResize();
    void saveFrame();
    std::optional<QRect> savedFrame() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Defaults &m_defaults;
    Platform::Clock &m_clock;
    Platform::MotionPreference &m_motion;
    Platform::WidgetCenter &m_widgets;
    QPointer<MiniPlayerWindow> m_window;
    Size m_size = Size::normal;
    bool m_isOpen = false;
    bool m_automatic = true;
    bool m_resizing = false;
    bool m_dismissedByUser = false;
    bool m_widgetOnDesktop = false;
    bool m_placing = false; // our own frame changes are not the user's moves
    // A newer departure or the gallery's return supersedes a pending show.
    quint64 m_showGeneration = 0;

    Platform::ClockTimer *m_tick = nullptr;
    QDateTime m_resizeStart;
    QRect m_resizeFrom;
    QRect m_resizeTo;
    Size m_resizeTarget = Size::normal;
};
