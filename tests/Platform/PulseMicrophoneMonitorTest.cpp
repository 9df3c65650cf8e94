/*
 * Checks when a recording counts as another program using the microphone, first on hand-made
 * stream descriptions and then against running sound servers. The live tests start parec as the
 * other program and wait until the monitor reports the change. One uses the session's server; the
 * other uses a private server that it can stop and start again, with a manual clock deciding when
 * the monitor's retry is due. PrivateSoundServer changes this process's environment, so it has to
 * exist before the monitor that should connect to it.
 */
#include "Platform/Linux/PulseMicrophoneMonitor.h"
#include "Platform/Linux/RecordingStreams.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "TestFiles.h"

#include <QFileInfo>

#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/stream.h>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/prctl.h>

using Platform::PulseMicrophoneMonitor;
using Platform::RecordingStream;
using Platform::Testing::ManualClock;
using namespace std::chrono_literals;

namespace {

// A program recording from `source` of the sound server that `environment`
// names into nowhere, until it is stopped.
std::unique_ptr<QProcess> record(const QString &source,
                                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    // The caller owns the process and has to keep it for as long as the recording should last,
    // because destroying a QProcess kills what it still runs.
    auto recorder = std::make_unique<QProcess>();
    recorder->setProcessEnvironment(environment);
    // Raw audio would otherwise pile up in the QProcess buffer, since nobody reads it.
    recorder->setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before parec starts, so that the kernel ends the recorder if the test dies
    // without cleaning up.
    recorder->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    recorder->start(QStringLiteral("parec"), {QStringLiteral("--device=") + source, QStringLiteral("--raw")});
    recorder->waitForStarted(5000);
    return recorder;
}

// A sound server of the test's own with an output that plays nowhere and a
// microphone that hears silence, for what the session's server cannot be put
// through: going away and coming back. Clients of this process reach it
// through the environment while it lives; nothing touches the home folder.
class PrivateSoundServer
{
public:
    // Only prepares the folder, the server's script and the environment; the server runs from
    // start() on.
    PrivateSoundServer()
    {
        const auto root = m_folder.path();
        for (const auto *sub : {"runtime", "config", "state", "home"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        m_socket = root + QStringLiteral("/native");
        // The script is all the server loads: a socket in the temporary folder that takes clients
        // without a matching cookie, a sink "out" and a source "mic", the name the tests record
        // from.
        writeFile(root + QStringLiteral("/server.pa"),
                  QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                 "load-module module-null-sink sink_name=out norewinds=1\n"
                                 "load-module module-null-source source_name=mic\n")
                      .arg(m_socket)
                      .toUtf8());
        m_environment = QProcessEnvironment::systemEnvironment();
        const QList<std::pair<const char *, QString>> variables = {
            {"XDG_RUNTIME_DIR", root + QStringLiteral("/runtime")}, {"XDG_CONFIG_HOME", root + QStringLiteral("/config")},
            {"PULSE_STATE_PATH", root + QStringLiteral("/state")},  {"PULSE_RUNTIME_PATH", root + QStringLiteral("/runtime")},
            {"HOME", root + QStringLiteral("/home")},               {"PULSE_SERVER", QStringLiteral("unix:") + m_socket},
            {"PULSE_COOKIE", root + QStringLiteral("/cookie")}};
        for (const auto &[name, value] : variables)
            m_environment.insert(QString::fromLatin1(name), value);
        // The session's own server holds the sound server's name on the
        // session bus, and a second one that finds it there gives up.
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
        m_environment.remove(QStringLiteral("DISPLAY"));
        // libpulse in this process: the server, and a cookie outside the home folder
        for (const auto *name : {"PULSE_SERVER", "PULSE_COOKIE"}) {
            // qgetenv gives a null array for a variable that is not set and an empty one for a
            // variable set to nothing. The destructor relies on that difference to unset the first
            // and put back the second.
            m_saved.append({name, qgetenv(name)});
            qputenv(name, m_environment.value(QString::fromLatin1(name)).toUtf8());
        }
    }

    ~PrivateSoundServer()
    {
        // The server ends first, while its folder and its socket path still exist.
        stop();
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // May be called again after stop(), with the same folder, script and socket path.
    bool start()
    {
        m_daemon.setProcessEnvironment(m_environment);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(m_folder.filePath(QStringLiteral("server.log")));
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // An idle time of -1 keeps the server up while no client is connected, and -n together
        // with -F makes it load server.pa instead of the default script.
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("-n"), QStringLiteral("-F"), m_folder.filePath(QStringLiteral("server.pa")),
                        QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no")});
        // The wait ends when the socket appears or when the server has quit, so a failed start
        // need not use up the whole wait. The last check tells the two apart.
        return m_daemon.waitForStarted(5000)
               && waitUntil([&] { return QFileInfo::exists(m_socket) || m_daemon.state() == QProcess::NotRunning; })
               && m_daemon.state() == QProcess::Running;
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        waitUntil([&] { return m_daemon.state() == QProcess::NotRunning; });
        // A socket left behind would make the next start() take the server for ready before it
        // listens.
        QFile::remove(m_socket);
    }

    // What the server wrote to its standard error. QProcess truncates the file at each start, so
    // after a restart only the latest run is in it.
    QString log() { return readFile(m_folder.filePath(QStringLiteral("server.log"))); }

    // The leading :: reaches the free function, which this method would otherwise hide.
    std::unique_ptr<QProcess> record(const QString &source) { return ::record(source, m_environment); }

private:
    // Declared first and so destroyed last, after the process that uses the folder.
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/morivane-sound-XXXXXX")};
    QString m_socket;
    QProcessEnvironment m_environment;
    QProcess m_daemon;
    // The names are string literals, so keeping bare pointers to them is enough.
    QList<std::pair<const char *, QByteArray>> m_saved;
};

// A recording of this very process, on the same glib loop as the monitor.
class OwnRecording
{
public:
    // Only begins to connect. The stream is made later in the state callback, so the glib loop has
    // to run before isRecording() can become true.
    explicit OwnRecording(const char *source)
        : m_source(source)
        , m_loop(pa_glib_mainloop_new(nullptr))
        , m_context(pa_context_new(pa_glib_mainloop_get_api(m_loop), "morivane-test"))
    {
        pa_context_set_state_callback(
            m_context,
            [](pa_context *context, void *self) {
                // A C callback cannot capture anything, so the object comes in as the user data
                // given at registration.
                auto *recording = static_cast<OwnRecording *>(self);
                // The callback runs at each change of state; only a ready context can carry a
                // stream, and a second one must not replace the first.
                if (pa_context_get_state(context) != PA_CONTEXT_READY || recording->m_stream)
                    return;
                const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
                recording->m_stream = pa_stream_new(context, "own", &format, nullptr);
                pa_stream_connect_record(recording->m_stream, recording->m_source, nullptr, PA_STREAM_NOFLAGS);
            },
            this);
        // With no server named, libpulse takes the one from the environment or its configuration,
        // and the flag keeps it from starting a server when none answers.
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }
    ~OwnRecording()
    {
        // There is no stream if the context never became ready.
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        // Disconnecting changes the context's state, which would call back into an object that is
        // being destroyed. The loop is freed last because the context works through its API.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_glib_mainloop_free(m_loop);
    }
    bool isRecording() const { return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY; }

private:
    const char *m_source;
    // Has to stay above m_context, whose initializer already uses the loop.
    pa_glib_mainloop *m_loop;
    pa_context *m_context;
    pa_stream *m_stream = nullptr;
};

// Returns only after waiting for the recorder to end, so what a test checks next does not race
// with a recorder that is still running.
void stopRecording(QProcess &recorder)
{
    recorder.terminate();
    waitUntil([&] { return recorder.state() == QProcess::NotRunning; });
}

} // namespace

TEST(RecordingStreams, OnlyARunningRecordingOfAMicrophoneByAnotherProgramCounts)
{
    constexpr qint64 us = 4242;
    const QSet<quint32> microphones = {1, 7};
    // The base case counts: source 7 is among the microphones and process 99 is not 4242. The
    // fields not set here keep their defaults.
    RecordingStream recording;
    recording.source = 7;
    recording.processId = 99;

    struct Case
    {
        const char *what;
        RecordingStream stream;
        bool counts;
    };
    QList<Case> cases = {{"another program records a microphone", recording, true}};
    // Changes one thing on a copy of the base case, so a wrong result points to that one
    // condition.
    auto add = [&](const char *what, bool counts, const std::function<void(RecordingStream &)> &change) {
        auto stream = recording;
        change(stream);
        cases.append({what, stream, counts});
    };
    add("a program that does not say who it is", true, [](RecordingStream &s) { s.processId.reset(); });
    // Source 3 is not in the set {1, 7}.
    add("the monitor of an output", false, [](RecordingStream &s) { s.source = 3; });
    add("paused by its program", false, [](RecordingStream &s) { s.corked = true; });
    add("a level meter", false, [](RecordingStream &s) { s.peakDetect = true; });
    add("made by the server, no program", false, [](RecordingStream &s) { s.hasClient = false; });
    add("our own recording", false, [&](RecordingStream &s) { s.processId = us; });
    for (const auto &c : cases)
        EXPECT_EQ(Platform::RecordingStreams::anyFromMicrophone({c.stream}, microphones, us), c.counts) << c.what;

    EXPECT_FALSE(Platform::RecordingStreams::anyFromMicrophone({}, microphones, us));
    // cases[2] is the output's monitor, which does not count, and cases[0] is the base case, so
    // the search must go on past the first stream.
    EXPECT_TRUE(Platform::RecordingStreams::anyFromMicrophone({cases[2].stream, cases[0].stream}, microphones, us))
        << "one stream that counts is enough";
}

// The test session's sound server, with its null sink and null source (the
// microphone); other tests may play on it at the same time, none records
// from its source.
TEST(PulseMicrophoneMonitor, SeesAnotherProgramRecordAMicrophoneOnTheSessionsServer)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER")) << "run inside tools/test-session.sh";
    const QString microphone = QStringLiteral("morivane_test_source");
    ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    PulseMicrophoneMonitor monitor(clock);
    ASSERT_TRUE(waitUntil([&] { return monitor.isWatching(); }));
    EXPECT_FALSE(monitor.inUseByAnotherProgram());
    // Attached once the monitor is watching, so the count starts at zero: one change when parec
    // starts, a second when it stops.
    QSignalSpy changes(&monitor, &PulseMicrophoneMonitor::inUseChanged);

    auto call = record(microphone);
    ASSERT_TRUE(waitUntil([&] { return monitor.inUseByAnotherProgram(); }));
    EXPECT_EQ(changes.count(), 1);
    stopRecording(*call);
    ASSERT_TRUE(waitUntil([&] { return !monitor.inUseByAnotherProgram(); }));
    EXPECT_EQ(changes.count(), 2);

    // Our own recording is not someone else's call.
    {
        OwnRecording own("morivane_test_source");
        ASSERT_TRUE(waitUntil([&] { return own.isRecording(); }));
        // Nothing is expected to change, so there is no condition to wait for; the pause gives the
        // monitor time to hear of the stream and get it wrong.
        spin(500ms);
        EXPECT_FALSE(monitor.inUseByAnotherProgram());
    }

    // Recording what the computer plays is no microphone.
    auto capture = record(QStringLiteral("morivane_test_sink.monitor"));
    spin(1s);
    EXPECT_FALSE(monitor.inUseByAnotherProgram());
    // Still the two changes from parec, so neither our own recording nor the capture of the output
    // caused even a brief change.
    EXPECT_EQ(changes.count(), 2);
    stopRecording(*capture);
}

TEST(PulseMicrophoneMonitor, ASoundServerThatGoesAwayIsLookedForAgain)
{
    // Declared before the monitor, so the environment names this server when the monitor connects
    // and is put back only after the monitor is gone.
    PrivateSoundServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.log());
    ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    PulseMicrophoneMonitor monitor(clock);
    ASSERT_TRUE(waitUntil([&] { return monitor.isWatching(); })) << qPrintable(server.log());

    // The server going away ends what it told.
    auto call = server.record(QStringLiteral("mic"));
    ASSERT_TRUE(waitUntil([&] { return monitor.inUseByAnotherProgram(); }));
    stopRecording(*call);
    server.stop();
    ASSERT_TRUE(waitUntil([&] { return !monitor.isWatching(); }));
    EXPECT_FALSE(monitor.inUseByAnotherProgram());

    ASSERT_TRUE(server.start()) << qPrintable(server.log());
    // This recording starts while the monitor is not watching, so after the retry the monitor has
    // to find a stream that was already there.
    auto later = server.record(QStringLiteral("mic"));
    // Real time passes here but the manual clock stands still, so a retry bound to the clock must
    // not have happened yet.
    spin(300ms);
    EXPECT_FALSE(monitor.isWatching()) << "not before the retry";
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return monitor.isWatching() && monitor.inUseByAnotherProgram(); }));
    stopRecording(*later);
}
