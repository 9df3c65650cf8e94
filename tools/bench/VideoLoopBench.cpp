// morivane-bench-video [--loop FILE] [--seconds N] [--soak-minutes M]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Measures, in one run and on the same file (a 4K HEVC loop,
// made with the ffmpeg program unless given):
//  - the CPU time per second of playing the loop in one desktop window,
//    against the CPU time of `ffmpeg -threads 4 -i <loop> -f null -` decoding
//    the same seconds with as many decoding threads as ours (target: at most
//    1.3 times);
//  - two windows showing the same loop against one (target: at most 1.2 times:
//    one decoder, not two);
//  - the resident memory from the first minute of playing to the end of
//    the soak, looked at every second (target: always under 400 MB), and its
//    growth after the first minute (target: under 32 MB).
// Prints the figures and exits with 1 when a target is missed.

#include "Platform/Clock.h"
#include "Platform/Linux/FfmpegVideoLooper.h"
#include "Platform/Linux/X11DesktopWindows.h"
#include "Platform/MediaBackend.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QVideoSink>
#include <QEventLoop>
#include <QTimer>

#include "CpuTime.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>

namespace {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const auto &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Where the resident memory lies: what the allocator hands out, what it
// keeps free for later, and the rest (libraries, FFmpeg's own mappings…).
QString allocatorFigures()
{
    const struct mallinfo2 info = mallinfo2();
    const auto mib = [](size_t bytes) { return double(bytes) / (1024 * 1024); };
    return QStringLiteral("allocator: %1 MB in use, %2 MB kept free, %3 MB in its own mappings")
        .arg(mib(info.uordblks + info.hblkhd), 0, 'f', 0)
        .arg(mib(info.fordblks), 0, 'f', 0)
        .arg(mib(info.hblkhd), 0, 'f', 0);
}

// The machine's load averages over 1, 5 and 15 minutes: the figures of a
// busy machine are not those of a quiet one.
QString loadAverages()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

// CPU seconds of each of this process's threads, summed by thread name.
std::map<QByteArray, double> threadSeconds()
{
    std::map<QByteArray, double> seconds;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const auto &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        const auto fields = line.mid(close + 2).split(' ');
        if (open < 0 || close < 0 || fields.size() < 13)
            continue;
        // fields after the name: state is the first, utime the 12th, stime the 13th
        seconds[line.mid(open + 1, close - open - 1)] += (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    }
    return seconds;
}

QString breakdown(const std::map<QByteArray, double> &before, const std::map<QByteArray, double> &after)
{
    QStringList parts;
    for (const auto &[name, seconds] : after) {
        const auto was = before.find(name);
        const double spent = seconds - (was == before.end() ? 0 : was->second);
        if (spent >= 0.05)
            parts.append(QStringLiteral("%1 %2 s").arg(QString::fromUtf8(name)).arg(spent, 0, 'f', 1));
    }
    return parts.join(QStringLiteral(", "));
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs the event loop for `ms`, or until `done` holds (looked at every 20 ms).
// It sleeps while nothing happens, so that the figures are the player's
// and not a busy wait's.
template<typename Done>
void turn(int ms, Done done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void turn(int ms)
{
    turn(ms, [] { return false; });
}

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// CPU seconds of `ffmpeg` decoding `seconds` of the loop played over and
// over, with as many decoding threads as our looper: left to itself, ffmpeg
// takes one per core and more threads cost more CPU for the same frames.
std::optional<double> ffmpegDecode(const QString &loop, int seconds)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    if (!ffmpeg({"-threads", QString::number(Platform::FfmpegVideoLooper::kDecodeThreads), "-stream_loop", "-1", "-i",
                 loop, "-t", QString::number(seconds), "-f", "null", "-"}))
        return std::nullopt;
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

struct Played
{
    double cpu = 0;     // CPU seconds of this process
    double content = 0; // seconds of the loop's timeline shown meanwhile
    double resident = 0; // MB at the end
    QString threads;    // where the CPU went
    long faults = 0;    // minor page faults meanwhile
};

// This process playing the loop for `seconds` in `windows` windows.
Played play(const QString &loop, int seconds, int windows)
{
    Platform::X11DesktopWindows desktop;
    Platform::FfmpegVideoLooper looper(loop, Platform::Clock::system());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int width = screen.width() / 2;
    std::vector<std::unique_ptr<Platform::DesktopWindow>> open;
    for (int i = 0; i < windows; ++i) {
        open.push_back(desktop.create({screen.x() + i * width, screen.y(), width, screen.height()},
                                      Platform::DesktopWindow::Kind::Video, false));
        open.back()->addVideoLayer(&looper, 1.0);
    }
    turn(20000, [&] { return looper.status() != Platform::VideoLooper::Status::Loading; });
    // the timeline position on screen tells how much was decoded, late or not
    QVideoSink timeline;
    qint64 shownUs = 0;
    QObject::connect(&timeline, &QVideoSink::videoFrameChanged, &timeline,
                     [&](const QVideoFrame &frame) { shownUs = frame.startTime(); });
    looper.addSink(&timeline);
    if (windows == 0) // the frames made as for one window, shown nowhere
        looper.setSinkSize(&timeline, QSize(width, screen.height()));
    looper.setPlaying(true);
    turn(1000); // settle: first frames, textures
    const qint64 startUs = shownUs;
    const auto threadsBefore = threadSeconds();
    const long faultsBefore = minorFaults();
    const double before = cpuSeconds(RUSAGE_SELF);
    turn(seconds * 1000);
    return {cpuSeconds(RUSAGE_SELF) - before, double(shownUs - startUs) / 1e6, residentMiB(),
            breakdown(threadsBefore, threadSeconds()), minorFaults() - faultsBefore};
}

} // namespace

int main(int argc, char **argv)
{
    Platform::chooseMediaBackend();
    // no shader caches in the home folder, and every run starts alike
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("loop"), QStringLiteral("The loop to play (else a generated 4K HEVC loop)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Seconds of playing per measure."),
                      QStringLiteral("n"), QStringLiteral("20")});
    parser.addOption({QStringLiteral("soak-minutes"), QStringLiteral("Minutes of playing for the memory check."),
                      QStringLiteral("m"), QStringLiteral("10")});
    parser.process(app);
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    const int soak = parser.value(QStringLiteral("soak-minutes")).toInt();

    QTemporaryDir work;
    QString loop = parser.value(QStringLiteral("loop"));
    if (loop.isEmpty()) {
        loop = work.filePath(QStringLiteral("loop-4k.mp4"));
        std::printf("encoding a 4K HEVC loop (3 s, 30 fps)…\n");
        std::fflush(stdout);
        if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=30", "-t", "3", "-c:v", "libx265", "-preset",
                     "superfast", "-x265-params", "log-level=error:keyint=30", "-pix_fmt", "yuv420p", "-tag:v", "hvc1",
                     loop})) {
            std::fprintf(stderr, "ffmpeg could not encode the loop\n");
            return 2;
        }
    }

    std::printf("load averages at the start: %s (%d cores)\n", qPrintable(loadAverages()), QThread::idealThreadCount());
    bool ok = true;
    // ffmpeg before and after the players, so that a machine whose load
    // changes meanwhile weighs on both sides alike
    const auto before = ffmpegDecode(loop, seconds);
    if (!before) {
        std::fprintf(stderr, "ffmpeg could not decode %s\n", qPrintable(loop));
        return 2;
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const Played none = play(loop, seconds, 0);
    const Played one = play(loop, seconds, 1);
    const Played two = play(loop, seconds, 2);
    const auto after = ffmpegDecode(loop, seconds);
    const std::optional<double> floor = after ? (*before + *after) / 2 : before;
    // per second of the loop: a player that falls behind decodes less
    const double floorPerSecond = *floor / seconds;
    const double onePerSecond = one.cpu / std::max(one.content, 0.001);
    const double twoPerSecond = two.cpu / std::max(two.content, 0.001);
    const double ratio = onePerSecond / floorPerSecond;
    const double twoRatio = twoPerSecond / onePerSecond;
    std::printf("ffmpeg -threads %d -f null: %.2f s CPU per second of the loop (%.2f before the players, %.2f after)\n",
                Platform::FfmpegVideoLooper::kDecodeThreads, floorPerSecond, *before / seconds,
                after.value_or(0) / seconds);
    std::printf("ffmpeg's peak resident memory: %ld MB\n", children.ru_maxrss / 1024);
    std::printf("decoding alone (frames made for one window, shown nowhere): %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg, %.0f MB resident\n",
                none.cpu / std::max(none.content, 0.001), none.content, seconds,
                none.cpu / std::max(none.content, 0.001) / floorPerSecond, none.resident);
    std::printf("one window:     %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg (target ≤ 1.3)\n",
                onePerSecond, one.content, seconds, ratio);
    std::printf("two windows:    %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× one window (target ≤ 1.2)\n",
                twoPerSecond, two.content, seconds, twoRatio);
    for (const auto &[name, played] : {std::pair{"decoding alone", none}, {"one window", one}, {"two windows", two}})
        std::printf("  %s: %s; %ld page faults\n", name, qPrintable(played.threads), played.faults);
    ok = ok && ratio <= 1.3 && twoRatio <= 1.2;

    if (soak > 0) {
        Platform::X11DesktopWindows desktop;
        Platform::FfmpegVideoLooper looper(loop, Platform::Clock::system());
        auto window = desktop.create(QGuiApplication::primaryScreen()->geometry(), Platform::DesktopWindow::Kind::Video,
                                     false);
        window->addVideoLayer(&looper, 1.0);
        looper.setPlaying(true);
        // the limit holds at every moment, not at one: the resident memory is
        // looked at every second from the first minute to the end
        double peak = 0;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, &sample, [&] { peak = std::max(peak, residentMiB()); });
        sample.start(1000);
        turn(60 * 1000);
        const double steady = residentMiB();
        peak = std::max(peak, steady);
        std::printf("soak, minute 1: %.0f MB resident, peak %.0f MB; %s\n", steady, peak,
                    qPrintable(allocatorFigures()));
        std::fflush(stdout);
        for (int minute = 0; minute < soak; ++minute) {
            turn(60 * 1000);
            std::printf("soak, minute %d: %.0f MB resident, peak so far %.0f MB; %s\n", minute + 2, residentMiB(),
                        peak, qPrintable(allocatorFigures()));
            std::fflush(stdout);
        }
        const double end = residentMiB();
        peak = std::max(peak, end);
        std::printf("resident peak over %d min, sampled every second: %.0f MB (target < 400); after 1 min: %.0f MB, "
                    "at the end: %.0f MB, growth %.0f MB (target < 32)\n",
                    soak + 1, peak, steady, end, end - steady);
        ok = ok && peak < 400 && end - steady < 32;
    }
    std::printf("load averages at the end: %s\n", qPrintable(loadAverages()));
    std::printf(ok ? "all targets met\n" : "a target was missed\n");
    return ok ? 0 : 1;
}
