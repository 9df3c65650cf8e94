#include "ProgramRun.h"
#include "XWindows.h"

#include <QDirIterator>
#include <QImage>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t kRight = 0xff53;

// The part of the window between the top menu and the scene page's panel,
// as a small grid of colours.
QImage artworkBand(const QImage &image)
{
    const QRect band(0, 70, image.width(), image.height() - 70 - 300);
    return image.copy(band).scaled(32, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A still as the page draws it: filling the window, cropped, never stretched.
QImage filled(const QImage &still, QSize window)
{
    const QImage scaled = still.scaled(window, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - window.width()) / 2, (scaled.height() - window.height()) / 2, window.width(),
                       window.height());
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

// The scene's state whose still the window shows, and how near it is.
std::pair<QString, double> shownState(const QImage &window, const QMap<QString, QImage> &stills)
{
    const QImage shown = artworkBand(window);
    std::pair<QString, double> best{QString(), std::numeric_limits<double>::max()};
    for (auto it = stills.cbegin(); it != stills.cend(); ++it) {
        const double d = distance(shown, artworkBand(filled(it.value(), window.size())));
        if (d < best.second)
            best = {it.key(), d};
    }
    return best;
}

} // namespace

// The real program on the sample content: a link opens a series on one
// moment of its day, and the arrow key steps to the next.
TEST(ScenePageEndToEnd, ALinkOpensASeriesOnItsMomentAndTheArrowStepsOn)
{
    SampleSite site(QStringLiteral("scene-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false}});
    QMap<QString, QImage> stills;
    QDirIterator files(site.folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // its moments, of the year and of each season: "hiver/soir"
        if (path.contains(QStringLiteral("/clairiere/moments/")) || path.contains(QStringLiteral("/clairiere/seasons/")))
            stills.insert(QFileInfo(path).dir().dirName() + QLatin1Char('/') + QFileInfo(path).completeBaseName(),
                          QImage(path));
    }
    ASSERT_GE(stills.size(), 12);

    Running app(program(QStringLiteral("Morivane/morivane")), {});
    XWindows windows;
    xcb_window_t gallery = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));

    Running link(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("morivane://piece/clairiere#soir")});
    ASSERT_TRUE(link.process.waitForFinished(20000));
    EXPECT_EQ(link.process.exitCode(), 0);

    std::pair<QString, double> shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = shownState(windows.grab(gallery), stills);
        return shown.first.endsWith(QStringLiteral("/soir")) && shown.second < 30;
    }, 30s)) << "shows " << shown.first.toStdString() << " at " << shown.second;
    const QString evening = shown.first;

    // with no window manager, the keys go to the window under the pointer
    const QRect place = windows.geometry(gallery);
    movePointer(place.topLeft() + QPoint(place.width() / 2, place.height() / 3));
    spin(300ms);
    ASSERT_TRUE(pressKey(kRight));
    ASSERT_TRUE(waitUntil([&] {
        shown = shownState(windows.grab(gallery), stills);
        return shown.first != evening && shown.second < 30;
    }, 30s)) << "still shows " << shown.first.toStdString() << " at " << shown.second;
    EXPECT_TRUE(shown.first.endsWith(QStringLiteral("/nuit"))) << "the moment after the evening: " << shown.first.toStdString();
}
