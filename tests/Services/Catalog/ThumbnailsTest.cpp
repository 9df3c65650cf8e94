/*
 * Checks how source pictures become small JPEG files on disk and bounded pictures in memory. The
 * helpers paint and save a source, wrap its path in a Piece and wait for the asynchronous calls.
 * The tests then compare the returned URL or picture, its pixel size and the files lying in the
 * thumbnail folder, so a leftover file fails a test just as a wrong result does. The tests that
 * count those files need the folder to be empty when they start. The last one reads a source while
 * a second thread keeps rewriting it.
 */
#include "Services/Catalog/Thumbnails.h"

#include "Await.h"
#include "Services/Catalog/CacheManager.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A picture with a few shapes, so that it compresses like a real one.
QImage picture(int width, int height, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return image;
}

// The suffix of the name picks the file format, and missing folders are made first because
// QImage::save makes none. The check is an EXPECT because an ASSERT returns without a value and so
// cannot stand in a function that returns one.
QString save(const QImage &image, const QString &name)
{
    const QString path = TestEnvironment::path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(image.save(path));
    return path;
}

// Without a third argument the piece has no catalogue thumbnail, which sends Thumbnails::url to
// the still.
Piece piece(const QString &id, const QString &still, std::optional<QString> thumb = std::nullopt)
{
    Piece p;
    p.id = id;
    p.still = QUrl::fromLocalFile(still);
    if (thumb)
        p.thumb = QUrl::fromLocalFile(*thumb);
    return p;
}

QString thumbs()
{
    return *Thumbnails::directory();
}

// Hidden files are listed too, otherwise a temporary left behind under a ".tmp-" name would go
// unnoticed.
QStringList thumbFiles()
{
    return QDir(thumbs()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Asks the reader for the size alone, so the picture is not turned into a QImage for it.
QSize pixels(const QUrl &file)
{
    return QImageReader(file.toLocalFile()).size();
}

// Waits for the lookup to end. An empty source means that the piece itself decides which picture
// is used.
std::optional<QUrl> thumbnail(const Piece &p, std::optional<QUrl> source = std::nullopt)
{
    return await(Thumbnails::url(p, std::move(source), nullptr));
}

} // namespace

TEST(ThumbnailsNames, AreSafeAndShortEnoughForTheFileSystem)
{
    struct Case { QString id; std::optional<QString> stem; QString name; };
    // A slash or a control character turns into "_", and so does a dot that would start the name
    // and hide the file. The dot of ".y" stays, since it comes after the id: ".cache/x" with ".y"
    // gives "_cache_x-.y-12-34.jpg".
    const QList<Case> cases = {
        {"a/b", std::nullopt, "a_b-12-34.jpg"},
        {"mes-fonds/ABC", QStringLiteral("image"), "mes-fonds_ABC-image-12-34.jpg"},
        {"..", std::nullopt, "_.-12-34.jpg"},
        {".cache/x", QStringLiteral(".y"), "_cache_x-.y-12-34.jpg"},
        {QStringLiteral("a\nb\x7f"), QStringLiteral("c\td"), "a_b_-c_d-12-34.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Thumbnails::fileName(c.id, c.stem, 12, 34), c.name) << c.id.toStdString();

    const QString longId = QString(300, QChar(0xe9)); // two bytes each in UTF-8
    // The ids differ in their 301st character alone, after 600 bytes of UTF-8 and so beyond what a
    // name of 255 bytes can hold. Without a digest of the whole id both pieces would share one
    // file.
    const auto first = Thumbnails::fileName(longId + "a", std::nullopt, 12, 34);
    const auto second = Thumbnails::fileName(longId + "b", std::nullopt, 12, 34);
    EXPECT_LE(first.toUtf8().size(), 255);
    EXPECT_TRUE(first.endsWith("-12-34.jpg"));
    EXPECT_TRUE(first.contains('~'));
    EXPECT_NE(first, second) << "the digest tells apart what the cut removed";
    // 200 letters and the 10 characters of "-12-34.jpg" make 210 bytes, so nothing is cut and no
    // "~" appears.
    const auto fits = Thumbnails::fileName(QString(200, 'x'), std::nullopt, 12, 34);
    EXPECT_FALSE(fits.contains('~'));
}

TEST(ThumbnailsUrl, MakesA640PixelJpegNamedAfterTheSourceAndMakesANewOneWhenTheSourceChanges)
{
    const QString still = save(picture(5120, 2880), "media/still.jpg");
    const QString other = save(picture(800, 1200, Qt::darkRed), "media/autre.png");
    const Piece p = piece("a/b", still);
    const QFileInfo info(still);
    // The two numbers are the source's modification time in whole seconds and its size in bytes. A
    // change in either leads to another name, which is how a stale thumbnail is passed over.
    const QString expected = QStringLiteral("a_b-%1-%2.jpg").arg(info.lastModified().toSecsSinceEpoch()).arg(info.size());

    const auto made = thumbnail(p);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->fileName(), expected);
    // The longer side is brought to 640: 5120 x 2880 divided by 8 gives 640 x 360.
    EXPECT_EQ(pixels(*made), QSize(640, 360));
    EXPECT_EQ(QImageReader(made->toLocalFile()).format(), "jpeg");
    EXPECT_EQ(thumbnail(p, QUrl::fromLocalFile(still)), made) << "the still as source is the plain thumbnail";

    const auto ofOther = thumbnail(p, QUrl::fromLocalFile(other));
    ASSERT_TRUE(ofOther.has_value());
    // A source other than the still adds its base name, so its thumbnail cannot be taken for the
    // one of the still.
    EXPECT_TRUE(ofOther->fileName().startsWith("a_b-autre-"));
    // The height is the longer side here: 800 x 640 / 1200 = 426.7, rounded to 427.
    EXPECT_EQ(pixels(*ofOther), QSize(427, 640));

    QFile file(still);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moves the time back by an hour and leaves the bytes alone, so the time part of the name is
    // the one thing that changes. Qt needs the file open to set its time.
    ASSERT_TRUE(file.setFileTime(info.lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    const auto touched = thumbnail(p);
    ASSERT_TRUE(touched.has_value());
    EXPECT_NE(touched, made);
    EXPECT_TRUE(QFileInfo::exists(made->toLocalFile())) << "old thumbnails stay";
    // One for the still, one for the other source and one for the still with its new time.
    EXPECT_EQ(thumbFiles().size(), 3);
    for (const auto &name : thumbFiles())
        EXPECT_FALSE(name.startsWith(".tmp-")) << name.toStdString();
}

TEST(ThumbnailsUrl, GivesNothingForAMissingOrBrokenSource)
{
    const Piece missing = piece("a/b", TestEnvironment::path("nowhere.jpg"));
    EXPECT_FALSE(thumbnail(missing).has_value());
    EXPECT_TRUE(thumbFiles().isEmpty());

    // what stands under the "-0-0" name of an unreadable source is served
    QFile planted(thumbs() + "/a_b-0-0.jpg");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    // The planted file is empty, so getting its URL back shows that a file already there is found
    // by name and not decoded again.
    EXPECT_EQ(thumbnail(missing), QUrl::fromLocalFile(planted.fileName()));
    // Has to go before the next part, which expects an empty folder at its end.
    QFile::remove(planted.fileName());

    const QString whole = save(picture(1280, 720), "media/whole.jpg");
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString cut = TestEnvironment::path("media/cut.jpg");
    QFile truncated(cut);
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // Half the bytes start like a JPEG and stop too early. A picture decoded in part must count as
    // a failure, not as a thumbnail.
    truncated.write(bytes.left(bytes.size() / 2));
    truncated.close();
    EXPECT_FALSE(thumbnail(piece("cut", cut)).has_value());
    EXPECT_FALSE(Thumbnails::image(QUrl::fromLocalFile(cut), 640).has_value());
    EXPECT_TRUE(thumbFiles().isEmpty()) << "nothing written, no temporary left";
    // The same bytes uncut do decode, so the failures above come from the cut.
    EXPECT_TRUE(Thumbnails::image(QUrl::fromLocalFile(whole), 640).has_value());
}

TEST(ThumbnailsUrl, PrefersTheCatalogueThumbnailWithoutASource)
{
    const QString still = save(picture(1600, 900), "media/still.jpg");
    const QString thumb = save(picture(320, 180), "media/thumb.jpg");
    const Piece p = piece("c/d", still, thumb);
    EXPECT_EQ(thumbnail(p), QUrl::fromLocalFile(thumb)) << "even though the still is cached";
    const auto ofStill = thumbnail(p, QUrl::fromLocalFile(still));
    ASSERT_TRUE(ofStill.has_value());
    // Naming the still as the source asks for a thumbnail of it and passes over the catalogue's.
    EXPECT_NE(ofStill, QUrl::fromLocalFile(thumb));
    // A named source that is missing falls back to the catalogue thumbnail.
    EXPECT_EQ(thumbnail(p, QUrl::fromLocalFile(TestEnvironment::path("gone.jpg"))), QUrl::fromLocalFile(thumb));

    QFile::remove(thumb);
    // The still is on disk all along, yet it does not replace a catalogue thumbnail that has gone.
    EXPECT_FALSE(thumbnail(p).has_value());
}

TEST(ThumbnailsSceneImage, StandsInWithTheThumbnailUntilTheStillIsThere)
{
    const QString stillPath = TestEnvironment::path("media/scene.jpg");
    const QString thumb = save(picture(320, 180), "media/scene-thumb.jpg");
    const Piece p = piece("e/f", stillPath, thumb);

    const auto fallback = await(Thumbnails::sceneImage(p, std::nullopt, nullptr, false));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->size(), QSize(320, 180));
    EXPECT_FALSE(Thumbnails::cachedSceneImage(p, std::nullopt).has_value());

    save(picture(5120, 2880), "media/scene.jpg");
    const auto full = await(Thumbnails::sceneImage(p, std::nullopt, nullptr, false));
    ASSERT_TRUE(full.has_value());
    // The width is bounded to 2800: 2880 x 2800 / 5120 = 1575.
    EXPECT_EQ(full->size(), QSize(2800, 1575));
    const auto cached = Thumbnails::cachedSceneImage(p, std::nullopt);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->size(), QSize(2800, 1575));
    // asked for again and again (a page built anew on each visit), the
    // remembered picture stays whole
    for (int look = 0; look < 3; ++look) {
        const auto again = await(Thumbnails::sceneImage(p, std::nullopt, nullptr, false));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->size(), QSize(2800, 1575)) << look;
    }

    const QUrl missingOther = QUrl::fromLocalFile(TestEnvironment::path("media/other.jpg"));
    EXPECT_FALSE(await(Thumbnails::sceneImage(p, missingOther, nullptr, false)).has_value());
    EXPECT_TRUE(await(Thumbnails::sceneImage(p, missingOther, nullptr, true)).has_value());

    const Piece bare = piece("g/h", TestEnvironment::path("media/none.jpg"));
    EXPECT_FALSE(await(Thumbnails::sceneImage(bare, std::nullopt, nullptr, false)).has_value());
}

// Two views that show the posed scene ask for its picture at once (the home
// page's hero and the backdrop): each decodes it, and both keep the copy
// that came first, so that the picture is held once, not twice.
TEST(ThumbnailsSceneImage, ViewsAskingTogetherShareOneCopy)
{
    const QString still = save(picture(5120, 2880), "media/together.jpg");
    const Piece p = piece("i/j", still);
    // Both calls start before either is awaited. Awaiting the first at once would let the second
    // find the finished picture, and the case of two decodes would go untested.
    auto first = Thumbnails::sceneImage(p, std::nullopt, nullptr, false);
    auto second = Thumbnails::sceneImage(p, std::nullopt, nullptr, false);
    const auto a = await(std::move(first));
    const auto b = await(std::move(second));
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->size(), QSize(2800, 1575));
    // QImage copies that share their pixels have the same cache key, while a second decode of the
    // same file has its own.
    EXPECT_EQ(a->cacheKey(), b->cacheKey()) << "two copies of one picture";
}

TEST(ThumbnailsImage, DecodesTurnedAndBoundedAndTakes8KSources)
{
    const QString turned = TestEnvironment::path("turned.jpg");
    QImageWriter writer(turned, "jpeg");
    // The pixels are stored as 400 x 200 with a note to turn them, so a reader that heeds it sees
    // 200 x 400. Bounded to 100, that becomes 50 x 100.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(picture(400, 200)));
    const auto small = Thumbnails::image(QUrl::fromLocalFile(turned), 100);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(50, 100));
    EXPECT_EQ(Thumbnails::image(QUrl::fromLocalFile(turned), 1000)->size(), QSize(200, 400)) << "never enlarged";

    const QString huge = save(picture(7680, 4320), "8k.jpg");
    // The bound equals the width, so nothing is scaled down and the decode needs 7680 x 4320 x 4 =
    // 132,710,400 bytes at four bytes a pixel.
    const auto whole = Thumbnails::image(QUrl::fromLocalFile(huge), 7680);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), QSize(7680, 4320));
    EXPECT_FALSE(Thumbnails::image(QUrl::fromLocalFile(TestEnvironment::path("none.png")), 100).has_value());
}

// A picture another program rewrites while we read it (an import the user is
// still saving from an editor, a fixture written again) must never bring the
// process down: a read of a file that shrank under us is a failed decode.
TEST(ThumbnailsImage, AFileRewrittenWhileReadGivesAPictureOrNothing)
{
    // Uneven pixels at quality 95 compress badly. The larger file takes longer to write, which
    // gives the reads more chances to meet it half done.
    QImage noisy(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x)
            line[x] = qRgb((x * 7 + y * 13) % 256, (x * y) % 251, (x ^ y) % 256);
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(noisy.save(&buffer, "jpeg", 95));
    }
    const QString path = TestEnvironment::path("rewritten.jpg");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::atomic<bool> done = false;
    // Captures the locals by reference, so the thread must be joined before they go. No ASSERT may
    // stand between here and the join: it would return early, and destroying a running std::thread
    // ends the process.
    std::thread writer([&] {
        // truncated in place and written again in pieces, as an editor saving over it
        while (!done) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                continue;
            for (qsizetype at = 0; at < bytes.size(); at += 64 * 1024)
                file.write(bytes.constData() + at, std::min<qsizetype>(64 * 1024, bytes.size() - at));
        }
    });
    int whole = 0;
    QElapsedTimer clock;
    clock.start();
    // Ends after 400 reads or four seconds, whichever comes first, so a slow machine does not hold
    // up the run.
    for (int i = 0; i < 400 && clock.elapsed() < 4000; ++i) {
        const auto read = Thumbnails::image(QUrl::fromLocalFile(path), 400);
        if (read) {
            EXPECT_EQ(read->size(), QSize(400, 300));
            ++whole;
        }
    }
    done = true;
    // The writer looks at the flag between passes and not within one, so a pass it has begun is
    // finished and the file is complete after the join.
    writer.join();
    // and once the writer is done the file reads whole again
    EXPECT_TRUE(Thumbnails::image(QUrl::fromLocalFile(path), 400).has_value());
    // How many reads succeed depends on timing, so the count is noted in the test report and not
    // checked.
    RecordProperty("whole", whole);
}
