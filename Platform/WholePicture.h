#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Reading a picture file that is known to be whole and of a size that
// decodes in reasonable time: the one rule for everything that shows a
// picture of the user's or of the catalogue (the thumbnails, the imports'
// check, the desktop's pictures).
namespace Platform::WholePicture {

// A picture past this many pixels is refused from its header, before any
// decoding. A PNG is decoded whole even for a small copy, some 10 ns a pixel
// on a quiet machine: 30000 × 30000 took half a minute. 120 megapixels
// (under 512 MiB at 4 bytes a pixel) still take a picture for any screen,
// 16K panoramas and the photographs of a 100-megapixel camera.
inline constexpr qint64 pixelLimit = 120'000'000;

// Why a picture of `stored` pixels is refused before decoding: nothing
// when it is within `pixelLimit`.
std::optional<QString> sizeProblem(QSize stored);

// The size to decode a picture at, given its size as stored (before it is
// turned); an invalid size decodes it at full size.
using Scaling = std::function<QSize(QSize stored)>;

// Decodes the picture at `path` at the size `scaling` gives, turned as its
// orientation says. A null image and a short reason in French in `problem`
// when the file cannot be read, is no picture (or one whose header does not
// tell its size), is larger than `pixelLimit`,
// or ends before the picture does (a cut JPEG decodes as a grey-padded
// picture, so its structure is checked through to its end marker).
QImage read(const QString &path, const Scaling &scaling, QString *problem);

} // namespace Platform::WholePicture
