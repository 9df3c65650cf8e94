#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// The sound device the application plays through: it pulls interleaved float
// stereo at 44100 Hz from a render function, on a thread of its own.
class AudioOutput : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Called on the output's thread: overwrites `out` with the next `frames`
    // frames. It must not wait, lock or allocate.
    using Render = std::function<void(float *out, int frames)>;

    using QObject::QObject;
    ~AudioOutput() override = default;

    // Main thread. None once the output has taken the request to start: the
    // device then takes the stream (`started`) or refuses it (`failed`).
    // Else why it cannot start.
    virtual std::optional<QString> start(Render render) = 0;
    // Main thread. Once it returns, `render` is no longer called.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    // The device took the stream: what `render` writes is heard from now on.
    void started();
    // The output stopped by itself because its device changed or went away.
    void deviceChanged();
    // The output stopped by itself because the stream could not be opened or
    // broke.
    void failed(const QString &why);
};

} // namespace Platform
