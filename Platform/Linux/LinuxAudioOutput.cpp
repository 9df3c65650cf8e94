#include "LinuxAudioOutput.h"

#include "HandOff.h"
#include "PulseSinkWatch.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <cstring>
#include <functional>
#include <thread>

Q_LOGGING_CATEGORY(lcOutput, "com.corvalisstudio.Morivane.son")

namespace Platform {

namespace {

QString sinkError(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QCoreApplication::translate("Platform::LinuxAudioOutput", "la sortie audio ne s'ouvre pas");
    case QAudio::IOError:
        return QCoreApplication::translate("Platform::LinuxAudioOutput", "la sortie audio ne répond plus");
    case QAudio::FatalError:
        return QCoreApplication::translate("Platform::LinuxAudioOutput", "la sortie audio est inutilisable");
    default:
        return QCoreApplication::translate("Platform::LinuxAudioOutput", "la sortie audio s'est arrêtée");
    }
}

} // namespace

// Lets the render function run on the output's thread while the output
// runs, switched on and off from the main thread without locks.
class LinuxAudioOutput::Gate
{
public:
    void open(Render render)
    {
        m_render = std::move(render);
        m_open.store(true);
    }
    // Once it returns, the render function is not running and is not called again.
    void close()
    {
        m_open.store(false);
        while (m_inside.load() != 0)
            std::this_thread::yield();
    }
    void render(float *out, int frames)
    {
        m_inside.fetch_add(1);
        if (m_open.load())
            m_render(out, frames);
        else
            std::fill_n(out, frames * kChannels, 0.0f);
        m_inside.fetch_sub(1);
    }

private:
    Render m_render;
    // sequentially consistent, so that the main thread sees a pass under way
    std::atomic<bool> m_open{false};
    std::atomic<int> m_inside{0};
};

namespace {

// What one sink pulls.
class Source : public QIODevice
{
public:
    explicit Source(std::function<void(float *, int)> render, QObject *parent)
        : QIODevice(parent)
        , m_render(std::move(render))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 frameBytes = qint64(sizeof(float)) * AudioOutput::kChannels;
        const qint64 frames = maxSize / frameBytes;
        if (frames > 0)
            m_render(reinterpret_cast<float *>(data), int(frames));
        return std::max<qint64>(frames, 0) * frameBytes;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::function<void(float *, int)> m_render;
};

// A call for the stream, run on the output's thread. It goes there as an
// event of ours rather than through QMetaObject::invokeMethod: all of it is
// written before the hand-off the thread sanitizer is told of (HandOff.h),
// none of it after by Qt's own templates.
class StreamCall : public QEvent
{
public:
    explicit StreamCall(std::function<void()> call)
        : QEvent(type())
        , m_call(std::move(call))
    {
    }
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    void run() { m_call(); }

private:
    std::function<void()> m_call;
};

} // namespace

// The Qt audio sink, made, started and stopped on the output's thread.
class LinuxAudioOutput::Stream : public QObject
{
    Q_OBJECT
public:
    ~Stream() override { close(); }

    // Runs `call` on the stream's thread, after all this thread did before.
    void post(std::function<void()> call)
    {
        auto *event = new StreamCall(std::move(call));
        handOver(event);
        QCoreApplication::postEvent(this, event);
    }

    bool event(QEvent *event) override
    {
        // before anything of it is read: it may be one of ours (nothing for Qt's)
        takeOver(event);
        if (event->type() != StreamCall::type())
            return QObject::event(event);
        static_cast<StreamCall *>(event)->run();
        return true;
    }

    // on the server's default sink, `preferred`, where Qt knows it: Qt's own
    // idea of the default is not updated when the server's changes
    void open(quint64 generation, Gate *gate, const QByteArray &preferred)
    {
        close();
        QAudioDevice device = QMediaDevices::defaultAudioOutput();
        for (const QAudioDevice &d : QMediaDevices::audioOutputs())
            if (!preferred.isEmpty() && d.id() == preferred)
                device = d;
        if (device.isNull()) {
            Q_EMIT failed(generation, QCoreApplication::translate("Platform::LinuxAudioOutput", "aucune sortie audio"));
            return;
        }
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(kChannels);
        format.setChannelConfig(QAudioFormat::ChannelConfigStereo);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) {
            Q_EMIT failed(generation, QCoreApplication::translate("Platform::LinuxAudioOutput", "la sortie audio refuse le son en 44100 Hz stéréo"));
            return;
        }
        m_sink = new QAudioSink(device, format, this);
        auto *source = new Source([gate](float *out, int frames) { gate->render(out, frames); }, m_sink);
        connect(m_sink, &QAudioSink::stateChanged, this, [this, generation](QAudio::State state) {
            if (!m_sink)
                return;
            if (state == QAudio::IdleState && m_sink->error() == QAudio::UnderrunError)
                Q_EMIT underrun();
            else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
                const QString why = sinkError(m_sink->error());
                close();
                Q_EMIT failed(generation, why);
            }
        });
        m_sink->start(source);
        if (m_sink && m_sink->state() == QAudio::StoppedState) {
            const QString why = sinkError(m_sink->error());
            close();
            Q_EMIT failed(generation, why);
            return;
        }
        if (m_sink)
            Q_EMIT opened(generation, device.id());
    }

    void close()
    {
        if (!m_sink)
            return;
        QAudioSink *sink = std::exchange(m_sink, nullptr);
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }

Q_SIGNALS:
    void opened(quint64 generation, const QByteArray &sink);
    void failed(quint64 generation, const QString &why);
    void underrun();

private:
    QAudioSink *m_sink = nullptr;
};

LinuxAudioOutput::LinuxAudioOutput(QObject *parent)
    : AudioOutput(parent)
    , m_gate(std::make_unique<Gate>())
    , m_stream(new Stream)
    , m_watch(new PulseSinkWatch(this))
{
    m_thread.setObjectName(QStringLiteral("morivane.audio"));
    m_stream->moveToThread(&m_thread);
    connect(m_stream, &Stream::opened, this, &LinuxAudioOutput::streamOpened);
    connect(m_stream, &Stream::failed, this, &LinuxAudioOutput::streamFailed);
    connect(m_stream, &Stream::underrun, this, [this] {
        // a hole in what is heard: long listening runs count them in the log
        qCInfo(lcOutput, "sortie audio : son en retard (%d)", m_underruns.fetch_add(1, std::memory_order_relaxed) + 1);
    });
    connect(m_watch, &PulseSinkWatch::sinkLost, this, &LinuxAudioOutput::sinkLost);
    connect(m_watch, &PulseSinkWatch::settled, this, &LinuxAudioOutput::open);
    m_thread.start(QThread::TimeCriticalPriority);
}

LinuxAudioOutput::~LinuxAudioOutput()
{
    halt();
    // The stream, and its connections whose slots this thread ran, end on
    // the audio thread, after all this thread did with them.
    // The gate's last pass on the audio thread is before the stream's end
    // (no sink pulls after it), told to the thread sanitizer: it cannot see
    // QThread::wait() order the gate's end after it.
    Gate *gate = m_gate.get();
    m_stream->post([stream = m_stream, gate] {
        delete stream;
        handOver(gate);
        QThread::currentThread()->quit();
    });
    m_thread.wait();
    takeOver(gate);
}

std::optional<QString> LinuxAudioOutput::start(Render render)
{
    if (m_running)
        return std::nullopt;
    m_gate->open(std::move(render));
    m_running = true;
    m_underruns.store(0, std::memory_order_relaxed);
    ++m_generation;
    // the stream opens on the server's default sink, once the watch has
    // asked the server which one it is now
    m_watch->refresh();
    return std::nullopt;
}

void LinuxAudioOutput::open()
{
    if (!m_running || m_opening == m_generation)
        return;
    m_opening = m_generation;
    m_stream->post([stream = m_stream, gate = m_gate.get(), generation = m_generation, sink = m_watch->defaultSink()] {
        stream->open(generation, gate, sink);
    });
}

void LinuxAudioOutput::stop()
{
    halt();
}

void LinuxAudioOutput::halt()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    m_gate->close();
    m_sink.clear();
    m_watch->watch({});
    m_stream->post([stream = m_stream] { stream->close(); });
}

void LinuxAudioOutput::streamOpened(quint64 generation, const QByteArray &sink)
{
    if (!m_running || generation != m_generation)
        return;
    m_sink = sink;
    m_watch->watch(sink);
    Q_EMIT opened(sink);
    Q_EMIT started();
}

void LinuxAudioOutput::streamFailed(quint64 generation, const QString &why)
{
    if (!m_running || generation != m_generation)
        return;
    halt();
    Q_EMIT failed(why);
}

void LinuxAudioOutput::sinkLost(const QByteArray &sink)
{
    if (!m_running || sink != m_sink)
        return;
    halt();
    Q_EMIT deviceChanged();
}

} // namespace Platform

#include "LinuxAudioOutput.moc"
