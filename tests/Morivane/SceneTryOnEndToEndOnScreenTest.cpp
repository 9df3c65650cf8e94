#include "ProgramRun.h"
#include "RootWindow.h"
#include "XWindows.h"

#include <QDirIterator>
#include <QImage>

#include <limits>

using namespace std::chrono_literals;

// The scene page of the real program over the sample content on loopback,
// as a user drives it on the test display (no window manager: keys go to
// the window under the pointer), and what the desktop then shows. The
// places clicked are those of the gallery window at its first size,
// 1280 × 800, and of the try-on bar at the bottom of the 3840 × 1080 screen.

namespace {

constexpr xcb_keysym_t kEscape = 0xff1b;

QJsonObject readSettings()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The sample content's pictures of `scene` whose path holds `part`, by
// their folder and name: "moments/soir", "hiver/soir", "lac-alpin/still".
QMap<QString, QImage> stills(const QString &folder, const QString &scene, const QString &part)
{
    QMap<QString, QImage> found;
    QDirIterator files(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/files/") + scene + QLatin1Char('/')) && path.contains(part))
            found.insert(QFileInfo(path).dir().dirName() + QLatin1Char('/') + QFileInfo(path).completeBaseName(),
                         QImage(path));
    }
    return found;
}

// Which of `pictures` the desktop shows, and how near; none without a picture.
std::pair<QString, double> desktopShows(const RootWindow &root, const QMap<QString, QImage> &pictures)
{
    const QImage desktop = root.picture();
    std::pair<QString, double> best{QString(), std::numeric_limits<double>::max()};
    if (desktop.isNull())
        return best;
    const QImage shown = coarsePicture(desktop);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const double d = pictureDistance(shown, coarsePicture(filledPicture(it.value(), desktop.size())));
        if (d < best.second)
            best = {it.key(), d};
    }
    return best;
}

// A second start that hands a link or a command to the running program.
bool hand(const QStringList &arguments)
{
    Running second(program(QStringLiteral("Morivane/morivane")), arguments);
    return second.finish(90s) && second.process.exitCode() == 0;
}

QString outputFolder()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/end-to-end");
    QDir().mkpath(folder);
    return folder;
}

struct Gallery
{
    XWindows windows;
    xcb_window_t window = XCB_NONE;

    bool waitShown()
    {
        // not the desktop's own window, as wide as the display
        return waitUntil([&] { return (window = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s);
    }
    QRect frame() const { return windows.geometry(window); }
    // Once a page's picture has come and its panel stands still.
    bool waitSettled() const
    {
        QImage last;
        return waitUntil([&] {
            const QImage now = windows.grab(window);
            // the page's picture above its panel, black until it comes
            const bool black = colourCount(now, QRect(0, 80, now.width(), 300), Qt::black) > now.width() * 280;
            const bool still = !last.isNull() && pictureDistance(coarsePicture(now), coarsePicture(last)) < 1;
            last = now;
            spin(std::chrono::milliseconds(500));
            return !black && still;
        }, std::chrono::seconds(30));
    }
    void clickAt(QPoint inWindow) const { click(frame().topLeft() + inWindow); }
    void save(const QString &name) const
    {
        windows.grab(window).save(outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// The actions row of a scene page on one display: "Mettre en fond d'écran",
// then "Essayer 60 s".
const QPoint kPose(124, 727);
const QPoint kTryOn(290, 727);

// The try-on bar: 600 × 72, centred 32 px above the primary screen's bottom.
const QRect kBar(1920 - 300, 1080 - 32 - 72, 600, 72);

} // namespace

class SceneTryOnEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "fr");
        qputenv("LANG", "fr_FR.UTF-8");
    }
    void TearDown() override { RootWindow().clear(); }

    // Settings of a user who has seen the onboarding.
    static QJsonObject settings(const QString &catalogBaseUrl)
    {
        return {{QStringLiteral("catalogBaseURL"), catalogBaseUrl},
                {QStringLiteral("hasOnboarded"), true},
                {QStringLiteral("splash"), false},
                {QStringLiteral("appearance"), QStringLiteral("light")}};
    }

    // The sample content on loopback, the stills of the nebula and of the
    // lake that the desktop is told apart by, and a bare root window.
    void serveTwoStills()
    {
        ASSERT_TRUE(site.start());
        writeJson(settingsPath(), settings(site.catalogBaseUrl()));
        pictures = stills(site.folder, QStringLiteral("nebuleuse"), QStringLiteral("/still.jpg"));
        pictures.insert(stills(site.folder, QStringLiteral("lac-alpin"), QStringLiteral("/still.jpg")));
        ASSERT_EQ(pictures.size(), 2);
        root.clear();
    }
    bool desktopShowsStill(const QString &key)
    {
        const auto shown = desktopShows(root, pictures);
        return shown.first == key && shown.second < 20;
    }

    // the sample content of each test in a folder of its own
    SampleSite site{QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    QMap<QString, QImage> pictures;
    RootWindow root;
    const QString nebula = QStringLiteral("nebuleuse/still");
    const QString lake = QStringLiteral("lac-alpin/still");
};

// The pose button poses a still; a try-on of another puts that one on the
// desktop with the bar; "Revenir" puts
// the former picture back; a SIGTERM during a second try-on ends the program
// with the former picture on the desktop and the former scene kept.
TEST_F(SceneTryOnEndToEnd, ATryOnShowsTheSceneAndRevenirOrTheEndOfTheProgramPutsTheFormerOneBack)
{
    ASSERT_NO_FATAL_FAILURE(serveTwoStills());
    const auto shows = [&](const QString &key) { return desktopShowsStill(key); };

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    // the nebula's page: "Mettre en fond d'écran", first in the actions row
    ASSERT_TRUE(hand({QStringLiteral("morivane://piece/nebuleuse")}));
    ASSERT_EQ(gallery.frame().size(), QSize(1280, 800));
    ASSERT_TRUE(gallery.waitSettled());
    gallery.save(QStringLiteral("try-on-pose-page"));
    gallery.clickAt(kPose);
    ASSERT_TRUE(waitUntil([&] { return shows(nebula); }, 60s))
        << "the pose button did not pose the nebula: the desktop shows " << desktopShows(root, pictures).first.toStdString();
    const QImage before = root.picture();
    const auto isBefore = [&] {
        const QImage now = root.picture();
        return !now.isNull() && pictureDistance(coarsePicture(now), coarsePicture(before)) < 2;
    };

    ASSERT_TRUE(hand({QStringLiteral("morivane://piece/lac-alpin")}));
    ASSERT_TRUE(gallery.waitSettled());
    gallery.save(QStringLiteral("try-on-page"));
    XWindows windows;
    const auto barShown = [&] { return windows.findAt(kBar) != XCB_NONE; };
    ASSERT_FALSE(barShown());
    gallery.clickAt(kTryOn);
    ASSERT_TRUE(waitUntil([&] { return shows(lake); }, 60s))
        << "the desktop shows " << desktopShows(root, pictures).first.toStdString();
    ASSERT_TRUE(waitUntil(barShown, 10s)) << "no try-on bar";
    spin(1s);
    windows.grab(windows.findAt(kBar)).save(outputFolder() + QStringLiteral("/try-on-bar.png"));
    // "Revenir", the first of the bar's two buttons on its right
    click(kBar.topLeft() + QPoint(400, 36));
    EXPECT_TRUE(waitUntil(isBefore, 30s)) << "the desktop shows " << desktopShows(root, pictures).first.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !barShown(); }, 10s)) << "the bar stays";
    gallery.save(QStringLiteral("try-on-reverted"));

    // a second try-on, and the program told to end meanwhile
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(gallery.waitSettled());
    gallery.clickAt(kTryOn);
    ASSERT_TRUE(waitUntil([&] { return shows(lake) && barShown(); }, 60s)) << "the second try-on did not start";
    // the scene on trial is not stored as the user's
    EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("nebuleuse"));
    ::kill(pid_t(app.process.processId()), SIGTERM);
    ASSERT_TRUE(app.finish(20s)) << "the program did not end";
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    EXPECT_TRUE(isBefore()) << "the desktop shows " << desktopShows(root, pictures).first.toStdString();
    EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("nebuleuse"));
}

// A program killed during a try-on leaves the tried scene on the desktop;
// the next start puts the user's own scene back.
TEST_F(SceneTryOnEndToEnd, AStartAfterACrashDuringATryOnPutsTheFormerSceneBack)
{
    ASSERT_NO_FATAL_FAILURE(serveTwoStills());
    const auto shows = [&](const QString &key) { return desktopShowsStill(key); };
    XWindows windows;
    const auto barShown = [&] { return windows.findAt(kBar) != XCB_NONE; };

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {});
        Gallery gallery;
        ASSERT_TRUE(gallery.waitShown());
        ASSERT_TRUE(hand({QStringLiteral("morivane://piece/nebuleuse")}));
        ASSERT_TRUE(gallery.waitSettled());
        gallery.clickAt(kPose);
        ASSERT_TRUE(waitUntil([&] { return shows(nebula); }, 60s)) << "the nebula was not posed";
        ASSERT_TRUE(hand({QStringLiteral("morivane://piece/lac-alpin")}));
        ASSERT_TRUE(gallery.waitSettled());
        gallery.clickAt(kTryOn);
        ASSERT_TRUE(waitUntil([&] { return shows(lake) && barShown(); }, 60s)) << "the try-on did not start";
        EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("nebuleuse"));
        ::kill(pid_t(app.process.processId()), SIGKILL);
        ASSERT_TRUE(app.finish(20s));
    }
    EXPECT_TRUE(shows(lake)) << "the killed try-on left no picture";

    Running again(program(QStringLiteral("Morivane/morivane")), {});
    EXPECT_TRUE(waitUntil([&] { return shows(nebula); }, 90s))
        << "the desktop shows " << desktopShows(root, pictures).first.toStdString();
    EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("nebuleuse"));
}

// A link opens the series on its evening; "Figer" poses that state on the
// desktop, and the pinned sky stays once the page is closed.
TEST_F(SceneTryOnEndToEnd, APinPosesTheExploredStateAndOutlivesThePage)
{
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), settings(site.catalogBaseUrl()));
    pictures = stills(site.folder, QStringLiteral("clairiere"), QStringLiteral("/moments/"));
    pictures.insert(stills(site.folder, QStringLiteral("clairiere"), QStringLiteral("/seasons/")));
    ASSERT_GE(pictures.size(), 12);
    root.clear();

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    Gallery gallery;
    ASSERT_TRUE(gallery.waitShown());
    ASSERT_TRUE(hand({QStringLiteral("morivane://piece/clairiere#soir")}));
    ASSERT_EQ(gallery.frame().size(), QSize(1280, 800));
    ASSERT_TRUE(gallery.waitSettled());
    gallery.save(QStringLiteral("pin-exploring"));
    EXPECT_TRUE(root.picture().isNull()) << "exploring posed something";

    // "Figer « dégagé · coucher de soleil »", under the variant card's states
    gallery.clickAt({1128, 741});
    std::pair<QString, double> shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = desktopShows(root, pictures);
        return shown.first.endsWith(QStringLiteral("/soir")) && shown.second < 20;
    }, 60s)) << "the desktop shows " << shown.first.toStdString() << " at " << shown.second;
    const QString evening = shown.first;
    gallery.save(QStringLiteral("pin-pinned"));
    EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("clairiere"));

    // the page closes; the desktop keeps the evening
    const QRect frame = gallery.frame();
    movePointer(frame.topLeft() + QPoint(frame.width() / 2, frame.height() / 3));
    spin(300ms);
    ASSERT_TRUE(pressKey(kEscape));
    spin(3s);
    gallery.save(QStringLiteral("pin-page-closed"));
    shown = desktopShows(root, pictures);
    EXPECT_EQ(shown.first, evening);
}
