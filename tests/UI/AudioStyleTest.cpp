/*
 * Checks the plain functions behind the audio surfaces: duration text and cover choice, the target
 * of a seek key, and the blur of artwork. The first two are run on tables of inputs that include
 * values which are not finite or out of range. The blur tests go from images that must come back
 * unchanged, through uniform ones and a sharp step compared with a formula, to a large image
 * blurred in the background while the main thread is timed.
 */
#include "Await.h"
#include "MainThreadWatch.h"
#include "UI/Audio/ArtworkBlur.h"
#include "UI/Audio/MusicSeek.h"
#include "UI/Audio/SoundStyle.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Only the id is filled in, since the cover is looked up by id.
Piece piece(const QString &id)
{
    Piece p;
    p.id = id;
    return p;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();

} // namespace

TEST(SoundStyleTest, DurationIsWholeSecondsRoundedDownAsMinutesAndTwoDigitSeconds)
{
    // Minutes do not roll over into hours: 3725 s is 62 × 60 + 5, hence 62:05. The largest int,
    // 2147483647, is 35791394 × 60 + 7 and still gets a real text, while 1e12 falls back to 0:00.
    const std::pair<double, const char *> cases[] = {
        {0, "0:00"},     {-5, "0:00"},      {-0.4, "0:00"},    {0.99, "0:00"},   {59.9, "0:59"},
        {60, "1:00"},    {61.9, "1:01"},    {3600, "60:00"},   {3725, "62:05"},  {7199.5, "119:59"},
        // not a number, endless, or beyond what an int counts
        {notANumber, "0:00"},   {endless, "0:00"},     {-endless, "0:00"},    {1e12, "0:00"},
        {double(std::numeric_limits<int>::max()), "35791394:07"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(SoundStyle::duration(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(SoundStyleTest, CoverIsTheStylesOwnSceneElseTheFirstOfTheCatalogue)
{
    EXPECT_EQ(SoundStyle::coverPiece(MusicStyle::lofi), QStringLiteral("anime/lofi-bureau-nuit"));
    EXPECT_EQ(SoundStyle::coverPiece(MusicStyle::synthwave), QStringLiteral("villes/dubai-skyline-desert-nuit"));
    QSet<QString> distinct;
    for (const auto style : allMusicStyles)
        distinct.insert(SoundStyle::coverPiece(style));
    // As many distinct covers as styles means that no two styles share one.
    EXPECT_EQ(distinct.size(), qsizetype(allMusicStyles.size()));

    const QList<Piece> pieces{piece(QStringLiteral("ciel/aurore")), piece(QStringLiteral("japon/arashiyama-bambou")),
                              piece(QStringLiteral("japon/arashiyama-bambou"))};
    // The wanted id is second in the list and appears twice, so the match beats the first entry
    // and a duplicate does no harm. Jazz has no cover in this list and falls back to the first
    // piece.
    EXPECT_EQ(SoundStyle::cover(MusicStyle::japon, pieces)->id, QStringLiteral("japon/arashiyama-bambou"));
    EXPECT_EQ(SoundStyle::cover(MusicStyle::jazz, pieces)->id, QStringLiteral("ciel/aurore"));
    EXPECT_FALSE(SoundStyle::cover(MusicStyle::jazz, {}).has_value());

    EXPECT_EQ(SoundStyle::coverPieceOf(QStringLiteral("piano")), QStringLiteral("cosy/chalet-baie-vitree-neige-matin"));
    // An unknown style name gives an empty id and no fallback cover.
    EXPECT_EQ(SoundStyle::coverPieceOf(QStringLiteral("polka")), QString());
}

TEST(MusicSeekTest, ArrowKeysMoveTenSecondsWithinTheTrack)
{
    struct Case
    {
        int key;
        double elapsed, duration;
        bool seekable;
        // Empty means that the key leads to no seek at all, which differs from a target equal to
        // the current position.
        std::optional<double> target;
    };
    // Targets are clamped to the track: 5 - 10 gives 0 and 197 + 10 gives 200. At either end the
    // key still yields a target, the end itself.
    const Case cases[] = {
        {Qt::Key_Right, 30, 200, true, 40},  {Qt::Key_Up, 30, 200, true, 40},
        {Qt::Key_Left, 30, 200, true, 20},   {Qt::Key_Down, 30, 200, true, 20},
        {Qt::Key_Left, 5, 200, true, 0},     {Qt::Key_Right, 197, 200, true, 200}, // near both ends
        {Qt::Key_Right, 200, 200, true, 200}, {Qt::Key_Left, 0, 200, true, 0},
        {Qt::Key_Space, 30, 200, true, {}},  {Qt::Key_PageUp, 30, 200, true, {}}, // not a move
        {Qt::Key_Right, 30, 200, false, {}},                                      // the bar does not seek
        {Qt::Key_Right, 0, 0, true, {}},     {Qt::Key_Left, 5, -1, true, {}},      // no duration
        {Qt::Key_Right, 0, notANumber, true, {}},   {Qt::Key_Right, notANumber, 200, true, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MusicSeek::target(c.key, c.elapsed, c.duration, c.seekable), c.target)
            << c.key << " at " << c.elapsed << " of " << c.duration;
        const auto forInterface = MusicSeek::targetFor(c.key, c.elapsed, c.duration, c.seekable);
        // Only validity is compared for the interface form; the target value is checked through
        // target above.
        EXPECT_EQ(forInterface.isValid(), c.target.has_value());
    }
}

class ArtworkBlurTest : public ::testing::Test
{
protected:
    static QImage uniform(QSize size, QColor color, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        image.fill(color);
        return image;
    }
};

TEST_F(ArtworkBlurTest, NothingToBlurGivesTheImageBack)
{
    EXPECT_TRUE(ArtworkBlur::blurred(QImage(), 12).isNull());
    QImage stripes(20, 10, QImage::Format_RGB32);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    // Averaging neighbouring columns would turn these stripes grey, so equality shows that no blur
    // was applied. A radius that is negative or not finite counts as none.
    for (const double radius : {0.0, -3.0, notANumber, endless})
        EXPECT_EQ(ArtworkBlur::blurred(stripes, radius), stripes) << radius;
}

TEST_F(ArtworkBlurTest, AUniformOpaqueImageStaysUniformAndOpaqueToItsEdges)
{
    const QColor color(200, 120, 40);
    // The radius of 5000 is far larger than the 97 by 41 image. If pixels beyond the border
    // counted as black or transparent, the edges would darken, so each pixel is compared exactly.
    for (const double radius : {0.5, 3.0, 20.0, 5000.0}) {
        auto source = uniform({97, 41}, color);
        source.setDevicePixelRatio(2);
        const auto out = ArtworkBlur::blurred(source, radius);
        ASSERT_EQ(out.size(), source.size()) << radius;
        EXPECT_EQ(out.devicePixelRatio(), 2);
        EXPECT_FALSE(out.hasAlphaChannel());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), color.rgb()) << radius << " at " << x << "," << y;
    }
    // the same with a picture that has an alpha channel, fully opaque
    const auto out = ArtworkBlur::blurred(uniform({30, 30}, color, QImage::Format_ARGB32), 8);
    EXPECT_EQ(out.pixel(0, 0), color.rgb());
    EXPECT_EQ(out.pixel(29, 29), color.rgb());
    EXPECT_EQ(qAlpha(out.pixel(15, 0)), 255);
}

TEST_F(ArtworkBlurTest, AStepSpreadsByAGaussianOfOnePointSixTimesTheRadius)
{
    // black on the left half, white on the right: the blurred step follows
    // the normal distribution of deviation 1.6 × radius
    const int width = 400;
    QImage step(width, 12, QImage::Format_RGB32);
    step.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the blur reads it.
    QPainter(&step).fillRect(width / 2, 0, width / 2, 12, Qt::white);
    const double radius = 10;
    const double sigma = 1.6 * radius;
    const auto out = ArtworkBlur::blurred(step, radius);
    const auto grey = [&](int x) { return qGray(out.pixel(x, 6)); };
    // The 0.5 moves from a pixel's index to its centre. With a deviation of 16, x = 216 is 16.5
    // pixels past the step, about 1.03 deviations, which gives a grey near 216.
    const auto expected = [&](double x) { return 255 * 0.5 * std::erfc(-(x + 0.5 - width / 2.0) / (sigma * std::sqrt(2.0))); };
    for (const int x : {width / 2 - 40, width / 2 - 16, width / 2 - 1, width / 2, width / 2 + 16, width / 2 + 40})
        EXPECT_NEAR(grey(x), expected(x), 6) << x;
    // far from the step, and at the image's own edges, nothing changes
    EXPECT_EQ(grey(0), 0);
    // The border is about 12 deviations from the step, so only poor edge handling could change its
    // grey.
    EXPECT_EQ(grey(width - 1), 255);
    EXPECT_EQ(qGray(out.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(out.pixel(width - 1, 11)), 255);
}

TEST_F(ArtworkBlurTest, RunsOnTheImageWorkersWhileTheMainThreadTurns)
{
    QImage big(2400, 1600, QImage::Format_RGB32);
    big.fill(QColor(10, 20, 30));
    QPainter(&big).fillRect(600, 400, 1200, 800, Qt::white);
    // The watch starts before the blur is requested, so time spent handing over the image on this
    // thread counts too.
    MainThreadWatch watch;
    auto future = ArtworkBlur::blurredLater(big, 30);
    // Asking for the result straight away would block this thread until the blur ended, and there
    // would be no turning loop to measure.
    ASSERT_TRUE(waitUntil([&] { return future.isFinished(); }, std::chrono::seconds(60)));
    const QImage out = future.result();
    EXPECT_LT(watch.longestGap(), std::chrono::milliseconds(100));
    // With hardly any ticks, the short gap checked above would prove little.
    EXPECT_GT(watch.ticks(), 3) << "the blur took long enough to watch";
    ASSERT_EQ(out.size(), big.size());
    EXPECT_EQ(out.pixel(0, 0), QColor(10, 20, 30).rgb());
    EXPECT_EQ(out.pixel(1200, 800), QColor(Qt::white).rgb());
    // Column 600 is the rectangle's left edge, so its grey lies about midway between the
    // background's 18 and white's 255, near 137.
    EXPECT_GT(qGray(out.pixel(600, 800)), 60);
    EXPECT_LT(qGray(out.pixel(600, 800)), 200);
}
