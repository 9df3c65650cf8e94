/*
 * Tests the item that draws a scene's picture, both as a calculation of where the picture goes and
 * as pixels grabbed from a window. Test scenes are small images saved to disk, and the item loads
 * them asynchronously, so the tests wait for it to become ready before they look. A short spin
 * then gives the window time to draw. The last test blocks the shared image workers to control
 * when decoding may begin.
 */
#include "DesignFixture.h"

#include "Await.h"
#include "Foundation/WorkerPool.h"
#include "TestEnvironment.h"
#include "UI/Audio/PieceArtwork.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A scene whose catalogue thumbnail is a local picture: `left` on the left
// half, `right` on the right.
Piece scene(const QString &id, QColor left, QColor right = {}, QSize size = {200, 100})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    if (right.isValid()) {
        QPainter painter(&image);
        // The right half takes the remaining width, so an odd size leaves no uncovered column: at
        // 201 it starts at 100 and is 101 wide.
        painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), right);
    }
    const auto path = TestEnvironment::path(id + QStringLiteral("-thumb.png"));
    EXPECT_TRUE(image.save(path));
    Piece piece;
    piece.id = id;
    piece.title = id;
    // The still points to a file that is never written, so a picture can come only from the
    // thumbnail.
    piece.still = QUrl::fromLocalFile(TestEnvironment::path(id + QStringLiteral("-absent.jpg")));
    piece.thumb = QUrl::fromLocalFile(path);
    return piece;
}

} // namespace

class PieceArtworkTest : public DesignFixture
{
protected:
    // Extra is pasted into the QML as further properties, such as a blur. The cast gives null when
    // the root is not a PieceArtwork, so callers assert the result first.
    PieceArtwork *artwork(const QString &extra = {}, QSize size = {100, 100})
    {
        auto *root = load(QStringLiteral("PieceArtwork { width: %1; height: %2; %3 }").arg(size.width()).arg(size.height()).arg(extra),
                          size);
        return qobject_cast<PieceArtwork *>(root);
    }
    static void show(PieceArtwork *art, const Piece &piece) { art->setPiece(QVariant::fromValue(piece)); }
};

TEST_F(PieceArtworkTest, PlacementFillsTheFrameAndEnlargesABlurredPicture)
{
    // The larger of the two ratios wins, so the frame is covered and the excess is cut equally on
    // both sides: 200 wide in 100 starts at -50. A blur of 10 enlarges this by 1.25, giving 250 by
    // 125 from (-75, -12.5). Without a picture size the result is an empty rectangle.
    EXPECT_EQ(PieceArtwork::placement({200, 100}, {100, 100}, 0), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(PieceArtwork::placement({200, 100}, {100, 100}, 10), QRectF(-75, -12.5, 250, 125));
    EXPECT_EQ(PieceArtwork::placement({100, 100}, {300, 150}, 0), QRectF(0, -75, 300, 300));
    EXPECT_EQ(PieceArtwork::placement({}, {300, 150}, 0), QRectF());
}

TEST_F(PieceArtworkTest, BlackWithoutASceneThenTheSharpPictureAndBlackAgainOnAChange)
{
    auto *art = artwork();
    ASSERT_TRUE(art);
    spin(100ms);
    EXPECT_FALSE(art->ready());
    EXPECT_EQ(grab().pixelColor(50, 50), QColor(Qt::black));

    show(art, scene(QStringLiteral("rouge"), Qt::red));
    ASSERT_TRUE(waitUntil([&] { return art->ready(); }));
    EXPECT_EQ(art->shownPiece(), QStringLiteral("rouge"));
    spin(30ms);
    EXPECT_TRUE(near(grab().pixelColor(50, 50), Qt::red, 2));

    // another scene: black at once, then its picture
    show(art, scene(QStringLiteral("bleu"), Qt::blue));
    // Checked without spinning the event loop: the old picture must be given up inside setPiece
    // itself, or it would appear under the new scene.
    EXPECT_FALSE(art->ready());
    ASSERT_TRUE(waitUntil([&] { return art->shownPiece() == QStringLiteral("bleu"); }));
    spin(30ms);
    EXPECT_TRUE(near(grab().pixelColor(50, 50), Qt::blue, 2));

    // the same scene again (another copy of it) loads nothing
    show(art, scene(QStringLiteral("bleu"), Qt::blue));
    EXPECT_TRUE(art->ready());

    art->setPiece({});
    EXPECT_FALSE(art->ready());
    spin(30ms);
    EXPECT_EQ(grab().pixelColor(50, 50), QColor(Qt::black));
}

TEST_F(PieceArtworkTest, ABlurOfTenSpreadsSixteenPixelsWithoutDarkeningTheEdges)
{
    auto *art = artwork(QStringLiteral("blur: 10"));
    ASSERT_TRUE(art);
    show(art, scene(QStringLiteral("moitie"), Qt::white, Qt::black));
    ASSERT_TRUE(waitUntil([&] { return art->ready(); }));
    const QImage &image = art->image();
    EXPECT_EQ(image.size(), QSize(200, 100));
    // a Gaussian of σ 16 across the middle: about 85 % one σ before it, half on it
    EXPECT_NEAR(qGray(image.pixel(84, 50)), 0.84 * 255, 14);
    EXPECT_NEAR(qGray(image.pixel(100, 50)), 128, 14);
    EXPECT_NEAR(qGray(image.pixel(116, 50)), 0.16 * 255, 14);
    // far from the middle the picture keeps its colours up to its very edges
    for (const QPoint p : {QPoint(0, 0), QPoint(0, 99), QPoint(30, 0)})
        EXPECT_GE(qGray(image.pixel(p)), 252) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(199, 0), QPoint(199, 99)})
        EXPECT_LE(qGray(image.pixel(p)), 3) << p.x() << "," << p.y();
    // drawn 125 % of the fill, cut at the frame: the corners are the picture's
    spin(30ms);
    const auto shot = grab();
    // The frame's left edge shows picture column 75 / 1.25 = 60, which is 2.5 σ from the step and
    // so nearly white; the right edge shows about column 139, nearly black.
    EXPECT_GE(qGray(shot.pixel(0, 0)), 245);
    EXPECT_LE(qGray(shot.pixel(99, 99)), 10);
}

TEST_F(PieceArtworkTest, ADecodeForAnEarlierSceneIsDropped)
{
    auto *art = artwork();
    ASSERT_TRUE(art);
    QStringList shown;
    QObject::connect(art, &PieceArtwork::shownChanged, art, [&] { shown.append(art->shownPiece()); });
    const auto first = scene(QStringLiteral("avant"), Qt::red);
    const auto second = scene(QStringLiteral("apres"), Qt::green);

    // hold every image worker so that both decodes wait, then let them race
    auto &pool = WorkerPool::images();
    const int workers = pool.maxThreadCount();
    QSemaphore gate, holding;
    // One blocking job per worker fills the pool. Each reports through holding and then waits at
    // gate, so once holding has been acquired for all of them no decode can start. The jobs refer
    // to both semaphores by reference, so the gate must open for every one of them.
    for (int i = 0; i < workers; ++i)
        pool.start([&] {
            holding.release();
            gate.acquire();
        });
    holding.acquire(workers);
    show(art, first);
    // Gives the item time to queue its decode for the first scene before the second replaces it.
    spin(50ms);
    show(art, second);
    spin(50ms);
    EXPECT_FALSE(art->ready());
    gate.release(workers);

    ASSERT_TRUE(waitUntil([&] { return art->ready(); }));
    // Leaves time for a late decode of the first scene to show itself, which would add a second
    // entry to the list.
    spin(200ms);
    EXPECT_EQ(shown, QStringList{QStringLiteral("apres")});
    EXPECT_TRUE(near(grab().pixelColor(50, 50), Qt::green, 2));
}
