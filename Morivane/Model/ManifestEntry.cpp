/*
 * Builds a file's address on demand, and compares and hashes entries by address, size and digest.
 */
#include "Model/ManifestEntry.h"

#include "Model/ContentPath.h"

QUrl ManifestEntry::remote() const
{
    return path.isEmpty() ? base : ContentPath::appending(base, path);
}

bool operator==(const ManifestEntry &a, const ManifestEntry &b)
{
    if (a.bytes != b.bytes || !(a.sha256 == b.sha256))
        return false;
    // Equal parts spare building two addresses. Different splits of one address still compare
    // equal, which is why qHash() uses remote() and not the parts.
    return (a.path == b.path && a.base == b.base) || a.remote() == b.remote();
}

size_t qHash(const ManifestEntry &entry, size_t seed)
{
    return qHashMulti(seed, entry.remote(), entry.bytes, entry.sha256.toHex());
}
