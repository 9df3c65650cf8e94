#pragma once

#include "Model/DayMoment.h"
#include "Model/Piece.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The timing of the sky at a place: sunrise and sunset, the moment of the
// day, the sun position that names a series frame, the re-timing of a series
// and the next change. Pure functions; the zone stands for the user's
// calendar (the system's zone in the application, an explicit one in tests).
// A place counts as known only when both latitude and longitude are given.
namespace SolarClock {

struct Times
{
    QDateTime sunrise;
    QDateTime sunset;

    friend bool operator==(const Times &, const Times &) = default;
};

// The sun times of the calendar day of `date` in `zone`; none when the sun
// does not cross the horizon that day (polar day or night).
std::optional<Times> times(const QDateTime &date, double latitude, double longitude,
                           const QTimeZone &zone = QTimeZone::systemTimeZone());

// The moment of the day at `at`: from the sun with a known place, from the
// hour in `zone` otherwise or when the sun neither rises nor sets.
DayMoment moment(const QDateTime &at, std::optional<double> latitude, std::optional<double> longitude,
                 const QTimeZone &zone = QTimeZone::systemTimeZone());

// The position name at `at`: "aube", "matin", "jour", "apresmidi", "soir" or "nuit".
QString position(const QDateTime &at, std::optional<double> latitude, std::optional<double> longitude,
                 const QTimeZone &zone = QTimeZone::systemTimeZone());

// The frames re-timed from the sunrise and sunset of `date`'s day, sorted by
// day fraction (stable); returned untouched without a place or sun times.
QList<Piece::Moment> adjust(const QList<Piece::Moment> &moments, std::optional<double> latitude,
                            std::optional<double> longitude, const QDateTime &date,
                            const QTimeZone &zone = QTimeZone::systemTimeZone());

// The first instant on the 60-second grid from `after` at which the moment
// or the position differs from that at `after`; at most one day later.
QDateTime nextChange(const QDateTime &after, std::optional<double> latitude, std::optional<double> longitude,
                     const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace SolarClock
