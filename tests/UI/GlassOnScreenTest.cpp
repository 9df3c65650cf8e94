#include "DesignFixture.h"

#include "Await.h"
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Design/FrostedPictures.h"

#include <QDir>
#include <QPainter>

namespace {

// A busy picture: one-pixel stripes, black and bright, red on the left
// half and blue on the right.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool lit = (x / 2 + y / 2) % 2 == 0;
            const QColor side = x < size.width() / 2 ? QColor(250, 40, 30) : QColor(30, 60, 250);
            image.setPixelColor(x, y, lit ? side : QColor(0, 0, 0));
        }
    }
    return image;
}

// Mean and spread of one channel over a rectangle of the picture.
std::pair<double, double> channelStats(const QImage &image, const QRect &area, int (QColor::*channel)() const)
{
    double sum = 0, squares = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double v = (image.pixelColor(x, y).*channel)();
            sum += v;
            squares += v * v;
            ++count;
        }
    }
    const double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

QString output()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/glass");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// The frosted copy is small, keeps the picture's shape and its colours on
// average, and has none of its detail.
TEST(FrostedPictures, SmallBlurredAndTrueToTheColours)
{
    const QImage picture = stripes({1600, 900});
    const QImage frosted = FrostedPictures::frost(picture);
    ASSERT_EQ(frosted.width(), FrostedPictures::kWidth);
    EXPECT_EQ(frosted.height(), 135);
    const QRect left(20, 20, 60, 95), right(160, 20, 60, 95);
    const auto [red, redSpread] = channelStats(frosted, left, &QColor::red);
    EXPECT_NEAR(red, 125, 8) << "half the stripes lit";
    EXPECT_LT(redSpread, 3) << "no stripes left";
    const auto [blue, blueSpread] = channelStats(frosted, right, &QColor::blue);
    EXPECT_NEAR(blue, 125, 8);
    EXPECT_LT(blueSpread, 3);
    EXPECT_TRUE(FrostedPictures::frost(QImage()).isNull());
}

class GlassOnScreen : public DesignFixture
{
};

// A glass panel over a scene picture shows it frosted: the stripes under it
// are gone, and what shows at each side of the panel is the colour of the
// picture right behind it, wherever the panel sits.
TEST_F(GlassOnScreen, APanelFrostsThePictureRightBehindIt)
{
    SceneImageProvider::install(*engine);
    const QUrl address = SceneImageProvider::store(stripes({1200, 600}));
    setAppearance(QStringLiteral("dark"));
    auto *root = load(QStringLiteral(R"(
        Item {
            width: 600; height: 300
            Environment.interfaceClaire: false
            Environment.glassBackdrop: picture
            Image {
                id: picture
                objectName: "picture"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: "%1"
            }
            Item {
                objectName: "holder"
                x: 60; y: 40
                width: 480; height: 220
                LiquidPanel {
                    objectName: "panel"
                    x: 90; y: 40
                    width: 300; height: 140
                    radius: 19
                }
            }
        })").arg(address.toString()), {600, 300});
    ASSERT_NE(root, nullptr);
    auto *frost = child(root, QStringLiteral("frost"));
    ASSERT_NE(frost, nullptr);
    ASSERT_TRUE(waitUntil([&] { return frost->property("frosted").toBool(); }));
    spin(std::chrono::milliseconds(100));

    const auto check = [&](const char *where) {
        SCOPED_TRACE(where);
        const QImage image = grab();
        const QRectF panel = child(root, QStringLiteral("panel"))->mapRectToScene(QRectF(0, 0, 300, 140));
        const QRect inside = panel.toRect().adjusted(30, 30, -30, -30);
        const QRect leftPart(inside.left(), inside.top(), 40, inside.height());
        const QRect rightPart(inside.right() - 40, inside.top(), 40, inside.height());
        // outside the panel the stripes run from black to bright
        const auto [outsideMean, outsideSpread] = channelStats(image, QRect(5, 5, 40, 40), &QColor::red);
        EXPECT_GT(outsideSpread, 60);
        // under the glass: no stripes, and each side the picture's own colour behind it
        for (const QRect &part : {leftPart, rightPart}) {
            EXPECT_LT(channelStats(image, part, &QColor::red).second, 4);
            EXPECT_LT(channelStats(image, part, &QColor::blue).second, 4);
        }
        const bool leftIsRed = panel.left() + 70 <= 300, rightIsRed = panel.right() - 30 <= 300;
        const double leftRed = channelStats(image, leftPart, &QColor::red).first;
        const double leftBlue = channelStats(image, leftPart, &QColor::blue).first;
        const double rightRed = channelStats(image, rightPart, &QColor::red).first;
        const double rightBlue = channelStats(image, rightPart, &QColor::blue).first;
        EXPECT_EQ(leftRed > leftBlue + 10, leftIsRed) << leftRed << " " << leftBlue;
        EXPECT_EQ(rightRed > rightBlue + 10, rightIsRed) << rightRed << " " << rightBlue;
        return image;
    };
    check("over the middle").save(output() + QStringLiteral("/panel-middle.png"));

    // the panel's parent moves: the frost follows what is behind it now
    child(root, QStringLiteral("holder"))->setX(-90);
    spin(std::chrono::milliseconds(150));
    check("moved left").save(output() + QStringLiteral("/panel-left.png"));

    // no picture behind: nothing frosted
    evaluate(root, QStringLiteral("Environment.glassBackdrop = null"));
    ASSERT_TRUE(waitUntil([&] { return !frost->property("frosted").toBool(); }));
}
