/*
 * Runs the start and end sequences of the application through optional hooks and timers from an
 * injected clock. Ending has two possible triggers, the finished revert and the time limit, and
 * both lead to finish(), which acts once.
 */
#include "UI/Shell/AppDelegate.h"

#include "Foundation/Log.h"
#include "Platform/Clock.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QCoreApplication>

AppDelegate::AppDelegate(WindowCoordinator &coordinator, Platform::Clock &clock, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{
}

void AppDelegate::launched(bool launchedAtLogin)
{
    if (m_hooks.purgeSoundScratch)
        m_hooks.purgeSoundScratch();
    if (m_hooks.showSplash)
        m_hooks.showSplash();
    // At login the purge and the splash have still run, but no timer is made and no window opens.
    if (launchedAtLogin)
        return;
    m_openTimer = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_openTimer, &Platform::ClockTimer::timeout, this, [this] {
        // a window shown or minimised meanwhile is left as it is
        if (WindowCoordinator::galleryWindow(true))
            return;
        m_coordinator.openGalleryWindow(std::nullopt, false);
    });
    m_openTimer->start(kOpenDelay);
}

void AppDelegate::reopen()
{
    m_coordinator.openGalleryWindow(std::nullopt, true);
}

void AppDelegate::terminate()
{
    if (m_terminating)
        return;
    // Set before the signal, so a slot that calls terminate() again returns at once.
    m_terminating = true;
    Q_EMIT terminating();
    std::optional<QCoro::Task<>> reverting;
    if (m_hooks.revertTryOn)
        reverting = m_hooks.revertTryOn();
    if (!reverting) {
        finish();
        return;
    }
    qCInfo(lcApp, "arrêt : l'essai sur le bureau est annulé d'abord");
    m_revertTimer = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_revertTimer, &Platform::ClockTimer::timeout, this, [this] {
        if (m_finished)
            return;
        qCWarning(lcApp, "arrêt : l'essai sur le bureau ne s'est pas annulé en %lld s, Morivane quitte quand même",
                  qlonglong(kRevertLimit.count()));
        finish();
    });
    // Started before the task is connected, so finish() finds a timer to stop however soon the
    // revert completes.
    m_revertTimer->start(kRevertLimit);
    QCoro::connect(std::move(*reverting), this, [this] { finish(); });
}

void AppDelegate::finish()
{
    if (m_finished)
        return;
    // Whichever of the revert and the 10-second limit comes second stops at the test above, so the
    // hooks are not run twice.
    m_finished = true;
    if (m_revertTimer)
        m_revertTimer->stop();
    if (m_hooks.purgeSoundScratch)
        m_hooks.purgeSoundScratch();
    if (m_hooks.quit)
        m_hooks.quit();
    else
        QCoreApplication::quit();
}
