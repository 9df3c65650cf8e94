/*
 * Checks how picture files are turned into images: plain decoding, decoding scaled and cropped to
 * a display, refusal of unusable or oversized files, and the language of the reason given.
 * Generated pictures are saved in the test environment, read back through PictureFile and compared
 * by size and by colour within a tolerance. A failure shows as a null image with a reason in the
 * error string. Two tests change process-wide settings, the image allocation limit and the default
 * locale, so the order of their steps matters.
 */
#include "Linux/PictureFile.h"

#include "Foundation/AppLanguage.h"

#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QImageReader>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Platform;

// A picture always fills its display: scaled until both sides cover it and
// the overflow cut evenly — never bands of background (letter-boxing).
TEST(PictureFile, FillsTheTargetAndCropsTheOverflow)
{
    // The scale is the larger of the two side ratios. For 400x300 on 1920x1080 that is 4.8, not
    // 3.6, which gives 1920x1440: 180 rows go at the top and 180 at the bottom, and a 30 pixel
    // edge band, now 144 rows, goes with them.
    struct Case
    {
        const char *what;
        QImage picture;
        QSize target;
    };
    // the red and blue edge bands are exactly what must be cut away
    const Case cases[] = {
        {"4:3 on 16:9 loses top and bottom",
         TestPictures::bands({400, 300}, Qt::Vertical, Qt::red, Qt::green, Qt::blue, 30), {1920, 1080}},
        {"32:9 on 16:9 loses both sides",
         TestPictures::bands({800, 225}, Qt::Horizontal, Qt::red, Qt::green, Qt::blue, 100), {1920, 1080}},
        {"landscape on a portrait display",
         TestPictures::bands({300, 200}, Qt::Horizontal, Qt::red, Qt::green, Qt::blue, 60), {1080, 1920}},
        {"small picture on a big display", TestPictures::bands({40, 30}, Qt::Vertical, Qt::red, Qt::green, Qt::blue, 3),
         {2560, 1440}},
    };
    for (const auto &c : cases) {
        const auto path = TestPictures::save(c.picture, TestEnvironment::path(QStringLiteral("p.png")));
        QString error;
        const auto result = PictureFile::readFilled(path, c.target, &error);
        // A wrong size ends the test here, because the points below are computed from the target
        // and could lie outside a smaller image.
        ASSERT_EQ(result.size(), c.target) << c.what << qPrintable(error);
        // The corners are where a leftover band or a letter-box would show.
        for (const QPoint p : {QPoint(0, 0), QPoint(c.target.width() - 1, c.target.height() - 1),
                               QPoint(c.target.width() / 2, c.target.height() / 2), QPoint(0, c.target.height() - 1),
                               QPoint(c.target.width() - 1, 0)})
            EXPECT_TRUE(TestPictures::near(result.pixelColor(p), Qt::green, 40))
                << c.what << " at " << p.x() << "," << p.y() << ": " << qPrintable(result.pixelColor(p).name());
    }
}

TEST(PictureFile, DecodesTheHeicPrimaryImageAndNamesWhatIsWrong)
{
    const auto heic = TestPictures::heic(TestPictures::solid(QColor(200, 40, 40), {64, 48}),
                                         TestEnvironment::path(QStringLiteral("scene.heic")));
    ASSERT_FALSE(heic.isEmpty()) << "heif-enc could not make the test picture";
    EXPECT_TRUE(PictureFile::isHeif(heic));
    QString error;
    const auto image = PictureFile::read(heic, &error);
    ASSERT_FALSE(image.isNull()) << qPrintable(error);
    EXPECT_EQ(image.size(), QSize(64, 48));
    // HEIC compression is lossy, so the colour is compared within a tolerance.
    EXPECT_TRUE(TestPictures::near(image.pixelColor(32, 24), QColor(200, 40, 40)));

    struct Case
    {
        const char *what;
        QString path;
    };
    const Case failures[] = {
        {"missing", TestEnvironment::path(QStringLiteral("nowhere.jpg"))},
        {"corrupt", TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.jpg")))},
        {"a folder", TestEnvironment::folder()},
    };
    for (const auto &c : failures) {
        // Cleared for each case, or the reason left by the previous one would satisfy the last
        // check.
        error.clear();
        EXPECT_TRUE(PictureFile::read(c.path, &error).isNull()) << c.what;
        EXPECT_FALSE(PictureFile::check(c.path, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// A picture too large to decode in the memory the application allows for one
// image is refused, whatever its format, rather than exhausting the memory.
TEST(PictureFile, APictureBeyondTheImageMemoryLimitIsRefused)
{
    const auto big = TestPictures::solid(Qt::red, {1024, 512}); // 2 MiB once decoded
    const QString files[] = {
        TestPictures::heic(big, TestEnvironment::path(QStringLiteral("grande.heic"))),
        TestPictures::save(big, TestEnvironment::path(QStringLiteral("grande.png"))),
    };
    for (const auto &file : files)
        ASSERT_FALSE(file.isEmpty());
    // The limit holds for the whole process. Until it is restored the checks are EXPECT, since a
    // failing ASSERT would leave the test with 1 MiB still in force.
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // MiB
    for (const auto &file : files) {
        QString error;
        EXPECT_TRUE(PictureFile::read(file, &error).isNull()) << qPrintable(file);
        EXPECT_FALSE(error.isEmpty()) << qPrintable(file);
    }
    // a HEIC is decoded whole before it is scaled to fill a display
    QString error;
    // The 64x32 result needs only 8 KiB, so a refusal here comes from the size of the full picture
    // and not of the target.
    EXPECT_TRUE(PictureFile::readFilled(files[0], {64, 32}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    QImageReader::setAllocationLimit(previous);
    // The same files load under the former limit, which shows that the limit alone caused the
    // refusals.
    for (const auto &file : files) {
        error.clear();
        EXPECT_EQ(PictureFile::read(file, &error).size(), big.size()) << qPrintable(error);
    }
}

TEST(PictureFile, ReasonsAreInTheInterfaceLanguage)
{
    const auto missing = TestEnvironment::path(QStringLiteral("nowhere.jpg"));
    QString error;
    PictureFile::read(missing, &error);
    EXPECT_EQ(error, QStringLiteral("fichier introuvable"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    // The string still holds the French reason, so a match proves that this call wrote a new one.
    PictureFile::read(missing, &error);
    EXPECT_EQ(error, QStringLiteral("file not found"));
}
