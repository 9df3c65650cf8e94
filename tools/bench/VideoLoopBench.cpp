// morivane-bench-video [--loop FILE] [--seconds N] [--soak-minutes M] [--soak-only]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Measures, in one run and on the same file (a 4K HEVC loop,
// made with the ffmpeg program unless given):
//  - the CPU time per second of playing the loop in one desktop window,
//    against the CPU time of `ffmpeg -threads 4 -i <loop> -f null -` decoding
//    the same seconds with as many decoding threads as ours, shared out the
//    same way (`-thread_type`) (target: at most 1.3 times);
//  - two windows showing the same loop against one (target: at most 1.2 times:
//    one decoder, not two);
//  - a preview of the interface (`LoopPreview` in a 1280 × 720 Qt Quick
//    window) playing the loop, against the same ffmpeg (target: at most 1.3
//    times), and against `ffplay -sync video` showing the same file in a
//    window of the same size with the same decoding threads (target: at
//    most 1.2 times), with the pictures the window drew beside the frames
//    its preview received (target: no more);
//  - one desktop window and two previews of the same loop, against that
//    desktop window alone, every player holding the file's one looper as the
//    program does (target: at most 1.2 times);
//  - a gallery-like window of six previews, minimised: CPU time per second
//    (target: at most 0.02 s, see `kAwayCpuLimit`) and not one frame made
//    for its previews;
//  - in a process of its own (`--soak-only`), set up as the program plays
//    its desktop video on the whole screen: the resident memory from the
//    start of playing to the end of the soak, looked at every second
//    (target: always under 400 MB), and its growth after the first minute
//    (target: under 32 MB).
// Prints the figures and exits with 1 when a target is missed.

#include "Foundation/Defaults.h"
#include "Platform/Clock.h"
#include "Platform/Linux/FfmpegVideoLooper.h"
#include "Platform/Linux/FfmpegVideoLoopers.h"
#include "Platform/Linux/X11DesktopWindows.h"
#include "Platform/Linux/X11WindowCoverage.h"
#include "Platform/MediaBackend.h"
#include "Platform/Testing/TestDesktopColorScheme.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Services/System/Appearance.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Design/Theme.h"
#include "UI/Scene/WindowSight.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QVideoSink>
#include <QEventLoop>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "CpuTime.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <optional>

Q_IMPORT_QML_PLUGIN(Morivane_UIPlugin)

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
    return parts.isEmpty() ? QStringLiteral("no thread over 0.05 s") : parts.join(QStringLiteral(", "));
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

// Runs the event loop for `ms`, with no timer of its own meanwhile.
void turn(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// What `ffmpeg` decoding the loop cost.
struct Decoded
{
    double cpu = 0;  // seconds
    double wall = 0; // seconds: on a busy machine, longer than the loop's seconds, and every player falls behind as well
    double peakMiB = 0; // its resident memory at most
};

// The threads `ffmpeg` decodes with, as our looper does: as many, shared
// out the same way. Left to itself, ffmpeg takes one per core, and more
// threads cost more CPU and memory for the same frames.
QStringList decodeThreads(const QString &loop)
{
    const bool slices = Platform::FfmpegVideoLooper::threading(loop) == Platform::FfmpegVideoLooper::Threading::Slices;
    return {"-threads", QString::number(Platform::FfmpegVideoLooper::kDecodeThreads), "-thread_type",
            slices ? "slice" : "frame+slice"};
}

// `ffmpeg` decoding `seconds` of the loop played over and over.
std::optional<Decoded> ffmpegDecode(const QString &loop, int seconds)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-nostdin", "-hide_banner", "-nostats", "-loglevel", "info", "-benchmark"}
                      + decodeThreads(loop)
                      + QStringList{"-stream_loop", "-1", "-i", loop, "-t", QString::number(seconds), "-f", "null", "-"});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    Decoded decoded;
    decoded.wall = double(wall.elapsed()) / 1000;
    decoded.cpu = cpuSeconds(RUSAGE_CHILDREN) - before;
    static const QRegularExpression maxrss(QStringLiteral("bench: maxrss=([0-9]+)kB"));
    const auto match = maxrss.match(QString::fromUtf8(process.readAllStandardError()));
    decoded.peakMiB = match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
    return decoded;
}

// User and system CPU seconds of another process, all its threads.
double processSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const auto fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// `ffplay -sync video` showing the loop over and over in a window of `size`
// on the same display and GL rasteriser, decoding with the same threads:
// its CPU seconds per second of playing, after a first second.
std::optional<double> ffplayShow(const QString &loop, QSize size, int seconds)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffplay"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-nostats", "-an", "-sync", "video", "-loop", "0",
                              "-x", QString::number(size.width()), "-y", QString::number(size.height())}
                      + decodeThreads(loop) + QStringList{"-i", loop});
    if (!process.waitForStarted())
        return std::nullopt;
    turn(1000);
    const double before = processSeconds(process.processId());
    QElapsedTimer wall;
    wall.start();
    turn(seconds * 1000);
    const double cpu = processSeconds(process.processId()) - before;
    const double elapsed = double(wall.elapsed()) / 1000;
    const bool ran = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    if (!ran)
        return std::nullopt;
    return cpu / elapsed;
}

struct Played
{
    double cpu = 0;     // CPU seconds of this process
    double content = 0; // seconds of the loop's timeline shown meanwhile
    double resident = 0; // MB at the end
    QString threads;    // where the CPU went
    long faults = 0;    // minor page faults meanwhile
    double drawing = 0; // CPU seconds of Qt Quick's render threads and of the GL rasteriser's (llvmpipe, with no GPU)
    long drawn = -1;    // pictures a Qt Quick window drew meanwhile; none without one
    long received = -1; // frames that reached its previews meanwhile
};

// CPU seconds spent drawing Qt Quick windows between two looks at the threads.
double drawingSeconds(const std::map<QByteArray, double> &before, const std::map<QByteArray, double> &after)
{
    double spent = 0;
    for (const auto &[name, seconds] : after) {
        if (!name.startsWith("QSGRenderThread") && !name.startsWith("llvmpipe"))
            continue;
        const auto was = before.find(name);
        spent += seconds - (was == before.end() ? 0 : was->second);
    }
    return spent;
}

// This process measured for `seconds`, after a second for the first frames
// and textures; `shownUs`, kept up to date meanwhile, is the position in the
// loop's timeline of the frame on screen (it tells how much was decoded, late
// or not).
Played measure(int seconds, const qint64 &shownUs)
{
    turn(1000);
    const qint64 startUs = shownUs;
    const auto threadsBefore = threadSeconds();
    const long faultsBefore = minorFaults();
    const double before = cpuSeconds(RUSAGE_SELF);
    turn(seconds * 1000);
    const double cpu = cpuSeconds(RUSAGE_SELF) - before;
    const auto threadsAfter = threadSeconds();
    return {cpu,
            double(shownUs - startUs) / 1e6,
            residentMiB(),
            breakdown(threadsBefore, threadsAfter),
            minorFaults() - faultsBefore,
            drawingSeconds(threadsBefore, threadsAfter)};
}

void follow(QVideoSink *sink, qint64 &shownUs)
{
    QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [&shownUs](const QVideoFrame &frame) {
        if (frame.isValid())
            shownUs = std::max(shownUs, frame.startTime());
    });
}

// This process playing the loop for `seconds` in `windows` windows; with
// none, its frames are made at `nowhere` (half the screen when not given)
// and shown nowhere.
Played play(const QString &loop, int seconds, int windows, QSize nowhere = {})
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
    QVideoSink timeline;
    qint64 shownUs = 0;
    follow(&timeline, shownUs);
    looper.addSink(&timeline);
    if (windows == 0)
        looper.setSinkSize(&timeline, nowhere.isEmpty() ? QSize(width, screen.height()) : nowhere);
    looper.setPlaying(true);
    return measure(seconds, shownUs);
}

// What the program hands its interface, set up as it does: a theme (over a
// light desktop that allows motion), its clock, the loopers shared by the
// desktop and the previews, and the X11 test of windows covered by others.
struct InterfaceSetup
{
    InterfaceSetup()
    {
        Theme::provide(&theme);
        InterfaceClock::provide(&clock);
        SharedVideoLoopers::provide(&loopers);
        WindowSight::provideCoverage(&coverage);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~InterfaceSetup()
    {
        WindowSight::provideCoverage(nullptr);
        SharedVideoLoopers::provide(nullptr);
        InterfaceClock::provide(nullptr);
        Theme::provide(nullptr);
    }

    Platform::Testing::TestDesktopColorScheme desktop{false};
    Platform::Testing::TestMotionPreference motion{false};
    Appearance appearance{Defaults::standard(), desktop, motion};
    Theme theme{appearance, QGuiApplication::font()};
    InterfaceClock clock{Platform::Clock::system()};
    Platform::X11WindowCoverage coverage;
    Platform::FfmpegVideoLoopers decoders{Platform::Clock::system()};
    SharedVideoLoopers loopers{decoders};
    QQmlEngine engine;
};

// A 1280 × 720 Qt Quick window holding `count` previews of the loop, in
// `columns` columns of equal cells, as the gallery's pages hold them.
class PreviewWindow
{
public:
    static constexpr QSize kSize{1280, 720};

    PreviewWindow(InterfaceSetup &ui, const QString &loop, int count, int columns)
    {
        const int rows = (count + columns - 1) / columns;
        QQmlComponent component(&ui.engine);
        component.setData(QStringLiteral("import QtQuick\nimport Morivane.UI\n"
                                         "Grid {\n"
                                         "    id: root\n"
                                         "    property url loop\n"
                                         "    columns: %1\n"
                                         "    Repeater {\n"
                                         "        model: %2\n"
                                         "        LoopPreview { objectName: \"preview\"; width: %3; height: %4; source: root.loop }\n"
                                         "    }\n"
                                         "}\n")
                              .arg(columns)
                              .arg(count)
                              .arg(kSize.width() / columns)
                              .arg(kSize.height() / rows)
                              .toUtf8(),
                          QUrl(QStringLiteral("file:///bench/Previews.qml")));
        m_root.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("loop"), QUrl::fromLocalFile(loop)}})));
        if (!m_root) {
            std::fprintf(stderr, "the previews could not be built: %s\n", qPrintable(component.errorString()));
            return;
        }
        m_window.resize(kSize);
        m_window.setTitle(QStringLiteral("Morivane"));
        m_root->setParentItem(m_window.contentItem());
        collect(m_root.get());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        m_window.setPosition(screen.topLeft() + QPoint(100, 100));
        m_window.show();
        QObject::connect(&m_window, &QQuickWindow::frameSwapped, &m_window, [this] { ++m_drawn; },
                         Qt::DirectConnection);
    }

    QQuickWindow &window() { return m_window; }
    bool built() const { return bool(m_root) && !m_previews.isEmpty(); }

    // How many previews play.
    int playing() const
    {
        int count = 0;
        for (auto *preview : m_previews)
            count += preview->property("playing").toBool() ? 1 : 0;
        return count;
    }

    // The frames that reach the previews, counted, and their place in the
    // loop's timeline.
    void follow(qint64 &shownUs)
    {
        for (auto *sink : std::as_const(m_sinks)) {
            ::follow(sink, shownUs);
            QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [this](const QVideoFrame &frame) {
                if (frame.isValid())
                    ++m_frames;
            });
        }
    }
    long frames() const { return m_frames; }
    // Pictures the window drew: one per frame of the loop, unless something
    // else keeps it drawing.
    long drawn() const { return m_drawn; }

private:
    void collect(QQuickItem *item)
    {
        if (item->objectName() == QLatin1String("preview"))
            m_previews.append(item);
        if (item->objectName().startsWith(QLatin1String("loopLayer"))) {
            if (auto *sink = item->property("videoSink").value<QVideoSink *>())
                m_sinks.append(sink);
        }
        for (auto *child : item->childItems())
            collect(child);
    }

    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QList<QQuickItem *> m_previews;
    QList<QVideoSink *> m_sinks;
    long m_frames = 0;
    std::atomic<long> m_drawn = 0;
};

// This process playing the loop for `seconds` in `windows` desktop windows
// and `previews` previews side by side in one Qt Quick window, every player
// holding the file's one looper through the shared loopers.
std::optional<Played> playShared(InterfaceSetup &ui, const QString &loop, int seconds, int windows, int previews)
{
    Platform::X11DesktopWindows desktop;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int width = screen.width() / 2;
    qint64 shownUs = 0;
    QVideoSink timeline;
    std::unique_ptr<Platform::VideoLooper> held;
    std::vector<std::unique_ptr<Platform::DesktopWindow>> open;
    if (windows > 0) {
        held = ui.loopers.create(loop);
        for (int i = 0; i < windows; ++i) {
            open.push_back(desktop.create({screen.x() + i * width, screen.y(), width, screen.height()},
                                          Platform::DesktopWindow::Kind::Video, false));
            open.back()->addVideoLayer(held.get(), 1.0);
        }
        // the desktop's frames tell the timeline, with or without previews
        follow(&timeline, shownUs);
        held->addSink(&timeline);
        held->setPlaying(true);
    }
    std::optional<PreviewWindow> window;
    if (previews > 0) {
        window.emplace(ui, loop, previews, previews);
        if (!window->built())
            return std::nullopt;
        if (windows == 0)
            window->follow(shownUs);
    }
    turn(20000, [&] { return shownUs > 0 && (!window || window->playing() == previews); });
    if (shownUs == 0 || (window && window->playing() != previews)) {
        std::fprintf(stderr, "the loop did not play (%d of %d previews playing)\n", window ? window->playing() : 0,
                     previews);
        return std::nullopt;
    }
    if (ui.loopers.looperCount() != 1) {
        std::fprintf(stderr, "%d loopers for one file\n", ui.loopers.looperCount());
        return std::nullopt;
    }
    // the previews' fade-in over before the pictures are counted
    turn(1000);
    const long drawnBefore = window ? window->drawn() : 0;
    const long receivedBefore = window ? window->frames() : 0;
    Played played = measure(seconds, shownUs);
    if (window) {
        played.drawn = window->drawn() - drawnBefore;
        played.received = window->frames() - receivedBefore;
    }
    return played;
}

// The gallery window to the side: what six playing previews cost once their
// window is minimised, with the frames made for them meanwhile. The figures
// of the window shown come first, for comparison.
struct Away
{
    Played shown;
    Played away;
    long framesAway = 0;
    QString how; // "minimised" or "hidden"
};

std::optional<Away> galleryAway(InterfaceSetup &ui, const QString &loop, int seconds)
{
    constexpr int kPreviews = 6;
    qint64 shownUs = 0;
    PreviewWindow gallery(ui, loop, kPreviews, 3);
    if (!gallery.built())
        return std::nullopt;
    gallery.follow(shownUs);
    turn(20000, [&] { return shownUs > 0 && gallery.playing() == kPreviews; });
    if (gallery.playing() != kPreviews) {
        std::fprintf(stderr, "the gallery's previews did not play (%d of %d)\n", gallery.playing(), kPreviews);
        return std::nullopt;
    }
    Away result;
    result.shown = measure(seconds, shownUs);
    gallery.window().showMinimized();
    result.how = QStringLiteral("minimised");
    turn(3000, [&] { return gallery.playing() == 0; });
    if (gallery.playing() != 0) {
        // a window manager that keeps the window as it was
        gallery.window().hide();
        result.how = QStringLiteral("hidden");
        turn(3000, [&] { return gallery.playing() == 0; });
    }
    if (gallery.playing() != 0) {
        std::fprintf(stderr, "%d previews still play in a gallery out of sight\n", gallery.playing());
        return std::nullopt;
    }
    turn(500); // frames presented before the stop
    const long frames = gallery.frames();
    result.away = measure(seconds, shownUs);
    result.framesAway = gallery.frames() - frames;
    return result;
}

// An idle Qt program wakes a few times a second (timers, X events; this
// program's own 20 ms check while it waits): a few milliseconds of CPU per
// second. Any playing left on costs a hundred times that: a 4K decoder about
// a core, drawing six previews in software a tenth of one. 20 ms per second
// keeps clear of both, on a loaded machine too.
constexpr double kAwayCpuLimit = 0.02;

// The desktop's video of the loop on the whole screen for `minutes` and a
// minute more, set up as the program sets it up (its one looper of the
// file, held through the shared loopers); true when the resident memory
// stayed under the limit and did not grow.
bool soakAlone(const QString &loop, int minutes)
{
    const double atStart = residentMiB();
    Platform::FfmpegVideoLoopers decoders{Platform::Clock::system()};
    SharedVideoLoopers loopers{decoders};
    Platform::X11DesktopWindows desktop;
    const auto held = loopers.create(loop);
    auto window = desktop.create(QGuiApplication::primaryScreen()->geometry(), Platform::DesktopWindow::Kind::Video,
                                 false);
    if (!window) {
        std::fprintf(stderr, "no desktop window\n");
        return false;
    }
    window->addVideoLayer(held.get(), 1.0);
    held->setPlaying(true);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("soak, in a process of its own: %d×%d desktop window, %s threads; %.0f MB resident before the loop\n",
                screen.width(), screen.height(),
                Platform::FfmpegVideoLooper::threading(loop) == Platform::FfmpegVideoLooper::Threading::Slices
                    ? "slice"
                    : "frame",
                atStart);
    std::fflush(stdout);
    // the limit holds at every moment, not at one: the resident memory is
    // looked at every second from the start to the end
    double peak = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, &sample, [&] { peak = std::max(peak, residentMiB()); });
    sample.start(1000);
    turn(60 * 1000);
    const double steady = residentMiB();
    peak = std::max(peak, steady);
    std::printf("soak, minute 1: %.0f MB resident, peak %.0f MB; %s\n", steady, peak, qPrintable(allocatorFigures()));
    std::fflush(stdout);
    for (int minute = 0; minute < minutes; ++minute) {
        turn(60 * 1000);
        std::printf("soak, minute %d: %.0f MB resident, peak so far %.0f MB; %s\n", minute + 2, residentMiB(), peak,
                    qPrintable(allocatorFigures()));
        std::fflush(stdout);
    }
    const double end = residentMiB();
    peak = std::max(peak, end);
    std::printf("resident peak over %d min, sampled every second: %.0f MB (target < 400); after 1 min: %.0f MB, "
                "at the end: %.0f MB, growth %.0f MB (target < 32)\n",
                minutes + 1, peak, steady, end, end - steady);
    std::fflush(stdout);
    return peak < 400 && end - steady < 32;
}

} // namespace

int main(int argc, char **argv)
{
    Platform::chooseMediaBackend();
    // no shader caches in the home folder, and every run starts alike
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("loop"), QStringLiteral("The loop to play (else a generated 4K HEVC loop)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Seconds of playing per measure."),
                      QStringLiteral("n"), QStringLiteral("20")});
    parser.addOption({QStringLiteral("soak-minutes"), QStringLiteral("Minutes of playing for the memory check."),
                      QStringLiteral("m"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("soak-only"), QStringLiteral("Only the memory check, in this process.")});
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

    if (parser.isSet(QStringLiteral("soak-only")))
        return soakAlone(loop, std::max(soak, 0)) ? 0 : 1;

    std::printf("load averages at the start: %s (%d cores)\n", qPrintable(loadAverages()), QThread::idealThreadCount());
    bool ok = true;
    // ffmpeg before and after the players, so that a machine whose load
    // changes meanwhile weighs on both sides alike
    const auto before = ffmpegDecode(loop, seconds);
    if (!before) {
        std::fprintf(stderr, "ffmpeg could not decode %s\n", qPrintable(loop));
        return 2;
    }
    const Played none = play(loop, seconds, 0);
    // a display of 3840 × 2160: each frame is more than the allocator keeps for reuse
    const Played uhd = play(loop, seconds, 0, QSize(3840, 2160));
    const auto ffplayBefore = ffplayShow(loop, PreviewWindow::kSize, seconds);
    const Played one = play(loop, seconds, 1);
    const Played two = play(loop, seconds, 2);
    InterfaceSetup ui;
    const auto preview = playShared(ui, loop, seconds, 0, 1);
    const auto desktopAlone = playShared(ui, loop, seconds, 1, 0);
    const auto withPreviews = playShared(ui, loop, seconds, 1, 2);
    const auto away = galleryAway(ui, loop, seconds);
    qint64 nothingShown = 0;
    const Played idle = measure(seconds, nothingShown);
    const auto ffplayAfter = ffplayShow(loop, PreviewWindow::kSize, seconds);
    const auto after = ffmpegDecode(loop, seconds);
    const double floor = after ? (before->cpu + after->cpu) / 2 : before->cpu;
    // per second of the loop: a player that falls behind decodes less
    const double floorPerSecond = floor / seconds;
    const double onePerSecond = one.cpu / std::max(one.content, 0.001);
    const double twoPerSecond = two.cpu / std::max(two.content, 0.001);
    const double ratio = onePerSecond / floorPerSecond;
    const double twoRatio = twoPerSecond / onePerSecond;
    std::printf("ffmpeg %s -f null: %.2f s CPU per second of the loop (%.2f before the players, %.2f after)\n",
                qPrintable(decodeThreads(loop).join(' ')), floorPerSecond, before->cpu / seconds,
                after ? after->cpu / seconds : 0.0);
    std::printf("ffmpeg decoded the %d s in %.1f s before the players, %.1f s after\n", seconds, before->wall,
                after ? after->wall : 0.0);
    std::printf("ffmpeg's peak resident memory: %.0f MB\n", std::max(before->peakMiB, after ? after->peakMiB : 0.0));
    std::printf("decoding alone (frames made for one window, shown nowhere): %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg, %.0f MB resident\n",
                none.cpu / std::max(none.content, 0.001), none.content, seconds,
                none.cpu / std::max(none.content, 0.001) / floorPerSecond, none.resident);
    std::printf("one window:     %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg (target ≤ 1.3)\n",
                onePerSecond, one.content, seconds, ratio);
    std::printf("two windows:    %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× one window (target ≤ 1.2)\n",
                twoPerSecond, two.content, seconds, twoRatio);
    std::printf("decoding alone, frames made for a 3840×2160 display: %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg, %ld page faults per frame shown\n",
                uhd.cpu / std::max(uhd.content, 0.001), uhd.content, seconds,
                uhd.cpu / std::max(uhd.content, 0.001) / floorPerSecond,
                long(double(uhd.faults) / std::max(uhd.content * 30, 1.0)));
    for (const auto &[name, played] : {std::pair{"decoding alone", none}, {"decoding for 3840×2160", uhd}, {"one window", one}, {"two windows", two}})
        std::printf("  %s: %s; %ld page faults\n", name, qPrintable(played.threads), played.faults);
    ok = ok && ratio <= 1.3 && twoRatio <= 1.2;

    const auto perSecond = [](const Played &played) { return played.cpu / std::max(played.content, 0.001); };
    if (preview) {
        const double previewRatio = perSecond(*preview) / floorPerSecond;
        std::printf("one preview (%dx%d window): %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× ffmpeg (target ≤ 1.3)\n",
                    PreviewWindow::kSize.width(), PreviewWindow::kSize.height(), perSecond(*preview), preview->content,
                    seconds, previewRatio);
        ok = ok && previewRatio <= 1.3;
        if (ffplayBefore && ffplayAfter) {
            const double ffplay = (*ffplayBefore + *ffplayAfter) / 2;
            const double playerRatio = perSecond(*preview) / ffplay;
            std::printf("ffplay -sync video in a %dx%d window: %.2f s CPU per second (%.2f before the players, %.2f after); one preview %.2f× ffplay (target ≤ 1.2)\n",
                        PreviewWindow::kSize.width(), PreviewWindow::kSize.height(), ffplay, *ffplayBefore,
                        *ffplayAfter, playerRatio);
            ok = ok && playerRatio <= 1.2;
        } else {
            std::printf("ffplay: not measured\n");
            ok = false;
        }
        std::printf("one preview: %ld pictures drawn for %ld frames received (target: as many)\n", preview->drawn,
                    preview->received);
        ok = ok && preview->drawn <= preview->received;
    } else {
        std::printf("one preview: not measured\n");
        ok = false;
    }
    if (desktopAlone && withPreviews) {
        const double previewsRatio = perSecond(*withPreviews) / perSecond(*desktopAlone);
        std::printf("desktop window, shared looper: %.2f s CPU per second of the loop (%.1f s of it in %d s)\n",
                    perSecond(*desktopAlone), desktopAlone->content, seconds);
        std::printf("desktop window and two previews: %.2f s CPU per second of the loop (%.1f s of it in %d s), %.2f× the desktop window alone (target ≤ 1.2)\n",
                    perSecond(*withPreviews), withPreviews->content, seconds, previewsRatio);
        // what the previews add besides drawing their window: with no GPU,
        // the GL rasteriser draws the whole window for each frame of theirs
        const double undrawn = (withPreviews->cpu - withPreviews->drawing) / std::max(withPreviews->content, 0.001);
        std::printf("desktop window and two previews, leaving out the drawing of their Qt Quick window: %.2f s CPU per second of the loop, %.2f× the desktop window alone\n",
                    undrawn, undrawn / perSecond(*desktopAlone));
        ok = ok && previewsRatio <= 1.2;
    } else {
        std::printf("desktop window and two previews: not measured\n");
        ok = false;
    }
    if (away) {
        const double awayPerSecond = away->away.cpu / seconds;
        std::printf("gallery of six previews, shown: %.2f s CPU per second of the loop (%.1f s of it in %d s)\n",
                    perSecond(away->shown), away->shown.content, seconds);
        std::printf("this program with nothing open: %.3f s CPU per second\n", idle.cpu / seconds);
        std::printf("gallery of six previews, %s: %.3f s CPU per second (target ≤ %.2f), %ld frames reached its previews in %d s (target 0)\n",
                    qPrintable(away->how), awayPerSecond, kAwayCpuLimit, away->framesAway, seconds);
        ok = ok && awayPerSecond <= kAwayCpuLimit && away->framesAway == 0;
    } else {
        std::printf("gallery out of sight: not measured\n");
        ok = false;
    }
    const std::pair<const char *, const std::optional<Played> *> interfaceRuns[] = {
        {"one preview", &preview},
        {"desktop window, shared looper", &desktopAlone},
        {"desktop window and two previews", &withPreviews}};
    for (const auto &[name, played] : interfaceRuns) {
        if (*played)
            std::printf("  %s: %s; %ld page faults\n", name, qPrintable((*played)->threads), (*played)->faults);
    }
    if (away) {
        std::printf("  gallery shown: %s; %ld page faults\n", qPrintable(away->shown.threads), away->shown.faults);
        std::printf("  gallery %s: %s; %ld page faults\n", qPrintable(away->how), qPrintable(away->away.threads),
                    away->away.faults);
    }
    // where a Qt Quick window costs more than a desktop window: drawing it
    for (const auto &[name, played] : interfaceRuns) {
        if (*played && (*played)->drawing > 0)
            std::printf("  %s: %.2f s CPU per second of the loop drawing the Qt Quick window (%ld pictures in %d s), "
                        "%.2f s the rest\n",
                        name, (*played)->drawing / std::max((*played)->content, 0.001), (*played)->drawn, seconds,
                        ((*played)->cpu - (*played)->drawing) / std::max((*played)->content, 0.001));
    }

    if (soak > 0) {
        // in a process of its own: this one holds what the measures above
        // loaded (Qt Quick, the GL rasteriser, their caches), which a
        // program playing its desktop video does not
        QProcess alone;
        alone.setProcessChannelMode(QProcess::ForwardedChannels);
        alone.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--soak-only"), QStringLiteral("--loop"), loop, QStringLiteral("--soak-minutes"),
                     QString::number(soak)});
        const bool soaked = alone.waitForFinished(-1) && alone.exitStatus() == QProcess::NormalExit
                            && alone.exitCode() == 0;
        ok = ok && soaked;
    }
    std::printf("load averages at the end: %s\n", qPrintable(loadAverages()));
    std::printf(ok ? "all targets met\n" : "a target was missed\n");
    return ok ? 0 : 1;
}
