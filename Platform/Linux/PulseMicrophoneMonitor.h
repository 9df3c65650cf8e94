#pragma once

#include "Platform/Clock.h"
#include "Platform/Linux/RecordingStreams.h"
#include "Platform/MicrophoneMonitor.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

struct pa_context;
struct pa_glib_mainloop;
struct pa_operation;

namespace Platform {

// Microphones in use, as the sound server (PulseAudio, or PipeWire's pulse
// server) tells it: its recording streams, sources and clients, listed again
// at each change it announces. libpulse runs on the glib main loop that Qt
// turns, so nothing here blocks or runs on another thread. The server is the
// one libpulse finds (PULSE_SERVER, else the user's); when it is missing or
// goes away, it is looked for again every 5 s.
class PulseMicrophoneMonitor : public MicrophoneMonitor
{
    Q_OBJECT
public:
    explicit PulseMicrophoneMonitor(Clock &clock, QObject *parent = nullptr);
    ~PulseMicrophoneMonitor() override;

    bool inUseByAnotherProgram() const override { return m_inUse; }
    // Connected to a sound server and listening to its changes.
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void watchingChanged();

private:
    static void stateChanged(pa_context *context, void *self);
    static void eventReceived(pa_context *context, int event, quint32 index, void *self);

    void connectToServer();
    void dropConnection();
    void listAgain();
    void track(pa_operation *operation);
    void listed();
    void setInUse(bool inUse);
    void setWatching(bool watching);

    Clock &m_clock;
    ClockTimer *m_retry;
    pa_glib_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    QList<pa_operation *> m_operations;
    bool m_watching = false;
    bool m_inUse = false;

    // One listing: sources, clients and streams, asked together.
    int m_pendingLists = 0;
    bool m_listAgain = false;
    QSet<quint32> m_microphones;
    QHash<quint32, qint64> m_clientProcesses;
    QList<std::pair<RecordingStream, quint32>> m_streams; // with their client's index
    bool m_loggedAbsence = false;
};

} // namespace Platform
