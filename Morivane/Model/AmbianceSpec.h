#pragma once

#include "Model/DayMoment.h"
#include "Model/Decoded.h"
#include "Model/Season.h"
#include "Model/SoundLevel.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The sound recipe a scene carries: which sounds fit it at each time of day,
// sun position, season and weather, whether it is seen from indoors, its
// music family and tracks. Every field is optional; an absent one means the
// recipe says nothing about it.
struct AmbianceSpec
{
    // One sound of a recipe at its level.
    struct Level
    {
        QString id;    // a sound identifier
        double volume = 0;

        friend bool operator==(const Level &, const Level &) = default;
    };
    using Levels = QList<Level>;

    std::optional<QString> style;                       // music family word
    std::optional<QString> lead;                        // preferred track
    std::optional<Levels> sounds;                       // base sounds (daytime, and the fallback)
    std::optional<Levels> night;
    std::optional<QString> nightLead;                   // preferred track at night
    std::optional<Levels> dawn;
    std::optional<Levels> evening;
    std::optional<QMap<QString, Levels>> weather;       // weather word → sounds it brings
    std::optional<bool> indoor;                         // seen from indoors
    std::optional<QMap<QString, QList<QString>>> music; // "jour" / "nuit" → track identifiers
    std::optional<QMap<QString, Levels>> positions;     // position name → sounds
    std::optional<QMap<QString, QMap<QString, Levels>>> seasons; // season word → position name → sounds
    std::optional<QString> imageSeason;                 // season in which the base images were made

    // Strict reading of a catalogue entry's "ambiance" object: unknown keys
    // are ignored and null counts as absent, but a key whose value has
    // another shape, or a level without "id" or "volume", fails the whole
    // recipe.
    static Decoded<AmbianceSpec> fromJson(const QJsonValue &json);

    // The sounds for a moment: none without a base list; the dawn, evening
    // or night list where there is one, else the base list.
    std::optional<QList<SoundLevel>> levels(DayMoment moment) const;
    // The sounds for a sun position: the season's list for it, else the
    // position's list, else the moment's. An empty list found on the way is
    // the answer, not a reason to look further.
    std::optional<QList<SoundLevel>> levels(const QString &position, DayMoment moment,
                                            std::optional<Season> season) const;
    // The track pool of a moment: "nuit" at night, "jour" otherwise; empty
    // when the recipe has none.
    QList<QString> tracks(DayMoment moment) const;

    friend bool operator==(const AmbianceSpec &, const AmbianceSpec &) = default;
};

size_t qHash(const AmbianceSpec::Level &level, size_t seed = 0) noexcept;
size_t qHash(const AmbianceSpec &recipe, size_t seed = 0) noexcept;
