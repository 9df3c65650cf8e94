#pragma once

#include "NetworkStatus.h"

namespace Platform::Testing {

// A network path whose reports the test makes.
class TestNetworkStatus : public NetworkStatus
{
    Q_OBJECT
public:
    using NetworkStatus::NetworkStatus;

    void report(bool online) { Q_EMIT reported(online); }
};

} // namespace Platform::Testing
