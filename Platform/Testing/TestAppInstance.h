/*
 * Answers the instance queries from plain fields that the test fills beforehand; the coroutines
 * await nothing.
 */
#pragma once

#include "AppInstance.h"

#include <QList>

namespace Platform::Testing {

// An instance whose role and running state the test sets; records hand-overs.
class TestAppInstance : public AppInstance
{
    Q_OBJECT
public:
    using AppInstance::AppInstance;

    QCoro::Task<Role> claim() override { co_return m_role; }
    QCoro::Task<std::optional<QString>> handOver(QStringList arguments) override
    {
        // Recorded before the outcome is given, so a hand-over that fails is listed too.
        m_handedOver.append(arguments);
        co_return std::optional<QString>(m_handOverFailure); // a copy: see TestWindowButtonLayout
    }
    QCoro::Task<bool> isRunning() override { co_return m_running; }
    // The timeout is ignored, and a true answer leaves m_running as it was: isRunning() may still
    // say false afterwards.
    QCoro::Task<bool> waitUntilRunning(std::chrono::milliseconds) override { co_return m_running || m_startsWhenAwaited; }

    void setRole(Role role) { m_role = role; }
    void setRunning(bool running) { m_running = running; }
    void setStartsWhenAwaited(bool starts) { m_startsWhenAwaited = starts; }
    // The message stays for all later hand-overs, since no setter clears it.
    void failHandOver(QString message) { m_handOverFailure = std::move(message); }
    QList<QStringList> handedOverArguments() const { return m_handedOver; }

private:
    Role m_role = Role::Primary;
    bool m_running = false;
    bool m_startsWhenAwaited = false;
    std::optional<QString> m_handOverFailure;
    QList<QStringList> m_handedOver;
};

} // namespace Platform::Testing
