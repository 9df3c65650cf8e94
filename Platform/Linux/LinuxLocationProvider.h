#pragma once

#include "LocationProvider.h"

#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

class QGeoPositionInfoSource;
class QTimer;

namespace Platform {

// Single fixes from GeoClue through Qt Positioning.
//
// There is no permission prompt: without GeoClue on the system bus the
// location is restricted, a fix refused by GeoClue makes it denied, and
// otherwise it is authorised. A fix that does not come within the time-out
// is a failure. After the location settings were opened, the next time the
// application becomes active one quiet fix tells whether access was granted.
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

private:
    bool positioningAvailable() const;
    void begin();
    void finish(std::optional<std::pair<double, double>> fix, bool accessRefused);
    void setAuthorization(LocationAuthorization authorization);
    void applicationStateChanged(Qt::ApplicationState state);

    std::chrono::milliseconds m_fixTimeout;
    LocationAuthorization m_authorization = LocationAuthorization::Restricted;
    QGeoPositionInfoSource *m_source = nullptr; // one per attempt
    QTimer *m_guard = nullptr;
    bool m_pending = false;
    bool m_wantsFix = false; // someone asked for a coordinate, not just the permission
    bool m_recheckOnActivation = false;
};

} // namespace Platform
