#pragma once

#include "Model/Decoded.h"
#include "Model/Piece.h"
#include "Services/Downloader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// The online catalogue file, "catalog.json": the parser that turns it into
// pieces and a download manifest, and the fetcher that brings it from the
// content server and keeps a copy in the cache.
namespace RemoteCatalog {

// What one file gives: its pieces in file order, the manifest of the media
// they name (local cache file → remote twin), and the file's own minimum
// application version.
struct Parsed
{
    QList<Piece> pieces;
    Downloader::Manifest manifest;
    std::optional<QString> minAppVersion;
};

// The name of the file on the server and in the cache folder.
QString fileName();

// Reads the file and builds its pieces and manifest. `base` is the address
// under which the media live on the server (with or without a final "/";
// when it is not a valid absolute address the manifest stays empty);
// `cacheFolder` the folder under which they live on disk. Reading is strict:
// a required key that is missing, a value of another type or a malformed
// optional value fails the whole file (unknown keys are ignored, null stands
// for an absent optional value, a key met twice for its later value). A
// media path is refused when it is absolute, names a folder, holds a control
// character, does not resolve to a file inside `cacheFolder`, or names a
// file that the folder keeps for itself (the catalogue copies at its top, a
// download's part file); an entry whose category is unknown or whose still
// is refused is dropped. Safe on any thread.
Decoded<Parsed> parse(const QByteArray &bytes, const QString &base, const QString &cacheFolder);

// Fetches the file under `base`, parses it and, when it parsed, writes it
// atomically into the catalogue cache folder and records `base` as the
// address of that copy. The transfer fails after `timeout` without data;
// parsing and writing run off the main thread. Start it on the main thread;
// `network` must outlive it. Failures carry a text for the user.
QCoro::Task<Decoded<Parsed>> load(QNetworkAccessManager &network, QString base,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The setting that holds the base address of the cached copy.
QString cachedBaseKey();

} // namespace RemoteCatalog
