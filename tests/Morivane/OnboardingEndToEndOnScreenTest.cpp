#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"
#include "XWindows.h"

#include <QDirIterator>
#include <QImage>

using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t kEscape = 0xff1b;

QJsonObject readSettings()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The part of the first-run sheet's content column above its title, in the
// gallery window's picture: the sheet is 880 × 520, centred in the window.
QRect sheetCorner(QSize window)
{
    const QPoint sheet((window.width() - 880) / 2, (window.height() - 520) / 2);
    return QRect(sheet + QPoint(880 - 60, 6), QSize(40, 16));
}

// Whether that part is the sheet's plain background.
bool sheetShows(const QImage &window, QColor background)
{
    const QRect corner = sheetCorner(window.size());
    return colourCount(window, corner, background) == corner.width() * corner.height();
}

// The sheet's place in the gallery window's picture.
QRect sheetArea(QSize window)
{
    return QRect(QPoint((window.width() - 880) / 2, (window.height() - 520) / 2), QSize(880, 520));
}

// The first run, at least `length` rows long, of rows whose pixel at `x` is
// not the sheet's background, below `from`: a card or picture of the content
// column, which lines of text never fill. Its top and height.
std::pair<int, int> firstBlock(const QImage &window, int x, int from, int to, int length, QColor background)
{
    int start = -1;
    for (int y = from; y <= to; ++y) {
        const bool inked = y < to && window.pixelColor(x, y) != background;
        if (inked && start < 0)
            start = y;
        if (!inked && start >= 0) {
            if (y - start >= length)
                return {start, y - start};
            start = -1;
        }
    }
    return {-1, 0};
}

QColor sheetBackground()
{
    QFile file(qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/Morivane/UI/Design/colors.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto colors = QJsonDocument::fromJson(file.readAll()).object();
    return QColor(colors.value(QStringLiteral("bg2")).toObject().value(QStringLiteral("light")).toString());
}

// A first run's settings: the sample content, no splash, the light scheme.
void writeFirstRunSettings(const SampleSite &site)
{
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("appearance"), QStringLiteral("light")}});
}

// Where the pictures of the tests are saved.
QString pictureFolder()
{
    const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/end-to-end");
    QDir().mkpath(out);
    return out;
}

} // namespace

// The real program with an empty home and the sample content: the first
// launch shows the welcome sheet and poses nothing; Escape closes it, poses a
// scene on the desktop and remembers it; the next launch shows no sheet.
TEST(OnboardingEndToEnd, TheFirstLaunchShowsTheSheetThatEscapeClosesWithASceneAndNeverAgain)
{
    SampleSite site(QStringLiteral("onboarding-content"));
    ASSERT_TRUE(site.start());
    writeFirstRunSettings(site);
    const QColor background = sheetBackground();
    ASSERT_TRUE(background.isValid());
    RootWindow root;
    const QImage desktopBefore = root.picture();
    XWindows windows;
    const QString out = pictureFolder();

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {});
        xcb_window_t gallery = XCB_NONE;
        ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));
        ASSERT_TRUE(waitUntil([&] { return sheetShows(windows.grab(gallery), background); }, 30s))
            << "no welcome sheet over the gallery";
        // the catalogue has loaded meanwhile, and still nothing is posed
        spin(4s);
        windows.grab(gallery).save(out + QStringLiteral("/onboarding-first-launch.png"));
        EXPECT_FALSE(readSettings().contains(QStringLiteral("currentPiece")));
        EXPECT_FALSE(readSettings().contains(QStringLiteral("hasOnboarded")));
        EXPECT_EQ(root.picture(), desktopBefore) << "a scene was posed before the sheet closed";

        // with no window manager, the keys go to the window under the pointer
        const QRect place = windows.geometry(gallery);
        movePointer(place.center());
        spin(300ms);
        ASSERT_TRUE(pressKey(kEscape));
        ASSERT_TRUE(waitUntil([&] { return readSettings().value(QStringLiteral("hasOnboarded")).toBool(); }, 20s))
            << "the closed sheet was not remembered";
        ASSERT_TRUE(waitUntil([&] { return !readSettings().value(QStringLiteral("currentPiece")).toString().isEmpty(); },
                              90s))
            << "no scene was posed";
        EXPECT_TRUE(waitUntil([&] { return root.picture() != desktopBefore; }, 30s)) << "the desktop did not change";
        EXPECT_FALSE(sheetShows(windows.grab(gallery), background));
    }

    // the next launch, by the user with the splash on: the gallery without
    // the sheet, and the launch ambiance once the splash has gone
    QJsonObject values = readSettings();
    values.insert(QStringLiteral("splash"), true);
    writeJson(settingsPath(), values);
    Running again(program(QStringLiteral("Morivane/morivane")), {}, false);
    // the splash: the only window of 640 px across
    const auto splashShows = [&] { return windows.find("Morivane", 640, 640) != XCB_NONE; };
    ASSERT_TRUE(waitUntil(splashShows, 60s)) << "no splash";
    const double underSplash = SinkRecording::loudness();
    if (splashShows()) {
        EXPECT_LT(underSplash, 0.002) << "sound under the splash";
    }
    ASSERT_TRUE(waitUntil([&] { return !splashShows(); }, 30s)) << "the splash stays";
    xcb_window_t gallery = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));
    EXPECT_TRUE(waitUntil([] { return SinkRecording::loudness() > 0.001; }, 30s))
        << "the launch ambiance is not heard once the splash has gone";
    const QImage shown = windows.grab(gallery);
    shown.save(out + QStringLiteral("/onboarding-next-launch.png"));
    EXPECT_FALSE(sheetShows(shown, background)) << "the sheet came back";
}

// Told to end while the welcome sheet shows, the program ends well and the
// sheet comes back at the next launch: it was not seen through.
TEST(OnboardingEndToEnd, AnEndWhileTheSheetShowsLeavesItToTheNextLaunch)
{
    SampleSite site(QStringLiteral("onboarding-end-content"));
    ASSERT_TRUE(site.start());
    writeFirstRunSettings(site);
    const QColor background = sheetBackground();
    XWindows windows;
    Running app(program(QStringLiteral("Morivane/morivane")), {});
    xcb_window_t gallery = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));
    ASSERT_TRUE(waitUntil([&] { return sheetShows(windows.grab(gallery), background); }, 30s)) << "no welcome sheet";
    spin(2s);

    ::kill(pid_t(app.process.processId()), SIGTERM);
    ASSERT_TRUE(app.finish(20s)) << "the program did not end";
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    EXPECT_FALSE(readSettings().contains(QStringLiteral("hasOnboarded")));
    EXPECT_EQ(readSettings().value(QStringLiteral("appearance")).toString(), QStringLiteral("light"));
}

// Through the sheet as a new user goes: "Autoriser" for the location with no
// location service on the computer says so on its card; the last step shows
// three different scenes, and the third, picked, is the one on the desktop
// once the sheet is done.
TEST(OnboardingEndToEnd, TheLocationCardTellsItsOutcomeAndThePickedOpeningSceneIsPosed)
{
    SampleSite site(QStringLiteral("onboarding-choices-content"));
    ASSERT_TRUE(site.start());
    writeFirstRunSettings(site);
    const QColor background = sheetBackground();
    ASSERT_TRUE(background.isValid());
    const QColor accent = accentColor(true);
    RootWindow root;
    const QImage desktopBefore = root.picture();
    XWindows windows;
    const QString out = pictureFolder();

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    xcb_window_t gallery = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));
    ASSERT_TRUE(waitUntil([&] { return sheetShows(windows.grab(gallery), background); }, 30s)) << "no welcome sheet";
    const QRect place = windows.geometry(gallery);
    movePointer(place.center());
    spin(500ms);
    const QRect sheet = sheetArea(place.size());
    // the content column, right of the artwork column
    const int left = sheet.left() + 352 + 34;
    const int width = 528 - 68;

    // the permissions step: the location card comes first
    ASSERT_TRUE(pressKey(0xff0d));
    std::pair<int, int> card{-1, 0};
    QImage shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = windows.grab(gallery);
        card = firstBlock(shown, left + 6, sheet.top() + 28, sheet.bottom() - 60, 40, background);
        return card.first >= 0 && !colourRuns(shown.copy(left, 0, width, shown.height()), card.first + card.second / 2, accent).isEmpty();
    }, 20s)) << "no location card with its button";
    spin(1s);
    // the subtitle's lines, in the lower part of the card between the icon and the button
    const auto buttons = colourRuns(shown.copy(left, 0, width, shown.height()), card.first + card.second / 2, accent);
    const QRect subtitleArea(left + 52, card.first + card.second * 3 / 5, 240, card.second * 2 / 5 - 6);
    const QImage subtitleBefore = windows.grab(gallery).copy(subtitleArea);
    click(place.topLeft() + QPoint(left + buttons.last(), card.first + card.second / 2));
    EXPECT_TRUE(waitUntil([&] { return pictureDistance(windows.grab(gallery).copy(subtitleArea), subtitleBefore) > 4.0; }, 30s))
        << "pressing \"Autoriser\" changed nothing on the card";
    windows.grab(gallery).save(out + QStringLiteral("/onboarding-location-asked.png"));
    movePointer(place.center());
    spin(300ms);

    // the last step: three tiles, each its scene's own picture
    ASSERT_TRUE(pressKey(0xff0d));
    spin(800ms);
    ASSERT_TRUE(pressKey(0xff0d));
    const double tileWidth = (width - 20) / 3.0;
    const auto tileTop = [&](const QImage &window) {
        return firstBlock(window, left + int(tileWidth / 2), sheet.top() + 28, sheet.bottom() - 60, 60, background).first;
    };
    QList<QImage> tiles;
    double nearest = 0;
    const bool different = waitUntil([&] {
        const QImage window = windows.grab(gallery);
        const int top = tileTop(window);
        if (top < 0)
            return false;
        tiles.clear();
        for (int i = 0; i < 3; ++i)
            tiles << window.copy(QRect(left + int(i * (tileWidth + 10)) + 6, top + 6, int(tileWidth) - 12, 34));
        nearest = std::min({pictureDistance(tiles[0], tiles[1]), pictureDistance(tiles[1], tiles[2]),
                            pictureDistance(tiles[0], tiles[2])});
        return nearest > 40;
    }, 30s);
    const QImage step = windows.grab(gallery);
    step.save(out + QStringLiteral("/onboarding-opening-choices.png"));
    ASSERT_TRUE(different) << "two opening tiles look alike: " << nearest;

    // the third tile picked, then "Poser sur mon bureau & Commencer"
    const int top = tileTop(step);
    click(place.topLeft() + QPoint(left + int(2 * (tileWidth + 10) + tileWidth / 2), top + 30));
    spin(800ms);
    windows.grab(gallery).save(out + QStringLiteral("/onboarding-third-chosen.png"));
    movePointer(place.center());
    spin(300ms);
    ASSERT_TRUE(pressKey(0xff0d));
    const QString cervin = QStringLiteral("montagnes/cervin-riffelsee-aube");
    ASSERT_TRUE(waitUntil([&] { return readSettings().value(QStringLiteral("currentPiece")).toString() == cervin; }, 90s))
        << "posed: " << readSettings().value(QStringLiteral("currentPiece")).toString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return root.picture() != desktopBefore; }, 30s)) << "the desktop did not change";
    spin(2s);
    const QImage desktop = root.picture();
    desktop.save(out + QStringLiteral("/onboarding-chosen-posed.png"));

    // the desktop is nearer to a picture of the third scene than to any of the other two's
    const auto nearestOf = [&](const QString &id) {
        double best = 1e9;
        QDirIterator it(site.folder + QStringLiteral("/v2/files/") + id, {QStringLiteral("*.jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String("/thumb.jpg")))
                continue;
            best = std::min(best, pictureDistance(coarsePicture(filledPicture(QImage(file), desktop.size())),
                                                  coarsePicture(desktop)));
        }
        return best;
    };
    const double third = nearestOf(cervin);
    EXPECT_LT(third, nearestOf(QStringLiteral("anime/maison-de-the-jardin-koi")));
    EXPECT_LT(third, nearestOf(QStringLiteral("japon/miyajima-torii-mer")));
}
