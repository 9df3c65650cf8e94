#pragma once

#include "Model/Sha256Digest.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QUrl>

// The remote twin of one local media file. Its address is kept as the base
// address it lives under and its path as written (the catalogue names tens
// of thousands of files under one base); it is made when the file is
// fetched. Equal entries have the same address, size and digest.
struct ManifestEntry
{
    ManifestEntry() = default;
    // A file at a whole address.
    ManifestEntry(QUrl remote, qint64 bytes, Sha256Digest sha256)
        : base(std::move(remote)), bytes(bytes), sha256(sha256) {}
    ManifestEntry(QUrl remote, qint64 bytes, QStringView sha256)
        : ManifestEntry(std::move(remote), bytes, Sha256Digest::fromHex(sha256)) {}
    // A file at `path` under `base`: each segment of the path is appended
    // to the base address as one encoded path segment.
    ManifestEntry(QUrl base, QString path, qint64 bytes, Sha256Digest sha256)
        : base(std::move(base)), path(std::move(path)), bytes(bytes), sha256(sha256) {}

    // Where the file is fetched from.
    QUrl remote() const;

    QUrl base;
    QString path;     // empty: the base is the whole address
    qint64 bytes = 0; // 0 or less: no size check
    Sha256Digest sha256;

    friend bool operator==(const ManifestEntry &a, const ManifestEntry &b);
};

size_t qHash(const ManifestEntry &entry, size_t seed = 0);

// Local file URL → remote twin.
using MediaManifest = QHash<QUrl, ManifestEntry>;
