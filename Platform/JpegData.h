#pragma once

#include <QByteArrayView>

// The structure of JPEG bytes. Qt's reader shows a cut-off JPEG as a whole
// picture padded with grey, so a picture is checked before it is used.
namespace Platform::JpegData {

// True when the bytes run from the start-of-image marker through their
// segments and compressed scans to an end-of-image marker; bytes after it
// (appended data) do not matter.
bool isComplete(QByteArrayView bytes);

} // namespace Platform::JpegData
