/*
 * Runs the launch splash from the decision to show it to the gallery's return. showIfNeeded() puts
 * up the panel, hides the gallery and, except for a preview, starts two timers: the first reveals
 * the gallery, the second cleans up in finish(). A set m_panel means a splash is running, and
 * m_revealing marks its last stretch, in which hiding and skipping have no effect. skip() reaches
 * the same end by restarting the timers without delay.
 */
#include "UI/Splash/SplashController.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "UI/Splash/SplashDesktop.h"

#include "Platform/Clock.h"
#include "Platform/MotionPreference.h"

#include <cmath>

using namespace std::chrono_literals;

SplashController::SplashController(Platform::Clock &clock, Defaults &defaults, SplashDesktop &desktop,
                                   Platform::MotionPreference &motion, Launch launch, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_desktop(desktop)
    , m_motion(motion)
    , m_launch(launch)
{
    m_revealTimer = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    m_finishTimer = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_revealTimer, &Platform::ClockTimer::timeout, this, [this] { revealGallery(kFade); });
    connect(m_finishTimer, &Platform::ClockTimer::timeout, this, &SplashController::finish);
}

SplashController::~SplashController()
{
    disconnect(m_watch);
}

QPoint SplashController::centre(const QRectF &area)
{
    // halves away from zero, as std::round does
    const QPointF middle = area.center();
    return {int(std::round(middle.x() - kPanelSize.width() / 2.0)),
            int(std::round(middle.y() - kPanelSize.height() / 2.0))};
}

bool SplashController::showIfNeeded(bool force)
{
    if (m_panel)
        return false;
    // a value that is not a Boolean counts as absent
    const std::optional<bool> splash = m_defaults.boolean(QStringLiteral("splash"));
    const auto timeKey = QStringLiteral("splashTime");
    const bool preview = m_defaults.contains(timeKey);
    const bool onboarded = m_defaults.boolean(QStringLiteral("hasOnboarded")).value_or(false);

    // Order decides here: a login or test launch refuses even a forced splash, a stored false
    // refuses force and preview, and with nothing stored an onboarded user needs one of those two.
    if (m_launch.atLogin || m_launch.testMode)
        return false;
    if (splash == false)
        return false;
    if (!(force || preview || splash == true || !onboarded))
        return false;

    std::optional<double> previewTime;
    if (preview) {
        // a text that reads as a number counts; anything else is 0
        const QVariant stored = m_defaults.value(timeKey);
        bool ok = false;
        const double seconds = m_defaults.number(timeKey).value_or(stored.toString().toDouble(&ok));
        previewTime = std::isfinite(seconds) ? seconds : 0;
    }
    const bool reduceMotion = m_motion.reduceMotion();

    auto panel = m_desktop.createPanel();
    if (!panel) {
        // the gallery is not held back for a splash that cannot show
        qCWarning(lcApp, "écran d'accueil impossible à afficher");
        return false;
    }
    // Read once per showing, so the reveal undoes the hiding by the same means, opacity or hide().
    m_compositing = m_desktop.compositing();
    connect(panel.get(), &SplashPanel::skipRequested, this, &SplashController::skip);

    const std::optional<double> frozen = previewTime ? previewTime : reduceMotion ? std::optional(kReducedFrame) : std::nullopt;
    // the animation starts with the panel, whenever the controller was made
    m_start = m_clock.now();
    m_placed = false;
    m_revealing = false;
    panel->play(*m_start, frozen);
    if (const auto area = m_desktop.mainScreenArea())
        panel->moveTo(centre(*area));
    // a window without a compositor cannot be translucent: it shows at once
    const bool fades = !previewTime && !reduceMotion && m_compositing;
    panel->setOpacity(fades ? 0 : 1);
    panel->show();
    if (fades)
        panel->fadeTo(1, kFade, true);
    m_panel = std::move(panel);
    qCInfo(lcApp, "écran d'accueil affiché");
    Q_EMIT isShowingChanged();

    // m_panel must be set by now, as hideGallery() returns at once without it. The connection
    // after it catches gallery windows that appear later.
    hideGallery();
    m_watch = connect(&m_desktop, &SplashDesktop::galleryChanged, this, &SplashController::hideGallery);
    // A preview starts no timers, so it stays up until skip().
    if (!previewTime)
        schedule(reduceMotion ? kReducedLength : kRunLength);
    return true;
}

// Runs again on galleryChanged, so it touches a window just when its state differs; otherwise its
// own changes could keep triggering it. The panel follows the first gallery window that reports a
// screen, once, so it does not jump afterwards.
void SplashController::hideGallery()
{
    if (!m_panel || m_revealing)
        return;
    for (auto *window : m_desktop.galleryWindows()) {
        if (m_compositing) {
            if (window->opacity() > 0)
                window->setOpacity(0);
        } else if (window->isShown()) {
            window->hide();
        }
        if (!m_placed) {
            if (const auto area = window->screenArea()) {
                m_panel->moveTo(centre(*area));
                m_placed = true;
            }
        }
    }
}

void SplashController::skip()
{
    // whenever the panel shows and its reveal has not begun, whatever the
    // picture's time: a late click ends a still-frame preview too
    if (!m_panel || m_revealing)
        return;
    // Backdating the start by the full run length makes the picture stand at its end, and the
    // empty optional releases a frozen frame.
    m_start = m_clock.now().addMSecs(-kRunLength.count());
    m_panel->play(*m_start, std::nullopt);
    schedule(0ms);
}

void SplashController::schedule(std::chrono::milliseconds delay)
{
    stopTimers();
    m_revealTimer->start(delay);
    // The finish waits kFade longer, the length the reveal timer gives its fade, so the panel is
    // not removed midway.
    m_finishTimer->start(delay + kFade);
}

void SplashController::stopTimers()
{
    m_revealTimer->stop();
    m_finishTimer->stop();
}

void SplashController::revealGallery(std::chrono::milliseconds duration)
{
    // Set before a window is touched, so a later hideGallery() call cannot hide the gallery again.
    m_revealing = true;
    disconnect(m_watch);
    if (m_panel) {
        if (m_compositing)
            m_panel->fadeTo(0, duration, false);
        else
            m_panel->hide();
    }
    for (auto *window : m_desktop.galleryWindows()) {
        if (m_compositing) {
            window->fadeTo(1, duration);
        } else {
            window->setOpacity(1);
            window->show();
        }
        window->raise();
    }
}

void SplashController::finish()
{
    stopTimers();
    disconnect(m_watch);
    for (auto *window : m_desktop.galleryWindows())
        window->setOpacity(1);
    if (m_panel) {
        m_panel->hide();
        // Released before the signal, so a listener may call showIfNeeded() again.
        m_panel.reset();
        m_revealing = false;
        qCInfo(lcApp, "écran d'accueil terminé");
        Q_EMIT isShowingChanged();
    }
}
