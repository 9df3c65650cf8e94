#pragma once

#include <QString>
#include <QUrl>

// Where the content server lives, and how a relative media path becomes an
// address under it.
namespace ContentAddress {

// The product's content host, used when nothing else is set.
QString defaultBase();
// The setting that replaces the built-in base address.
QString settingKey();

// The catalogue's base address in force: the session's address when one was
// given on the command line, else the setting when it holds a valid http(s)
// address, else the built-in one.
QString base();

// Sets the address for this session only (nothing is stored); an empty text
// drops it. False, and nothing changes, when `address` is not an absolute
// http or https address.
bool setSessionBase(const QString &address);

// `base` followed by `relativePath`, each segment of which is appended as one
// percent-encoded path segment: a "?" or "#" stays part of the path, and the
// base's own query, if any, is kept. Invalid when `base` is not a valid
// absolute address.
QUrl appending(const QUrl &base, const QString &relativePath);

} // namespace ContentAddress
