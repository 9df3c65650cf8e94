#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"
#include "XWindows.h"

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

QColor sheetBackground()
{
    QFile file(qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/Morivane/UI/Design/colors.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto colors = QJsonDocument::fromJson(file.readAll()).object();
    return QColor(colors.value(QStringLiteral("bg2")).toObject().value(QStringLiteral("light")).toString());
}

} // namespace

// The real program with an empty home and the sample content: the first
// launch shows the welcome sheet and poses nothing; Escape closes it, poses a
// scene on the desktop and remembers it; the next launch shows no sheet.
TEST(OnboardingEndToEnd, TheFirstLaunchShowsTheSheetThatEscapeClosesWithASceneAndNeverAgain)
{
    SampleSite site(QStringLiteral("onboarding-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("appearance"), QStringLiteral("light")}});
    const QColor background = sheetBackground();
    ASSERT_TRUE(background.isValid());
    RootWindow root;
    const QImage desktopBefore = root.picture();
    XWindows windows;
    const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/end-to-end");
    QDir().mkpath(out);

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
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("appearance"), QStringLiteral("light")}});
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
