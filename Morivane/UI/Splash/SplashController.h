#pragma once

#include <QDateTime>
#include <QObject>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>

class Defaults;
class SplashDesktop;
class SplashPanel;

namespace Platform {
class Clock;
class ClockTimer;
class MotionPreference;
} // namespace Platform

// The launch splash: decides whether it plays, shows its panel, keeps the
// gallery out of sight while it plays, and at the end fades the panel out
// while the gallery comes in. Owned by the scene host; main thread.
//
// "splash" false switches it off; true plays it at every launch; absent, it
// plays until onboarding is done. "splashTime" shows that still frame until
// a click or a key.
class SplashController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY isShowingChanged)

public:
    struct Launch
    {
        bool atLogin = false;
        bool testMode = false; // MORIVANE_TEST_MODE=1
    };

    static constexpr QSize kPanelSize{640, 400};
    static constexpr std::chrono::milliseconds kRunLength{9600};
    static constexpr std::chrono::milliseconds kReducedLength{1200};
    static constexpr std::chrono::milliseconds kFade{800};
    static constexpr double kReducedFrame = 8.6;

    SplashController(Platform::Clock &clock, Defaults &defaults, SplashDesktop &desktop,
                     Platform::MotionPreference &motion, Launch launch, QObject *parent = nullptr);
    ~SplashController() override;

    // Shows the splash when the settings ask for it; `force` plays it even
    // after onboarding. True when it shows.
    bool showIfNeeded(bool force);
    bool isShowing() const { return m_panel != nullptr; }
    // Ends the splash now: the picture jumps to its exit and the gallery is
    // revealed. Nothing once the reveal has begun.
    void skip();

    // The animation's time origin (for tests and the view).
    std::optional<QDateTime> start() const { return m_start; }
    bool revealing() const { return m_revealing; }

    // Where a panel goes to stand in the middle of `area`.
    static QPoint centre(const QRectF &area);

Q_SIGNALS:
    void isShowingChanged();

private:
    void hideGallery();
    void schedule(std::chrono::milliseconds delay);
    void revealGallery(std::chrono::milliseconds duration);
    void finish();
    void stopTimers();

    Platform::Clock &m_clock;
    Defaults &m_defaults;
    SplashDesktop &m_desktop;
    Platform::MotionPreference &m_motion;
    Launch m_launch;
    std::unique_ptr<SplashPanel> m_panel;
    Platform::ClockTimer *m_revealTimer = nullptr;
    Platform::ClockTimer *m_finishTimer = nullptr;
    QMetaObject::Connection m_watch;
    std::optional<QDateTime> m_start;
    bool m_placed = false;
    bool m_revealing = false;
    bool m_compositing = true;
};
