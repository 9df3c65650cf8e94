#pragma once

#include "Model/RemoteCatalog.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

class Defaults;
class QNetworkAccessManager;

// Bringing the catalogue file from the content server and keeping a copy of
// it in the cache.
namespace RemoteCatalog {

// Fetches the file under `base`, parses it and, when it parsed, writes it
// atomically into the catalogue cache folder and records `base` in
// `defaults` as the address of that copy. The transfer fails after `timeout`
// without data; parsing and writing run off the main thread. Start it on the
// main thread; `network` and `defaults` must outlive it. Failures carry a
// text for the user.
QCoro::Task<Decoded<Parsed>> load(QNetworkAccessManager &network, Defaults &defaults, QString base,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The setting that holds the base address of the cached copy.
QString cachedBaseKey();

} // namespace RemoteCatalog
