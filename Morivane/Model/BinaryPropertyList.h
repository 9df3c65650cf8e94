#pragma once

#include <QByteArray>
#include <QVariant>

// Property lists in the binary format "bplist00", which desktop-picture
// metadata carries. Writes dictionaries (text keys), lists, Booleans,
// integers, reals and texts; anything else is written as an empty text.
namespace BinaryPropertyList {

QByteArray write(const QVariant &root);

} // namespace BinaryPropertyList
