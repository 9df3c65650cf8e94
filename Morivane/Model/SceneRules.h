#pragma once

#include "Model/Ambiance.h"
#include "Model/DayMoment.h"
#include "Model/MusicStyle.h"
#include "Model/MusicTrack.h"
#include "Model/Piece.h"
#include "Model/Season.h"
#include "Model/Weather.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// How what the desktop shows becomes sound: the scene ambiance for a scene
// (or none: `piece` is null) under the sky of the moment, the track music
// opens with, and the sounds the weather brings. A scene's own recipe wins
// where it speaks; built-in tables fill in the rest. Pure: safe on any thread.
namespace SceneRules {

// A suggested sound at a linear level.
struct Hint
{
    QString soundID;
    double volume = 0;

    friend bool operator==(const Hint &, const Hint &) = default;
};

// Animal and insect sounds, which rain, snow and storms silence.
const QSet<QString> &animals();
// Fire sounds, raised when it is cold.
const QSet<QString> &fires();

// The scene is seen from indoors: as its recipe says, else when its
// category is "cosy". No scene is outdoors.
bool isIndoors(const Piece *piece);

// The sounds a weather brings to the scene: the recipe's own for that
// weather, else the built-in ones; none under a clear sky or in space.
QList<Hint> weatherHints(const Piece *piece, Weather weather);
// Birds at dawn and in the morning, under a clear sky, for Japanese, forest
// and mountain scenes whose recipe has no base list.
QList<Hint> dawnHints(const Piece *piece, Weather weather, const QString &position);
// The built-in suggestion: the category's sounds, the weather's, the dawn
// birds, one per sound at its highest level, loudest first.
QList<Hint> hints(const Piece *piece, Weather weather, DayMoment moment, const QString &position);
// The identifiers of `weatherHints`.
QSet<QString> weatherSoundIDs(const Piece *piece, Weather weather);

// The scene ambiance, from the sounds in `available` only; a new identity
// each time, made at `now`.
Ambiance ambiance(const Piece *piece, Weather weather, DayMoment moment, const QString &position,
                  std::optional<Season> season, bool cold, const QSet<QString> &available, const QDateTime &now);

// The track a family opens with for the scene: the recipe's pool for the
// moment, its night lead at night, its lead, the first found in `tracks`
// whatever its family; else the family's first track.
std::optional<MusicTrack> opening(const Piece *piece, std::optional<MusicStyle> style,
                                  const QList<MusicTrack> &tracks, DayMoment moment);

} // namespace SceneRules
