#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QtGlobal>

// What the scene media folder holds, as the settings page shows it.
struct CacheUsage
{
    Q_GADGET
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(int pieces MEMBER pieces)
    Q_PROPERTY(qint64 reclaimable MEMBER reclaimable)
public:
    qint64 bytes = 0;       // regular files of the scene media folder
    int pieces = 0;         // distinct scene groups among them
    qint64 reclaimable = 0; // what a purge with the same keep set would free

    friend bool operator==(const CacheUsage &, const CacheUsage &) = default;
};

inline size_t qHash(const CacheUsage &usage, size_t seed = 0)
{
    return qHashMulti(seed, usage.bytes, usage.pieces, usage.reclaimable);
}
