#pragma once

#include <QObject>

#include <optional>

namespace Platform {

Q_NAMESPACE

// The permission to use the computer's location, with the values the rest of
// the application knows them by.
enum class LocationAuthorization {
    NotDetermined = 0,
    Restricted = 1, // no positioning on this computer
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};
Q_ENUM_NS(LocationAuthorization)

// The computer's location, one fix at a time, at city accuracy.
//
// Each `requestLocation()` ends in exactly one `located` or one `failed`,
// always after the call has returned; requests made while one is pending are
// answered by the same outcome.
class LocationProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocationProvider() override = default;

    virtual LocationAuthorization authorization() const = 0;
    virtual void requestLocation() = 0;
    // Asks the user for permission where the desktop has such a prompt; any
    // change comes back through `authorizationChanged`.
    virtual void requestAuthorization() = 0;
    // Opens the desktop's location privacy settings; false when none is known.
    virtual bool openSettings() = 0;

Q_SIGNALS:
    void located(double latitude, double longitude);
    void failed();
    void authorizationChanged();
};

} // namespace Platform
