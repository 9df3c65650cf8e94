#pragma once

#include <QImage>
#include <QString>

namespace Platform::PictureFile {

// Whether the file is a HEIF container (HEIC, and AVIF), which most desktops cannot read.
bool isHeif(const QString &path);

// Decodes the whole picture (the primary image of a HEIF file). A null image
// and a short reason in `error` when the file is missing or cannot be decoded.
QImage read(const QString &path, QString *error);

// Decodes the picture scaled and cropped so that it fills `size` exactly:
// scaled proportionally until both sides cover it, the overflow cut evenly
// from both ends — cropped, never letter-boxed.
QImage readFilled(const QString &path, const QSize &size, QString *error);

// Decodes a picture held in memory at most `longestSide` pixels on its
// longest side (turned as its orientation says), with `allocationMegabytes`
// as the decoder's limit. A null image when the bytes are no picture or the
// result still exceeds the bound.
QImage decodeBounded(const QByteArray &bytes, int longestSide, int allocationMegabytes);

// The same fill for a picture already decoded.
QImage filled(const QImage &image, const QSize &size);

// Checks that a picture decodes, cheaply (at a small size where the format allows).
bool check(const QString &path, QString *error);

// Writes a JPEG atomically; false and a reason on failure.
bool writeJpeg(const QImage &image, const QString &path, QString *error);

} // namespace Platform::PictureFile
