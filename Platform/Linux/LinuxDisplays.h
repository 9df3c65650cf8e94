#pragma once

#include "Platform/Displays.h"

#include <QMutex>

class QScreen;

namespace Platform {

// The displays as Qt sees them, with the facts Qt does not give read from
// RandR on X11: the output's number and the monitor's own EDID.
class LinuxDisplays : public Displays
{
    Q_OBJECT
public:
    explicit LinuxDisplays(QObject *parent = nullptr);

    // Main thread: reads the system's list each time.
    QList<DisplayInfo> displays() const override;
    std::optional<QString> uuidForNumber(quint32 number) const override;

    // Any thread: the list as last read on the main thread (at start and at
    // every change), for the work that runs elsewhere.
    QList<DisplayInfo> snapshot() const;

private:
    void watch(QScreen *screen);
    void announceChange();

    mutable QMutex m_mutex;
    mutable QList<DisplayInfo> m_snapshot;
    bool m_changePending = false;
};

} // namespace Platform
