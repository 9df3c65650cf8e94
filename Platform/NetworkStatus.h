#pragma once

#include <QObject>

namespace Platform {

// The machine's network path: reports, on the main thread, each time the
// system tells whether the network is usable. A system that cannot tell
// reports nothing.
class NetworkStatus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~NetworkStatus() override = default;

Q_SIGNALS:
    // One report of the path; it may repeat the previous answer.
    void reported(bool online);
};

} // namespace Platform
