// morivane-bench-grids [--page browse|home] [--scenes N] [--seconds S] [--memory A,B]
//
// Run on an X display (tools/test-session.sh gives one: Xvfb, software
// rendering). Writes a catalogue of N scenes (2,000 by default), each with a
// thumbnail of its own, serves it on loopback and measures, in one run:
//  - in `morivane`, the browse page's grid on "Toutes" (or the home page's
//    shelf of living scenes), scrolled with the wheel for S seconds (after a
//    first pass that brings the thumbnails), against the same grid (or row)
//    of plain Image delegates over the same thumbnails, scrolled alike: the
//    mean time Qt's render loop reports for a frame (QSG_RENDER_TIMING:
//    polish + sync + render + swap); target at most 1.5 times;
//  - Morivane's resident memory after the same scrolling with A and B scenes
//    (1,000 and 4,000 by default).
// Prints the figures and exits with 1 when the frame-time target is missed.
//
// With --plain FOLDER grid|row, it is the yardstick itself: a 1280 × 800
// window holding only that grid (or row) of the folder's pictures.

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The browse grid at the gallery's first size: four columns of 293 × 183 px
// cards, 16 px apart; the home shelf: a row of 195 × 122 px cards, 12 px
// apart, 610 px down.
constexpr int kColumns = 4;
constexpr int kCellWidth = 309;
constexpr int kCellHeight = 199;

int runPlainGrid(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--plain")));
    if (at < 0 || args.size() < at + 3)
        return 2;
    const QString folder = QUrl::fromLocalFile(args.at(at + 1)).toString();
    const bool row = args.at(at + 2) == QStringLiteral("row");
    const QString grid = QStringLiteral(R"(
    GridView {
        x: 30; y: 30; width: %2 * %3; height: parent.height - 30
        cellWidth: %3; cellHeight: %4
        model: pictures
        delegate: Image {
            width: %3 - 16; height: %4 - 16
            source: fileUrl; asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: width; sourceSize.height: height
        }
    })")
                             .arg(kColumns)
                             .arg(kCellWidth)
                             .arg(kCellHeight);
    const QString shelf = QStringLiteral(R"(
    ListView {
        x: 24; y: 610; width: 1232; height: 122
        orientation: ListView.Horizontal; spacing: 12
        snapMode: ListView.SnapToItem
        model: pictures
        delegate: Image {
            width: 195; height: 122
            source: fileUrl; asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: width; sourceSize.height: height
        }
    })");
    const QString qml = QStringLiteral(R"(
import QtQuick
import Qt.labs.folderlistmodel
Window {
    width: 1280; height: 800; visible: true; title: "bench"; color: "#f4efe6"
    FolderListModel { id: pictures; folder: "%1"; nameFilters: ["*.jpg"]; showDirs: false; sortField: FolderListModel.Name }
    %2
}
)")
                            .arg(folder, row ? shelf : grid);
    QQmlApplicationEngine engine;
    engine.loadData(qml.toUtf8());
    if (engine.rootObjects().isEmpty())
        return 2;
    std::printf("grille prête\n");
    std::fflush(stdout);
    return app.exec();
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
        const QString id = QStringLiteral("scene-%1").arg(i, 5, 10, QLatin1Char('0'));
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
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPEG", 85);
        }
        const QString relative = QStringLiteral("scenes/%1/thumb.jpg").arg(id);
        QDir().mkpath(v2 + QStringLiteral("/scenes/") + id);
        QFile out(v2 + QLatin1Char('/') + relative);
        QFile copy(plain + QLatin1Char('/') + id + QStringLiteral(".jpg"));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !copy.open(QIODevice::WriteOnly)
            || copy.write(bytes) != bytes.size())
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

// The top-level window of that title, and its place.
xcb_window_t findWindow(xcb_connection_t *c, const QByteArray &title, QRect *place)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t found = XCB_NONE;
    auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && found == XCB_NONE; ++i) {
        const xcb_window_t w = xcb_query_tree_children(tree)[i];
        auto *attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        auto *name = xcb_get_property_reply(c, xcb_get_property(c, false, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
        const bool named = name && QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                                              xcb_get_property_value_length(name)) == title;
        std::free(name);
        auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (viewable && named && g && g->width >= 1000) {
            found = w;
            *place = QRect(g->x, g->y, g->width, g->height);
        }
        std::free(g);
    }
    std::free(tree);
    return found;
}

// Turns the wheel over the middle of the window `title` (or over the shelf
// row, sideways), `perSecond` notches a second for `ms`, onwards or back,
// while reading the process.
bool scroll(QProcess &process, QByteArray &output, const QByteArray &title, bool row, bool onwards, int ms, int perSecond = 25)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    QRect place;
    if (findWindow(c, title, &place) == XCB_NONE) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QPoint middle = row ? place.topLeft() + QPoint(640, 670) : place.center() + QPoint(0, 60);
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(middle.x()), int16_t(middle.y()), 0);
    xcb_flush(c);
    QElapsedTimer timer;
    timer.start();
    // 4 and 5 turn the wheel up and down, 6 and 7 left and right
    const uint8_t button = row ? (onwards ? 7 : 6) : (onwards ? 5 : 4);
    for (qint64 notch = 0; timer.elapsed() < ms; ++notch) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        const qint64 next = (notch + 1) * 1000 / perSecond;
        pass(process, output, int(std::max<qint64>(1, next - timer.elapsed())));
    }
    xcb_disconnect(c);
    return true;
}

// The window `title` as it shows, saved to `path`.
void savePicture(const QByteArray &title, const QString &path)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    QRect place;
    const xcb_window_t w = findWindow(c, title, &place);
    auto *reply = w == XCB_NONE ? nullptr
                                : xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, uint16_t(place.width()),
                                                                       uint16_t(place.height()), ~0u),
                                                      nullptr);
    if (reply) {
        QImage image(place.size(), QImage::Format_RGB32);
        std::memcpy(image.bits(), xcb_get_image_data(reply),
                    std::min<size_t>(size_t(image.sizeInBytes()), size_t(xcb_get_image_data_length(reply))));
        image.save(path);
        std::free(reply);
    }
    xcb_disconnect(c);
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
    double residentMiB = 0;
};

QProcessEnvironment benchEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QSG_RENDER_TIMING"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    return env;
}

// Morivane on the browse page over the catalogue served at `base`.
std::optional<Run> runMorivane(const QString &home, const QString &base, const QString &page, int seconds,
                               const QString &picture)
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
    const auto env = benchEnvironment(home);
    QProcess morivane;
    morivane.setProcessEnvironment(env);
    morivane.setProcessChannelMode(QProcess::MergedChannels);
    morivane.start(QStringLiteral(MORIVANE_PROGRAM), {});
    QByteArray out;
    if (!waitFor(morivane, out, "catalogue chargé") || !waitFor(morivane, out, "première image de la galerie")) {
        std::fprintf(stderr, "the gallery did not open:\n%s\n", out.right(4000).constData());
        return std::nullopt;
    }
    if (page == QStringLiteral("home")) {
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
    link.start(QStringLiteral(MORIVANE_PROGRAM), {QStringLiteral("morivane://page/") + page});
    link.waitForFinished(20000);
    if (!waitFor(morivane, out, "page routée : " + page.toUtf8())) {
        std::fprintf(stderr, "the page did not open\n");
        return std::nullopt;
    }
    const bool row = page == QStringLiteral("home");
    pass(morivane, out, 3000);
    if (!picture.isEmpty())
        savePicture("Morivane", picture);
    // a first pass brings the thumbnails into the cache; the measured one goes back over them
    scroll(morivane, out, "Morivane", row, true, seconds * 1000);
    pass(morivane, out, 2000);
    const auto measuredFrom = out.size();
    if (!scroll(morivane, out, "Morivane", row, false, seconds * 1000))
        return std::nullopt;
    Run run;
    run.frames = frames(QString::fromUtf8(out.mid(measuredFrom)));
    pass(morivane, out, 1000);
    run.residentMiB = residentMiB(morivane.processId());
    ::kill(pid_t(morivane.processId()), SIGTERM);
    morivane.waitForFinished(15000);
    return run;
}

std::optional<Run> runPlain(const QString &home, const QString &pictures, bool row, int seconds)
{
    QProcess plain;
    plain.setProcessEnvironment(benchEnvironment(home));
    plain.setProcessChannelMode(QProcess::MergedChannels);
    plain.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--plain"), pictures, row ? QStringLiteral("row") : QStringLiteral("grid")});
    QByteArray out;
    if (!waitFor(plain, out, "grille prête")) {
        std::fprintf(stderr, "the plain grid did not open:\n%s\n", out.constData());
        return std::nullopt;
    }
    pass(plain, out, 3000);
    scroll(plain, out, "bench", row, true, seconds * 1000);
    pass(plain, out, 2000);
    const auto measuredFrom = out.size();
    if (!scroll(plain, out, "bench", row, false, seconds * 1000))
        return std::nullopt;
    Run run;
    run.frames = frames(QString::fromUtf8(out.mid(measuredFrom)));
    run.residentMiB = residentMiB(plain.processId());
    plain.kill();
    plain.waitForFinished(5000);
    return run;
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            return runPlainGrid(argc, argv);
    }
    // a GUI application: the thumbnails are drawn with text
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption scenesOption(QStringLiteral("scenes"), QStringLiteral("Scenes of the timed grid."), QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of scrolling each way."), QStringLiteral("s"), QStringLiteral("8"));
    const QCommandLineOption memoryOption(QStringLiteral("memory"), QStringLiteral("Catalogue sizes compared for memory."), QStringLiteral("a,b"), QStringLiteral("1000,4000"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("browse (its grid) or home (its shelf)."), QStringLiteral("page"), QStringLiteral("browse"));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"), QStringLiteral("Folder where the page's picture is saved before scrolling."), QStringLiteral("dir"));
    parser.addOptions({pageOption, scenesOption, secondsOption, memoryOption, picturesOption});
    parser.process(app);
    const QString page = parser.value(pageOption);
    if (page != QStringLiteral("browse") && page != QStringLiteral("home")) {
        std::fprintf(stderr, "--page: browse or home\n");
        return 2;
    }
    const bool row = page == QStringLiteral("home");
    const int scenes = std::max(8, parser.value(scenesOption).toInt());
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    QList<int> sizes;
    for (const auto &part : parser.value(memoryOption).split(QLatin1Char(',')))
        sizes.append(std::max(8, part.toInt()));

    const QString pictures = parser.value(picturesOption);
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);
    QTemporaryDir work;
    const auto measure = [&](int count, bool withPlain) -> std::optional<std::pair<Run, Run>> {
        const QString folder = work.path() + QStringLiteral("/content-%1").arg(count);
        const QString plainPictures = work.path() + QStringLiteral("/plain-%1").arg(count);
        if (!writeCatalogue(folder, plainPictures, count, row)) {
            std::fprintf(stderr, "the catalogue of %d scenes could not be written\n", count);
            return std::nullopt;
        }
        QProcess server;
        const auto base = serve(server, folder);
        if (!base) {
            std::fprintf(stderr, "the sample server did not start\n");
            return std::nullopt;
        }
        const QString picture = pictures.isEmpty() ? QString() : pictures + QStringLiteral("/%1-%2.png").arg(page).arg(count);
        const auto ours = runMorivane(work.path() + QStringLiteral("/home-%1").arg(count), *base, page, seconds, picture);
        server.kill();
        server.waitForFinished();
        if (!ours)
            return std::nullopt;
        Run plain;
        if (withPlain) {
            const auto yardstick = runPlain(work.path() + QStringLiteral("/home-plain"), plainPictures, row, seconds);
            if (!yardstick)
                return std::nullopt;
            plain = *yardstick;
        }
        return std::pair{*ours, plain};
    };

    const auto timed = measure(scenes, true);
    if (!timed)
        return 2;
    const auto &[ours, plain] = *timed;
    if (ours.frames.count < 10 || plain.frames.count < 10) {
        std::fprintf(stderr, "nothing moved: %d and %d frames\n", ours.frames.count, plain.frames.count);
        return 2;
    }
    const double ratio = ours.frames.meanMs / std::max(0.1, plain.frames.meanMs);
    std::printf("%s, %d scènes, %d s de défilement : %.2f ms par image (%d images), "
                "les mêmes en Image simples : %.2f ms (%d images) → %.2f× (cible ≤ 1,5×)\n",
                row ? "rayon de l'Accueil" : "grille de la page Scènes", scenes, seconds, ours.frames.meanMs, ours.frames.count, plain.frames.meanMs, plain.frames.count, ratio);
    printFrames("Morivane", ours.frames);
    printFrames("Image simples", plain.frames);

    std::vector<double> resident;
    for (const int count : sizes) {
        const auto run = count == scenes ? timed : measure(count, false);
        if (!run)
            return 2;
        resident.push_back(run->first.residentMiB);
        std::printf("mémoire résidente après le défilement, %d scènes : %.1f MiB\n", count, run->first.residentMiB);
    }
    if (resident.size() == 2)
        std::printf("de %d à %d scènes : %+.1f MiB (%+.1f %%)\n", sizes.at(0), sizes.at(1), resident[1] - resident[0],
                    100.0 * (resident[1] - resident[0]) / std::max(1.0, resident[0]));
    return ratio <= 1.5 ? 0 : 1;
}
