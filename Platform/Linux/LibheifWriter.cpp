/*
 * Encodes a list of images as HEVC and writes them, in list order, to one HEIF file. Each image is
 * copied into a libheif image by `toHeif`, then encoded into a context that all of them share; the
 * file is written only once every image has been encoded. The first failure ends the work and
 * comes back as text, while `nullopt` means the file was written.
 */
#include "Platform/Linux/LibheifWriter.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Platform {

namespace {

// `unique_ptr` skips its deleter on null, so a pointer that a failed libheif call left null needs
// no special case.
struct ContextFree { void operator()(heif_context *c) const { heif_context_free(c); } };
struct EncoderFree { void operator()(heif_encoder *e) const { heif_encoder_release(e); } };
struct ImageFree { void operator()(heif_image *i) const { heif_image_release(i); } };
struct HandleFree { void operator()(heif_image_handle *h) const { heif_image_handle_release(h); } };
struct OptionsFree { void operator()(heif_encoding_options *o) const { heif_encoding_options_free(o); } };

QString failed(const char *step, const heif_error &error)
{
    // The two-argument `arg()` fills both places in one pass, so a "%1" inside libheif's message
    // stays as it is.
    return QCoreApplication::translate("Platform::LibheifWriter", "%1 : %2")
        .arg(QString::fromLatin1(step), QString::fromUtf8(error.message ? error.message : ""));
}

// An 8-bit interleaved RGB copy of `source` that libheif encodes; its colour
// profile goes with it.
std::unique_ptr<heif_image, ImageFree> toHeif(const QImage &source, heif_error &error)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_image *raw = nullptr;
    error = heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw);
    // Owned before the error check, so that each return below frees it.
    std::unique_ptr<heif_image, ImageFree> image(raw);
    if (error.code != heif_error_Ok)
        return nullptr;
    error = heif_image_add_plane(raw, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    if (error.code != heif_error_Ok)
        return nullptr;
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    const auto rowBytes = size_t(rgb.width()) * 3;
    // Row by row, since the two strides can differ: a row 5 pixels wide holds 15 bytes, which
    // QImage normally pads to 16, while libheif picks its own `stride`.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), rowBytes);
    const QByteArray icc = source.colorSpace().isValid() ? source.colorSpace().iccProfile() : QByteArray();
    if (!icc.isEmpty())
        heif_image_set_raw_color_profile(raw, "prof", icc.constData(), size_t(icc.size()));
    return image;
}

} // namespace

std::optional<QString> LibheifWriter::write(const QList<QImage> &images, int quality, const QByteArray &xmp,
                                            const QString &path) const
{
    if (images.isEmpty())
        return QCoreApplication::translate("Platform::LibheifWriter", "aucune image à écrire");
    for (const auto &image : images) {
        // A side of exactly 16384 passes, 16385 is refused. All images are checked before the
        // first is encoded.
        if (image.isNull() || image.width() > maxSide || image.height() > maxSide)
            return QCoreApplication::translate("Platform::LibheifWriter", "image trop grande ou vide");
    }

    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_context_set_maximum_image_size_limit(context.get(), maxSide);
    heif_encoder *rawEncoder = nullptr;
    auto error = heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    std::unique_ptr<heif_encoder, EncoderFree> encoder(rawEncoder);
    if (error.code != heif_error_Ok)
        return failed("encodeur HEVC", error);
    // Out-of-range values are pulled in: 150 becomes 100, -5 becomes 0.
    heif_encoder_set_lossy_quality(encoder.get(), std::clamp(quality, 0, 100));
    std::unique_ptr<heif_encoding_options, OptionsFree> options(heif_encoding_options_alloc());
    options->save_alpha_channel = 0;

    for (qsizetype i = 0; i < images.size(); ++i) {
        auto image = toHeif(images[i], error);
        if (!image)
            return failed("image", error);
        heif_image_handle *rawHandle = nullptr;
        error = heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &rawHandle);
        // Releases only our handle at the end of each pass; the encoded image stays in the
        // context.
        std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
        if (error.code != heif_error_Ok)
            return failed("encodage", error);
        // libheif makes the first image encoded the primary one, and the XMP goes with it.
        if (i == 0 && !xmp.isEmpty()) {
            error = heif_context_add_XMP_metadata(context.get(), handle.get(), xmp.constData(), int(xmp.size()));
            if (error.code != heif_error_Ok)
                return failed("XMP", error);
        }
    }
    error = heif_context_write_to_file(context.get(), QFile::encodeName(path).constData());
    if (error.code != heif_error_Ok)
        return failed("écriture", error);
    return std::nullopt;
}

} // namespace Platform
