#include "DesignFixture.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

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
