#pragma once

#include "LocationProvider.h"

namespace Platform::Testing {

// Counts the requests; the test decides the permission and delivers fixes
// and failures itself.
class TestLocationProvider : public LocationProvider
{
    Q_OBJECT
public:
    using LocationProvider::LocationProvider;

    LocationAuthorization authorization() const override { return m_authorization; }
    void requestLocation() override { ++m_locationRequests; }
    void requestAuthorization() override
    {
        ++m_authorizationRequests;
        if (m_answer)
            setAuthorization(*m_answer);
    }
    bool openSettings() override
    {
        ++m_settingsOpened;
        return m_settingsKnown;
    }

    // Changes the permission and tells the listeners, as the desktop would.
    void setAuthorization(LocationAuthorization authorization)
    {
        m_authorization = authorization;
        Q_EMIT authorizationChanged();
    }
    // What the user answers when asked; nothing means the prompt stays open.
    void setAnswer(std::optional<LocationAuthorization> answer) { m_answer = answer; }
    void setSettingsKnown(bool known) { m_settingsKnown = known; }
    void deliver(double latitude, double longitude) { Q_EMIT located(latitude, longitude); }
    void fail() { Q_EMIT failed(); }

    int locationRequests() const { return m_locationRequests; }
    int authorizationRequests() const { return m_authorizationRequests; }
    int settingsOpened() const { return m_settingsOpened; }

private:
    LocationAuthorization m_authorization = LocationAuthorization::NotDetermined;
    std::optional<LocationAuthorization> m_answer;
    bool m_settingsKnown = true;
    int m_locationRequests = 0;
    int m_authorizationRequests = 0;
    int m_settingsOpened = 0;
};

} // namespace Platform::Testing
