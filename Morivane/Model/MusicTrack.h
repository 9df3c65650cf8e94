#pragma once

#include "Model/MusicStyle.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

// One music track of the sound catalogue. Two tracks with the same `id` and
// another file are different values.
struct MusicTrack
{
    QString id;
    QString title; // in the interface language
    QUrl url;      // the local file
    qint64 bytes = 0;
    double seconds = 0;
    MusicStyle style = MusicStyle::lofi;

    friend bool operator==(const MusicTrack &, const MusicTrack &) = default;
};

size_t qHash(const MusicTrack &track, size_t seed = 0) noexcept;
