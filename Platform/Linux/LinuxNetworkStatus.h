#pragma once

#include "NetworkStatus.h"

#include <QNetworkInformation>
#include <QThread>

#include <optional>

namespace Platform {

// The network path as Qt's network information reads it (NetworkManager
// where it runs). Its back end asks the system bus and waits for the
// answers, so it lives on a thread of its own, "morivane.connectivity"; the
// reports come back to the main thread. Without a back end nothing is
// reported. Qt keeps one back end per process: make one of these.
class LinuxNetworkStatus : public NetworkStatus
{
    Q_OBJECT
public:
    explicit LinuxNetworkStatus(QObject *parent = nullptr);
    ~LinuxNetworkStatus() override;

    // Online or site reachability counts as online; none when unknown.
    static std::optional<bool> isOnline(QNetworkInformation::Reachability reachability);

Q_SIGNALS:
    // The back end was asked for: whether one answered.
    void started(bool watching);

private:
    void forward(QNetworkInformation::Reachability reachability);

    QThread m_thread;
    QObject *m_watcher = nullptr; // lives on m_thread
};

} // namespace Platform
