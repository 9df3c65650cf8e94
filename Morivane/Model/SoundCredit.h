#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

// One credit line of the sound catalogue: the credited sound or track, the
// source work, its author, address and licence (with the changes made to the
// work, when the catalogue names them).
struct SoundCredit
{
    QString sound;   // in the catalogue language
    QString title;
    QString author;
    QUrl url;        // as the catalogue gives it
    QString license;
    bool isMusic = false;

    // The address a page may open: an http or https one only; any other is
    // kept as data and never opened.
    std::optional<QUrl> link() const;

    friend bool operator==(const SoundCredit &, const SoundCredit &) = default;
};

size_t qHash(const SoundCredit &credit, size_t seed = 0) noexcept;
