// morivane-bench-shell [--rounds N] [--cycles N]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Measures, in one run, against the sample content served on
// loopback:
//  - the time from starting `morivane` to the gallery window's first frame,
//    against the smallest Qt Quick program opening one window with one
//    picture (target: at most 1.5 times), with the interface thread's
//    longest pause during that start as Morivane reports it;
//  - Morivane's resident memory before the gallery opens, with it open and
//    after it closed, over a few openings (target: back within 10 % of
//    before), told apart into the graphics driver, other mapped files and
//    anonymous memory, with the kernel's shared (Pss) and private dirty
//    sums beside it; the minimal program's window opened and closed the
//    same way shows what any Qt Quick program keeps.
// Prints the figures and exits with 1 when a target is missed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "XWindows.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const auto &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// What a process holds resident, in MiB: the graphics driver's mappings
// (its libraries, LLVM for a software one, its shader cache), the other
// mapped files (programs, libraries, fonts) and anonymous memory (heaps,
// stacks).
struct Resident
{
    double driver = 0;
    double files = 0;
    double anonymous = 0;
};

bool isGraphicsDriver(const QByteArray &path)
{
    static const QList<QByteArray> parts{"/dri/", "libLLVM", "libGLX", "libGL.", "libEGL", "libgallium",
                                         "libglapi", "libGLdispatch", "libdrm", "libvulkan", "mesa_shader_cache"};
    return std::any_of(parts.begin(), parts.end(), [&](const QByteArray &part) { return path.contains(part); });
}

Resident residentParts(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    Resident parts;
    if (!smaps.open(QIODevice::ReadOnly))
        return parts;
    QByteArray path;
    double rss = 0;
    double anonymous = 0;
    // the pages of a mapped file that the process wrote are anonymous; the
    // JavaScript heap lies in memory files
    const auto add = [&] {
        if (isGraphicsDriver(path)) {
            parts.driver += rss;
        } else {
            parts.anonymous += anonymous;
            if (path.startsWith('/') && !path.startsWith("/memfd:"))
                parts.files += rss - anonymous;
            else
                parts.anonymous += rss - anonymous;
        }
        rss = anonymous = 0;
    };
    for (const auto &line : smaps.readAll().split('\n')) {
        const auto fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            add();
            path = fields.size() >= 6 ? fields[5] : QByteArray();
        } else if (line.startsWith("Rss:")) {
            rss = fields.value(1).toDouble() / 1024.0;
        } else if (line.startsWith("Anonymous:")) {
            anonymous = fields.value(1).toDouble() / 1024.0;
        }
    }
    add();
    return parts;
}

// The kernel's own sums: Rss counts every resident page mapped, shared
// library text included; Pss shares those among the processes that map
// them; Private_Dirty is what only this process holds and nothing but its
// end gives back.
struct Rollup
{
    double rss = 0;
    double pss = 0;
    double privateDirty = 0;
};

Rollup rollup(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Rollup sums;
    if (!file.open(QIODevice::ReadOnly))
        return sums;
    for (const auto &line : file.readAll().split('\n')) {
        const auto fields = line.simplified().split(' ');
        const double mib = fields.value(1).toDouble() / 1024.0;
        if (fields[0] == "Rss:")
            sums.rss = mib;
        else if (fields[0] == "Pss:")
            sums.pss = mib;
        else if (fields[0] == "Private_Dirty:")
            sums.privateDirty = mib;
    }
    return sums;
}

// Reads the process's output until `marker` shows or `ms` pass.
bool waitFor(QProcess &process, QByteArray &output, const QByteArray &marker, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(marker)) {
        if (timer.elapsed() > ms || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(50);
        output += process.readAll();
    }
    return true;
}

// Asks the gallery window to close, as the window manager's button would;
// the desktop layer's windows bear the program's name too and are left.
bool closeGallery()
{
    const XWindows windows;
    const xcb_window_t gallery = windows.find("Morivane", 1000);
    if (gallery == XCB_NONE)
        return false;
    windows.askToClose(gallery);
    return true;
}

// A program's memory with no window, then with its window open and after
// it closed, at each cycle.
struct MemorySteps
{
    struct Step
    {
        double rss = 0;
        Resident parts;
        Rollup sums;
    };
    Step before;
    std::vector<Step> open;
    std::vector<Step> closed;

    static Step take(qint64 pid) { return {residentMiB(pid), residentParts(pid), rollup(pid)}; }

    void print(const char *program) const
    {
        std::printf("%s :\n", program);
        const auto line = [](const char *when, const Step &step) {
            std::printf("  %-8s Rss %6.1f MiB (pilote graphique %5.1f, autres fichiers %5.1f, anonyme %5.1f), Pss %6.1f MiB, privée modifiée %6.1f MiB\n",
                        when, step.rss, step.parts.driver, step.parts.files, step.parts.anonymous, step.sums.pss,
                        step.sums.privateDirty);
        };
        line("avant", before);
        for (std::size_t i = 0; i < open.size(); ++i) {
            line("ouverte", open[i]);
            line("fermée", closed[i]);
        }
    }
};

std::optional<MemorySteps> measureMemory(const QString &program, const QStringList &arguments,
                                         const QProcessEnvironment &env, const QByteArray &ready, int cycles,
                                         const std::function<bool(QProcess &)> &openWindow, const QByteArray &drawn,
                                         const std::function<bool(QProcess &)> &closeWindow, const QByteArray &closed)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    QByteArray out;
    const auto expect = [&](const QByteArray &marker, int count) {
        QElapsedTimer timer;
        timer.start();
        while (out.count(marker) < count) {
            if (timer.elapsed() > 60000 || process.state() == QProcess::NotRunning) {
                std::fprintf(stderr, "%s never said \"%s\":\n%s\n", qPrintable(program), marker.constData(),
                             out.constData());
                return false;
            }
            process.waitForReadyRead(50);
            out += process.readAll();
        }
        return true;
    };
    const auto settle = [&](int seconds) {
        QThread::sleep(seconds);
        out += process.readAll();
    };
    const auto stop = [&] {
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(15000);
    };
    MemorySteps steps;
    if (!expect(ready, 1))
        return std::nullopt;
    settle(4);
    steps.before = MemorySteps::take(process.processId());
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!openWindow(process) || !expect(drawn, cycle)) {
            stop();
            return std::nullopt;
        }
        settle(2);
        steps.open.push_back(MemorySteps::take(process.processId()));
        if (!closeWindow(process)) {
            std::fprintf(stderr, "%s: no window to close\n", qPrintable(program));
            stop();
            return std::nullopt;
        }
        if (!expect(closed, cycle)) {
            stop();
            return std::nullopt;
        }
        settle(3);
        steps.closed.push_back(MemorySteps::take(process.processId()));
    }
    stop();
    return steps;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Starts of each program."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"), QStringLiteral("Openings and closings of the gallery for the memory."), QStringLiteral("n"), QStringLiteral("2"));
    parser.addOption(roundsOption);
    parser.addOption(cyclesOption);
    parser.process(app);
    // no rounds: the memory alone
    const int rounds = std::max(0, parser.value(roundsOption).toInt());
    const int cycles = std::max(1, parser.value(cyclesOption).toInt());

    QTemporaryDir work;
    const QString content = work.path() + QStringLiteral("/content");
    if (QProcess::execute(QStringLiteral(MORIVANE_SAMPLE_CONTENT), {content}) != 0) {
        std::fprintf(stderr, "the sample content could not be written\n");
        return 2;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(MORIVANE_SAMPLE_SERVER), {content});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the sample server did not start\n");
        return 2;
    }
    const QString base = QString::fromLatin1(server.readLine().trimmed());

    // a home of its own: nothing of the user's is read or written
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = work.path() + QStringLiteral("/home");
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("MORIVANE_STARTUP_TIMING"), QStringLiteral("1"));
    QDir().mkpath(home + QStringLiteral("/.config/Morivane"));
    QFile settings(home + QStringLiteral("/.config/Morivane/Morivane.json"));
    settings.open(QIODevice::WriteOnly);
    settings.write(QJsonDocument(QJsonObject{{QStringLiteral("catalogBaseURL"), base},
                                             {QStringLiteral("hasOnboarded"), true},
                                             {QStringLiteral("splash"), false}})
                       .toJson());
    settings.close();

    // the picture the yardstick shows: a still of the sample content
    QString still;
    QDirIterator it(content, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        still = it.next();

    std::vector<double> ours, minimal, pauses;
    const QRegularExpression pauseText(QStringLiteral("plus longue pause du fil de l'interface : (\\d+) ms"));
    for (int i = 0; i < rounds; ++i) {
        {
            QProcess quick;
            quick.setProcessEnvironment(env);
            QElapsedTimer t;
            t.start();
            quick.start(QStringLiteral(MORIVANE_MINIMAL_QUICK), {still});
            QByteArray out;
            if (!waitFor(quick, out, "première image")) {
                std::fprintf(stderr, "the minimal program drew nothing\n");
                return 2;
            }
            minimal.push_back(double(t.elapsed()));
            quick.waitForFinished(5000);
        }
        {
            QProcess morivane;
            morivane.setProcessEnvironment(env);
            morivane.setProcessChannelMode(QProcess::MergedChannels);
            QElapsedTimer t;
            t.start();
            morivane.start(QStringLiteral(MORIVANE_PROGRAM), {});
            QByteArray out;
            if (!waitFor(morivane, out, "première image de la galerie")) {
                std::fprintf(stderr, "the gallery drew nothing:\n%s\n", out.constData());
                return 2;
            }
            ours.push_back(double(t.elapsed()));
            waitFor(morivane, out, "plus longue pause", 2000);
            const auto match = pauseText.match(QString::fromUtf8(out));
            if (match.hasMatch())
                pauses.push_back(match.captured(1).toDouble());
            ::kill(pid_t(morivane.processId()), SIGTERM);
            morivane.waitForFinished(15000);
        }
    }
    const double ratio = rounds > 0 ? median(ours) / std::max(1.0, median(minimal)) : 0;
    if (rounds > 0) {
    std::printf("premier rendu de la galerie : %.0f ms (médiane de %d), programme Qt Quick minimal : %.0f ms → %.2f× (cible ≤ 1,5×)\n",
                median(ours), rounds, median(minimal), ratio);
    std::printf("plus longue pause du fil de l'interface au démarrage : %.0f ms (médiane), %.0f ms (pire)\n",
                median(pauses), pauses.empty() ? 0.0 : *std::max_element(pauses.begin(), pauses.end()));
    }

    // memory: each program started with no window, then its window opened
    // and closed again, a few times: the later cycles show whether each
    // opening leaves something behind
    const auto morivaneMemory = measureMemory(
        QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("--login-item")}, env, "images de bureau", cycles,
        [&env](QProcess &) {
            QProcess second;
            second.setProcessEnvironment(env);
            second.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("morivane://page/home")});
            second.waitForFinished(20000);
            return true;
        },
        "première image de la galerie", [](QProcess &) { return closeGallery(); }, "fenêtre de la galerie fermée");
    const auto minimalMemory = measureMemory(
        QStringLiteral(MORIVANE_MINIMAL_QUICK), {still, QStringLiteral("--cycle")}, env, "prêt", cycles,
        [](QProcess &process) { return process.write("open\n") > 0; }, "première image",
        [](QProcess &process) { return process.write("close\n") > 0; }, "fermée");
    if (!morivaneMemory || !minimalMemory)
        return 2;
    const double before = morivaneMemory->before.rss;
    const double after = morivaneMemory->closed.back().rss;
    const double growth = (after - before) / std::max(1.0, before);
    std::printf("mémoire résidente (Rss) : %.1f MiB avant la galerie, %.1f MiB galerie ouverte, %.1f MiB après sa fermeture (%+.1f %%, cible ≤ 10 %%)\n",
                before, morivaneMemory->open.back().rss, after, growth * 100);
    morivaneMemory->print("Morivane");
    minimalMemory->print("programme Qt Quick minimal");
    // what any Qt Quick program keeps once its first window has gone (the
    // graphics driver above all), against what Morivane keeps beyond it
    const auto kept = [](const MemorySteps &steps) { return steps.closed.back().rss - steps.before.rss; };
    std::printf("  gardé après la fermeture : Morivane %+.1f MiB, programme minimal %+.1f MiB, écart %+.1f MiB\n",
                kept(*morivaneMemory), kept(*minimalMemory), kept(*morivaneMemory) - kept(*minimalMemory));

    server.kill();
    server.waitForFinished();
    const bool ok = ratio <= 1.5 && growth <= 0.10;
    return ok ? 0 : 1;
}
