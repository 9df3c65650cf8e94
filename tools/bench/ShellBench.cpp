// morivane-bench-shell [--rounds N]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Measures, in one run, against the sample content served on
// loopback:
//  - the time from starting `morivane` to the gallery window's first frame,
//    against the smallest Qt Quick program opening one window with one
//    picture (target: at most 1.5 times), with the interface thread's
//    longest pause during that start as Morivane reports it;
//  - Morivane's resident memory before the gallery opens, with it open and
//    after it closed (target: back within 10 % of before).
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

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// Asks the gallery window to close, as the window manager's button would.
void closeGallery()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto atom = [&](const char *name) {
        auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return a;
    };
    auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    const auto *children = xcb_query_tree_children(tree);
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
        auto *name = xcb_get_property_reply(c, xcb_get_property(c, false, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
        const bool gallery = name && QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                                                xcb_get_property_value_length(name)) == "Morivane";
        std::free(name);
        if (!gallery)
            continue;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = children[i];
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        xcb_send_event(c, false, children[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    std::free(tree);
    xcb_flush(c);
    xcb_disconnect(c);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Starts of each program."), QStringLiteral("n"), QStringLiteral("5"));
    parser.addOption(roundsOption);
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());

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
    const double ratio = median(ours) / std::max(1.0, median(minimal));
    std::printf("premier rendu de la galerie : %.0f ms (médiane de %d), programme Qt Quick minimal : %.0f ms → %.2f× (cible ≤ 1,5×)\n",
                median(ours), rounds, median(minimal), ratio);
    std::printf("plus longue pause du fil de l'interface au démarrage : %.0f ms (médiane), %.0f ms (pire)\n",
                median(pauses), pauses.empty() ? 0.0 : *std::max_element(pauses.begin(), pauses.end()));

    // memory: started at login (no window), then opened, then closed
    QProcess morivane;
    morivane.setProcessEnvironment(env);
    morivane.setProcessChannelMode(QProcess::MergedChannels);
    morivane.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("--login-item")});
    QByteArray out;
    waitFor(morivane, out, "images de bureau");
    QThread::sleep(4);
    QCoreApplication::processEvents();
    const double before = residentMiB(morivane.processId());
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("morivane://page/home")});
    second.waitForFinished(20000);
    waitFor(morivane, out, "première image de la galerie");
    QThread::sleep(2);
    out += morivane.readAll();
    const double open = residentMiB(morivane.processId());
    closeGallery();
    waitFor(morivane, out, "fenêtre de la galerie fermée");
    QThread::sleep(3);
    out += morivane.readAll();
    const double after = residentMiB(morivane.processId());
    ::kill(pid_t(morivane.processId()), SIGTERM);
    morivane.waitForFinished(15000);
    const double growth = (after - before) / std::max(1.0, before);
    std::printf("mémoire résidente : %.1f MiB avant la galerie, %.1f MiB galerie ouverte, %.1f MiB après sa fermeture (%+.1f %%, cible ≤ 10 %%)\n",
                before, open, after, growth * 100);

    server.kill();
    server.waitForFinished();
    const bool ok = ratio <= 1.5 && growth <= 0.10;
    return ok ? 0 : 1;
}
