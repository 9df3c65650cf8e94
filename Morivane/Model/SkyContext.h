#pragma once

#include "Model/Coordinate.h"
#include "Model/Season.h"
#include "Model/Sky.h"

#include <QString>

#include <optional>

// What the scene model reads of the sky context: the sky, position and season
// in force, the user's overrides and the place. The application's one sky
// context service implements it; every read is of the present state.
class SkyContext
{
public:
    virtual ~SkyContext() = default;

    // The forced sky when one is set, else the live weather and the moment of the sun.
    virtual Sky effective() const = 0;
    // The forced position; else the position name of the forced moment; else
    // the live position of the sun ("aube", "matin", "jour", "apresmidi",
    // "soir", "nuit").
    virtual QString positionName() const = 0;
    // The forced season when one is set, else the calendar season.
    virtual Season season() const = 0;
    // The season of the date and the user's hemisphere.
    virtual Season calendarSeason() const = 0;
    // The user's overrides; none while the sky follows the live state.
    virtual std::optional<Sky> override() const = 0;
    virtual std::optional<Season> seasonOverride() const = 0;
    virtual std::optional<QString> positionOverride() const = 0;
    // None until the system has given a location.
    virtual std::optional<Coordinate> coordinate() const = 0;
};
