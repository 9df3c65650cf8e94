/*
 * Checks the path from a list of frames to one HEIC file: its name, the light and dark indices,
 * the common crop, the write and the later purge of old files. The pure steps are called directly
 * with hand-made moments, while the build tests go through await and use real JPEG files. A
 * finished file is read back with libheif and Python instead of the code under test. One-byte
 * files with telling names stand for earlier outputs, and which of them remain afterwards shows
 * what a build or a purge deletes.
 */
#include "Services/Catalog/DynamicHEIC.h"

#include "Await.h"
#include "MainThreadWatch.h"
#include "Platform/Linux/LibheifWriter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <libheif/heif.h>

#include <gtest/gtest.h>

namespace {

// The braces follow the member order of Piece::Moment, not that of the parameters: the name is
// second there but last here, which lets callers leave it out.
Piece::Moment frame(const QString &path, double fraction, bool dark = false, const QString &name = "jour")
{
    return {QUrl::fromLocalFile(path), name, fraction, dark};
}

QString writeFrame(const QString &name, QSize size, QColor colour)
{
    const QString path = TestEnvironment::path("frames/" + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "jpeg"));
    return path;
}

// One byte is enough because the callers depend on the name and the modification time alone. The
// QFile closes on return, so the byte is on its way to disk before the path is used.
QString touch(const QString &folder, const QString &name)
{
    const QString path = folder + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

// Hidden files are listed too, otherwise a leftover temporary file starting with a dot would
// escape the checks.
QStringList names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What libheif reads back: the image sizes and the XMP packet of the
// primary image.
struct ReadBack
{
    QList<QSize> sizes;
    QByteArray xmp;
};

// A file that libheif cannot open gives empty sizes and an empty packet, so the comparisons in the
// caller fail on their own. Handles are released before the context they came from.
ReadBack readBack(const QString &path)
{
    ReadBack out;
    heif_context *context = heif_context_alloc();
    if (heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr).code == heif_error_Ok) {
        const int count = heif_context_get_number_of_top_level_images(context);
        // The list needs its full size before the call, because libheif writes the ids straight
        // into it.
        QList<heif_item_id> ids(count);
        heif_context_get_list_of_top_level_image_IDs(context, ids.data(), count);
        for (auto id : ids) {
            heif_image_handle *handle = nullptr;
            heif_context_get_image_handle(context, id, &handle);
            out.sizes << QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
            heif_image_handle_release(handle);
        }
        heif_image_handle *primary = nullptr;
        heif_context_get_primary_image_handle(context, &primary);
        heif_item_id block = 0;
        // XMP is stored as a metadata item of type "mime"; at most one is asked for. The buffer is
        // sized first since the copy below takes no length.
        if (heif_image_handle_get_list_of_metadata_block_IDs(primary, "mime", &block, 1) == 1) {
            out.xmp.resize(qsizetype(heif_image_handle_get_metadata_size(primary, block)));
            heif_image_handle_get_metadata(primary, block, out.xmp.data());
        }
        heif_image_handle_release(primary);
    }
    heif_context_free(context);
    return out;
}

// The property list decoded by Python's own reader, as JSON.
QJsonDocument decodedPlist(const QByteArray &bytes)
{
    QProcess python;
    // Fixing the format to binary makes an XML property list an error instead of letting it pass.
    python.start("/usr/bin/python3",
                 {"-c", "import plistlib, sys, json; print(json.dumps(plistlib.loads(sys.stdin.buffer.read(), "
                        "fmt=plistlib.FMT_BINARY)))"});
    python.write(bytes);
    // Python reads up to the end of its input, so without this it would wait until the 30 seconds
    // are over.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

const Platform::LibheifWriter writer;

} // namespace

// Fractions are written in thousandths, in the order of the list and not sorted: 0.5, 0.8 after
// 0.2 gives 200-500-800, then comes the time in seconds.
TEST(DynamicHEICNames, CarryTheFractionsAndDateAndKeepTheKeyExactAndSafe)
{
    const QString a = "/f/a.jpg";
    EXPECT_EQ(DynamicHEIC::fileName("lac-hiver", {frame(a, 0.2), frame(a, 0.5), frame(a, 0.8)}, 1700000000),
              "lac-hiver_200-500-800-1700000000.heic");
    // 62.5 and 437.5 are exact in binary, so these are true halves. Rounding to even would give 62
    // for the first one instead of 63.
    EXPECT_EQ(DynamicHEIC::fileName("lac", {frame(a, 0.0625), frame(a, 0.4375), frame(a, 0.25)}, 5),
              "lac_63-438-250-5.heic") << "halves away from zero";
    // A negative time keeps its own minus sign after the separator, hence two hyphens in a row.
    EXPECT_EQ(DynamicHEIC::fileName("lac", {frame(a, 0.5)}, -62135769600), "lac_500--62135769600.heic");
    // The underscore is encoded because it separates the key from the fractions, and the slash
    // because it would lead into another folder.
    EXPECT_EQ(DynamicHEIC::encodedKey("../x_y"), "%2E%2E%2Fx%5Fy");
    EXPECT_EQ(DynamicHEIC::encodedKey("été"), "%C3%A9t%C3%A9");
    // The limit counts UTF-8 bytes, as Linux file systems commonly do for one name, so a
    // 300-letter key cannot appear whole.
    EXPECT_LE(DynamicHEIC::fileName(QString(300, 'k'), {frame(a, 0.5)}, 1).toUtf8().size(), 255);
}

TEST(DynamicHEICMetadata, NamesTheLightAndDarkImages)
{
    const QString a = "/f/a.jpg";
    struct Case { QList<Piece::Moment> frames; int light; int dark; };
    // The light image is the frame nearest 0.5, the earlier one on a tie: index 1 in the second
    // case, although index 2 is just as near. The dark image is the first frame flagged dark, as
    // in the third case, or the last frame when none is. An empty list therefore gives 0 and -1,
    // the size minus one.
    const QList<Case> cases = {
        {{frame(a, 0.25), frame(a, 0.75)}, 0, 1},
        {{frame(a, 0.125), frame(a, 0.5), frame(a, 0.5)}, 1, 2},
        {{frame(a, 0.1), frame(a, 0.4), frame(a, 0.6, true), frame(a, 0.9, true)}, 1, 2},
        {{}, 0, -1},
    };
    for (const auto &c : cases) {
        const auto ap = DynamicHEIC::h24(c.frames).value("ap").toMap();
        EXPECT_EQ(ap.value("l").toInt(), c.light);
        EXPECT_EQ(ap.value("d").toInt(), c.dark);
    }
}

TEST(DynamicHEICCrop, CutsToTheSmallestWidthAndHeightCentred)
{
    // The narrower width comes from one image and the lower height from the other, so the common
    // size, 5118 × 2880, is that of neither. Here (5120 - 5118) / 2 = 1, which brings the red
    // column 1 to the left edge.
    QImage wide(5120, 2880, QImage::Format_RGB32);
    wide.fill(Qt::black);
    for (int y = 0; y < wide.height(); ++y)
        wide.setPixel(1, y, qRgb(255, 0, 0));
    // One spare row cannot be split evenly: (2881 - 2880) / 2 is cut down to 0, so the green top
    // row stays and the bottom one goes.
    QImage tall(5118, 2881, QImage::Format_RGB32);
    tall.fill(Qt::black);
    for (int x = 0; x < tall.width(); ++x)
        tall.setPixel(x, 0, qRgb(0, 255, 0));
    const auto cut = DynamicHEIC::cropToCommonSize({wide, tall});
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0].size(), QSize(5118, 2880));
    EXPECT_EQ(cut[1].size(), QSize(5118, 2880));
    EXPECT_EQ(cut[0].pixel(0, 100), qRgb(255, 0, 0)) << "cut from x = 1";
    EXPECT_EQ(cut[1].pixel(100, 0), qRgb(0, 255, 0)) << "cut from y = 0";
}

TEST(DynamicHEICBuild, WritesOneImagePerFrameWithTheH24MetadataAndReusesTheFile)
{
    const QString folder = TestEnvironment::path("dynamic");
    QDir().mkpath(folder);
    // Two of the sizes are off by a little, so the images can only come out equal at 320 × 180 if
    // the build crops them.
    const QList<Piece::Moment> frames = {
        frame(writeFrame("aube.jpg", QSize(322, 180), Qt::darkBlue), 0.2, false, "aube"),
        frame(writeFrame("jour.jpg", QSize(320, 181), Qt::cyan), 0.5, false, "jour"),
        frame(writeFrame("nuit.jpg", QSize(320, 180), Qt::black), 0.8, true, "nuit"),
    };
    // Only this one may go: it has the same key and is not kept. The others differ in one respect
    // each: a longer key that starts the same way, a shorter key, an upper-case extension, or a
    // place in the keep set.
    const QString older = touch(folder, "lac-hiver_100-500-800-5.heic");
    const QString otherKey = touch(folder, "lac-hiver-2_100-500-800-5.heic");
    const QString plainKey = touch(folder, "lac_100-500-800-5.heic");
    const QString upper = touch(folder, "lac-hiver_1-2.HEIC");
    const QString shown = touch(folder, "lac-hiver_9-9.heic");
    const QSet<QUrl> keep = {QUrl::fromLocalFile(shown)};

    MainThreadWatch watch;
    const auto result = await(DynamicHEIC::build(writer, "lac-hiver", frames, folder, keep));
    // The streamed message is evaluated only when the assertion fails, so std::get does not throw
    // on success.
    ASSERT_TRUE(std::holds_alternative<QUrl>(result)) << std::get<DynamicHEIC::Failure>(result).message().toStdString();
    const QString path = std::get<QUrl>(result).toLocalFile();
    EXPECT_LT(watch.longestGap().count(), 200) << "the main thread kept turning";
    // The braced list is evaluated from left to right, so nuit.jpg was written last and has the
    // newest time, the one the name must carry.
    const qint64 newest = QFileInfo(frames[2].url.toLocalFile()).lastModified().toSecsSinceEpoch();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("lac-hiver_200-500-800-%1.heic").arg(newest));

    const auto back = readBack(path);
    EXPECT_EQ(back.sizes, QList<QSize>(3, QSize(320, 180)));
    EXPECT_TRUE(back.xmp.contains("xmlns:apple_desktop=\"http://ns.apple.com/namespace/1.0/\""));
    const auto match = QRegularExpression("<apple_desktop:h24>([A-Za-z0-9+/=]+)</apple_desktop:h24>").match(QString::fromUtf8(back.xmp));
    ASSERT_TRUE(match.hasMatch()) << back.xmp.toStdString();
    const auto plist = decodedPlist(QByteArray::fromBase64(match.captured(1).toLatin1()));
    // Comparing as JSON ignores the order of the keys. Image 1 is the light one, at 0.5, and image
    // 2 the dark one by its flag.
    EXPECT_EQ(plist, QJsonDocument::fromJson(R"({"ap": {"l": 1, "d": 2},
        "ti": [{"i": 0, "t": 0.2}, {"i": 1, "t": 0.5}, {"i": 2, "t": 0.8}]})")) << plist.toJson().toStdString();

    EXPECT_FALSE(QFileInfo::exists(older));
    for (const auto &survivor : {otherKey, plainKey, upper, shown})
        EXPECT_TRUE(QFileInfo::exists(survivor)) << survivor.toStdString();
    for (const auto &name : names(folder))
        EXPECT_FALSE(name.startsWith(".tmp-")) << name.toStdString();

    // an existing file of that name is served as it is
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("same");
    existing.close();
    // A build that writes would delete this file, as it has the same key and is not kept. Its
    // survival shows that the clean-up belongs to the writing path.
    const QString again = touch(folder, "lac-hiver_1-5.heic");
    EXPECT_EQ(await(DynamicHEIC::build(writer, "lac-hiver", frames, folder, keep)), result);
    QFile reused(path);
    ASSERT_TRUE(reused.open(QIODevice::ReadOnly));
    EXPECT_EQ(reused.readAll(), "same");
    EXPECT_TRUE(QFileInfo::exists(again)) << "a reuse removes nothing";
}

// The second frame is named but not written here, so the failure comes after a readable first
// frame. The folder listing then shows that neither an output nor a temporary file is left.
TEST(DynamicHEICBuild, AMissingFrameWritesAndRemovesNothing)
{
    const QString folder = TestEnvironment::path("dynamic");
    QDir().mkpath(folder);
    const QString older = touch(folder, "lac_100-900-5.heic");
    const QList<Piece::Moment> frames = {frame(writeFrame("jour.jpg", QSize(64, 36), Qt::cyan), 0.5),
                                         frame(TestEnvironment::path("frames/nuit.jpg"), 0.9, true)};
    const auto result = await(DynamicHEIC::build(writer, "lac", frames, folder, {}));
    ASSERT_TRUE(std::holds_alternative<DynamicHEIC::Failure>(result));
    EXPECT_EQ(std::get<DynamicHEIC::Failure>(result).message(), "Image illisible : nuit.jpg");
    EXPECT_EQ(names(folder), QStringList{"lac_100-900-5.heic"});
    EXPECT_TRUE(QFileInfo::exists(older));
}

TEST(DynamicHEICPurge, DeletesOnlyHeicFilesOlderThanTheAgeAndNotKept)
{
    const QString folder = TestEnvironment::path("dynamic");
    QDir().mkpath(folder);
    // The same instant is used to age the files and to purge them, so the time the test takes
    // cannot move the one-second edge.
    const QDateTime now = QDateTime::currentDateTime();
    auto aged = [&](const QString &name, qint64 age) {
        const QString path = touch(folder, name);
        QFile file(path);
        // Qt sets a file time only on an open file, and this mode leaves the content in place.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
        return path;
    };
    // 259200 seconds are exactly three days: a file of that age stays, and one second more makes
    // it stale.
    const QString edge = aged("a_1-1.heic", 259200);
    const QString stale = aged("b_1-1.heic", 259201);
    const QString shown = aged("c_1-1.heic", 900000);
    const QString other = aged("d_1-1.jpg", 900000);
    const QString upper = aged("e_1-1.HEIC", 900000);
    DynamicHEIC::purgeOrphans(folder, {QUrl::fromLocalFile(shown)}, DynamicHEIC::purgeAgeSeconds, now);
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const auto &survivor : {edge, shown, other, upper})
        EXPECT_TRUE(QFileInfo::exists(survivor)) << survivor.toStdString();
}
