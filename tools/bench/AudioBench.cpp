// morivane-bench-audio [--seconds N]
//
// Run inside tools/test-session.sh (it gives a sound server with a null sink).
// The mix of an ambiance at its fullest: ten looped sound layers on the sound
// bus and two music decks on the music bus, crossfading over and over, each
// deck streaming a 45 s AAC track from its file and taking it again when it
// ends. Measures, in one run:
//  - offline rendering of one minute of that mix on one core (target: at
//    least 200 times real time), beside the CPU time of decoding the decks'
//    two minutes of AAC alone, in this process and by the ffmpeg program on
//    one thread (its decoding as `-benchmark` times it, without starting the
//    program and opening the file);
//  - playing it through the sound server for N seconds (default 60):
//    the process's CPU time per second of sound (target: under 3 % of one
//    core) and the holes in what the sink played, recorded from its monitor,
//    with the device's and the streams' own underrun counts (target: none).
// Prints the figures and exits with 1 when a target is missed.

#include "Platform/AudioFile.h"
#include "Platform/Linux/LinuxAudioOutput.h"
#include "Platform/Linux/SystemClock.h"
#include "Services/Audio/AudioEngine.h"
#include "SoundFixtures.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sched.h>
#include "CpuTime.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const QStringList kAac{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")};

std::unique_ptr<Platform::AudioFile> openFile(const QString &path)
{
    QString error;
    auto file = Platform::AudioFile::open(path, &error);
    if (!file)
        qFatal("%s", qPrintable(error));
    return file;
}

// The graph of a full ambiance.
class FullMix
{
public:
    FullMix(AudioEngine &engine, const QStringList &layers, const QStringList &tracks)
        : m_engine(engine)
        , m_tracks(tracks)
    {
        MixerNode *music = engine.addMixer(engine.mainMixer());
        MixerNode *sounds = engine.addMixer(engine.mainMixer());
        music->setOutputVolume(0.25f);
        sounds->setOutputVolume(float(0.7 * 0.7));
        for (int i = 0; i < 2; ++i) {
            m_decks[i] = engine.addPlayer(*music);
            playTrack(i);
            m_decks[i]->play();
        }
        for (const QString &path : layers) {
            auto buffer = std::make_shared<AudioBuffer>();
            buffer->samples = openFile(path)->readAll();
            PlayerNode *layer = engine.addPlayer(*sounds);
            layer->setVolume(0.3f);
            layer->schedule(buffer, {}, true);
            layer->play();
        }
        crossfade(0);
    }

    // an equal-power crossfade that goes from one deck to the other and back every 20 s
    void crossfade(double seconds)
    {
        const double phase = std::sin(M_PI * seconds / 20.0);
        m_decks[0]->setVolume(float(1 - phase * phase));
        m_decks[1]->setVolume(float(phase * phase));
    }

    int streamUnderruns() const { return m_underruns + m_streams[0]->underruns() + m_streams[1]->underruns(); }

private:
    void playTrack(int deck)
    {
        if (m_streams[deck])
            m_underruns += m_streams[deck]->underruns();
        m_streams[deck] = AudioStream::open(m_engine.feeder(), openFile(m_tracks[deck]));
        m_decks[deck]->schedule(m_streams[deck], [this, deck](PlayerNode::Ending ending) {
            if (ending == PlayerNode::Ending::played)
                playTrack(deck);
        });
    }

    AudioEngine &m_engine;
    QStringList m_tracks;
    PlayerNode *m_decks[2] = {};
    std::shared_ptr<AudioStream> m_streams[2];
    int m_underruns = 0;
};

// Reads what the default sink plays and counts its holes: runs of at least
// 2 ms of exact silence once the sound began (the mix never falls silent).
class MonitorHoles
{
public:
    MonitorHoles()
    {
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_parec.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                                QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                                                QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=50")});
        if (!m_parec.waitForStarted())
            qFatal("parec does not start");
    }
    void stop()
    {
        m_parec.terminate();
        m_parec.waitForFinished(5000);
    }
    // once the engine stops, its silence is no hole
    void settle() { m_settled = true; }
    int holes() const { return m_holes; }
    double heardSeconds() const { return double(m_frames) / 44100; }

private:
    void read()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype frames = m_pending.size() / 8;
        for (qsizetype i = 0; i < frames; ++i) {
            float lr[2];
            std::memcpy(lr, m_pending.constData() + i * 8, 8);
            const bool silent = lr[0] == 0.0f && lr[1] == 0.0f;
            if (!silent) {
                m_began = true;
                m_silentRun = 0;
                ++m_frames;
            } else if (m_began && !m_settled && ++m_silentRun == 88) {
                ++m_holes;
            }
        }
        m_pending.remove(0, frames * 8);
    }

    QProcess m_parec;
    QByteArray m_pending;
    bool m_began = false;
    bool m_settled = false;
    qint64 m_silentRun = 0;
    qint64 m_frames = 0;
    int m_holes = 0;
};

// The CPU seconds (user and system) that `ffmpeg -benchmark` gives for its
// decoding of `seconds` of `track` played twice over, on one thread: its
// own figure starts once the input is open, so it leaves out the program's
// start-up, which is most of a short decoding's CPU time.
std::optional<double> ffmpegBenchmark(const QString &track, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
                  QStringLiteral("-loglevel"), QStringLiteral("info"), QStringLiteral("-benchmark"),
                  QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-stream_loop"), QStringLiteral("1"),
                  QStringLiteral("-i"), track, QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-f"),
                  QStringLiteral("null"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression bench(QStringLiteral("bench: utime=([0-9.]+)s stime=([0-9.]+)s"));
    const auto match = bench.match(QString::fromUtf8(ffmpeg.readAllStandardError()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() + match.captured(2).toDouble();
}

// Turns the event loop for `ms` without spinning.
void turn(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes, also into a file
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Playing time through the sink."),
                                           QStringLiteral("N"), QStringLiteral("60"));
    parser.addOption(secondsOption);
    parser.process(app);
    const int seconds = parser.value(secondsOption).toInt();

    QTemporaryDir dir;
    QStringList layers, tracks;
    std::printf("making the sounds...\n");
    for (int i = 0; i < 10; ++i) {
        layers << dir.filePath(QStringLiteral("layer%1.m4a").arg(i));
        const QString expression = QStringLiteral("0.3*sin(2*PI*%1*t)*(0.6+0.4*sin(2*PI*%2*t))").arg(110 * (i + 1)).arg(0.3 + 0.1 * i);
        if (const QString error = makeSound(layers.last(), expression, 4.0 + 0.7 * i, kAac); !error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
    for (int i = 0; i < 2; ++i) {
        tracks << dir.filePath(QStringLiteral("track%1.m4a").arg(i));
        const QString expression = QStringLiteral("0.4*sin(2*PI*(%1+3*sin(t))*t)").arg(i ? 330 : 262);
        if (const QString error = makeSound(tracks.last(), expression, 45.0, kAac); !error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
    bool ok = true;

    // offline, on one core
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        AudioEngine engine;
        engine.enableManualRendering();
        engine.start();
        FullMix mix(engine, layers, tracks);
        const qint64 total = 60 * 44100;
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = cpuSeconds(RUSAGE_THREAD);
        for (qint64 done = 0; done < total; done += 4096) {
            mix.crossfade(double(done) / 44100);
            engine.render(4096);
        }
        const double cpu = cpuSeconds(RUSAGE_THREAD) - cpu0;
        const double speed = 60.0 / std::max(cpu, 1e-6);
        std::printf("offline: 60 s of 10 layers + 2 crossfading decks in %.3f s CPU (%.3f s wall): %.0f× real time "
                    "(target ≥ 200×), %d stream underruns\n",
                    cpu, double(wall.elapsed()) / 1000, speed, mix.streamUnderruns());
        ok = ok && speed >= 200 && mix.streamUnderruns() == 0;

        // the decoding alone, as the decks do it
        const double decode0 = cpuSeconds(RUSAGE_THREAD);
        std::vector<float> chunk(size_t(16384) * 2);
        for (const QString &track : tracks) {
            qint64 left = total;
            while (left > 0) {
                auto file = openFile(track);
                qint64 n = 0;
                while (left > 0 && (n = file->read(chunk.data(), std::min<qint64>(left, 16384))) > 0)
                    left -= n;
            }
        }
        std::printf("  of which decoding the decks' 2 × 60 s: %.3f s CPU\n", cpuSeconds(RUSAGE_THREAD) - decode0);

        double reference = 0;
        const double children0 = cpuSeconds(RUSAGE_CHILDREN);
        for (const QString &track : tracks) {
            const auto decoding = ffmpegBenchmark(track, 60);
            if (!decoding)
                qFatal("ffmpeg -benchmark gave no figure for %s", qPrintable(track));
            reference += *decoding;
        }
        std::printf("  for reference, ffmpeg decoding the decks' 2 × 60 s alone: %.3f s CPU by its -benchmark "
                    "(%.3f s with starting the program)\n",
                    reference, cpuSeconds(RUSAGE_CHILDREN) - children0);
        cpu_set_t all;
        CPU_ZERO(&all);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            CPU_SET(c, &all);
        sched_setaffinity(0, sizeof all, &all);
    }

    // through the sound server
    if (seconds > 0) {
        Platform::SystemClock clock;
        Platform::LinuxAudioOutput output;
        AudioEngine engine(&output, clock);
        FullMix mix(engine, layers, tracks);
        MonitorHoles monitor;
        bool stopped = false;
        engine.onConfigurationChange = [&] { stopped = true; };
        QElapsedTimer since;
        Platform::ClockTimer *fade = clock.createTimer(Platform::ClockTimer::Kind::Repeating, &app);
        QObject::connect(fade, &Platform::ClockTimer::timeout, [&] { mix.crossfade(double(since.elapsed()) / 1000); });
        if (auto error = engine.start())
            qFatal("%s", qPrintable(*error));
        since.start();
        fade->start(std::chrono::milliseconds(50));
        // the first seconds open the stream and fill the buffers
        turn(2000);
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        const double heard0 = monitor.heardSeconds();
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < qint64(seconds) * 1000 && !stopped)
            turn(int(std::min<qint64>(1000, qint64(seconds) * 1000 - wall.elapsed())));
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        const double elapsed = double(wall.elapsed()) / 1000;
        const double heard = monitor.heardSeconds() - heard0;
        monitor.settle();
        engine.stop();
        turn(300);
        monitor.stop();
        const double load = 100 * cpu / elapsed;
        std::printf("playing: %.0f s through the sink, %.1f s heard on its monitor; CPU %.2f %% of one core "
                    "(target < 3 %%); %d holes heard, %d device underruns, %d stream underruns (target: none)%s\n",
                    elapsed, heard, load, monitor.holes(), output.underruns(), mix.streamUnderruns(),
                    stopped ? "; the device went away" : "");
        ok = ok && !stopped && load < 3.0 && monitor.holes() == 0 && output.underruns() == 0
             && mix.streamUnderruns() == 0;
    }
    return ok ? 0 : 1;
}
