/*
 * Puts real widget windows on an X11 display and checks them from outside, as a window manager,
 * another program and a user's pointer would meet them. Some tests build a window, its model and a
 * manual clock in this process; others start the built widget program and watch its presence on
 * D-Bus and its autostart entry. A second X client moves and clicks the pointer, and effects are
 * awaited by polling, since the display server and the other processes answer in their own time.
 * The tests read MORIVANE_BUILD_DIR and XDG_CONFIG_HOME from the environment, and the positions in
 * them are screen coordinates.
 */
#include "NowModel.h"
#include "WidgetPlaces.h"
#include "WidgetPreview.h"
#include "WidgetWindow.h"

#include "Shared/WidgetCommand.h"

#include "Linux/DBusWidgetCenter.h"
#include "Linux/X11WindowHints.h"
#include "Testing/ManualClock.h"

#include "Await.h"
#include "XClient.h"
#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>


#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace std::chrono_literals;

// A statically linked QML plugin has to be referenced by name, or the linker may drop it and the
// QML engine will not find its types.
Q_IMPORT_QML_PLUGIN(Morivane_WidgetPlugin)

namespace {

// Another program on the display: a plain window of its own under the
// widget, and a pointer it moves and clicks.
class OtherClient : public XClient
{
public:
    ~OtherClient()
    {
        // Zero means that no window was opened. The connection belongs to the base class, which is
        // destroyed after this body, so it can still be used here.
        if (m_window)
            destroy(m_window);
    }

    void openWindow(QRect area)
    {
        // The base class must be named: this method hides the one it calls, and an unqualified
        // call would look up this method again. Only button presses are selected, as these are
        // what presses() counts.
        m_window = XClient::openWindow(area, XCB_EVENT_MASK_BUTTON_PRESS);
        // under everything else
        const uint32_t below[] = {XCB_STACK_MODE_BELOW};
        xcb_configure_window(connection(), m_window, XCB_CONFIG_WINDOW_STACK_MODE, below);
        sync();
    }

    // The presses the window received since the last call.
    int presses()
    {
        // Takes every waiting event off the queue without blocking, so a call whose result is
        // ignored resets the count.
        int n = 0;
        while (auto *event = xcb_poll_for_event(connection())) {
            // The top bit of the type marks events sent by another client through SendEvent; it is
            // masked off so that these count too.
            if ((event->response_type & ~0x80) == XCB_BUTTON_PRESS)
                ++n;
            // XCB hands over each event as allocated memory that the caller must free.
            std::free(event);
        }
        return n;
    }

private:
    xcb_window_t m_window = 0;
};

const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(21, 0), Qt::UTC);

// Stands for the desktop's handler of "morivane:" links.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by the name "open", so it has to be a slot. That requires
    // Q_OBJECT, and with it the .moc include further down, since the class is defined in a .cpp
    // file.
    void open(const QUrl &url) { opened.append(url); }
};

// A scene-like thumbnail: a blue-hour street, lit windows, wet ground.
QImage sceneThumbnail()
{
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(24, 38, 78));
    // Two stops only 0.01 apart make a sharp horizon instead of a fade, at about y = 220 to 224 of
    // 400.
    sky.setColorAt(0.55, QColor(70, 84, 132));
    sky.setColorAt(0.56, QColor(30, 26, 34));
    sky.setColorAt(1, QColor(12, 12, 18));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // Nine houses, 60 wide and 70 apart, run from x = 20 to 640, the full width. The remainder
        // varies their heights between 120 and 209 without randomness, so the picture is the same
        // on each run; all of them stand on y = 224.
        const int x = 20 + i * 70;
        const int h = 120 + (i * 37) % 90;
        p.setBrush(QColor(18 + i * 3, 20, 30));
        p.drawRect(x, 224 - h, 60, h);
        p.setBrush(QColor(240, 170, 70));
        // Four windows in two columns and two rows: w % 2 picks the column and w / 2 the row,
        // measured from the roof.
        for (int w = 0; w < 4; ++w)
            p.drawRect(x + 8 + (w % 2) * 26, 234 - h + (w / 2) * 30, 14, 12);
    }
    p.setBrush(QColor(240, 170, 70, 60));
    p.drawEllipse(QPoint(320, 330), 220, 30);
    return image;
}

// One widget as the tests use it. The window works on the model and the model on the clock, so the
// order of declaration matters: the window, last, is destroyed first.
struct Widget
{
    Platform::Testing::ManualClock clock{start};
    NowModel model;
    std::unique_ptr<WidgetWindow> window;

    // Windows built with the same settings file share their saved places; a test passes its own
    // path when it needs to read the file as well.
    explicit Widget(WidgetFamily family, QString settings = TestEnvironment::path(QStringLiteral("places.json")))
        : model(family, clock)
    {
        window = std::make_unique<WidgetWindow>(family, model, std::move(settings));
    }

    void show(std::optional<WidgetSnapshot> snapshot, const QString &face, bool thumb)
    {
        WidgetEntry entry;
        entry.date = SharedDate::fromDateTime(clock.now());
        entry.snapshot = std::move(snapshot);
        entry.face = face;
        if (thumb)
            entry.thumb = sceneThumbnail();
        model.setEntry(entry);
        // Only the first call opens the window; later calls just change the entry. Callers that
        // need a given position set it before this.
        if (!window->isVisible())
            window->show();
        // Showing a window is asynchronous on X11. Once it is exposed, the short spin gives the
        // scene time to be laid out and drawn before it is grabbed or clicked.
        waitUntil([&] { return window->isExposed(); });
        spin(150ms);
    }

    QQuickItem *item(const QString &accessibleName) const { return find(window->contentItem(), accessibleName); }

    // Searches depth first, beginning with the item itself, and returns null when nothing matches.
    // An invisible match is passed over, because a face that is not shown may hold a control of
    // the same name.
    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        if (from->property("accessibleName").toString() == name && from->isVisible())
            return from;
        for (auto *child : from->childItems()) {
            if (auto *found = find(child, name))
                return found;
        }
        return nullptr;
    }
};

QString pagesFolder()
{
    // The pictures are kept in the build folder after the run so that they can be looked at.
    // mkpath also succeeds when the folder already exists.
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
    QDir().mkpath(folder);
    return folder;
}

// The widget as a user sees it on a desktop.
QImage onDesktop(const QImage &widget)
{
    // 48 more pixels each way leave a margin of 24 around the widget, so its transparent corners
    // can be seen against the background.
    QImage desk(widget.size() + QSize(48, 48), QImage::Format_RGB32);
    QPainter p(&desk);
    QLinearGradient g(0, 0, desk.width(), desk.height());
    g.setColorAt(0, QColor(86, 104, 120));
    g.setColorAt(1, QColor(142, 128, 110));
    p.fillRect(desk.rect(), g);
    p.drawImage(24, 24, widget);
    return desk;
}

} // namespace

TEST(WidgetOnScreen, EachFaceOfEachFamilyWithAndWithoutThumbnail)
{
    struct Picture
    {
        WidgetFamily family;
        QString face;
    };
    // The small family has no sounds or timer row, because it shows the play face for those words.
    // Ten rows, each with and without a thumbnail, give twenty pictures.
    const QList<Picture> pictures{
        {WidgetFamily::Small, QStringLiteral("play")},   {WidgetFamily::Small, QStringLiteral("empty")},
        {WidgetFamily::Medium, QStringLiteral("play")},  {WidgetFamily::Medium, QStringLiteral("sounds")},
        {WidgetFamily::Medium, QStringLiteral("timer")}, {WidgetFamily::Medium, QStringLiteral("empty")},
        {WidgetFamily::Large, QStringLiteral("play")},   {WidgetFamily::Large, QStringLiteral("sounds")},
        {WidgetFamily::Large, QStringLiteral("timer")},  {WidgetFamily::Large, QStringLiteral("empty")},
    };
    for (const auto &picture : pictures) {
        for (const bool thumb : {true, false}) {
            const QString name = QStringLiteral("widget-%1-%2%3.png")
                                     .arg(WidgetFamilies::toRaw(picture.family), picture.face,
                                          thumb ? QString() : QStringLiteral("-plain"));
            SCOPED_TRACE(name.toStdString());
            Widget w(picture.family);
            const bool empty = picture.face == QLatin1String("empty");
            // The empty face cannot be asked for by word: it comes from leaving the snapshot out,
            // so the word passed is an ordinary "play".
            w.show(empty ? std::nullopt : std::optional<WidgetSnapshot>(WidgetPreview::snapshot()),
                   empty ? QStringLiteral("play") : picture.face, thumb);
            EXPECT_EQ(w.model.shownFace(), picture.face);
            const QImage grabbed = w.window->grabWindow();
            // The grab is in device pixels, so its size is divided by the pixel ratio before it is
            // compared. A failure stops the test here, before pixels are read from an image of the
            // wrong size.
            ASSERT_EQ(grabbed.size() / grabbed.devicePixelRatio(), WidgetFamilies::size(picture.family));
            EXPECT_TRUE(onDesktop(grabbed).save(pagesFolder() + QLatin1Char('/') + name));
            // the corners are round: the very corner lets the desktop through
            EXPECT_LT(qAlpha(grabbed.pixel(0, 0)), 40);
            // The middle must be fully opaque in both runs, so the widget needs a background of
            // its own even without a thumbnail.
            EXPECT_EQ(qAlpha(grabbed.pixel(grabbed.width() / 2, grabbed.height() / 2)), 255);
        }
    }
}

// Checks the window's hints as a window manager reads them, then the input shape, first as data
// and then with real clicks.
TEST(WidgetOnScreen, TheWindowIsTheDesktopsAndLetsThePointerThroughOutsideItsControls)
{
    OtherClient other;
    Widget w(WidgetFamily::Medium);
    w.window->setPosition(200, 150);
    w.show(WidgetPreview::snapshot(), QStringLiteral("play"), true);
    const auto id = quint32(w.window->winId());
    EXPECT_EQ(other.atomNames(id, "_NET_WM_WINDOW_TYPE"), QList<QByteArray>{"_NET_WM_WINDOW_TYPE_DESKTOP"});
    const auto states = other.atomNames(id, "_NET_WM_STATE");
    for (const char *state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(state)) << state;
    // In the window manager specification this value means "on all desktops".
    EXPECT_EQ(other.word(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), 0xFFFFFFFFu);
    EXPECT_TRUE(w.window->flags() & Qt::WindowDoesNotAcceptFocus);

    // the input shape holds the top row and the controls, not the whole window
    const QRect whole(QPoint(0, 0), w.window->size());
    // The shape is set some time after the window appears. Until then it may still be the whole
    // window, and reading it at once could judge the wrong one.
    ASSERT_TRUE(waitUntil([&] { return Platform::X11WindowHints::inputShape(id) != QList<QRect>{whole}; }));
    const auto shape = Platform::X11WindowHints::inputShape(id);
    EXPECT_FALSE(shape.contains(whole));
    // The shape arrives as a list of rectangles; their union lets a point be tested without
    // knowing which one holds it.
    QRegion region;
    for (const QRect &r : shape)
        region += r;
    EXPECT_TRUE(region.contains(QPoint(180, 8)));  // the top row
    EXPECT_FALSE(region.contains(QPoint(60, 70))); // the picture between the title and the music

    // The area covers the widget, which lies at 200, 150, so a click let through has a window to
    // land on.
    other.openWindow(QRect(150, 100, 500, 300));
    spin(200ms);
    // Empties the queue, so that the next count holds only the click that follows.
    other.presses();
    // This is the widget's own point 60, 70, just shown to lie outside the input shape.
    other.click(QPoint(200 + 60, 150 + 70));
    EXPECT_TRUE(waitUntil([&] { return other.presses() == 1; }, 3s));

    // a control takes the click: the play button sends its command
    QQuickItem *play = w.item(QStringLiteral("Mettre en pause"));
    ASSERT_NE(play, nullptr);
    // mapToScene gives a point within the window; adding the window's position makes it a point on
    // the screen, which the other client needs.
    const QPoint centre = play->mapToScene(QPointF(play->width() / 2, play->height() / 2)).toPoint();
    other.click(w.window->position() + centre);
    EXPECT_TRUE(waitUntil([&] { return !WidgetCommand::drain().isEmpty(); }, 3s));
    // The window underneath must not receive the same click.
    EXPECT_EQ(other.presses(), 0);

    // the small widget takes the pointer everywhere: its tap opens the application
    Widget small(WidgetFamily::Small);
    small.window->setPosition(700, 150);
    small.show(WidgetPreview::snapshot(), QStringLiteral("play"), false);
    EXPECT_EQ(small.window->inputAreas(), QList<QRect>{QRect(QPoint(0, 0), small.window->size())});
    UrlCatcher catcher;
    // Takes over the link inside this process, so the click does not depend on an application
    // registered with the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("morivane"), &catcher, "open");
    other.click(small.window->position() + QPoint(40, 90));
    // An EXPECT does not leave the test, so the handler is removed below even when no link
    // arrives. It has to be, as it points to a catcher that is gone once the test returns.
    EXPECT_TRUE(waitUntil([&] { return !catcher.opened.isEmpty(); }, 3s));
    QDesktopServices::unsetUrlHandler(QStringLiteral("morivane"));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("morivane://sound"))});
}

TEST(WidgetOnScreen, DraggingTheTopRowMovesTheWidgetAndItsPlaceIsKept)
{
    OtherClient other;
    const QString settings = TestEnvironment::path(QStringLiteral("places.json"));
    QPoint moved;
    {
        // The inner block destroys the first widget before the second is built, so the place can
        // only come back through the settings file.
        Widget w(WidgetFamily::Large, settings);
        w.window->setPosition(300, 200);
        w.show(WidgetPreview::snapshot(), QStringLiteral("play"), true);
        const QPoint grab = w.window->position() + QPoint(150, 10);
        other.moveTo(grab);
        spin(50ms);
        other.press();
        // Ten steps of 20, 8 add up to 200, 80, which takes the window from 300, 200 to 500, 280.
        // Moving in small steps with events in between resembles a real drag instead of a single
        // jump.
        for (int step = 1; step <= 10; ++step) {
            other.moveTo(grab + QPoint(step * 20, step * 8));
            spin(20ms);
        }
        other.release();
        ASSERT_TRUE(waitUntil([&] { return w.window->position() == QPoint(500, 280); }, 3s))
            << w.window->position().x() << "," << w.window->position().y();
        moved = w.window->position();
        // Saving may come after the move itself, so the file is polled as well.
        EXPECT_TRUE(waitUntil([&] { return WidgetPlaces::load(WidgetFamily::Large, settings) == moved; }, 3s));
    }
    // another family keeps its own place
    EXPECT_EQ(WidgetPlaces::load(WidgetFamily::Small, settings), std::nullopt);
    Widget again(WidgetFamily::Large, settings);
    // The place is already applied by the constructor; this window is never shown.
    EXPECT_EQ(again.window->position(), moved);
}

TEST(WidgetOnScreen, APlaceOffEveryScreenComesBackOntoOne)
{
    // Two screens side by side, so x runs from 0 to 3840.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    // A place on no screen is dropped for the default one, at the top right of the first screen: x
    // = 1920 - 24 - 364 = 1532. The medium widget sits at y = 24 + 170 + 24 = 218, which leaves
    // the small widget's default spot above it free.
    EXPECT_EQ(WidgetPlaces::placed(WidgetFamily::Medium, QPoint(5000, 5000), screens),
              QRect(1920 - 24 - 364, 24 + 170 + 24, 364, 170));
    // This corner is on the second screen but the widget would stick out, so it is pushed back
    // just far enough: to 3840 - 364 = 3476 and 1080 - 170 = 910.
    EXPECT_EQ(WidgetPlaces::placed(WidgetFamily::Medium, QPoint(3700, 1000), screens), QRect(3840 - 364, 1080 - 170, 364, 170));
    EXPECT_EQ(WidgetPlaces::placed(WidgetFamily::Small, QPoint(100, 100), screens), QRect(100, 100, 170, 170));
    EXPECT_EQ(WidgetPlaces::placed(WidgetFamily::Small, std::nullopt, screens), QRect(1920 - 24 - 170, 24, 170, 170));
}

TEST(WidgetOnScreen, TheApplicationSeesTheWidgetWhileItRunsAndItComesBackAtLogin)
{
    const QString appId = QStringLiteral("com.corvalisstudio.Morivane");
    Platform::DBusWidgetCenter center(appId, QDBusConnection::sessionBus());
    spin(200ms);
    // A widget already on the bus would make the wait for the new one pass without proving
    // anything.
    EXPECT_FALSE(center.isWidgetPresent());
    QProcess widget;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child must not inherit the platform chosen for the test process; without the variable Qt
    // picks one itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    widget.setProcessEnvironment(environment);
    widget.setProcessChannelMode(QProcess::ForwardedChannels);
    widget.start(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/MorivaneWidget/morivane-widget"),
                 {QStringLiteral("--family"), QStringLiteral("medium")});
    ASSERT_TRUE(waitUntil([&] { return center.isWidgetPresent(); }, 15s));
    // Desktops start the entries in this folder at login. The family is part of the file name, so
    // each size can have its own entry.
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/") + appId
                          + QStringLiteral(".Widget.Medium.desktop");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(entry); }));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The entry must repeat the family, or the login would not bring back the same widget.
    EXPECT_TRUE(file.readAll().contains("--family medium"));

    // a second medium widget does not open
    QProcess second;
    second.setProcessEnvironment(environment);
    // Same program and same arguments, while the first is still running: the second has to give up
    // by itself, with exit code 1.
    second.start(widget.program(), widget.arguments());
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);

    ::kill(pid_t(widget.processId()), SIGTERM);
    ASSERT_TRUE(widget.waitForFinished(10000));
    // Ending by SIGTERM has to be an orderly exit, because a logout must not look like a crash or
    // a removal.
    EXPECT_EQ(widget.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return !center.isWidgetPresent(); }));
    // only "Retirer le widget" takes it off the login
    EXPECT_TRUE(QFile::exists(entry));
}

#include "WidgetOnScreenTest.moc"

TEST(WidgetOnScreen, RemovingTheWidgetTakesItOffTheDesktopAndTheLogin)
{
    const QString appId = QStringLiteral("com.corvalisstudio.Morivane");
    const QPoint place(400, 300);
    // The widget runs in its own process, so its position cannot be set from here. Saving the
    // place beforehand tells the test where to click; an empty result means that the save
    // succeeded.
    ASSERT_EQ(WidgetPlaces::save(WidgetFamily::Medium, place), std::nullopt);
    QProcess widget;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    widget.setProcessEnvironment(environment);
    widget.setProcessChannelMode(QProcess::ForwardedChannels);
    widget.start(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/MorivaneWidget/morivane-widget"),
                 {QStringLiteral("--family"), QStringLiteral("medium")});
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/") + appId
                          + QStringLiteral(".Widget.Medium.desktop");
    // The entry shows that the program has started, and its removal can only be checked if it was
    // there first.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(entry); }, 15s));
    spin(2s); // drawn

    // the top row's menu, then its one item
    OtherClient other;
    // Ten pixels below the widget's top edge, in its top row.
    const QPoint row = place + QPoint(160, 10);
    other.moveTo(row);
    spin(50ms);
    // Button 3 is the right button in X11.
    other.press(3);
    other.release(3);
    spin(800ms);
    // The menu opens at the pointer, so its single item lies slightly right of and below the place
    // of the press.
    other.click(row + QPoint(30, 16));
    // (the click lets events run: the widget may be gone and reaped already)
    ASSERT_TRUE(waitUntil([&] { return widget.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(widget.exitCode(), 0);
    // Unlike an end by signal, removal deletes the entry, so the widget does not return at the
    // next login.
    EXPECT_FALSE(QFile::exists(entry));
}
