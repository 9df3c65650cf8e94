#pragma once

#include "Model/Decoded.h"
#include "Model/MusicStyle.h"
#include "Model/SoundLevel.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What the audio engine plays: a named mix of catalogue sounds, each at its
// level, with an optional music family. The scene ambiance, the saved ones
// and the draft all take this form.
struct Ambiance
{
    QUuid id;
    QString name;
    std::optional<MusicStyle> style; // none: no music
    QList<SoundLevel> sounds;        // in the order they were added
    QDateTime created;
    // The music it was made with, when that was more than its style: the
    // tracks it played from, first the one heard, as catalogue ids. A scene
    // may play tracks of another style, which its style alone no longer
    // finds once the ambiance is saved; none for the scene's own ambiance.
    QList<QString> tracks;

    // A new ambiance, with an identity of its own.
    static Ambiance make(QString name, std::optional<MusicStyle> style, QList<SoundLevel> sounds, QDateTime created);

    bool contains(QStringView soundID) const;
    // The level of the first entry for that sound.
    std::optional<double> volume(QStringView soundID) const;
    // Sets a sound's level, clamped to 0…1 (not a number: 0): the first
    // entry for it keeps its place, else the sound is appended.
    void set(const QString &soundID, double volume);
    // Removes every entry for that sound.
    void remove(QStringView soundID);

    // The stored form: "id" upper-case, "created" in seconds since
    // 2001-01-01 UTC, "style" left out when there is no music, "tracks" when
    // there are any.
    QJsonObject toJson() const;
    // Every key but "style" and "tracks" is required; "style" may be absent
    // or null and takes older family words. A family word that names no
    // family fails; "tracks" that is not a list of texts is passed over.
    static Decoded<Ambiance> fromJson(const QJsonValue &json);

    friend bool operator==(const Ambiance &, const Ambiance &) = default;
};

size_t qHash(const Ambiance &ambiance, size_t seed = 0) noexcept;
