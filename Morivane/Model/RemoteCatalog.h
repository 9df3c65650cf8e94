#pragma once

#include "Model/Decoded.h"
#include "Model/ManifestEntry.h"
#include "Model/Piece.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The online catalogue file, "catalog.json": the parser that turns it into
// pieces and a download manifest. Fetching it lives with the services
// (RemoteCatalogFetch.h).
namespace RemoteCatalog {

// What one file gives: its pieces in file order, the manifest of the media
// they name (local cache file → remote twin), and the file's own minimum
// application version.
struct Parsed
{
    QList<Piece> pieces;
    MediaManifest manifest;
    std::optional<QString> minAppVersion;
};

// The name of the file on the server and in the cache folder.
QString fileName();

// Reads the file and builds its pieces and manifest, titles in `language`
// ("fr", "en") first. `base` is the address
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
Decoded<Parsed> parse(const QByteArray &bytes, const QString &base, const QString &cacheFolder,
                      const QString &language);

} // namespace RemoteCatalog
