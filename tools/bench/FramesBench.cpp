// morivane-bench-frames [--runs R] [--seconds S] [--rounds N]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, Mesa's
// llvmpipe). Against the sample content served on loopback, measures in one
// run of `morivane`, gallery open at 1280 × 800:
//  - the processor it keeps busy and the pictures its gallery draws each
//    second, S seconds at a time, R times each, on the home page and the
//    ambiance page with the ambiance playing (target: at most 0.15 core),
//    then on the same pages with nothing playing (target: no picture);
//  - its resident memory after each of N rounds through every page of the
//    gallery (target: the last round within 5 % of the first).
// Prints the medians with the machine's load and exits with 1 when a
// target is missed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const QStringList kPages{QStringLiteral("home"),     QStringLiteral("browse"),  QStringLiteral("ambiance"),
                         QStringLiteral("mine"),     QStringLiteral("settings"), QStringLiteral("screens"),
                         QStringLiteral("schedule")};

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

// User and system processor seconds of a process, all its threads.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // the fields after the command's name, which may hold spaces
    const auto fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

class Program
{
public:
    Program(const QProcessEnvironment &env)
        : m_env(env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGTERM);
            m_process.waitForFinished(15000);
        }
    }

    bool start()
    {
        m_process.start(QStringLiteral(MORIVANE_PROGRAM), {});
        if (!waitFor("première image de la galerie"))
            return false;
        // either may come first
        m_seen = 0;
        return waitFor("catalogue chargé");
    }
    qint64 pid() const { return m_process.processId(); }

    // Reads what it says until `marker` shows (after what was read before) or `ms` pass.
    bool waitFor(const QByteArray &marker, int ms = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.mid(m_seen).contains(marker)) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning) {
                std::fprintf(stderr, "morivane never said \"%s\":\n%s\n", marker.constData(), m_output.constData());
                return false;
            }
            m_process.waitForReadyRead(50);
            m_output += m_process.readAll();
        }
        m_seen = m_output.indexOf(marker, m_seen) + marker.size();
        return true;
    }
    void pass(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            m_process.waitForReadyRead(int(std::max<qint64>(1, ms - timer.elapsed())));
            m_output += m_process.readAll();
        }
    }
    // A second launch, which hands its arguments to this one; what it printed.
    QString hand(const QStringList &arguments)
    {
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(MORIVANE_PROGRAM), arguments);
        second.waitForFinished(60000);
        const QByteArray errors = second.readAllStandardError();
        if (second.exitCode() != 0)
            std::fprintf(stderr, "morivane %s: %s\n", qPrintable(arguments.join(QLatin1Char(' '))), errors.constData());
        m_output += m_process.readAll();
        return QString::fromUtf8(second.readAllStandardOutput()).trimmed();
    }

    // Processor (cores) and pictures per second over `seconds`, the
    // counts the program logs each second.
    std::pair<double, double> measure(int seconds)
    {
        m_output += m_process.readAll();
        const qsizetype from = m_output.size();
        const double cpu = cpuSeconds(pid());
        QElapsedTimer timer;
        timer.start();
        pass(seconds * 1000 + 100);
        const double busy = (cpuSeconds(pid()) - cpu) / (double(timer.elapsed()) / 1000.0);
        static const QRegularExpression counted(QStringLiteral("images dessinées en une seconde : (\\d+)"));
        std::vector<double> counts;
        for (auto it = counted.globalMatch(QString::fromUtf8(m_output.mid(from))); it.hasNext();)
            counts.push_back(it.next().captured(1).toDouble());
        double sum = 0;
        for (const double c : counts)
            sum += c;
        return {busy, counts.empty() ? -1 : sum / double(counts.size())};
    }

private:
    QProcessEnvironment m_env;
    QProcess m_process;
    QByteArray m_output;
    qsizetype m_seen = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measures of each state."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of one measure."), QStringLiteral("s"), QStringLiteral("4"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds through every page for the memory."), QStringLiteral("n"), QStringLiteral("3"));
    parser.addOption(runsOption);
    parser.addOption(secondsOption);
    parser.addOption(roundsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const int rounds = std::max(2, parser.value(roundsOption).toInt());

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
    // the answers read below are the French ones
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.corvalisstudio.Morivane.images.info=true"));
    QDir().mkpath(home + QStringLiteral("/.config/Morivane"));
    QFile settings(home + QStringLiteral("/.config/Morivane/Morivane.json"));
    settings.open(QIODevice::WriteOnly);
    settings.write(QJsonDocument(QJsonObject{{QStringLiteral("catalogBaseURL"), base},
                                             {QStringLiteral("hasOnboarded"), true},
                                             {QStringLiteral("splash"), false},
                                             // a still with an ambiance: no video decoded beside the gallery
                                             {QStringLiteral("rotationPool"), QStringLiteral("category:montagnes")}})
                       .toJson());
    settings.close();

    Program morivane(env);
    if (!morivane.start())
        return 2;
    const auto route = [&](const QString &page) {
        morivane.hand({QStringLiteral("morivane://page/") + page});
        // the page built, its pictures decoded and its entrance over
        morivane.pass(3000);
    };
    // a scene posed, whose ambiance plays; on request when it did not start by itself
    morivane.hand({QStringLiteral("--intent"), QStringLiteral("next-wallpaper")});
    morivane.pass(4000);
    const auto playing = [&](bool wanted) {
        for (int i = 0; i < 2; ++i) {
            const QString said = morivane.hand({QStringLiteral("--intent"), QStringLiteral("toggle-ambiance")});
            if (said.contains(QStringLiteral("joue")) == wanted)
                return true;
            std::fprintf(stderr, "toggle-ambiance: %s\n", qPrintable(said));
        }
        return false;
    };
    if (!playing(true)) {
        std::fprintf(stderr, "the ambiance does not play\n");
        return 2;
    }

    struct State
    {
        QString page;
        bool playing;
        std::vector<double> cores, pictures;
    };
    // the settings page shows nothing that moves with the sound: what the
    // ambiance itself costs, beside the pages
    std::vector<State> states{{QStringLiteral("settings"), true, {}, {}},
                              {QStringLiteral("home"), true, {}, {}},
                              {QStringLiteral("ambiance"), true, {}, {}},
                              {QStringLiteral("home"), false, {}, {}},
                              {QStringLiteral("ambiance"), false, {}, {}}};
    const QString loadBefore = load();
    for (auto &state : states) {
        if (!state.playing && !playing(false)) {
            std::fprintf(stderr, "the ambiance does not pause\n");
            return 2;
        }
        route(state.page);
        for (int run = 0; run < runs; ++run) {
            const auto [cores, pictures] = morivane.measure(seconds);
            state.cores.push_back(cores);
            state.pictures.push_back(pictures);
        }
    }
    std::printf("galerie 1280 × 800, %d mesures de %d s par état (médianes), charge %s → %s\n", runs, seconds,
                qPrintable(loadBefore), qPrintable(load()));
    bool ok = true;
    for (const auto &state : states) {
        const double cores = median(state.cores);
        const double pictures = median(state.pictures);
        const bool reference = state.page == QLatin1String("settings");
        const bool met = reference || (state.playing ? cores <= 0.15 : pictures == 0);
        ok = ok && met;
        std::printf("  %-9s %-14s %.3f cœur, %5.1f images/s (%s) %s\n", qPrintable(state.page),
                    state.playing ? "ambiance jouée" : "au repos", cores, pictures,
                    reference ? "référence : le son seul" : state.playing ? "cible ≤ 0,15 cœur" : "cible 0 image/s",
                    met ? "" : "← manquée");
    }

    // memory: every page in turn, a few times
    std::vector<double> afterRound;
    for (int round = 0; round < rounds; ++round) {
        for (const auto &page : kPages)
            route(page);
        afterRound.push_back(residentMiB(morivane.pid()));
    }
    const double growth = (afterRound.back() - afterRound.front()) / std::max(1.0, afterRound.front());
    std::printf("mémoire résidente après chaque tour des %lld pages :", qsizetype(kPages.size()));
    for (const double mib : afterRound)
        std::printf(" %.1f", mib);
    std::printf(" MiB → %+.1f %% du premier au dernier (cible ≤ 5 %%), charge %s\n", growth * 100, qPrintable(load()));
    ok = ok && growth <= 0.05;

    server.kill();
    server.waitForFinished();
    return ok ? 0 : 1;
}
