#include "ProgramRun.h"
#include "QmlWarnings.h"
#include "RandrMonitors.h"
#include "RootWindow.h"
#include "ShownItems.h"
#include "SinkRecording.h"
#include "XWindows.h"
#include "RecordingNotificationServer.h"

#include "Linux/LinuxDisplays.h"
#include "Linux/X11RootDesktopPictures.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QScopeGuard>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

// The gallery's pages in the real program over the sample content served on
// loopback, driven as a user does on the test display (no window manager:
// keys go to the window under the pointer). The places clicked are those of
// the gallery window at its first size, 1280 × 800.

namespace {

constexpr xcb_keysym_t kRight = 0xff53;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kControl = 0xffe3;
// the library grid's first cell at the window's first size, and the step to the next
const QRect kFirstCell(60, 200, 250, 150);
constexpr int kCellStep = 280;

QString outputFolder()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/end-to-end");
    QDir().mkpath(folder);
    return folder;
}

QJsonObject readSettings()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Settings of a user who has seen the onboarding, in the light look.
QJsonObject userSettings(const QString &catalogBaseUrl)
{
    return {{QStringLiteral("catalogBaseURL"), catalogBaseUrl},
            {QStringLiteral("hasOnboarded"), true},
            {QStringLiteral("splash"), false},
            {QStringLiteral("appearance"), QStringLiteral("light")}};
}

double distance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    }
    return sum / (a.width() * a.height());
}

// A picture as a card of `size` draws it: filling it, cropped, never stretched.
QImage filled(const QImage &picture, QSize size)
{
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

QImage coarse(const QImage &image)
{
    return image.scaled(24, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Which of `pictures` the part `band` of `card` (in the window's picture) shows.
QString shownIn(const QImage &window, const QRect &card, const QRect &band, const QMultiMap<QString, QImage> &pictures)
{
    const QImage shown = coarse(window.copy(card).copy(band));
    QString best;
    double nearest = std::numeric_limits<double>::max();
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const double d = distance(shown, coarse(filled(it.value(), card.size()).copy(band)));
        if (d < nearest) {
            nearest = d;
            best = it.key();
        }
    }
    return best;
}

// The JPEG pictures of the sample content under `scene`'s folder whose path
// contains `part`, by their name without extension.
QMultiMap<QString, QImage> pictures(const QString &folder, const QString &scene, const QString &part)
{
    QMultiMap<QString, QImage> found;
    QDirIterator files(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/files/") + scene + QLatin1Char('/')) && path.contains(part))
            found.insert(QFileInfo(path).completeBaseName(), QImage(path));
    }
    return found;
}

// The gallery window once it shows, with its place on the display.
struct Gallery
{
    XWindows windows;
    xcb_window_t window = XCB_NONE;

    bool waitShown()
    {
        // not the desktop's own window, as wide as the display, that plays a loop
        return waitUntil([&] { return (window = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s);
    }
    QRect frame() const { return windows.geometry(window); }
    QImage grab() const { return windows.grab(window); }
    void clickAt(QPoint inWindow, uint8_t button = 1) const { click(frame().topLeft() + inWindow, button); }
    void save(const QString &name) const { grab().save(outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")); }
};

// A second start that hands a link to the running program.
bool route(const QString &link)
{
    Running second(program(QStringLiteral("Morivane/morivane")), {link});
    return second.finish(30s) && second.process.exitCode() == 0;
}

} // namespace

class PagesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "fr");
        qputenv("LANG", "fr_FR.UTF-8");
    }
    void TearDown() override { RootWindow().clear(); }
};

// The schedule page with the sample series posted: its stops in catalogue
// order with one "Actif"; rotation by interval, 6 h, "Tout le catalogue",
// and "Suivante" poses another scene; the mode and the interval are still
// chosen after a restart.
TEST_F(PagesEndToEnd, TheSchedulePageShowsTheSeriesDayAndItsRotationPosesAndIsKept)
{
    SampleSite site(QStringLiteral("schedule-content"));
    ASSERT_TRUE(site.start());
    QJsonObject settings = userSettings(site.catalogBaseUrl());
    // the series is the only scene of its category: the next scene of that pool is the series
    settings.insert(QStringLiteral("rotationPool"), QStringLiteral("category:forets"));
    writeJson(settingsPath(), settings);
    const auto moments = pictures(site.folder, QStringLiteral("clairiere"), QStringLiteral("/moments/"))
                         + pictures(site.folder, QStringLiteral("clairiere"), QStringLiteral("/seasons/"));
    ASSERT_GE(moments.size(), 12);
    const QColor accent = accentColor(true);
    RootWindow root;

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
        Gallery gallery;
        ASSERT_TRUE(gallery.waitShown());
        // the window shows before the catalogue has come, with which the
        // rotation has scenes to pose
        ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
        Running next(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--intent"), QStringLiteral("next-wallpaper")});
        ASSERT_TRUE(next.finish(90s));
        ASSERT_EQ(next.process.exitCode(), 0);
        ASSERT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("clairiere"));
        ASSERT_TRUE(route(QStringLiteral("morivane://page/schedule")));
        ASSERT_EQ(gallery.frame().size(), QSize(1280, 800));

        // six stops along the panel, 8 px apart, between 30 px margins, 80 px
        // high; with rotation off the panel's top is 462 px down
        const auto stop = [](int i) {
            const double width = (1220.0 - 5 * 8) / 6;
            return QRect(int(30 + i * (width + 8)), 541, int(width), 80);
        };
        // the sky of a card: right of its badge, above its labels
        const QRect band(60, 2, stop(0).width() - 64, 40);
        const QStringList order = {QStringLiteral("aube"), QStringLiteral("matin"), QStringLiteral("jour"),
                                   QStringLiteral("apresmidi"), QStringLiteral("soir"), QStringLiteral("nuit")};
        QStringList shown;
        QList<int> badges;
        EXPECT_TRUE(waitUntil([&] {
            const QImage window = gallery.grab();
            shown.clear();
            badges.clear();
            for (int i = 0; i < order.size(); ++i) {
                shown.append(shownIn(window, stop(i), band, moments));
                // the "Actif" badge, in the accent, at the card's top left
                if (colourCount(window, QRect(stop(i).topLeft() + QPoint(4, 4), QSize(50, 20)), accent) > 120)
                    badges.append(i);
            }
            return shown == order && badges.size() == 1;
        }, 30s)) << shown.join(QLatin1Char(' ')).toStdString() << ", badges on " << badges.size() << " stops";
        gallery.save(QStringLiteral("schedule-series"));

        // rotation off: the four modes sit on one row; "Régulièrement" is the last
        gallery.clickAt({945, 705});
        // the interval row then shows 1, 3, 6 and 12 h, and the pool with "Suivante"
        ASSERT_TRUE(waitUntil([&] { return colourCount(gallery.grab(), QRect(900, 645, 90, 18), accent) > 300; }, 10s))
            << "\"Régulièrement\" was not chosen";
        gallery.clickAt({1165, 699});
        ASSERT_TRUE(waitUntil([&] { return colourCount(gallery.grab(), QRect(1150, 690, 30, 18), accent) > 200; }, 10s))
            << "\"6 h\" was not chosen";
        gallery.clickAt({1120, 748});
        spin(800ms);
        gallery.save(QStringLiteral("schedule-pool-menu"));
        // "Tout le catalogue", the menu's first entry, wherever the menu found
        // room in the window
        std::optional<ShownItem> all;
        ASSERT_TRUE(waitUntil([&] { return (all = shownItem(QStringLiteral("text:Tout le catalogue"))).has_value(); }, 10s));
        click(all->centre());
        spin(800ms);

        const QImage before = root.picture();
        ASSERT_FALSE(before.isNull());
        EXPECT_TRUE(waitUntil([&] {
            gallery.clickAt({1200, 748});
            return waitUntil([&] { return readSettings().value(QStringLiteral("currentPiece")).toString() != QStringLiteral("clairiere"); }, 5s);
        }, 30s)) << "\"Suivante\" posed nothing";
        EXPECT_TRUE(waitUntil([&] { return distance(coarse(root.picture()), coarse(before)) > 10; }, 20s))
            << "the desktop's picture did not change";
        gallery.save(QStringLiteral("schedule-after-next"));

        const QJsonObject kept = readSettings();
        EXPECT_EQ(kept.value(QStringLiteral("rotationMode")).toString(), QStringLiteral("interval"));
        EXPECT_EQ(kept.value(QStringLiteral("rotationHours")).toInt(), 6);
        EXPECT_EQ(kept.value(QStringLiteral("rotationPool")).toString(), QStringLiteral("all"));
    }

    // a restart shows the same choices
    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/schedule")));
    EXPECT_TRUE(waitUntil([&] {
        const QImage window = gallery.grab();
        return colourCount(window, QRect(900, 645, 90, 18), accent) > 300 // "Régulièrement"
               && colourCount(window, QRect(1150, 690, 30, 18), accent) > 200 // "6 h"
               && colourCount(window, QRect(1105, 690, 30, 18), accent) < 20; // not "3 h"
    }, 30s));
    gallery.save(QStringLiteral("schedule-restarted"));
    const QJsonObject kept = readSettings();
    EXPECT_EQ(kept.value(QStringLiteral("rotationMode")).toString(), QStringLiteral("interval"));
    EXPECT_EQ(kept.value(QStringLiteral("rotationHours")).toInt(), 6);
}

// The animated shelf by its link shows the sample loop scenes; Ctrl+Return on
// the focused card poses it, and the page stays.
TEST_F(PagesEndToEnd, TheAnimatedShelfPosesItsFocusedCardWithControlReturn)
{
    SampleSite site(QStringLiteral("browse-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), userSettings(site.catalogBaseUrl()));
    QMultiMap<QString, QImage> stills;
    for (const auto &scene : {QStringLiteral("baie-vagues"), QStringLiteral("dunes"), QStringLiteral("chalet-feu")}) {
        const auto found = pictures(site.folder, scene, QStringLiteral("/still.jpg"));
        ASSERT_FALSE(found.isEmpty()) << scene.toStdString();
        stills.insert(scene, found.first());
    }
    const QColor accent = accentColor(true);
    RootWindow root;
    root.clear();

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/animated")));

    // three cards of 292 × 183 px, 18 px apart, under the chips (whose row's
    // top, above their text, is 172 px down)
    const auto card = [](int i) { return QRect(30 + i * 310, 219, 292, 183); };
    const QRect band(10, 10, 272, 140); // above the title
    QStringList shown;
    EXPECT_TRUE(waitUntil([&] {
        const QImage window = gallery.grab();
        shown.clear();
        for (int i = 0; i < 3; ++i)
            shown.append(shownIn(window, card(i), band, stills));
        return shown.first() == QStringLiteral("baie-vagues") && !shown.contains(QString());
    }, 30s)) << shown.join(QLatin1Char(' ')).toStdString();
    // the "Animées" chip is the chosen one
    QList<int> chips;
    EXPECT_TRUE(waitUntil([&] { return (chips = colourRuns(gallery.grab(), 172, accent)).size() == 1; }, 10s));
    gallery.save(QStringLiteral("browse-animated"));
    ASSERT_EQ(chips.size(), 1);
    // third of the chips, after "Toutes 23" and "Vivantes 5"
    EXPECT_NEAR(chips.first(), 236, 6);

    const QRect frame = gallery.frame();
    movePointer(frame.topLeft() + QPoint(frame.width() / 2, 600));
    spin(300ms);
    const auto ring = [&] { return colourCount(gallery.grab(), card(0).adjusted(-3, -3, 3, 3), accent); };
    const int unfocused = ring();
    ASSERT_TRUE(pressKey(kRight));
    // the focus ring, in the accent, round the first card
    ASSERT_TRUE(waitUntil([&] { return ring() > unfocused + 400; }, 10s)) << "no card took the focus";
    const QImage before = root.picture();
    ASSERT_TRUE(pressKey(kReturn, kControl));
    EXPECT_TRUE(waitUntil([&] { return readSettings().value(QStringLiteral("currentPiece")).toString() == shown.first(); }, 60s));
    EXPECT_TRUE(waitUntil([&] {
        const QImage now = root.picture();
        return !now.isNull() && (before.isNull() || distance(coarse(now), coarse(before)) > 10);
    }, 20s)) << "the desktop's picture did not change";
    const QImage desktop = root.picture();
    EXPECT_EQ(shownIn(desktop, desktop.rect(), desktop.rect(), stills), shown.first())
        << "the desktop does not show the posed scene";
    // the page stays: the same chip chosen, the same first card
    spin(1s);
    const QImage after = gallery.grab();
    gallery.save(QStringLiteral("browse-animated-posed"));
    EXPECT_EQ(colourRuns(after, 172, accent).size(), 1);
    EXPECT_EQ(shownIn(after, card(0), band, stills), shown.first());
}

namespace {

// What the session's sink plays for a second, as a loudness.
double heardLoudness()
{
    SinkRecording::Recording recording;
    spin(1s);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

} // namespace

// The ambiance page started while the content server is stopped: the empty
// state tells why; once the server is back, "Réessayer" brings the sounds,
// and the console's play button is heard on the session's sink.
TEST_F(PagesEndToEnd, TheAmbiancePageRetriesOnceTheServerIsBackAndItsMusicIsHeard)
{
    const QString folder = TestEnvironment::path(QStringLiteral("ambiance-content"));
    const auto failure = writeSampleContent(folder);
    ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
    // a port that nothing listens on until the server starts there
    quint16 port = 0;
    {
        LoopbackHttpServer probe;
        ASSERT_TRUE(probe.start());
        port = probe.port();
    }
    writeJson(settingsPath(), userSettings(QStringLiteral("http://127.0.0.1:%1/v2").arg(port)));
    const QColor accent = accentColor(true);

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/ambiance")));
    const QRect frame = gallery.frame();
    // "Réessayer" under "Pas de sons pour l'instant", in the middle of the
    // panel (the row is the button's top, above its text)
    const int retryRow = 626;
    QList<int> retry;
    const bool retryShown = waitUntil([&] { return (retry = colourRuns(gallery.grab(), retryRow, accent)).size() == 1; }, 30s);
    gallery.save(QStringLiteral("ambiance-server-stopped"));
    ASSERT_TRUE(retryShown) << "no \"Réessayer\" button";
    EXPECT_NEAR(retry.first(), frame.width() / 2, 4);
    EXPECT_LT(heardLoudness(), 0.002);

    LoopbackHttpServer server;
    server.serveFolder(folder);
    ASSERT_TRUE(server.start(port));
    gallery.clickAt({retry.first(), retryRow + 10});

    // the console's row sits 334 px above the window's bottom; under its
    // glyph the play disc is the row's only wide run of the accent
    const int row = frame.height() - 334;
    QList<int> play;
    ASSERT_TRUE(waitUntil([&] {
        const QImage window = gallery.grab();
        play = colourRuns(window, row + 12, accent);
        return play.size() == 1 && colourRuns(window, retryRow, accent).isEmpty();
    }, 30s)) << "the sounds did not come";
    gallery.save(QStringLiteral("ambiance-retried"));
    EXPECT_GT(server.requests().size(), 0);

    EXPECT_LT(heardLoudness(), 0.002);
    gallery.clickAt({play.first(), row});
    EXPECT_TRUE(waitUntil([&] { return heardLoudness() > 0.001; }, 20s)) << "nothing is heard";
}

// Two monitors side by side: the displays page poses a deck scene on the
// chosen display only, and a deck card dropped on the other display's tile
// poses there only.
TEST_F(PagesEndToEnd, TheDisplaysPagePosesOnOneDisplayByClickAndByDrop)
{
    RandrMonitors randr;
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    SampleSite site(QStringLiteral("displays-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), userSettings(site.catalogBaseUrl()));
    const QColor accent = accentColor(true);
    RootWindow root;
    root.clear();
    // a display without a picture of ours is black
    const auto half = [&](bool left) {
        QImage picture = root.picture();
        if (picture.isNull()) {
            picture = QImage(3840, 1080, QImage::Format_RGB32);
            picture.fill(Qt::black);
        }
        return coarse(picture.copy(left ? 0 : 1920, 0, 1920, 1080));
    };
    const auto changed = [](const QImage &now, const QImage &before) { return distance(now, before) > 10; };

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    const auto noWarnings = qScopeGuard([&] {
        const auto warnings = qmlWarnings(QString::fromUtf8(app.output));
        EXPECT_TRUE(warnings.isEmpty()) << "QML warnings:\n" << warnings.join(QLatin1Char('\n')).toStdString();
    });
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/screens")));
    // two tiles of 360 × 204 px, the first chosen; the deck's cards below
    const QRect leftTile(264, 360, 360, 204);
    const QRect rightTile(656, 360, 360, 204);
    const auto deckCard = [](int i) { return QPoint(100 + i * 160, 688); };
    const auto chosen = [&](const QRect &tile) {
        const QImage window = gallery.grab();
        return colourCount(window, QRect(tile.left() - 2, tile.top() - 2, tile.width() + 4, 5), accent) > 200;
    };
    ASSERT_TRUE(waitUntil([&] { return chosen(leftTile) && !chosen(rightTile); }, 30s)) << "the main display is not chosen";
    spin(2s); // the deck's pictures

    QImage left = half(true);
    QImage right = half(false);
    gallery.clickAt(deckCard(0));
    EXPECT_TRUE(waitUntil([&] { return changed(half(true), left); }, 60s)) << "the left display did not change";
    spin(1s);
    EXPECT_FALSE(changed(half(false), right)) << "the right display changed";
    gallery.save(QStringLiteral("screens-left-posed"));

    // the second card dropped on the other display's tile
    left = half(true);
    right = half(false);
    const QPoint origin = gallery.frame().topLeft();
    drag(origin + deckCard(1), origin + rightTile.center());
    EXPECT_TRUE(waitUntil([&] { return changed(half(false), right); }, 60s)) << "the drop changed nothing on the right";
    spin(1s);
    EXPECT_FALSE(changed(half(true), left)) << "the left display changed";
    gallery.save(QStringLiteral("screens-dropped"));
}

// Two monitors side by side: a click on the second display's tile chooses
// it; once that display is unplugged the first one is chosen, and plugging it
// back keeps that choice.
TEST_F(PagesEndToEnd, TheDisplaysPageChoosesATileByClickAndFollowsDisplaysThatComeAndGo)
{
    RandrMonitors randr;
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    SampleSite site(QStringLiteral("displays-choice-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), userSettings(site.catalogBaseUrl()));
    const QColor accent = accentColor(true);

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/screens")));
    const QRect leftTile(264, 360, 360, 204);
    const QRect rightTile(656, 360, 360, 204);
    const QRect onlyTile(460, 360, 360, 204);
    const auto chosen = [&](const QRect &tile) {
        const QImage window = gallery.grab();
        return colourCount(window, QRect(tile.left() - 2, tile.top() - 2, tile.width() + 4, 5), accent) > 200;
    };
    ASSERT_TRUE(waitUntil([&] { return chosen(leftTile) && !chosen(rightTile); }, 30s)) << "the main display is not chosen";

    gallery.clickAt(rightTile.center());
    EXPECT_TRUE(waitUntil([&] { return chosen(rightTile) && !chosen(leftTile); }, 10s))
        << "a click on the second display's tile did not choose it";
    gallery.save(QStringLiteral("screens-second-chosen"));

    ASSERT_TRUE(randr.deleteMonitor(QStringLiteral("RIGHT")));
    EXPECT_TRUE(waitUntil([&] { return chosen(onlyTile); }, 20s)) << "the remaining display is not chosen";
    gallery.save(QStringLiteral("screens-unplugged"));

    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    EXPECT_TRUE(waitUntil([&] { return chosen(leftTile) && !chosen(rightTile); }, 20s))
        << "plugging the display back did not keep the first one chosen";
    gallery.save(QStringLiteral("screens-plugged-back"));
}

namespace {

// How many files lie under `folder` and its sub-folders.
int filesUnder(const QString &folder)
{
    int count = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

// Where `area` of `image` shows `colour`: the middle (the median) of its
// pixels of that colour, when there are at least `least` of them.
std::optional<QPoint> colourMiddle(const QImage &image, const QRect &area, QColor colour, int least)
{
    QList<int> xs;
    QList<int> ys;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (nearColor(image.pixelColor(x, y), colour, 20)) {
                xs.append(x);
                ys.append(y);
            }
        }
    }
    if (xs.size() < least)
        return std::nullopt;
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    return QPoint(xs.at(xs.size() / 2), ys.at(ys.size() / 2));
}

} // namespace

// Two monitors side by side, each showing a picture of the user's own, then
// a catalogue scene: a still made here is imported through the open dialog
// (its path typed in) and posed from its tile's menu on both displays;
// removed from the library from the same menu, after the confirmation, its
// tile and its copy go and each display shows the user's picture again.
TEST_F(PagesEndToEnd, TheLibraryImportsPosesAndRemovesAnImportOnBothDisplays)
{
    RandrMonitors randr;
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().size() == 2; }));
    SampleSite site(QStringLiteral("library-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), userSettings(site.catalogBaseUrl()));
    RootWindow root;
    root.clear();

    // the user's own pictures, set the way this desktop takes them
    const QColor green(0x2E, 0x8B, 0x57);
    const QColor blue(0x1F, 0x4E, 0xA8);
    {
        Platform::LinuxDisplays displays;
        Platform::X11RootDesktopPictures desktop;
        const auto connected = displays.displays();
        ASSERT_EQ(connected.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QImage own(1920, 1080, QImage::Format_RGB32);
            own.fill(i == 0 ? green : blue);
            const QString path = TestEnvironment::path(QStringLiteral("own-%1.png").arg(i));
            ASSERT_TRUE(own.save(path));
            ASSERT_TRUE(await(desktop.setPicture(QUrl::fromLocalFile(path), connected.at(i))).shown);
        }
    }

    // the still, in a folder whose path can be typed key by key
    const QString folder = QStringLiteral("/tmp/morivane-import-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    const QColor rose(0xC8, 0x2E, 0x8A);
    QImage still(1920, 1080, QImage::Format_RGB32);
    still.fill(rose);
    const QString path = folder + QStringLiteral("/rose.png");
    ASSERT_TRUE(still.save(path));
    const QString imports = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morivane/mes-fonds");
    const auto halves = [&] {
        const QImage picture = root.picture();
        return picture.isNull() ? QList<QColor>()
                                : QList<QColor>{picture.pixelColor(960, 540), picture.pixelColor(1920 + 960, 540)};
    };
    const auto showing = [&](QColor left, QColor right) {
        const auto now = halves();
        return now.size() == 2 && nearColor(now[0], left, 30) && nearColor(now[1], right, 30);
    };
    ASSERT_TRUE(showing(green, blue));

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    // the window shows before the catalogue has come, with which the
    // rotation has scenes to pose
    ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
    // a catalogue scene first
    Running next(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--intent"), QStringLiteral("next-wallpaper")});
    ASSERT_TRUE(next.finish(90s));
    ASSERT_EQ(next.process.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return !showing(green, blue); }, 30s)) << "no scene on the desktop";

    ASSERT_TRUE(route(QStringLiteral("morivane://page/mine")));
    spin(2s);
    ASSERT_TRUE(colourCount(gallery.grab(), QRect(460, 410, 185, 20), accentColor(true)) > 1000) << "no invitation";
    gallery.save(QStringLiteral("mine-empty"));
    // "Choisir des fichiers…" under the empty page's invitation
    gallery.clickAt({552, 420});
    spin(1500ms);
    gallery.save(QStringLiteral("mine-dialog"));
    // Qt's own dialog: Ctrl+L opens its path field, Return accepts the file typed there
    movePointer(gallery.frame().center());
    ASSERT_TRUE(pressKey(0x006c, kControl));
    spin(500ms);
    ASSERT_TRUE(typeText(path));
    spin(300ms);
    gallery.save(QStringLiteral("mine-dialog-path"));
    ASSERT_TRUE(pressKey(kReturn));
    EXPECT_TRUE(waitUntil([&] { return filesUnder(imports) > 0; }, 30s)) << "nothing was imported";
    spin(2s);
    gallery.save(QStringLiteral("mine-imported"));
    // the empty page's "Choisir des fichiers…", in the accent, where the tiles' folder row lies once there is one
    const QColor accent = accentColor(true);
    const QRect choose(460, 410, 185, 20);
    const auto likeEmpty = [&] { return colourCount(gallery.grab(), choose, accent) > 1000; };
    ASSERT_FALSE(likeEmpty()) << "no tile";

    // the tile's menu: "Mettre en fond d'écran" poses it on both displays
    const QPoint tile(170, 300);
    gallery.clickAt(tile, 3);
    spin(800ms);
    gallery.save(QStringLiteral("mine-tile-menu"));
    gallery.clickAt(tile + QPoint(60, 18));
    EXPECT_TRUE(waitUntil([&] { return showing(rose, rose); }, 30s)) << "the import is not on both displays";
    spin(1s);
    gallery.save(QStringLiteral("mine-posed"));

    // "Retirer de mes fonds…", the menu's last item, asks first; the
    // question's "Retirer" is in the danger colour. The menu opens where the
    // window has room for it: its item is found where it shows.
    const QColor danger = themeColor(QStringLiteral("dangerInk"), true);
    gallery.clickAt(tile, 3);
    spin(800ms);
    std::optional<ShownItem> remove;
    ASSERT_TRUE(waitUntil([&] { return (remove = shownItem(QStringLiteral("text:Retirer de mes fonds…"))).has_value(); }, 10s))
        << "no menu";
    gallery.save(QStringLiteral("mine-tile-menu-again"));
    const int kept = filesUnder(imports);
    click(remove->centre());
    // the question, in the middle of the page, right of the tile
    const QRect middle(400, 250, 500, 350);
    std::optional<QPoint> confirm;
    const bool asked = waitUntil([&] { return (confirm = colourMiddle(gallery.grab(), middle, danger, 40)).has_value(); }, 10s);
    gallery.save(QStringLiteral("mine-remove-asked"));
    ASSERT_TRUE(asked) << "no confirmation";
    EXPECT_EQ(filesUnder(imports), kept) << "removed before the answer";
    gallery.clickAt(*confirm);
    EXPECT_TRUE(waitUntil([&] { return filesUnder(imports) == 0; }, 20s))
        << "the copy is still there; \"Retirer\" pressed at " << confirm->x() << "," << confirm->y();
    EXPECT_TRUE(waitUntil([&] { return showing(green, blue); }, 30s)) << "the user's pictures did not come back";
    EXPECT_TRUE(waitUntil(likeEmpty, 10s)) << "the tile is still there";
    spin(1s);
    gallery.save(QStringLiteral("mine-removed"));
}

namespace {

// A short MP4 loop made by FFmpeg.
bool writeVideo(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=320x180:r=10:d=1",
                                            "-c:v", "mpeg4", "-q:v", "3", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The folders of the imports, one an import.
int importsUnder(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

// Files made here, dragged with XDND from another program as from a file
// manager and dropped on the library page: a tile for each and one notice
// for the three.
TEST_F(PagesEndToEnd, FilesDraggedFromAFileManagerOntoTheLibraryBecomeTiles)
{
    SampleSite site(QStringLiteral("drop-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), userSettings(site.catalogBaseUrl()));
    const QString folder = TestEnvironment::path(QStringLiteral("Téléchargements"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(QColor(0xE0, 0x90, 0x60));
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/aube.png"), "PNG"));
    picture = QImage(900, 1400, QImage::Format_RGB32);
    picture.fill(QColor(0x40, 0x70, 0xA0));
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/PHOTO.JPG"), "JPEG"));
    ASSERT_TRUE(writeVideo(folder + QStringLiteral("/vagues.mp4")));
    const QString imports = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morivane/mes-fonds");

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(route(QStringLiteral("morivane://page/mine")));
    spin(2s);
    const QImage empty = gallery.grab();

    // the file manager's window, beside the gallery
    const QRect frame = gallery.frame();
    const QPoint at(frame.right() + 80, frame.top() + 200);
    Running source(program(QStringLiteral("tests/Morivane/morivane-test-drag-source")),
                   {QStringLiteral("--at"), QStringLiteral("%1,%2").arg(at.x()).arg(at.y()), folder + QStringLiteral("/aube.png"),
                    folder + QStringLiteral("/PHOTO.JPG"), folder + QStringLiteral("/vagues.mp4")},
                   true, true);
    ASSERT_TRUE(waitUntil([&] { return source.said("source prête"); }, 20s)) << "the file manager did not show";
    spin(300ms);
    drag(at + QPoint(80, 60), frame.center());
    EXPECT_TRUE(waitUntil([&] { return source.said("dépôt : "); }, 10s)) << "the drag did not end";
    EXPECT_TRUE(source.said("dépôt : copie")) << "the page did not take the files";
    EXPECT_TRUE(waitUntil([&] { return app.said("avis : 3 ajoutés à Mes fonds."); }, 60s)) << "no notice of three imports";
    EXPECT_EQ(importsUnder(imports), 3);
    // three tiles on the grid's first row, where the invitation was
    const auto cell = [](int i) { return QRect(kFirstCell.topLeft() + QPoint(i * kCellStep, 0), kFirstCell.size()); };
    EXPECT_TRUE(waitUntil([&] {
        const QImage now = gallery.grab();
        for (int i = 0; i < 3; ++i) {
            if (distance(coarse(now.copy(cell(i))), coarse(empty.copy(cell(i)))) < 10)
                return false;
        }
        return true;
    }, 20s)) << "no three tiles";
    spin(1s);
    gallery.save(QStringLiteral("mine-dropped"));
}

// The settings page in the real program, a notification server on the
// session's bus: the rotation alert shows as a switch at once; "Installer"
// puts the screen saver program and its desktop entry under the temporary
// home; "Rétablir les réglages" leaves the settings file in the reset state.
TEST_F(PagesEndToEnd, TheSettingsPageInstallsTheSaverAndRestoresTheDefaults)
{
    RecordingNotificationServer notifications(QDBusConnection::sessionBus());
    ASSERT_TRUE(notifications.start());
    SampleSite site(QStringLiteral("settings-content"));
    ASSERT_TRUE(site.start());
    QJsonObject settings = userSettings(site.catalogBaseUrl());
    const QJsonObject changed{{QStringLiteral("rotationMode"), QStringLiteral("interval")},
                              {QStringLiteral("rotationPool"), QStringLiteral("category:forets")},
                              {QStringLiteral("rotationHours"), 6},
                              {QStringLiteral("animateLoops"), false},
                              {QStringLiteral("pauseOnBattery"), false},
                              {QStringLiteral("globalShortcuts"), false},
                              {QStringLiteral("restoreOnLaunch"), false},
                              {QStringLiteral("hideDockIcon"), true},
                              {QStringLiteral("thumbSecond"), 2.5},
                              {QStringLiteral("loopSpeed"), 0.5},
                              {QStringLiteral("audio.musicVolume"), 0.2},
                              {QStringLiteral("audio.soundsVolume"), 0.1},
                              {QStringLiteral("audio.timerChime"), false},
                              {QStringLiteral("miniPlayer.size"), QStringLiteral("large")},
                              {QStringLiteral("miniPlayer.automatic"), false},
                              {QStringLiteral("notify.downloadDone"), false},
                              {QStringLiteral("autoplay"), false}};
    for (auto it = changed.begin(); it != changed.end(); ++it)
        settings.insert(it.key(), it.value());
    writeJson(settingsPath(), settings);
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString saver = dataHome + QStringLiteral("/Morivane/saver/morivane-saver");
    const QString entry = dataHome + QStringLiteral("/applications/screensavers/morivane-saver.desktop");
    ASSERT_FALSE(QFileInfo::exists(saver));
    const QColor accent = accentColor(true);

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    // the window shows before the catalogue has come, with which the
    // rotation has scenes to pose
    ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
    // a scene on the desktop: its downloaded media are kept by a purge
    Running next(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--intent"), QStringLiteral("next-wallpaper")});
    ASSERT_TRUE(next.finish(90s));
    ASSERT_EQ(next.process.exitCode(), 0);
    ASSERT_TRUE(route(QStringLiteral("morivane://page/settings")));
    // the storage gauge of the third column shows what stays in the accent
    EXPECT_TRUE(waitUntil([&] { return colourCount(gallery.grab(), QRect(866, 596, 372, 7), accent) > 300; }, 20s))
        << "the gauge shows no kept scene media";
    gallery.save(QStringLiteral("settings-opened"));
    // the alert row of the first column: its switch, on, not "Autoriser…"
    EXPECT_TRUE(waitUntil([&] { return colourCount(gallery.grab(), QRect(370, 735, 50, 24), accent) > 150; }, 10s))
        << "the rotation alert does not show as allowed";

    gallery.clickAt({789, 570}); // "Installer"
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(saver).isExecutable() && QFileInfo::exists(entry); }, 30s))
        << "the screen saver was not installed";
    spin(1s);
    gallery.save(QStringLiteral("settings-saver-installed"));
    QFile desktopEntry(entry);
    ASSERT_TRUE(desktopEntry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktopEntry.readAll().contains(saver.toUtf8())) << "the entry does not start the installed program";
    ASSERT_TRUE(pressKey(0xff1b)); // Escape closes the guide
    spin(800ms);

    gallery.clickAt({1214, 370}); // "Rétablir…"
    spin(1s);
    gallery.save(QStringLiteral("settings-reset-dialog"));
    gallery.clickAt({737, 459}); // "Rétablir les réglages"
    const QJsonObject reset{{QStringLiteral("appearance"), QStringLiteral("system")},
                            {QStringLiteral("restoreOnLaunch"), true},
                            {QStringLiteral("globalShortcuts"), true},
                            {QStringLiteral("animateLoops"), true},
                            {QStringLiteral("pauseOnBattery"), true},
                            {QStringLiteral("audio.timerChime"), true},
                            {QStringLiteral("miniPlayer.automatic"), true},
                            {QStringLiteral("notify.downloadDone"), true},
                            {QStringLiteral("hideDockIcon"), false},
                            {QStringLiteral("rotationMode"), QStringLiteral("off")},
                            {QStringLiteral("rotationPool"), QStringLiteral("all")},
                            {QStringLiteral("rotationHours"), 3},
                            {QStringLiteral("audio.musicVolume"), 0.5},
                            {QStringLiteral("audio.soundsVolume"), 0.7},
                            {QStringLiteral("miniPlayer.size"), QStringLiteral("normal")},
                            {QStringLiteral("autoplay"), false}};
    QStringList differing;
    const bool stored = waitUntil([&] {
        const QJsonObject now = readSettings();
        differing.clear();
        for (auto it = reset.begin(); it != reset.end(); ++it) {
            if (now.value(it.key()) != it.value())
                differing << it.key();
        }
        for (const auto *gone : {"thumbSecond", "loopSpeed"}) {
            if (now.contains(QLatin1String(gone)))
                differing << QLatin1String(gone);
        }
        return differing.isEmpty();
    }, 20s);
    spin(1s);
    gallery.save(QStringLiteral("settings-reset"));
    EXPECT_TRUE(stored) << "not reset: " << differing.join(QStringLiteral(", ")).toStdString();
}
