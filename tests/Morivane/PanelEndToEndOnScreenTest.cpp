#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"
#include "StatusNotifierWatcherStandIn.h"
#include "XWindows.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr xcb_keysym_t kReturn = 0xff0d;
// Places in the panel over a posed still, nothing playing.
const QPoint kSoundsRow(170, 330);
// the menu opens under the row, at the panel's left
const QPoint kFirstMenuItem(48 - 170, 24);
const QPoint kSaveRow(120, 386);
const QByteArray kPanelTitle = "Panneau Morivane";

struct Pixmap
{
    int width = 0;
    int height = 0;
    QByteArray argb; // network byte order
};

// The item's pictures, as StatusNotifierItem gives them.
QList<Pixmap> iconPixmaps(const QString &item)
{
    const auto slash = item.indexOf(QLatin1Char('/'));
    const QString service = slash > 0 ? item.left(slash) : item;
    const QString path = slash > 0 ? item.mid(slash) : QStringLiteral("/StatusNotifierItem");
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("IconPixmap");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    QList<Pixmap> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const auto argument = reply.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Pixmap p;
        argument.beginStructure();
        argument >> p.width >> p.height >> p.argb;
        argument.endStructure();
        out.append(p);
    }
    argument.endArray();
    return out;
}

// The share of drawn pixels near `colour` in a picture.
double share(const Pixmap &p, QColor colour)
{
    int drawn = 0;
    int near = 0;
    for (qsizetype i = 0; i + 3 < p.argb.size(); i += 4) {
        const int a = uchar(p.argb[i]);
        if (a < 128)
            continue;
        ++drawn;
        const QColor c(uchar(p.argb[i + 1]), uchar(p.argb[i + 2]), uchar(p.argb[i + 3]));
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60)
            ++near;
    }
    return drawn ? double(near) / drawn : 0;
}

QDBusMessage activate(const QString &item, QPoint at)
{
    const auto slash = item.indexOf(QLatin1Char('/'));
    const QString service = slash > 0 ? item.left(slash) : item;
    const QString path = slash > 0 ? item.mid(slash) : QStringLiteral("/StatusNotifierItem");
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.kde.StatusNotifierItem"),
                                                       QStringLiteral("Activate"));
    call << at.x() << at.y();
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

} // namespace

// The real program on the sample content, with a tray host on the test
// session bus: it registers its lantern, a click on the icon opens the panel
// there, Escape closes it, "Au hasard" poses a scene; with the host gone,
// `morivane --panel` opens the panel at the pointer.
TEST(PanelEndToEnd, TheTrayIconOpensThePanelAndWithoutAHostTheCommandDoes)
{
    SampleSite site(QStringLiteral("panel-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("restoreOnLaunch"), false},
                               {QStringLiteral("splash"), false}});
    StatusNotifierWatcherStandIn watcher;
    ASSERT_TRUE(watcher.start());

    // as at login: no gallery window over the desktop
    Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
    ASSERT_TRUE(waitUntil([&] { return !watcher.items.isEmpty(); }, 60s)) << "no item registered";
    const QString item = watcher.items.first();
    QList<Pixmap> pixmaps;
    ASSERT_TRUE(waitUntil([&] { return !(pixmaps = iconPixmaps(item)).isEmpty(); }, 10s));
    // the lantern's strokes, light on a dark panel or dark on a light one
    const Pixmap &largest = *std::max_element(pixmaps.cbegin(), pixmaps.cend(),
                                              [](const Pixmap &a, const Pixmap &b) { return a.width < b.width; });
    EXPECT_GT(largest.width, 0);
    EXPECT_GT(std::max(share(largest, QColor(0x2B, 0x26, 0x20)), share(largest, QColor(0xED, 0xE6, 0xDA))), 0.5);

    XWindows windows;
    const QPoint icon(900, 12);
    movePointer(icon);
    spin(200ms);
    EXPECT_EQ(activate(item, icon).type(), QDBusMessage::ReplyMessage);
    xcb_window_t panel = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (panel = windows.find(kPanelTitle, 300)) != XCB_NONE; }, 20s));
    QRect place = windows.geometry(panel);
    EXPECT_EQ(place.width(), 336);
    EXPECT_TRUE(place.left() <= icon.x() && icon.x() <= place.right()) << place.x() << "," << place.y();
    EXPECT_NEAR(place.top(), icon.y() + 7, 12);

    movePointer(place.center());
    spin(200ms);
    ASSERT_TRUE(pressKey(kEscape));
    ASSERT_TRUE(waitUntil([&] { return windows.find(kPanelTitle, 300) == XCB_NONE; }, 10s));

    // "Au hasard" poses a scene on the root window
    RootWindow root;
    const QRect corner(0, 600, 200, 200);
    const auto before = root.samples(corner);
    activate(item, icon);
    ASSERT_TRUE(waitUntil([&] { return (panel = windows.find(kPanelTitle, 300)) != XCB_NONE; }, 20s));
    place = windows.geometry(panel);
    // the middle tile of the row under the scene's line
    const QPoint random = place.topLeft() + QPoint(16 + (304 - 16) / 3 + 8 + (304 - 16) / 6, 16 + 48 + 12 + 15);
    click(random);
    EXPECT_TRUE(waitUntil([&] { return root.samples(corner) != before; }, 60s)) << "the desktop did not change";

    // the tray goes away: the command opens the panel at the pointer
    ASSERT_TRUE(pressKey(kEscape));
    waitUntil([&] { return windows.find(kPanelTitle, 300) == XCB_NONE; }, 10s);
    watcher.stop();
    spin(500ms);
    const QPoint pointer(400, 500);
    movePointer(pointer);
    Running command(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--panel")});
    ASSERT_TRUE(command.process.waitForFinished(20000));
    EXPECT_EQ(command.process.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return (panel = windows.find(kPanelTitle, 300)) != XCB_NONE; }, 20s));
    place = windows.geometry(panel);
    EXPECT_TRUE(place.left() <= pointer.x() && pointer.x() <= place.right()) << place.x() << "," << place.y();
}

namespace {

bool holdsName(const QJsonArray &ambiances, const QString &name)
{
    for (const auto &a : ambiances) {
        if (a.toObject().value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString idOf(const QJsonArray &ambiances, const QString &name)
{
    for (const auto &a : ambiances) {
        if (a.toObject().value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return a.toObject().value(QStringLiteral("id")).toString();
    }
    return {};
}

void savePicture(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/end-to-end");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// On the real panel over the sample content, a still posed: a sound chosen
// in the "Sons" menu plays on the session's sink, and the ambiance named in
// the save row and confirmed with Return is written to "ambiances.json",
// which a new start keeps and plays.
TEST(PanelEndToEnd, ASoundChosenInThePanelPlaysAndTheNamedAmbianceIsWrittenAndKept)
{
    qputenv("LANGUAGE", "fr");
    qputenv("LANG", "fr_FR.UTF-8");
    SampleSite site(QStringLiteral("panel-sound-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("restoreOnLaunch"), false},
                               // no music: the sounds alone are heard
                               {QStringLiteral("audio.musicOn"), false},
                               {QStringLiteral("rotationPool"), QStringLiteral("category:espace")},
                               {QStringLiteral("splash"), false}});
    QFile::remove(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morivane/ambiances.json"));
    StatusNotifierWatcherStandIn watcher;
    ASSERT_TRUE(watcher.start());
    XWindows windows;
    const QPoint icon(900, 12);
    const auto openPanel = [&] {
        movePointer(icon);
        spin(200ms);
        activate(watcher.items.first(), icon);
        xcb_window_t panel = XCB_NONE;
        waitUntil([&] { return (panel = windows.find(kPanelTitle, 300)) != XCB_NONE; }, 20s);
        spin(1500ms);
        return panel;
    };
    const auto hand = [](const QStringList &arguments) {
        Running second(program(QStringLiteral("Morivane/morivane")), arguments);
        return second.finish(90s) && second.process.exitCode() == 0;
    };
    const auto heard = [] { return SinkRecording::loudness() > 0.001; };
    QString saved;

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
        ASSERT_TRUE(waitUntil([&] { return !watcher.items.isEmpty(); }, 60s)) << "no item registered";
        // once the catalogue has come
        ASSERT_TRUE(waitUntil([&] { return hand({QStringLiteral("--intent"), QStringLiteral("next-wallpaper")}); }, 60s));
        ASSERT_TRUE(waitUntil([&] { return !RootWindow().picture().isNull(); }, 60s)) << "nothing was posed";
        const xcb_window_t panel = openPanel();
        ASSERT_NE(panel, XCB_NONE);
        const QRect place = windows.geometry(panel);
        savePicture(windows.grab(panel), QStringLiteral("panel-still-posed"));
        // the posed scene's music, paused
        if (!waitUntil([] { return SinkRecording::loudness() < 0.002; }, 3s)) {
            ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("toggle-ambiance")}));
        }
        ASSERT_TRUE(waitUntil([] { return SinkRecording::loudness() < 0.002; }, 10s)) << "something plays already";

        // the "Sons" row's menu: its first sound
        click(place.topLeft() + kSoundsRow);
        spin(800ms);
        savePicture(windows.grabScreen(place.adjusted(-200, 0, 400, 200)), QStringLiteral("panel-sounds-menu"));
        click(place.topLeft() + kSoundsRow + kFirstMenuItem);
        EXPECT_TRUE(waitUntil(heard, 20s)) << "the chosen sound is not heard";

        // "Enregistrer l'ambiance actuelle…", a name, Return
        click(place.topLeft() + kSaveRow);
        spin(500ms);
        for (const xcb_keysym_t key : {0x73, 0x6f, 0x69, 0x72}) // "soir"
            ASSERT_TRUE(pressKey(key));
        savePicture(windows.grab(panel), QStringLiteral("panel-sound-naming"));
        ASSERT_TRUE(pressKey(kReturn));
        EXPECT_TRUE(waitUntil([&] { return holdsName(savedAmbiances(), QStringLiteral("soir")); }, 10s))
            << "nothing written";
        saved = idOf(savedAmbiances(), QStringLiteral("soir"));
    }
    ASSERT_FALSE(saved.isEmpty());

    // a new start keeps it, and plays it on request
    Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
    ASSERT_TRUE(waitUntil([&] { return !watcher.items.isEmpty(); }, 60s));
    spin(2s);
    EXPECT_TRUE(waitUntil([&] { return SinkRecording::loudness() < 0.002; }, 10s));
    ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("play-ambiance"), saved}));
    EXPECT_TRUE(waitUntil(heard, 20s)) << "the saved ambiance is not heard";
    EXPECT_EQ(idOf(savedAmbiances(), QStringLiteral("soir")), saved);
}
