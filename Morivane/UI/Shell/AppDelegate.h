#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

class Defaults;
class WindowCoordinator;

namespace Platform {
class Clock;
class ClockTimer;
}

// The application's life: what happens once start-up has finished, when
// the user starts Morivane again while it runs (reopen), and when it is
// asked to end (Ctrl+Q, the tray's quit, SIGTERM, SIGINT). Main thread.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kOpenDelay{350};
    // A try-on that does not revert within this ends with the application anyway.
    static constexpr std::chrono::seconds kRevertLimit{10};

    // The hooks other parts fill in; each may stay empty.
    struct Hooks
    {
        // Deletes the clear copies of protected sounds (at start and at the end).
        std::function<void()> purgeSoundScratch;
        // [chrome]: shows the launch splash when its settings allow it.
        std::function<void()> showSplash;
        // [try-on]: puts back a running desktop try-on; none when no try-on
        // is in progress, else the revert to await before quitting.
        std::function<std::optional<QCoro::Task<>>()> revertTryOn;
        // Ends the event loop; `QCoreApplication::quit` when empty.
        std::function<void()> quit;
    };

    AppDelegate(WindowCoordinator &coordinator, Platform::Clock &clock, Hooks hooks, QObject *parent = nullptr);

    void setRevertTryOn(std::function<std::optional<QCoro::Task<>>()> revert) { m_hooks.revertTryOn = std::move(revert); }
    void setShowSplash(std::function<void()> show) { m_hooks.showSplash = std::move(show); }

    // Start-up has finished: purges, shows the splash and, unless opened at
    // login, brings the gallery window up 0.35 s later when it is not up.
    void launched(bool launchedAtLogin);
    // A later start with nothing to route.
    void reopen();
    // Ends the application, after a running try-on has reverted (bounded).
    void terminate();
    bool isTerminating() const { return m_terminating; }

Q_SIGNALS:
    void terminating();

private:
    void finish();

    WindowCoordinator &m_coordinator;
    Platform::Clock &m_clock;
    Hooks m_hooks;
    Platform::ClockTimer *m_openTimer = nullptr;
    Platform::ClockTimer *m_revertTimer = nullptr;
    bool m_terminating = false;
    bool m_finished = false;
};
