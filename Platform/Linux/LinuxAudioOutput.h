#pragma once

#include "AudioOutput.h"

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <memory>

namespace Platform {

class PulseSinkWatch;

// The default sound device through Qt's audio sink (PulseAudio or PipeWire),
// in pull mode on a thread of its own, "morivane.audio": a busy main thread
// leaves no holes in the sound. Opening the stream happens on that thread,
// so the main thread never waits for the sound server. The sink the stream
// plays on is watched through libpulse: when it goes away or another one
// becomes the default, the output stops and says so.
class LinuxAudioOutput : public AudioOutput
{
    Q_OBJECT
public:
    explicit LinuxAudioOutput(QObject *parent = nullptr);
    ~LinuxAudioOutput() override;

    std::optional<QString> start(Render render) override;
    void stop() override;
    bool isRunning() const override { return m_running; }

    // How often the device found no sound ready since the output started.
    int underruns() const { return m_underruns.load(std::memory_order_relaxed); }

Q_SIGNALS:
    // the stream is open on this sink
    void opened(const QByteArray &sink);

private:
    class Gate;
    class Stream;

    void open();
    void streamOpened(quint64 generation, const QByteArray &sink);
    void streamFailed(quint64 generation, const QString &why);
    void sinkLost(const QByteArray &sink);
    void halt();

    QThread m_thread;
    std::unique_ptr<Gate> m_gate;
    Stream *m_stream = nullptr; // lives on m_thread
    PulseSinkWatch *m_watch = nullptr;
    bool m_running = false;
    quint64 m_generation = 0;
    quint64 m_opening = 0; // the generation whose stream was asked for
    QByteArray m_sink;
    std::atomic<int> m_underruns{0};
};

} // namespace Platform
