/*
 * Decodes pictures from files or from memory, fits them to a size and writes JPEGs. File reads
 * first check that the path is a readable file, then pick the decoder from the leading bytes and
 * not from the extension: libheif for HEIF, Qt for the rest. For a fill, Qt may already shrink the
 * picture while decoding, whereas a HEIF picture is decoded whole; filled then makes the exact
 * size in both cases. A failed decode is a null image.
 */
#include "PictureFile.h"

#include "Platform/WholePicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace Platform::PictureFile {

namespace {

bool exists(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable())
        return true;
    if (error)
        *error = info.exists() ? QCoreApplication::translate("DesktopPictures", "fichier illisible") : QCoreApplication::translate("DesktopPictures", "fichier introuvable");
    return false;
}

QImage readHeif(const QString &path, QString *error)
{
    const auto fail = [&](const heif_error &e) {
        if (error)
            *error = QCoreApplication::translate("DesktopPictures", "image HEIC illisible (%1)").arg(QString::fromUtf8(e.message));
        return QImage();
    };
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    auto status = heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
    if (status.code != heif_error_Ok)
        return fail(status);
    heif_image_handle *rawHandle = nullptr;
    status = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (status.code != heif_error_Ok)
        return fail(status);
    // Owned from here on, so each later return releases the handle; the context and the decoded
    // image are held the same way.
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle, heif_image_handle_release);
    const QSize stored(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    // The size comes from the handle, before any pixels are decoded, so a picture that is too
    // large is turned down without that cost.
    if (const auto tooLarge = WholePicture::sizeProblem(stored)) {
        if (error)
            *error = *tooLarge;
        return {};
    }
    // the same bound as Qt's own readers: a decoded picture's bytes
    const qint64 pixels = qint64(stored.width()) * stored.height();
    // RGBA takes four bytes a pixel: 8000 by 6000 needs 192000000 bytes, which fits a limit of 256
    // MiB (268435456). A limit of 0 means none.
    if (const int limitMiB = QImageReader::allocationLimit(); limitMiB > 0 && pixels * 4 > qint64(limitMiB) << 20) {
        if (error)
            *error = QCoreApplication::translate("DesktopPictures", "image trop grande");
        return {};
    }
    heif_image *rawImage = nullptr;
    status = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (status.code != heif_error_Ok)
        return fail(status);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(rawImage, heif_image_release);

    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    // Rows may be padded, so the step from one row to the next must come from libheif and not from
    // width * 4.
    int stride = 0;
    const uint8_t *data = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    if (!data || width <= 0 || height <= 0) {
        if (error)
            *error = QCoreApplication::translate("DesktopPictures", "image HEIC illisible");
        return {};
    }
    // the wrapper does not own the pixels: copy before libheif frees them
    return QImage(data, width, height, stride, QImage::Format_RGBA8888).convertToFormat(QImage::Format_RGB32);
}

QImage readWithQt(const QString &path, const QSize &fillSize, QString *error)
{
    // decoders that scale while decoding (JPEG) do the work cheaply; the
    // exact fill is made afterwards
    return WholePicture::read(
        path,
        [fillSize](QSize stored) {
            // An empty result asks for the stored size, as read does by passing no fill size.
            if (!fillSize.isValid() || stored.isEmpty())
                return QSize();
            // For a fill of 1920 by 1080, a stored 4000 by 3000 gives 1920 by 1440 and is shrunk
            // while decoding. A stored 1000 by 800 would have to grow, so it is decoded as it is
            // and enlarged later by filled.
            const QSize covering = stored.scaled(fillSize, Qt::KeepAspectRatioByExpanding);
            return covering.width() < stored.width() ? covering : QSize();
        },
        error);
}

} // namespace

bool isHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The container starts with a four-byte box size, then "ftyp", then the major brand. Only that
    // brand is compared, not the compatible ones listed after it; a file under 12 bytes is not
    // HEIF.
    const auto head = file.read(12);
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    static const QList<QByteArray> brands = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                             "mif1", "msf1", "avif", "avis"};
    return brands.contains(head.mid(8, 4));
}

QImage read(const QString &path, QString *error)
{
    if (!exists(path, error))
        return {};
    if (isHeif(path))
        return readHeif(path, error);
    return readWithQt(path, {}, error);
}

QImage decodeBounded(const QByteArray &bytes, int longestSide, int allocationMegabytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationMegabytes);
    // the longest side is the same before and after turning
    const QSize size = reader.size();
    // Without a size known in advance the scaling below could not be chosen, so such input is
    // refused before decoding.
    if (!size.isValid() || size.isEmpty())
        return {};
    // With a bound of 512, 4000 by 3000 becomes 512 by 384. A strip of 10000 by 10 would round
    // down to 512 by 0, hence the minimum of one pixel a side.
    if (std::max(size.width(), size.height()) > longestSide)
        reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // Tested again on the result, in case the decoder delivers another size than the one announced
    // or asked for.
    if (image.isNull() || std::max(image.width(), image.height()) > longestSide)
        return {};
    return image;
}

QImage filled(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const auto scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Centres the cut: 1920 by 1440 for a target of 1920 by 1080 gives x 0 and y 180, so 180 rows
    // go at the top and 180 at the bottom. With an odd excess the extra row or column goes at the
    // far end.
    const int x = (scaled.width() - size.width()) / 2;
    const int y = (scaled.height() - size.height()) / 2;
    return scaled.copy(x, y, size.width(), size.height()).convertToFormat(QImage::Format_RGB32);
}

QImage readFilled(const QString &path, const QSize &size, QString *error)
{
    if (!exists(path, error))
        return {};
    const auto image = isHeif(path) ? readHeif(path, error) : readWithQt(path, size, error);
    if (image.isNull())
        return {};
    return filled(image, size);
}

bool check(const QString &path, QString *error)
{
    // Takes the same route as a real fill, so it fails for the same reasons and with the same
    // messages. A HEIF picture is still decoded whole.
    return !readFilled(path, QSize(64, 64), error).isNull();
}

bool writeJpeg(const QImage &image, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a return
    // before that leaves an existing picture untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QCoreApplication::translate("DesktopPictures", "écriture impossible (%1)").arg(file.errorString());
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(92);
    // The order matters: a failed write skips the commit, and a half-written JPEG never takes the
    // target's place.
    if (!writer.write(image) || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("DesktopPictures", "écriture impossible (%1)").arg(writer.errorString());
        return false;
    }
    return true;
}

} // namespace Platform::PictureFile
