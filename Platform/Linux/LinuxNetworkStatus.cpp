#include "Platform/Linux/LinuxNetworkStatus.h"

#include "Platform/QueuedHandOff.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNetwork, "com.corvalisstudio.Morivane.réseau")
}

namespace Platform {

LinuxNetworkStatus::LinuxNetworkStatus(QObject *parent)
    : NetworkStatus(parent)
{
    m_thread.setObjectName(QStringLiteral("morivane.connectivity"));
    m_watcher = new QObject;
    m_watcher->moveToThread(&m_thread);
    handOverAtEnd(m_thread);
    m_thread.start();
    postTo(m_watcher, [this] {
        // on m_thread: loading the back end waits for the system bus
        const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        auto *information = loaded ? QNetworkInformation::instance() : nullptr;
        if (information) {
            qCInfo(lcNetwork, "réseau suivi par %s", qUtf8Printable(information->backendName()));
            connect(information, &QNetworkInformation::reachabilityChanged, m_watcher,
                    [this](QNetworkInformation::Reachability reachability) { forward(reachability); });
            forward(information->reachability());
        } else {
            qCInfo(lcNetwork, "aucun suivi du réseau : l'application se croit en ligne");
        }
        postTo(this, [this, watching = information != nullptr] { Q_EMIT started(watching); });
    });
}

LinuxNetworkStatus::~LinuxNetworkStatus()
{
    // the watcher, and the connection made on its thread, go on that thread
    // before it finishes, not on this one
    postTo(m_watcher, [watcher = m_watcher] {
        delete watcher;
        QThread::currentThread()->quit();
    });
    m_thread.wait();
    takeOver(&m_thread);
}

std::optional<bool> LinuxNetworkStatus::isOnline(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
        return true;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

void LinuxNetworkStatus::forward(QNetworkInformation::Reachability reachability)
{
    // on m_thread; this object outlives the thread, which its destructor ends first
    if (const auto online = isOnline(reachability))
        postTo(this, [this, online = *online] { Q_EMIT reported(online); });
}

} // namespace Platform
