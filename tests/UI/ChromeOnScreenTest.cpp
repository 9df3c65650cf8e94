/*
 * Loads the splash, the toasts and the brand bar in a window and checks them through grabbed
 * pixels, item positions and simulated clicks; each test also saves its pictures as a PNG. The
 * items are found by object name and receive their services as properties after the load.
 * Animations run in real time, so a spin comes before a grab or a position is read, while the
 * splash's time and the notices follow clocks set by hand. Checks on colour use shares and
 * thresholds rather than exact images.
 */
#include "ChromeServices.h"
#include "DesignFixture.h"

#include "Await.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <iostream>

using namespace std::chrono_literals;

namespace {

// The result of mkpath is not looked at here: a folder that could not be made shows up as a failed
// write in save().
QString outputFolder()
{
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output");
    QDir().mkpath(folder);
    return folder;
}

// A failed write is reported without stopping the caller, whose remaining checks still run.
void save(const QImage &image, const QString &name)
{
    const auto file = outputFolder() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    std::cout << name.toStdString() << ": " << file.toStdString() << std::endl;
}

// Weighted brightness from 0 for black to 1 for white, as the weights add up to 1. It is taken on
// the stored components without undoing their gamma, so the thresholds in the tests are on that
// scale.
double luminance(QColor c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// The share of pixels in `area` close to `colour`.
double shareNear(const QImage &image, QRect area, QColor colour, int tolerance)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence the <= in
    // the loops. An empty area counts no pixel and gives 0 instead of dividing by zero.
    int hits = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all)
            if (near(image.pixelColor(x, y), colour, tolerance))
                ++hits;
    return all ? double(hits) / all : 0;
}

// Both bases have a member called clock, so the tests name DesignFixture's in full when they move
// the interface's time.
class ChromeOnScreenTest : public DesignFixture, public ChromeServices
{
};

TEST_F(ChromeOnScreenTest, SplashFramesAcrossItsDay)
{
    auto *view = load(QStringLiteral("SplashView { frozen: 0 }"), {640, 400});
    ASSERT_TRUE(view);
    // Frame i is the splash at times[i]. The checks below rely on the positions: frames[0] is 0.5
    // s, frames[2] is 4.0 s and frames[4] is 8.6 s.
    const double times[] = {0.5, 2.0, 4.0, 6.8, 8.6, 10.4};
    QList<QImage> frames;
    for (double t : times) {
        view->setProperty("frozen", t);
        // Lets the window draw the new time before it is grabbed.
        spin(120ms);
        EXPECT_EQ(view->property("t").toDouble(), t);
        frames.append(grab());
    }
    // the rounded corners let the window show through; the middle is sky
    EXPECT_TRUE(near(frames[2].pixelColor(1, 1), Qt::white, 8)) << frames[2].pixelColor(1, 1).name().toStdString();
    EXPECT_FALSE(near(frames[2].pixelColor(40, 40), Qt::white, 30)) << frames[2].pixelColor(40, 40).name().toStdString();
    // night at the start, daylight at noon
    EXPECT_LT(luminance(frames[0].pixelColor(320, 30)), 0.2);
    EXPECT_GT(luminance(frames[2].pixelColor(320, 30)), 0.5);
    // no letter at 0.5 s; the word stands in cream at night (8.6 s)
    const QRect wordBand(200, 40, 240, 90);
    // The band holds 240 × 90 = 21600 pixels: not one may be cream at 0.5 s, and more than 1080
    // must be at 8.6 s.
    EXPECT_EQ(shareNear(frames[0], wordBand, QColor(251, 243, 230), 12), 0);
    EXPECT_GT(shareNear(frames[4], wordBand, QColor(251, 243, 230), 12), 0.05);
    // the legal line is in from 2.6 s: light letters over the night sky
    const QRect legalBand(180, 368, 280, 22);
    // Counts by brightness instead of by colour, since thin letters blend with the sky behind
    // them. The band has 280 × 22 = 6160 pixels, so a share above 0.01 means at least 62 bright
    // ones.
    const auto lit = [&](const QImage &frame) {
        int hits = 0;
        for (int y = legalBand.top(); y <= legalBand.bottom(); ++y)
            for (int x = legalBand.left(); x <= legalBand.right(); ++x)
                hits += luminance(frame.pixelColor(x, y)) > 0.45 ? 1 : 0;
        return double(hits) / (legalBand.width() * legalBand.height());
    };
    EXPECT_GT(lit(frames[4]), 0.01);
    EXPECT_EQ(lit(frames[0]), 0);

    // a frozen view stays still; a running one follows the interface's clock
    spin(100ms);
    EXPECT_EQ(view->property("t").toDouble(), 10.4);
    // A start 4000 ms before the clock's present time makes t 4.0 once the view runs. It is set
    // while the view is still frozen, so the release goes straight to that time.
    view->setProperty("start", DesignFixture::clock.now().addMSecs(-4000));
    // An invalid QVariant reaches QML as undefined, which is what releases the view; 0 would
    // freeze it at its first instant.
    view->setProperty("frozen", QVariant());
    ASSERT_TRUE(waitUntil([&] { return view->property("t").toDouble() == 4.0; }));
    DesignFixture::clock.advance(1500ms);
    // 4.0 + 1.5 = 5.5 exactly: the clock stands still between two advances, so the equality can be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return view->property("t").toDouble() == 5.5; }));

    // Three frames a row: frame 4 goes to column 4 % 3 = 1 and row 4 / 3 = 1, that is to (640,
    // 400).
    QImage sheet(640 * 3, 400 * 2, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < frames.size(); ++i)
        painter.drawImage((i % 3) * 640, (i / 3) * 400, frames[i]);
    painter.end();
    save(sheet, QStringLiteral("splash-frames.png"));
}

TEST_F(ChromeOnScreenTest, FourToastsStackedInDarkGlassOverALightWindow)
{
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("lac"))}, QStringLiteral("2.3"));
    network.report(false);
    auto applying = applyWaitingForDownload();
    // Both conditions are needed for the download toast, and the notice posted next must come
    // after the apply has started.
    ASSERT_TRUE(waitUntil([&] { return catalog.downloader().progress().has_value() && wallpaper->isApplying(); }));
    // after the apply began, which withdraws the notice before it
    wallpaper->post(Notice::Kind::error, QStringLiteral("La scène n'a pas pu être posée : le fichier est incomplet."));

    setAppearance(QStringLiteral("light"));
    auto *page = load(QStringLiteral(R"(
        Rectangle {
            id: page
            width: 900; height: 420
            color: Theme.colors.bg
            property int clicks: 0
            Environment.interfaceClaire: Theme.light
            MouseArea { anchors.fill: parent; onClicked: page.clicks++ }
            Text { x: 24; y: 340; text: "La page sous les messages"; font: Theme.fonts.title; color: Theme.colors.ink }
            NoticeToast { objectName: "toasts"; y: 60; width: parent.width }
        })"),
                      {900, 420});
    ASSERT_TRUE(page);
    auto *toasts = child(page, QStringLiteral("toasts"));
    // The stack reads its conditions from these three objects, and they already hold when it
    // receives them, so the four toasts come in together.
    toasts->setProperty("wallpaper", QVariant::fromValue<QObject *>(wallpaper.get()));
    toasts->setProperty("catalog", QVariant::fromValue<QObject *>(&catalog));
    toasts->setProperty("connectivity", QVariant::fromValue<QObject *>(&connectivity));
    spin(600ms);

    const QStringList order{QStringLiteral("noticeToast"), QStringLiteral("offlineToast"), QStringLiteral("updateToast"),
                            QStringLiteral("downloadToast")};
    double lastBottom = 0;
    for (const auto &name : order) {
        auto *toast = child(page, name);
        ASSERT_TRUE(toast) << name.toStdString();
        EXPECT_TRUE(toast->isVisible()) << name.toStdString();
        const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        // Boxes are compared in scene coordinates, from top to bottom in the expected order. Two
        // toasts may touch but not overlap.
        EXPECT_GE(box.top(), lastBottom) << name.toStdString() << " below the one before";
        lastBottom = box.bottom();
    }
    const QImage shot = grab();
    save(shot, QStringLiteral("toasts-light.png"));
    // the glass is the dark one, on a light page
    auto *offline = child(page, QStringLiteral("offlineToast"));
    // A point 6 px inside the toast's left edge, halfway down. The page is sampled at (5, 5),
    // above the stack, which starts at y = 60.
    const QPoint inGlass = offline->mapToScene(QPointF(6, offline->height() / 2)).toPoint();
    EXPECT_GT(luminance(shot.pixelColor(5, 5)), 0.8);
    EXPECT_LT(luminance(shot.pixelColor(inGlass)), 0.55) << shot.pixelColor(inGlass).name().toStdString();

    // while the engine's notice shows, the stack keeps its clicks
    auto *notice = child(page, QStringLiteral("noticeToast"));
    const QPoint onNotice = notice->mapToScene(QPointF(30, notice->height() / 2)).toPoint();
    const QPoint onOffline = offline->mapToScene(QPointF(30, offline->height() / 2)).toPoint();
    // The click lands on the offline toast, not on the notice: while a notice shows, the whole
    // stack takes the clicks, so the page counts none.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, onOffline);
    spin(50ms);
    EXPECT_EQ(page->property("clicks").toInt(), 0);
    // its close button withdraws it; then a click under the offline toast reaches the page
    auto *close = child(page, QStringLiteral("closeNotice"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return !wallpaper->notice().has_value(); }));
    // The service drops the notice at once, but its toast needs time to leave the screen.
    spin(500ms);
    // Mapped again, because the offline toast can move once the notice above it is gone; the
    // earlier point may no longer be on it.
    const QPoint offlineNow = offline->mapToScene(QPointF(30, offline->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, offlineNow);
    spin(50ms);
    EXPECT_EQ(page->property("clicks").toInt(), 1);
    Q_UNUSED(onNotice);
    // Shortens the timeout of the download that was left without an answer.
    catalog.downloader().setTimeout(1ms);
}

// One bar is used for both schemes: grabbed in light, switched to dark by a real click on the
// toggle, then changed from outside with reduced motion.
TEST_F(ChromeOnScreenTest, BadgeAndToggleInBothSchemes)
{
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("lac"))});
    wallpaper->weather()->setPositionOverride(QStringLiteral("nuit"));
    setAppearance(QStringLiteral("light"));
    auto *bar = load(QStringLiteral(R"(
        Rectangle {
            id: bar
            width: 420; height: 70
            color: Theme.colors.bg
            property int homes: 0
            Environment.interfaceClaire: Theme.light
            Row {
                x: 16; y: 16; spacing: 40
                BrandBadge { objectName: "badge"; pressAction: function() { bar.homes++ } }
                CrepusculeToggle { objectName: "toggle" }
            }
        })"),
                     {420, 70});
    ASSERT_TRUE(bar);
    auto *badge = child(bar, QStringLiteral("badge"));
    badge->setProperty("wallpaper", QVariant::fromValue<QObject *>(wallpaper.get()));
    auto *toggle = child(bar, QStringLiteral("toggle"));
    spin(500ms);
    EXPECT_EQ(toggle->width(), 70);
    EXPECT_EQ(toggle->height(), 34);
    const QImage light = grab();

    // a click on the badge runs its action once
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, badge->mapToScene(QPointF(12, 17)).toPoint());
    spin(50ms);
    EXPECT_EQ(bar->property("homes").toInt(), 1);

    // the capsule's corner, outside the small landscape, still switches
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(3, 17)).toPoint());
    // The bar gives the toggle no Appearance of its own; its click still reaches the standard
    // settings, which the theme follows.
    EXPECT_EQ(Defaults::standard().string(Appearance::settingKey), QStringLiteral("dark"));
    EXPECT_FALSE(theme->isLight());
    spin(1200ms); // the sun sets, the moon rises, the stars come out
    auto *moon = child(toggle, QStringLiteral("moon"));
    EXPECT_EQ(moon->y(), 10);
    const QImage dark = grab();

    // with less motion a change made elsewhere jumps: the moon and the stars at once
    DesignFixture::motion.setReduceMotion(true);
    // 20 ms is far too short for the animation, which was given 1200 ms above. Finding the moon at
    // its final place shows that it jumped.
    setAppearance(QStringLiteral("light"));
    spin(20ms);
    // 46 is more than the toggle's height of 34: by day the moon rests below it, and at night it
    // comes up to 10.
    EXPECT_EQ(moon->y(), 46);
    setAppearance(QStringLiteral("dark"));
    spin(20ms);
    EXPECT_EQ(moon->y(), 10);
    for (int i = 0; i < 6; ++i) {
        // The stars are named star0 to star5, one for each turn of the loop.
        auto *star = child(toggle, QStringLiteral("star") + QString::number(i));
        ASSERT_TRUE(star);
        EXPECT_NEAR(star->opacity(), 0.9, 1e-6) << i;
    }
    // and a change back to day hides them
    setAppearance(QStringLiteral("light"));
    spin(20ms);
    EXPECT_EQ(child(toggle, QStringLiteral("star0"))->opacity(), 0);

    // The light grab above the dark one, so the sheet is as wide as the bar and twice as high.
    QImage sheet(light.width(), light.height() * 2, QImage::Format_RGB32);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(0, light.height(), dark);
    painter.end();
    save(sheet, QStringLiteral("badge-toggle.png"));
}

} // namespace
