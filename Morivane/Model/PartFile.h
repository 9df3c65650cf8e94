#pragma once

#include <QString>
#include <QStringView>

// The name of a file being downloaded: it grows beside its destination under
// a hidden name of its own (".<name>.<tag>.part", the tag eight hexadecimal
// digits) until it is moved into place. Media paths never take such a name,
// so that clearing what an interrupted download left never removes a file.
namespace PartFile {

QString name(QStringView destination, quint32 tag);
// `candidate` is a part file of `destination`.
bool isOf(QStringView candidate, QStringView destination);
// `candidate` is a part file of some destination.
bool is(QStringView candidate);

} // namespace PartFile
