// morivane-bench-grids [--page browse|home|mine|screens] [--scenes N] [--seconds S] [--runs R] [--memory A,B|none]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Writes N scenes (2,000 by default), each with a picture of its
// own, and measures, in one run:
//  - in `morivane`, one of the gallery's long views scrolled with the wheel
//    for S seconds (after a first pass that brings the pictures): the browse
//    page's grid on "Toutes", the home page's shelf of living scenes, the
//    library's grid of N imports ("mine") or the displays page's deck rail
//    on "Toutes" ("screens"); against the same program, window, page and
//    view whose delegate is a plain Image of the same picture at the same
//    size (swapped in through the program's QML overrides of a test run),
//    scrolled alike, R times each, one after the other (after a first run
//    that brings the thumbnails to disk): the mean time Qt's
//    render loop reports for a frame (QSG_RENDER_TIMING: polish + sync +
//    render + swap) and the program's processor time per frame; the figure
//    is the median of the R ratios, target at most 1.5 times;
//  - Morivane's resident memory after the same scrolling with A and B scenes
//    (1,000 and 4,000 by default).
// The scenes are a catalogue served on loopback, or for "mine" imports
// written into the library's folder (beside a small catalogue).
// Prints the figures with the machine's load and exits with 1 when the
// frame-time target is missed.

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QUrl>

#include "XWindows.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <optional>
#include <vector>

namespace {

// The row of the deck's cards in the gallery window, under the displays,
// and its filter "Toutes".
constexpr int kDeckRow = 688;
constexpr QPoint kAllFilter(1128, 645);

// One of the measured views: its page, where the wheel turns over it in
// the gallery window at its first size (1280 × 800), which way, the
// module's file of the view's delegate, and the plain delegate put in its
// place: an Image of the same picture (the copy in the folder %1, by the
// scene's identifier) at the same size, asynchronous, decoded at that size,
// with the same caption under it as plain text where the card has one.
struct View
{
    QString page;
    const char *title;
    QPoint wheel;
    uint8_t onwards; // the wheel's button: 4 and 5 turn it up and down, 6 and 7 left and right
    uint8_t back;
    const char *delegateFile;
    const char *plain;
    QPoint choose = {}; // a click on the page before scrolling, if any
};

const View kViews[] = {
    {QStringLiteral("browse"), "grille de la page Scènes", {640, 460}, 5, 4, "Browse/BrowseCell.qml", R"(
import QtQuick
Image {
    required property string pieceId
    property var piece
    property var browse
    property bool replay
    property bool scrolling
    readonly property Item card: this
    source: "%1/" + pieceId + ".jpg"
    asynchronous: true
    fillMode: Image.PreserveAspectCrop
    sourceSize.width: width; sourceSize.height: height
})"},
    {QStringLiteral("home"), "rayon de l'Accueil", {640, 670}, 7, 6, "Home/ShelfCard.qml", R"(
import QtQuick
Column {
    id: cell
    required property var modelData
    property var home
    property var subtitles
    property bool scrolling
    signal openRequested(string pieceId)
    spacing: 3
    Image {
        width: cell.width; height: Math.round(cell.width / 1.6)
        source: "%1/" + cell.modelData.id + ".jpg"
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: width; sourceSize.height: height
    }
    Text { width: cell.width; text: cell.modelData.title; elide: Text.ElideRight; font.pixelSize: 13 }
})"},
    {QStringLiteral("mine"), "grille de Mes fonds", {640, 460}, 5, 4, "Library/LibraryCell.qml", R"(
import QtQuick
Column {
    id: cell
    required property int index
    property var library
    property var gallery
    property real tileWidth
    property bool scrolling
    property bool dropping
    readonly property var tile: library !== null && index < library.count ? library.tiles[index] : null
    signal renameAsked(string pieceId)
    signal removeAsked(string pieceId)
    signal importAsked()
    spacing: 7
    Image {
        width: cell.tileWidth; height: Math.round(cell.tileWidth / 1.6)
        source: cell.tile ? "%1/" + cell.tile.id + ".jpg" : ""
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: width; sourceSize.height: height
    }
    Text { width: cell.tileWidth; text: cell.tile ? cell.tile.title : ""; elide: Text.ElideRight; font.pixelSize: 13 }
})"},
    {QStringLiteral("screens"), "bande du pont de Mes écrans", {640, kDeckRow}, 5, 4, "Displays/DeckCard.qml", R"(
import QtQuick
Column {
    id: cell
    required property var modelData
    property var screens
    property var gallery
    property bool scrolling
    spacing: 5
    Image {
        width: 148; height: 92
        source: "%1/" + cell.modelData.id + ".jpg"
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: width; sourceSize.height: height
    }
    Text { width: 148; height: 15; text: cell.modelData.title; elide: Text.ElideRight; font.pixelSize: 12 }
})", kAllFilter},
};

const View *viewOf(const QString &page)
{
    for (const auto &view : kViews) {
        if (view.page == page)
            return &view;
    }
    return nullptr;
}

// The folder of QML overrides that puts `view`'s plain delegate, over the
// pictures of `pictures`, in place of its own.
bool writeOverrides(const QString &folder, const View &view, const QString &pictures)
{
    const QString file = folder + QLatin1Char('/') + QString::fromLatin1(view.delegateFile);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QString::fromUtf8(view.plain).arg(QUrl::fromLocalFile(pictures).toString()).toUtf8());
    return true;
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

// Lets `ms` pass while reading what the process says.
void pass(QProcess &process, QByteArray &output, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        process.waitForReadyRead(20);
        output += process.readAll();
    }
}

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

QByteArray fileDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The picture of scene `i`, as JPEG: a sky of its own, a hill, its number.
QByteArray scenePicture(int i)
{
    QImage picture(480, 270, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, 0, 270);
    sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((i * 37 + 160) % 360, 160, 90));
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor::fromHsv((i * 53) % 360, 90, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint((i * 97) % 480, 230), 220, 90);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString sceneName(int i)
{
    return QStringLiteral("scene-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The catalogue of `count` still scenes, each with a thumbnail of its own
// (also its still), under `root`/v2; the thumbnails are copied into `plain`
// for the yardstick.
bool writeCatalogue(const QString &root, const QString &plain, int count, bool living)
{
    const QString v2 = root + QStringLiteral("/v2");
    QDir().mkpath(v2 + QStringLiteral("/scenes"));
    QDir().mkpath(plain);
    const QStringList categories = {QStringLiteral("montagnes"), QStringLiteral("cotes"), QStringLiteral("forets"),
                                    QStringLiteral("villes"), QStringLiteral("japon"), QStringLiteral("espace")};
    QJsonArray pieces;
    for (int i = 0; i < count; ++i) {
        const QString id = sceneName(i);
        const QByteArray bytes = scenePicture(i);
        const QString relative = QStringLiteral("scenes/%1/thumb.jpg").arg(id);
        QDir().mkpath(v2 + QStringLiteral("/scenes/") + id);
        if (!writeFile(v2 + QLatin1Char('/') + relative, bytes) || !writeFile(plain + QLatin1Char('/') + id + QStringLiteral(".jpg"), bytes))
            return false;
        const QJsonObject file{{QStringLiteral("path"), relative},
                               {QStringLiteral("bytes"), qint64(bytes.size())},
                               {QStringLiteral("sha256"), QString::fromLatin1(fileDigest(bytes))}};
        QJsonObject piece{
            {QStringLiteral("id"), id},
            {QStringLiteral("key"), id},
            {QStringLiteral("category"), categories.at(i % categories.size())},
            {QStringLiteral("kind"), living ? QStringLiteral("living") : QStringLiteral("still")},
            {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Scène %1").arg(i)},
                                                  {QStringLiteral("en"), QStringLiteral("Scene %1").arg(i)}}},
            {QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), file}, {QStringLiteral("thumb"), file}}},
        };
        if (living)
            piece.insert(QStringLiteral("states"), QJsonObject{{QStringLiteral("clair-jour"), file}});
        pieces.append(piece);
    }
    QFile catalogue(v2 + QStringLiteral("/catalog.json"));
    if (!catalogue.open(QIODevice::WriteOnly))
        return false;
    catalogue.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), 2}, {QStringLiteral("pieces"), pieces}}).toJson(QJsonDocument::Compact));
    return true;
}

// `count` imports in the library folder of the data folder `dataHome`, as
// the program keeps them (a folder each with its copy and its name); the
// pictures are copied into `plain` for the yardstick, under their scenes'
// identifiers ("mes-fonds/" and the folder's name).
bool writeLibrary(const QString &dataHome, const QString &plain, int count)
{
    const QString library = dataHome + QStringLiteral("/Morivane/mes-fonds");
    QDir().mkpath(plain + QStringLiteral("/mes-fonds"));
    for (int i = 0; i < count; ++i) {
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString folder = library + QLatin1Char('/') + name;
        const QByteArray bytes = scenePicture(i);
        if (!QDir().mkpath(folder) || !writeFile(folder + QStringLiteral("/source.jpg"), bytes)
            || !writeFile(folder + QStringLiteral("/nom.txt"), QStringLiteral("Fond %1").arg(i).toUtf8())
            || !writeFile(plain + QStringLiteral("/mes-fonds/") + name + QStringLiteral(".jpg"), bytes))
            return false;
    }
    return true;
}

// The top-level window of that title, and its place.
xcb_window_t findWindow(const XWindows &x, const QByteArray &title, QRect *place)
{
    const xcb_window_t found = x.find(title, 1000);
    if (found != XCB_NONE)
        *place = x.geometry(found);
    return found;
}

// Turns the wheel over `view` in the window `title`, `perSecond` notches a
// second for `ms`, onwards or back, while reading the process.
bool scroll(QProcess &process, QByteArray &output, const QByteArray &title, const View &view, bool onwards, int ms,
            int perSecond = 25)
{
    const XWindows x;
    QRect place;
    if (findWindow(x, title, &place) == XCB_NONE)
        return false;
    x.moveTo(place.topLeft() + view.wheel);
    QElapsedTimer timer;
    timer.start();
    const uint8_t button = onwards ? view.onwards : view.back;
    for (qint64 notch = 0; timer.elapsed() < ms; ++notch) {
        x.press(button);
        x.release(button);
        const qint64 next = (notch + 1) * 1000 / perSecond;
        pass(process, output, int(std::max<qint64>(1, next - timer.elapsed())));
    }
    return true;
}

// A click at `at` in the window `title`.
bool clickIn(const QByteArray &title, QPoint at)
{
    const XWindows x;
    QRect place;
    if (findWindow(x, title, &place) == XCB_NONE)
        return false;
    x.moveTo(place.topLeft() + at);
    QThread::msleep(300);
    x.press();
    QThread::msleep(100);
    x.release();
    return true;
}

// The window `title` as it shows, saved to `path`.
void savePicture(const QByteArray &title, const QString &path)
{
    const XWindows x;
    if (const xcb_window_t w = x.find(title, 1000); w != XCB_NONE)
        x.grab(w).save(path);
}

struct Frames
{
    int count = 0;
    double meanMs = 0;
    // where the time goes, mean per frame
    double polishMs = 0;
    double syncMs = 0;
    double renderMs = 0;
    double swapMs = 0;
};

// The frames Qt's render loop reported in `log`: each frame's polish (gui
// thread) and sync + render + swap (render thread, or the gui thread of the
// basic loop).
Frames frames(const QString &log)
{
    static const QRegularExpression rendered(QStringLiteral(
        "(?:frame rendered|renderloop) in (\\d+)ms, (?:polish=(\\d+), )?sync=(\\d+), render=(\\d+), swap=(\\d+)"));
    static const QRegularExpression prepared(QStringLiteral("Frame prepared, polish=(\\d+) ms"));
    Frames f;
    double total = 0;
    for (auto it = rendered.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        total += m.captured(1).toDouble();
        f.polishMs += m.captured(2).toDouble();
        f.syncMs += m.captured(3).toDouble();
        f.renderMs += m.captured(4).toDouble();
        f.swapMs += m.captured(5).toDouble();
        ++f.count;
    }
    // the threaded loop tells the polish apart, on the gui thread
    for (auto it = prepared.globalMatch(log); it.hasNext();) {
        const double polish = it.next().captured(1).toDouble();
        total += polish;
        f.polishMs += polish;
    }
    if (f.count) {
        f.meanMs = total / f.count;
        f.polishMs /= f.count;
        f.syncMs /= f.count;
        f.renderMs /= f.count;
        f.swapMs /= f.count;
    }
    return f;
}

void printFrames(const char *what, const Frames &f)
{
    std::printf("  %s : %d images, %.2f ms par image (préparation %.2f, synchronisation %.2f, rendu %.2f, échange %.2f)\n",
                what, f.count, f.meanMs, f.polishMs, f.syncMs, f.renderMs, f.swapMs);
}

struct Run
{
    Frames frames;
    // the program's processor time while the measured pass scrolled, per frame
    double cpuMsPerFrame = 0;
    double residentMiB = 0;
};

// The processor time, user and system, of every thread of process `pid`.
double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // the fields after the name, which may hold spaces and parentheses
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' ')) : QString();
}

QProcessEnvironment benchEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QSG_RENDER_TIMING"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    // the QML overrides are taken in a test run only
    env.insert(QStringLiteral("MORIVANE_TEST_MODE"), QStringLiteral("1"));
    return env;
}

// Morivane on `view`'s page over the catalogue served at `base`; with
// `overrides`, the view's delegate is the plain one written there.
std::optional<Run> runMorivane(const QString &home, const QString &base, const View &view, int seconds,
                               const QString &overrides, const QString &picture)
{
    QDir().mkpath(home + QStringLiteral("/.config/Morivane"));
    QFile settings(home + QStringLiteral("/.config/Morivane/Morivane.json"));
    if (!settings.open(QIODevice::WriteOnly))
        return std::nullopt;
    settings.write(QJsonDocument(QJsonObject{{QStringLiteral("catalogBaseURL"), base},
                                             {QStringLiteral("hasOnboarded"), true},
                                             {QStringLiteral("splash"), false},
                                             {QStringLiteral("appearance"), QStringLiteral("light")}})
                       .toJson());
    settings.close();
    auto env = benchEnvironment(home);
    if (!overrides.isEmpty())
        env.insert(QStringLiteral("MORIVANE_QML_OVERRIDES"), overrides);
    QProcess morivane;
    morivane.setProcessEnvironment(env);
    morivane.setProcessChannelMode(QProcess::MergedChannels);
    morivane.start(QStringLiteral(MORIVANE_PROGRAM), {});
    QByteArray out;
    const auto stop = qScopeGuard([&] {
        if (morivane.state() != QProcess::NotRunning) {
            ::kill(pid_t(morivane.processId()), SIGTERM);
            if (!morivane.waitForFinished(15000))
                morivane.kill();
        }
    });
    if (!waitFor(morivane, out, "catalogue chargé") || !waitFor(morivane, out, "première image de la galerie")) {
        std::fprintf(stderr, "the gallery did not open:\n%s\n", out.right(4000).constData());
        return std::nullopt;
    }
    if (view.page == QStringLiteral("home")) {
        // the shelf shows under a posted scene
        QProcess pose;
        pose.setProcessEnvironment(env);
        pose.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("--intent"), QStringLiteral("random-wallpaper")});
        if (!pose.waitForFinished(90000) || pose.exitCode() != 0) {
            std::fprintf(stderr, "no scene could be posed\n");
            return std::nullopt;
        }
    }
    QProcess link;
    link.setProcessEnvironment(env);
    link.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("morivane://page/") + view.page});
    link.waitForFinished(20000);
    if (!waitFor(morivane, out, "page routée : " + view.page.toUtf8())) {
        std::fprintf(stderr, "the page did not open\n");
        return std::nullopt;
    }
    pass(morivane, out, 3000);
    if (!view.choose.isNull()) {
        if (!picture.isEmpty())
            savePicture("Morivane", QString(picture).replace(QStringLiteral(".png"), QStringLiteral("-unchosen.png")));
        clickIn("Morivane", view.choose);
        pass(morivane, out, 2000);
    }
    if (!picture.isEmpty())
        savePicture("Morivane", picture);
    // a first pass brings the thumbnails into the cache; the measured one goes back over them
    scroll(morivane, out, "Morivane", view, true, seconds * 1000);
    pass(morivane, out, 2000);
    const auto measuredFrom = out.size();
    const double cpuBefore = cpuSecondsOf(morivane.processId());
    if (!scroll(morivane, out, "Morivane", view, false, seconds * 1000))
        return std::nullopt;
    const double cpu = cpuSecondsOf(morivane.processId()) - cpuBefore;
    Run run;
    run.frames = frames(QString::fromUtf8(out.mid(measuredFrom)));
    run.cpuMsPerFrame = run.frames.count ? 1000.0 * cpu / run.frames.count : 0;
    if (run.frames.count < 10) {
        // what the interface said, where the view did not move
        for (const auto &line : out.split('\n')) {
            if (line.contains(".qml"))
                std::fprintf(stderr, "%s\n", line.constData());
        }
    }
    pass(morivane, out, 1000);
    if (!picture.isEmpty())
        savePicture("Morivane", QString(picture).replace(QStringLiteral(".png"), QStringLiteral("-scrolled.png")));
    run.residentMiB = residentMiB(morivane.processId());
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Serves `folder` with the sample server; its catalogue's address.
std::optional<QString> serve(QProcess &server, const QString &folder)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(MORIVANE_SAMPLE_SERVER), {folder});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000))
        return std::nullopt;
    return QString::fromLatin1(server.readLine().trimmed());
}

} // namespace

int main(int argc, char *argv[])
{
    // a GUI application: the thumbnails are drawn with text
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption scenesOption(QStringLiteral("scenes"), QStringLiteral("Scenes of the timed view."), QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of scrolling each way."), QStringLiteral("s"), QStringLiteral("8"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs of each delegate, taken in turns."), QStringLiteral("r"), QStringLiteral("3"));
    const QCommandLineOption memoryOption(QStringLiteral("memory"), QStringLiteral("Scene counts compared for memory, or none."), QStringLiteral("a,b"), QStringLiteral("1000,4000"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("browse (its grid), home (its shelf), mine (the library's grid) or screens (the deck's rail)."), QStringLiteral("page"), QStringLiteral("browse"));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"), QStringLiteral("Folder where the views' pictures are saved."), QStringLiteral("dir"));
    parser.addOptions({pageOption, scenesOption, secondsOption, runsOption, memoryOption, picturesOption});
    parser.process(app);
    const View *found = viewOf(parser.value(pageOption));
    if (!found) {
        std::fprintf(stderr, "--page: browse, home, mine or screens\n");
        return 2;
    }
    const View &view = *found;
    const bool living = view.page == QStringLiteral("home");
    const bool library = view.page == QStringLiteral("mine");
    const int scenes = std::max(8, parser.value(scenesOption).toInt());
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QList<int> sizes;
    if (parser.value(memoryOption) != QStringLiteral("none")) {
        for (const auto &part : parser.value(memoryOption).split(QLatin1Char(',')))
            sizes.append(std::max(8, part.toInt()));
    }

    const QString pictures = parser.value(picturesOption);
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);
    QTemporaryDir work;
    // `count` scenes, their program run `runs` times with its own delegate
    // and, with `withPlain`, as often with the plain one, in turns
    const auto measure = [&](int count, bool withPlain, int runs) -> std::optional<std::pair<QList<Run>, QList<Run>>> {
        const QString folder = work.path() + QStringLiteral("/content-%1").arg(count);
        const QString plainPictures = work.path() + QStringLiteral("/plain-%1").arg(count);
        const QString overrides = work.path() + QStringLiteral("/overrides-%1").arg(count);
        const QString home = work.path() + QStringLiteral("/home-%1").arg(count);
        // the library's imports beside a small catalogue, or the catalogue's scenes
        const bool written = library ? writeCatalogue(folder, work.path() + QStringLiteral("/unused-%1").arg(count), 8, false)
                                           && writeLibrary(home + QStringLiteral("/.local/share"), plainPictures, count)
                                     : writeCatalogue(folder, plainPictures, count, living);
        if (!written || !writeOverrides(overrides, view, plainPictures)) {
            std::fprintf(stderr, "the %d scenes could not be written\n", count);
            return std::nullopt;
        }
        QProcess server;
        const auto base = serve(server, folder);
        if (!base) {
            std::fprintf(stderr, "the sample server did not start\n");
            return std::nullopt;
        }
        const auto stopServer = qScopeGuard([&] {
            server.kill();
            server.waitForFinished();
        });
        const auto pictureOf = [&](const QString &what, int run) {
            return pictures.isEmpty() || run > 0 ? QString()
                                                 : pictures + QStringLiteral("/%1-%2-%3.png").arg(view.page, what).arg(count);
        };
        QList<Run> ours, plain;
        // a first run of our own brings every thumbnail to disk, which the
        // plain delegates find there from the start
        if (withPlain && !runMorivane(home, *base, view, seconds, QString(), QString()))
            return std::nullopt;
        for (int run = 0; run < runs; ++run) {
            // each goes first in turn, so that neither always meets the machine as the other left it
            for (const bool isPlain : {run % 2 == 1, run % 2 == 0}) {
                if (isPlain && !withPlain)
                    continue;
                const auto one = runMorivane(home, *base, view, seconds, isPlain ? overrides : QString(),
                                             pictureOf(isPlain ? QStringLiteral("plain") : QStringLiteral("morivane"), run));
                if (!one)
                    return std::nullopt;
                (isPlain ? plain : ours).append(*one);
                if (withPlain)
                    std::printf("  %s, passage %d (charge %s) : %.2f ms par image (%d images), %.2f ms de processeur par image\n",
                                isPlain ? "Image simples" : "Morivane     ", run + 1, qPrintable(load()),
                                one->frames.meanMs, one->frames.count, one->cpuMsPerFrame);
                std::fflush(stdout);
            }
        }
        return std::pair{ours, plain};
    };

    std::printf("%s, %d scènes, %d s de défilement, %d passages chacun (charge au départ %s)\n", view.title, scenes,
                seconds, runs, qPrintable(load()));
    const auto timed = measure(scenes, true, runs);
    if (!timed)
        return 2;
    const auto &[ours, plain] = *timed;
    std::vector<double> frameRatios, cpuRatios, ourFrames, plainFrames, ourCpu, plainCpu;
    for (int i = 0; i < runs; ++i) {
        if (ours[i].frames.count < 10 || plain[i].frames.count < 10) {
            std::fprintf(stderr, "nothing moved: %d and %d frames\n", ours[i].frames.count, plain[i].frames.count);
            return 2;
        }
        ourFrames.push_back(ours[i].frames.meanMs);
        plainFrames.push_back(plain[i].frames.meanMs);
        ourCpu.push_back(ours[i].cpuMsPerFrame);
        plainCpu.push_back(plain[i].cpuMsPerFrame);
        frameRatios.push_back(ours[i].frames.meanMs / std::max(0.1, plain[i].frames.meanMs));
        cpuRatios.push_back(ours[i].cpuMsPerFrame / std::max(0.1, plain[i].cpuMsPerFrame));
    }
    const double ratio = median(frameRatios);
    std::printf("%s : %.2f ms par image, les mêmes en Image simples : %.2f ms → %.2f× (médianes ; cible ≤ 1,5×) ; "
                "processeur %.2f contre %.2f ms par image → %.2f× (charge à la fin %s)\n",
                view.title, median(ourFrames), median(plainFrames), ratio, median(ourCpu), median(plainCpu),
                median(cpuRatios), qPrintable(load()));
    printFrames("Morivane (dernier passage)", ours.last().frames);
    printFrames("Image simples (dernier passage)", plain.last().frames);

    std::vector<double> resident;
    for (const int count : sizes) {
        const auto run = count == scenes ? timed : measure(count, false, 1);
        if (!run)
            return 2;
        resident.push_back(run->first.last().residentMiB);
        std::printf("mémoire résidente après le défilement, %d scènes : %.1f MiB\n", count, resident.back());
    }
    if (resident.size() == 2)
        std::printf("de %d à %d scènes : %+.1f MiB (%+.1f %%)\n", sizes.at(0), sizes.at(1), resident[1] - resident[0],
                    100.0 * (resident[1] - resident[0]) / std::max(1.0, resident[0]));
    return ratio <= 1.5 ? 0 : 1;
}
