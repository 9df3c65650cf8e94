/*
 * Runs the store of imported pictures and videos on real files made with Qt and ffmpeg, then
 * checks its pieces, its answers and the folders on disk. An import becomes one folder named by a
 * UUID, holding the copied source, the title in nom.txt and, for a video, a still image; the id
 * and key of the piece come from that folder name. Imports and new stills are coroutines, run to
 * their end through await, while renaming and removing answer at once. The store also keeps the
 * last error and skip count, which overlapping calls share, so those are checked by their returned
 * results.
 */
#include "Services/Catalog/MyWallpapers.h"

#include "Foundation/Defaults.h"
#include "Await.h"
#include "HugePng.h"
#include "Platform/Linux/FfmpegVideoFrames.h"
#include "Platform/Linux/LinuxPictureCheck.h"
#include "ReadOnlyFolder.h"
#include "TestFiles.h"
#include "Services/Catalog/Thumbnails.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The content is JPEG whatever the extension says, which lets a test choose a name such as
// Beach.JPG freely.
QString writePicture(const QString &name, QSize size = QSize(64, 48))
{
    const QString path = TestEnvironment::path(QStringLiteral("incoming/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    EXPECT_TRUE(image.save(path, "jpeg"));
    return path;
}

// A program that does not start, runs past a minute or ends with an error gives false. The -y
// option overwrites an existing output, as nobody could answer the question.
bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// One second of 64 × 32 video at 10 frames a second: red until 0.5 s, blue
// from then on, left half brighter than the right so that turns show.
QString writeVideo(const QString &name, int rotation = 0)
{
    const QString path = TestEnvironment::path(QStringLiteral("incoming/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The video is made in two steps: the first encodes the pixels, the second copies the stream
    // and adds only the rotation tag. The stored frames thus stay 64 × 32, and a reader has to
    // apply the turn itself.
    const QString plain = TestEnvironment::path("plain-" + name);
    const QString filter = "nullsrc=s=64x32:r=10:d=1,geq=r='if(gte(T,0.5),0,if(lt(X,32),255,100))'"
                           ":g=0:b='if(gte(T,0.5),if(lt(X,32),255,100),0)'";
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", filter, "-c:v", "mpeg4", "-q:v", "2", plain}));
    EXPECT_TRUE(ffmpeg({"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=" + QString::number(rotation), path}));
    return path;
}

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// Hidden folders count too, so a half-finished import under a dotted name would show up here.
QStringList importFolders()
{
    return QDir(*MyWallpapers::directory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The order of the store is kept, so comparing titles checks the sorting as well as the content.
QStringList titles(const MyWallpapers &store)
{
    QStringList out;
    for (const auto &piece : store.pieces())
        out << piece.title;
    return out;
}

// The store is built from the three members above it, so it has to be declared after them; it is
// also destroyed before them.
class MyWallpapersTest : public ::testing::Test
{
protected:
    Defaults defaults{TestEnvironment::path("settings.json")};
    Platform::FfmpegVideoFrames frames;
    Platform::LinuxPictureCheck pictures;
    MyWallpapers store{defaults, frames, pictures};

    static QList<QUrl> urls(const QStringList &paths)
    {
        QList<QUrl> out;
        for (const auto &path : paths)
            out << url(path);
        return out;
    }
    // Returns only the number added. Skipped files and errors are then read from the store, which
    // is clear as long as one import runs at a time.
    int import(const QStringList &paths)
    {
        return await(store.importFiles(urls(paths))).added;
    }
};

} // namespace

TEST_F(MyWallpapersTest, ImportsAPictureOnceAsAScene)
{
    // The upper-case extension is deliberate: the copy is expected as source.jpg and the title
    // without any extension.
    const QString beach = writePicture("Beach.JPG");
    QSignalSpy piecesChanged(&store, &MyWallpapers::piecesChanged);
    EXPECT_EQ(import({beach, beach}), 1);
    EXPECT_EQ(store.lastSkipped(), 1) << "the same file twice in one call";
    EXPECT_FALSE(store.lastError().has_value());
    // One signal for the whole call, not one per file given.
    EXPECT_EQ(piecesChanged.size(), 1);

    ASSERT_EQ(store.pieces().size(), 1);
    const Piece piece = store.pieces().first();
    const QString folder = importFolders().value(0);
    EXPECT_FALSE(QUuid::fromString(folder).isNull()) << folder.toStdString();
    EXPECT_EQ(piece.id, "mes-fonds/" + folder);
    EXPECT_EQ(piece.key, folder);
    EXPECT_EQ(piece.category.id, "mes-fonds");
    EXPECT_EQ(piece.title, "Beach");
    EXPECT_FALSE(piece.loop.has_value());
    EXPECT_EQ(piece.still, url(*MyWallpapers::directory() + "/" + folder + "/source.jpg"));
    QFile name(*MyWallpapers::directory() + "/" + folder + "/nom.txt");
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    EXPECT_EQ(name.readAll(), "Beach");
    EXPECT_EQ(store.info().value(piece.id), (MyWallpapers::Info{QSize(64, 48), false}));

    // The same file is also recognised in a later call, not just within one list.
    EXPECT_EQ(import({beach}), 0);
    EXPECT_EQ(store.lastSkipped(), 1);

    // Recognition depends on the stored title: once it reads Plage, the unchanged source counts as
    // new and gets a second folder.
    store.rename(piece, "Plage");
    EXPECT_EQ(import({beach}), 1) << "a renamed import is not recognised any more";
    EXPECT_EQ(store.lastSkipped(), 0);
}

TEST_F(MyWallpapersTest, ImportsAVideoWithAStillTakenAtTheSetTimeAndTurnedAsTheStreamSays)
{
    EXPECT_EQ(import({writeVideo("clip.mov")}), 1);
    ASSERT_EQ(store.pieces().size(), 1);
    const Piece piece = store.pieces().first();
    ASSERT_TRUE(piece.loop.has_value());
    EXPECT_TRUE(piece.loop->toLocalFile().endsWith("/source.mov"));
    EXPECT_TRUE(piece.still.toLocalFile().endsWith("/image.png"));
    EXPECT_EQ(store.info().value(piece.id), (MyWallpapers::Info{QSize(64, 32), true}));
    const QImage atHalf(piece.still.toLocalFile());
    // At 10 frames a second, frame 5 starts at exactly 0.5 s and is the first blue one; a still
    // taken one frame early would be red. Pixel (10, 10) lies in the bright left half, where the
    // colour is 255 before compression.
    EXPECT_GT(qBlue(atHalf.pixel(10, 10)), 200) << "0.5 s by default: the first blue frame";
    EXPECT_LT(qRed(atHalf.pixel(10, 10)), 60);

    // The still is replaced under the same path, so the piece fetched earlier remains usable, but
    // the image has to be loaded again.
    await(store.regenerateVideoThumbnails(0.2));
    const QImage early(piece.still.toLocalFile());
    EXPECT_GT(qRed(early.pixel(10, 10)), 200);

    // The setting is changed after the store was built, and the next import must follow it: at 0.7
    // s the frame is blue, which the brightness check below needs.
    defaults.set("thumbSecond", 0.7);
    EXPECT_EQ(import({writeVideo("turned.mp4", 90)}), 1);
    const auto turned = std::find_if(store.pieces().cbegin(), store.pieces().cend(),
                                     [](const Piece &p) { return p.title == "turned"; });
    ASSERT_NE(turned, store.pieces().cend());
    // The turn swaps the sides, 64 × 32 becoming 32 × 64, so the former left and right halves now
    // lie one above the other. Rows 5 and 58 are well inside each of them.
    const QImage upright(turned->still.toLocalFile());
    ASSERT_EQ(upright.size(), QSize(32, 64));
    // turned a quarter counter-clockwise, as ffmpeg shows it: the right
    // (darker) half on top
    EXPECT_LT(qBlue(upright.pixel(16, 5)), qBlue(upright.pixel(16, 58)));
}

TEST_F(MyWallpapersTest, FailuresAreToldPerFileAndLeaveNoFolder)
{
    const QString broken = TestEnvironment::path("incoming/clip.mov");
    QDir().mkpath(QFileInfo(broken).absolutePath());
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The name passes as a video and only the reading fails, while notes.txt is refused for its
    // type. The two reasons differ for that cause.
    bad.write(QByteArray(4096, 'z'));
    bad.close();
    const QString notes = TestEnvironment::path("incoming/notes.txt");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("bonjour");
    text.close();

    // The good file comes last, so its import shows that earlier failures do not end the call.
    // Reasons are joined in the order of the files.
    EXPECT_EQ(import({broken, notes, writePicture("ok.jpg")}), 1);
    EXPECT_EQ(store.lastError(), "clip.mov : vidéo illisible ; notes.txt : type de fichier non pris en charge");
    EXPECT_EQ(importFolders().size(), 1);
    EXPECT_EQ(titles(store), QStringList{"ok"});
}

TEST_F(MyWallpapersTest, SortsLikeTheFileManagerAndRenamesTrimmed)
{
    // Case is ignored and digits compare as numbers. A plain string comparison would put "Photo
    // 10" before "photo 2".
    EXPECT_EQ(import({writePicture("Photo 10.jpg"), writePicture("photo 2.jpg"), writePicture("Photo 1.jpg")}), 3);
    EXPECT_EQ(titles(store), (QStringList{"Photo 1", "photo 2", "Photo 10"}));

    const Piece first = store.pieces().first();
    // Nothing is left of this name once trimmed, so the old title stays.
    EXPECT_FALSE(store.rename(first, "   "));
    EXPECT_EQ(titles(store), (QStringList{"Photo 1", "photo 2", "Photo 10"}));
    EXPECT_TRUE(store.rename(first, " Lac \n"));
    EXPECT_EQ(titles(store), (QStringList{"Lac", "photo 2", "Photo 10"}));
}

TEST_F(MyWallpapersTest, RemovesOnlyImportedPiecesAndNeverFollowsALink)
{
    EXPECT_EQ(import({writePicture("keep.jpg"), writePicture("gone.jpg")}), 2);
    const QString root = *MyWallpapers::directory();
    const QString outside = TestEnvironment::path("outside");
    QDir().mkpath(outside);
    QFile precious(outside + "/precious.txt");
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();
    // The link sits among the import folders and looks like one of them by name, but leads outside
    // the store.
    ASSERT_TRUE(QFile::link(outside, root + "/linked"));

    // Titles are sorted, so "gone" comes first and "keep" second. An index out of range would give
    // an empty piece, which the next check catches.
    const Piece keep = store.pieces().value(1);
    ASSERT_EQ(keep.title, "keep");
    // Starts from a genuine piece and changes only what identifies it, so a refusal can come from
    // nothing else.
    auto forged = [&](QString id, QString key, QString category = "mes-fonds") {
        Piece p = keep;
        p.id = id;
        p.key = key;
        p.category.id = category;
        return p;
    };
    // An empty key or "." would mean the root of the imports and ".." its parent, so removing them
    // would wipe far more than one piece. The rest are the link, a key with a slash, an id under
    // another prefix, and a right id in the wrong category.
    const QList<Piece> refused = {
        forged("mes-fonds/", ""),
        forged("mes-fonds/..", ".."),
        forged("mes-fonds/.", "."),
        forged("mes-fonds/linked", "linked"),
        forged("mes-fonds/" + keep.key + "/x", keep.key + "/x"),
        forged("japon/" + keep.key, keep.key),
        forged("mes-fonds/" + keep.key, keep.key, "japon"),
    };
    for (const auto &p : refused) {
        EXPECT_FALSE(store.remove(p));
        EXPECT_FALSE(store.rename(p, "piégé"));
    }
    EXPECT_EQ(titles(store), (QStringList{"gone", "keep"}));
    EXPECT_TRUE(QFileInfo(*MyWallpapers::directory()).isDir());
    EXPECT_TRUE(precious.exists());

    // a link planted inside an import is removed, not what it points to
    const Piece gone = store.pieces().value(0);
    ASSERT_TRUE(QFile::link(outside, root + "/" + gone.key + "/link"));
    EXPECT_TRUE(store.remove(gone));
    EXPECT_EQ(titles(store), QStringList{"keep"});
    EXPECT_TRUE(precious.exists());
}

TEST_F(MyWallpapersTest, TwoImportsAtOnceEachTellTheirOwnOutcomeAndNeverImportAFileTwice)
{
    const QString a = writePicture("a.jpg");
    const QString b = writePicture("b.jpg");
    const QString c = writePicture("c.jpg");
    // Both calls are made before either is awaited, so they overlap, and b.jpg is in both lists.
    // The first call takes it and the second counts it as skipped: two added and none skipped,
    // against one added, one skipped and one error for the absent file.
    auto first = store.importFiles(urls({a, b}));
    auto second = store.importFiles(urls({b, c, TestEnvironment::path("incoming/absent.png")}));
    const auto one = await(std::move(first));
    const auto two = await(std::move(second));
    EXPECT_EQ(one, (MyWallpapers::ImportResult{2, 0, std::nullopt}));
    EXPECT_EQ(two, (MyWallpapers::ImportResult{1, 1, QString("absent.png : fichier introuvable")}));
    EXPECT_EQ(titles(store), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(importFolders().size(), 3);
}

TEST_F(MyWallpapersTest, RefusesWebAddressesAndPicturesThatDoNotDecodeWithAClearReason)
{
    const QString fake = TestEnvironment::path("incoming/faux.png");
    QDir().mkpath(QFileInfo(fake).absolutePath());
    QFile bad(fake);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<html>pas une image</html>");
    bad.close();

    // The web address is quoted in full in its reason, whereas a local file is named without its
    // folder.
    const auto result = await(store.importFiles({QUrl("https://exemple.fr/photo.jpg"), url(fake)}));
    EXPECT_EQ(result.added, 0);
    ASSERT_TRUE(result.error.has_value());
    const QStringList parts = result.error->split(" ; ");
    ASSERT_EQ(parts.size(), 2) << qPrintable(*result.error);
    EXPECT_EQ(parts[0], "https://exemple.fr/photo.jpg : seuls les fichiers de l'ordinateur peuvent être importés");
    EXPECT_TRUE(parts[1].startsWith("faux.png : image illisible")) << qPrintable(parts[1]);
    // The word may appear once only: the reason of the picture check must not be wrapped in
    // another that says the same.
    EXPECT_EQ(parts[1].count(QStringLiteral("illisible")), 1) << qPrintable(parts[1]);
    EXPECT_EQ(store.lastError(), result.error);
    EXPECT_TRUE(importFolders().isEmpty()) << "nothing copied";
}

TEST_F(MyWallpapersTest, ACutPictureIsRefusedWithOneReasonAsItsThumbnailIs)
{
    // detailed enough that its first kilobyte is far from its end
    QImage detailed(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < detailed.height(); ++y)
        for (int x = 0; x < detailed.width(); ++x)
            detailed.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    const auto encoded = [&](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(detailed.save(&buffer, format));
        return bytes;
    };
    const QByteArray jpeg = encoded("jpeg");
    const QByteArray png = encoded("png");
    const QString cutJpeg = QStringLiteral("image incomplète (le fichier s'arrête avant la fin de l'image)");
    // The JPEG cuts share one fixed wording. The PNG reason goes on with the decoder's own text in
    // brackets, which can vary, so only its start is compared.
    struct Case
    {
        QString name;
        QByteArray bytes;
        QString reason; // the start of the reason when the decoder words it
    };
    const QList<Case> cases{
        {"moitié.jpg", jpeg.left(jpeg.size() / 2), cutJpeg},
        {"début.jpg", jpeg.left(1000), cutJpeg},
        {"sans-fin.jpg", jpeg.chopped(2), cutJpeg}, // all but its end marker
        {"moitié.png", png.left(png.size() / 2), "image illisible ("},
    };
    QStringList paths;
    for (const auto &c : cases) {
        paths << TestEnvironment::path("incoming/" + c.name);
        writeFile(paths.last(), c.bytes);
        // The thumbnails and the import must agree, otherwise a picture could be accepted and then
        // have no thumbnail.
        EXPECT_FALSE(Thumbnails::image(url(paths.last()), Thumbnails::thumbnailPixels).has_value())
            << "the thumbnails refuse " << c.name.toStdString() << " too";
    }
    const QString whole = TestEnvironment::path("incoming/entière.jpg");
    writeFile(whole, jpeg);

    // The uncut file holds the same JPEG bytes, so its success shows that the cuts, and not the
    // picture, cause the refusals.
    const auto result = await(store.importFiles(urls(paths + QStringList{whole})));
    EXPECT_EQ(result.added, 1);
    ASSERT_TRUE(result.error.has_value());
    const QStringList reasons = result.error->split(" ; ");
    // Reasons come in the order of the files, so equal counts are needed before the loop can pair
    // them by index.
    ASSERT_EQ(reasons.size(), cases.size()) << qPrintable(*result.error);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_TRUE(reasons[i].startsWith(cases[i].name + " : " + cases[i].reason)) << qPrintable(reasons[i]);
        EXPECT_EQ(reasons[i].count("illisible") + reasons[i].count("incomplète"), 1) << "one reason, not one in another";
    }
    EXPECT_EQ(titles(store), QStringList{"entière"});
    EXPECT_EQ(importFolders().size(), 1) << "nothing copied of the cut files";
}

TEST_F(MyWallpapersTest, APictureTooLargeToDecodeIsRefusedFromItsHeaderAtOnce)
{
    const QString huge = TestEnvironment::path("incoming/immense.png");
    QDir().mkpath(QFileInfo(huge).absolutePath());
    // 30000 × 30000 is 900 megapixels, far over the limit of 120, and would take 3.6 GB at four
    // bytes a pixel. The two-second bound leaves no room for decoding it first.
    ASSERT_TRUE(writeHugePng(huge, QSize(30000, 30000)));
    QElapsedTimer timer;
    timer.start();
    const auto result = await(store.importFiles({url(huge)}));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(result.error, "immense.png : image trop grande (30000 × 30000 pixels, 120 mégapixels au plus)");
    EXPECT_TRUE(importFolders().isEmpty());

    timer.restart();
    EXPECT_FALSE(Thumbnails::image(url(huge), Thumbnails::thumbnailPixels).has_value());
    EXPECT_LT(timer.elapsed(), 2000) << "the thumbnails keep the same bound";
}

TEST_F(MyWallpapersTest, ARenameOrRemovalThatCannotWriteAnswersFalseAndKeepsThePiece)
{
    EXPECT_EQ(import({writePicture("garde.jpg")}), 1);
    const Piece piece = store.pieces().first();
    const QString root = *MyWallpapers::directory();
    // The lock comes after the import, which has to write into this folder, and lasts until the
    // end of the test.
    ReadOnlyFolder locked(root + "/" + piece.key);
    if (!locked.held())
        GTEST_SKIP() << "this file system cannot lock a folder";

    // Both answers must be false and the title unchanged: the list in memory may not run ahead of
    // what the disk accepted.
    EXPECT_FALSE(store.rename(piece, "Autre"));
    EXPECT_FALSE(store.remove(piece));
    EXPECT_EQ(titles(store), QStringList{"garde"});
}

TEST_F(MyWallpapersTest, ABurstOfStillInstantsEndsWithTheStillsOfTheLast)
{
    EXPECT_EQ(import({writeVideo("clip.mov")}), 1);
    const Piece piece = store.pieces().first();
    std::vector<QCoro::Task<>> runs;
    // QCoro tasks start when they are called, so the five runs overlap. Only 0.1 s falls in the
    // red half second, the other four being blue, so a red still proves that the last request won
    // and not merely the last to finish.
    for (double s : {0.9, 0.7, 0.8, 0.6, 0.1})
        runs.push_back(store.regenerateVideoThumbnails(s));
    // Waiting for all of them matters, since a run still under way could replace the still after
    // it is read.
    for (auto &run : runs)
        await(std::move(run));
    const QImage still(piece.still.toLocalFile());
    EXPECT_GT(qRed(still.pixel(10, 10)), 200) << "0.1 s, the last asked for: a red frame";
    EXPECT_LT(qBlue(still.pixel(10, 10)), 60);
}
