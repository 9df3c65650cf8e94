#pragma once

#include "MicrophoneMonitor.h"

namespace Platform::Testing {

// A microphone that another program starts and stops using when the test says.
class TestMicrophoneMonitor : public MicrophoneMonitor
{
    Q_OBJECT
public:
    using MicrophoneMonitor::MicrophoneMonitor;

    bool inUseByAnotherProgram() const override { return m_inUse; }

    void setInUse(bool inUse)
    {
        if (m_inUse == inUse)
            return;
        m_inUse = inUse;
        Q_EMIT inUseChanged();
    }
    // How many are listening to the changes.
    int listeners() const { return receivers(SIGNAL(inUseChanged())); }

private:
    bool m_inUse = false;
};

} // namespace Platform::Testing
