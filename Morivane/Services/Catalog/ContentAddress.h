#pragma once

#include <QString>

class Defaults;

// Where the content server lives (ContentPath makes the address of a media
// path under it).
namespace ContentAddress {

// The product's content host, used when nothing else is set.
QString defaultBase();
// The setting that replaces the built-in base address.
QString settingKey();

// The catalogue's base address in force: the session's address when one was
// given on the command line, else the setting in `defaults` when it holds a
// valid http(s) address, else the built-in one.
QString base(const Defaults &defaults);

// Sets the address for this session only (nothing is stored); an empty text
// drops it. False, and nothing changes, when `address` is not an absolute
// http or https address.
bool setSessionBase(const QString &address);

} // namespace ContentAddress
