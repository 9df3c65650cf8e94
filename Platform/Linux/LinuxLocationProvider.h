#pragma once

#include "LocationProvider.h"

#include <QDBusConnection>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class QDBusMessage;
class QDBusObjectPath;
class QTimer;

namespace Platform {

// Single fixes from GeoClue on the system bus, asked for without ever
// waiting on the bus: every call is asynchronous and the whole fix is bounded
// by the time-out.
//
// There is no permission prompt: without GeoClue on the system bus the
// location is restricted, a fix refused by GeoClue makes it denied, and
// otherwise it is authorised; until the bus has told, it is not determined.
// A fix that does not come within the time-out is a failure. After the
// location settings were opened, the next time the application becomes
// active one quiet fix tells whether access was granted.
class LinuxLocationProvider : public LocationProvider
{
    Q_OBJECT
public:
    explicit LinuxLocationProvider(std::chrono::milliseconds fixTimeout = std::chrono::seconds(20),
                                   QObject *parent = nullptr);
    ~LinuxLocationProvider() override;

    LocationAuthorization authorization() const override { return m_authorization; }
    void requestLocation() override;
    void requestAuthorization() override;
    bool openSettings() override;

    // The command that opens the location settings of the running desktop,
    // program first; empty when none is known.
    static QStringList settingsCommand();

private Q_SLOTS:
    void locationUpdated(const QDBusObjectPath &oldLocation, const QDBusObjectPath &newLocation, const QDBusMessage &message);

private:
    using Fix = std::pair<double, double>;

    // GeoClue's unique name on the bus when it runs or can be started; nothing otherwise.
    QCoro::Task<std::optional<QString>> geoClueOwner() const;
    QCoro::Task<> checkAvailability();
    QCoro::Task<> recheck();
    void begin();
    QCoro::Task<> startClient(quint64 attempt);
    QCoro::Task<> readLocation(quint64 attempt, QString path);
    QCoro::Task<QDBusMessage> ask(QDBusMessage message) const;
    void finish(std::optional<Fix> fix, bool accessRefused);
    void stopClient();
    void setAuthorization(LocationAuthorization authorization);
    void applicationStateChanged(Qt::ApplicationState state);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_fixTimeout;
    LocationAuthorization m_authorization = LocationAuthorization::NotDetermined;
    QTimer *m_guard = nullptr;
    quint64 m_attempt = 0;   // counts the fixes asked for; a late answer names an older one
    QString m_owner;         // GeoClue's unique name during an attempt
    QString m_client;        // our client object during an attempt
    bool m_pending = false;
    bool m_wantsFix = false; // someone asked for a coordinate, not just the permission
    bool m_recheckOnActivation = false;
};

} // namespace Platform
