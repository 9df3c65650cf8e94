#pragma once

#include <QString>
#include <QUrl>

// How a relative media path becomes an address under a base address.
namespace ContentPath {

// `base` followed by `relativePath`, each segment of which is appended as one
// percent-encoded path segment: a "?" or "#" stays part of the path, and the
// base's own query, if any, is kept. Invalid when `base` is not a valid
// absolute address.
QUrl appending(const QUrl &base, const QString &relativePath);

} // namespace ContentPath
