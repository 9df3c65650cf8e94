#include "DesignFixture.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace {

int brightness(QRgb pixel)
{
    return qGray(pixel);
}

} // namespace

// A white bar under both shadows, on grey: the bar keeps its size and place
// (the layer holding the shadow's margin is not squeezed into the bar), and
// the shadow darkens the grey just outside the bar, within its radius only.
TEST_F(DesignFixture, TextShadowLeavesItsTargetWholeAndCastsAroundIt)
{
    for (const QString &shadow : {QStringLiteral("overImageShadow"), QStringLiteral("overImageShadowWide")}) {
        SCOPED_TRACE(shadow.toStdString());
        QQuickItem *root = load(QStringLiteral(R"(
            Rectangle {
                color: "#808080"
                width: 300; height: 120
                Rectangle {
                    x: 100; y: 50; width: 100; height: 20
                    color: "white"
                    TextShadow { id: cast; shadow: Theme.%1 }
                }
            })").arg(shadow),
                                QSize(300, 120));
        ASSERT_TRUE(root);
        if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            GTEST_SKIP() << "no shaders on the software renderer";
        const QImage picture = grab();
        const int spread = shadow.endsWith(QLatin1String("Wide")) ? 12 : 3;

        // the bar, corner to corner, at its own size
        for (const QPoint inside : {QPoint(101, 51), QPoint(198, 51), QPoint(101, 68), QPoint(198, 68), QPoint(150, 60)})
            EXPECT_GE(brightness(picture.pixel(inside)), 250) << inside.x() << "," << inside.y();
        // the shadow just outside each edge
        for (const QPoint beside : {QPoint(98, 60), QPoint(201, 60), QPoint(150, 48), QPoint(150, 71)})
            EXPECT_LT(brightness(picture.pixel(beside)), 124) << beside.x() << "," << beside.y();
        // and nothing beyond its radius
        for (const QPoint far : {QPoint(100 - spread - 3, 60), QPoint(200 + spread + 3, 60), QPoint(150, 50 - spread - 3)})
            EXPECT_NEAR(brightness(picture.pixel(far)), 128, 2) << far.x() << "," << far.y();
    }
}

namespace {

double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// How far the brightest pixels of `area` (the letters) stand out from the
// darkest (what the shadows lay around them), as a contrast ratio.
double letterContrast(const QImage &picture, const QRect &area)
{
    double brightest = 0, darkest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(picture.pixelColor(x, y));
            brightest = std::max(brightest, l);
            darkest = std::min(darkest, l);
        }
    }
    return (brightest + 0.05) / (darkest + 0.05);
}

} // namespace

// Small muted text over a white picture, as a hero's kicker and subtitle
// and the home page's day strip lie over a bright sky or snow: with the two
// shadows text over a scene casts (and the strip's thin caption with an
// outline of its own), the letters stand out of their outline enough to be
// read (3:1 and more); the narrow shadow alone does not get there.
TEST_F(DesignFixture, SmallTextOverAWhitePictureIsLegibleWithBothShadows)
{
    QQuickItem *root = load(QStringLiteral(R"(
        Rectangle {
            color: "white"
            width: 420; height: 160
            Column {
                objectName: "texts"
                x: 20; y: 30
                spacing: 4
                TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
                KickerText { objectName: "kicker"; text: "Ton ordinateur · rythme solaire"; color: Theme.colors.overImageMuted }
                Text {
                    objectName: "line"
                    text: "Heures fixes · Autorise la localisation"
                    font.pixelSize: Theme.fonts.body.pixelSize
                    color: Theme.colors.overImageMuted
                }
            }
            // the home page's day strip: its caption in the small meta font
            Row {
                objectName: "strip"
                x: 20; y: 100
                spacing: 8
                Rectangle { width: 22; height: 6; radius: 3; color: "#6a8fb8"; anchors.verticalCenter: parent.verticalCenter }
                DayStripCaption { objectName: "dayCaption"; text: "Jour jusqu'à 15:36" }
                TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
            }
        })"),
                            QSize(420, 160));
    ASSERT_TRUE(root);
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "no shaders on the software renderer";
    const auto area = [&](const char *name) {
        QQuickItem *item = child(root, QString::fromLatin1(name));
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    };
    QImage picture = grab();
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/design");
    QDir().mkpath(folder);
    picture.save(folder + QStringLiteral("/text-over-white.png"));
    struct Line
    {
        const char *name;
        const char *group;
    };
    const Line lines[] = {{"kicker", "texts"}, {"line", "texts"}, {"dayCaption", "strip"}};
    QHash<QString, double> both;
    for (const Line &line : lines) {
        both[QLatin1String(line.name)] = letterContrast(picture, area(line.name));
        EXPECT_GE(both[QLatin1String(line.name)], 3.0) << line.name;
    }

    // the narrow shadow alone leaves the hero's lines fainter
    QQuickItem *texts = child(root, QStringLiteral("texts"));
    QQuickItem *shadow = texts->childItems().isEmpty() ? nullptr : texts->childItems().first();
    ASSERT_TRUE(shadow && shadow->setProperty("outer", QVariant()));
    picture = grab();
    for (const Line &line : lines) {
        if (QLatin1String(line.group) != QLatin1String("texts"))
            continue;
        EXPECT_LT(letterContrast(picture, area(line.name)), both[QLatin1String(line.name)]) << line.name;
    }
}
