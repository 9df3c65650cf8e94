#pragma once

#include <QObject>

namespace Platform {

// Whether another program is recording from a microphone (a call, a voice
// recorder). Learned from change events: reading it never waits.
class MicrophoneMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MicrophoneMonitor() override = default;

    // As last learned; false while nothing can be learned.
    virtual bool inUseByAnotherProgram() const = 0;

Q_SIGNALS:
    // `inUseByAnotherProgram` changed.
    void inUseChanged();
};

} // namespace Platform
