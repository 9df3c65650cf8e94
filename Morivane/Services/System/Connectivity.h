#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace Platform {
class NetworkStatus;
}

// Whether the machine is online, and one handler for the moment the network
// comes back after having been lost. Starts online, so a first report that
// the network is there changes nothing. Main thread only.
class Connectivity : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
public:
    explicit Connectivity(Platform::NetworkStatus &status, QObject *parent = nullptr);

    bool isOnline() const { return m_online; }

    // Called on each change from offline to online.
    void setOnBackOnline(std::function<void()> handler) { m_onBackOnline = std::move(handler); }

Q_SIGNALS:
    void isOnlineChanged();

private:
    void report(bool online);

    bool m_online = true;
    std::function<void()> m_onBackOnline;
};
