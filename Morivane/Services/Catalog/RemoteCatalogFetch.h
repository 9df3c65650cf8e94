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

// What a fetch of the catalogue puts up with from the server.
struct FetchLimits
{
    // The body is held whole in memory to be parsed. A scene with all its
    // variants, series frames and loops takes a few kilobytes of JSON, so a
    // catalogue of thousands of scenes stays well under this; anything
    // larger is a server gone wrong, refused as soon as it is declared or
    // reached.
    static constexpr qint64 kMaxBytes = 16'000'000;

    // How long the transfer may stay silent.
    std::chrono::milliseconds silence = std::chrono::seconds(60);
    // How long the whole fetch may take, however slowly the server sends.
    std::chrono::milliseconds deadline = std::chrono::minutes(2);
    qint64 maxBytes = kMaxBytes;
};

// Fetches the file under `base`, parses it and, when it parsed, writes it
// atomically into the catalogue cache folder and records `base` in
// `defaults` as the address of that copy. The transfer fails past the
// limits; parsing and writing run off the main thread. Start it on the
// main thread; `network` and `defaults` must outlive it. Failures carry a
// text for the user that names the server's fault.
QCoro::Task<Decoded<Parsed>> load(QNetworkAccessManager &network, Defaults &defaults, QString base,
                                  FetchLimits limits = {});

// The setting that holds the base address of the cached copy.
QString cachedBaseKey();

} // namespace RemoteCatalog
