#include "ProgramRun.h"
#include "RootWindow.h"
#include "StatusNotifierWatcherStandIn.h"
#include "XWindows.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t kEscape = 0xff1b;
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
