/*
 * Computes sunrise and sunset for a day and place, and derives the moment, the position name, the
 * frame timings and the next change from them. `sunSeconds` does the astronomy; `times` turns it
 * into instants for `moment`, and `adjust` places frames by the anchors of their names. `position`
 * runs `adjust` on six standard frames, and `nextChange` samples `moment` and `position` together.
 * Without a place or a sunrise, `moment` uses the hour and `adjust` changes nothing. No result is
 * kept between calls.
 */
#include "Model/SolarClock.h"

#include "Model/MomentNames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace SolarClock {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadians = kPi / 180;
constexpr double kDegrees = 180 / kPi;
constexpr double kUnixEpochJulianDate = 2440587.5;
constexpr double kJ2000 = 2451545;
constexpr double kSecondsPerDay = 86400;

// Sunrise and sunset in seconds since 1970-01-01 00:00 UTC, kept as doubles
// until they leave this file.
struct SunSeconds
{
    double sunrise;
    double sunset;
};

std::optional<SunSeconds> sunSeconds(const QDateTime &date, double latitude, double longitude, const QTimeZone &zone)
{
    if (!date.isValid())
        return std::nullopt;
    const QDate day = date.toTimeZone(zone).date();
    // Midnight UTC of the local calendar day, not the instant itself, so every hour of that day
    // gives the same sun times.
    QDateTime base(day, QTime(0, 0), QTimeZone::utc());
    if (!base.isValid())
        base = day.startOfDay(zone);
    if (!base.isValid())
        return std::nullopt;

    const double jd = double(base.toMSecsSinceEpoch()) / 1000.0 / kSecondsPerDay + kUnixEpochJulianDate;
    // Julian days begin at noon, so midnight ends in .5 and rounding up gives the day's number: 0
    // for 1 January 2000, 1 for the next.
    const double n = std::ceil(jd - kJ2000 + 0.0008);
    // East is positive: at 90° east, noon comes a quarter of a day earlier.
    const double meanNoon = n - longitude / 360;
    const double anomalyDegrees = std::fmod(0.98560028 * meanNoon + 357.5291, 360);
    const double anomaly = anomalyDegrees * kRadians;
    const double centre = 1.9148 * std::sin(anomaly) + 0.02 * std::sin(2 * anomaly) + 0.0003 * std::sin(3 * anomaly);
    const double eclipticLongitude = std::fmod(centre + anomalyDegrees + 180 + 102.9372, 360) * kRadians;
    const double declination = std::asin(std::sin(eclipticLongitude) * 0.39778850739794974);
    const double phi = latitude * kRadians;
    // The cosine of the angle the Earth turns through between sunrise and solar noon.
    const double x = (-0.014538080502496949 - std::sin(declination) * std::sin(phi))
        / (std::cos(declination) * std::cos(phi));
    // At 1 or beyond, the sun stays above or below the horizon all day. Written as a negation so
    // that NaN is refused too.
    if (!(std::fabs(x) < 1))
        return std::nullopt;
    const double transit = (meanNoon + kJ2000) + 0.0053 * std::sin(anomaly) - 0.0069 * std::sin(2 * eclipticLongitude);
    // Half the daylight as a fraction of a day: `x` = 0 gives 90°, hence 0.25, with sunrise six
    // hours before solar noon.
    const double omega = std::acos(x) * kDegrees / 360;
    return SunSeconds{(transit - omega - kUnixEpochJulianDate) * kSecondsPerDay,
                      (transit + omega - kUnixEpochJulianDate) * kSecondsPerDay};
}

// Whole milliseconds towards the past, so that the clock reading of an
// instant (seconds dropped) is that of the exact value.
QDateTime instant(double seconds, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0)), zone);
}

// The day fraction of the clock in `zone`; seconds are dropped.
double clockFraction(const QDateTime &date, const QTimeZone &zone)
{
    return Piece::dayFraction(date.toTimeZone(zone).time());
}

bool known(std::optional<double> latitude, std::optional<double> longitude)
{
    return latitude.has_value() && longitude.has_value();
}

// Seconds at which a named frame belongs, or nothing for a name without an anchor. Offsets that
// scale with daylight are capped for long days: for "matin", ten hours of daylight give 0.3 ×
// 36000 = 10800 s after sunrise, and from 42000 s of daylight the offset stays at 12600 s.
std::optional<double> anchor(const QString &name, const SunSeconds &sun)
{
    double length = sun.sunset - sun.sunrise;
    if (!(length >= 0))
        length = 0;
    if (name == u"aube")
        return sun.sunrise - 600;
    if (name == u"matin")
        return sun.sunrise + std::min(0.3 * length, 12600.0);
    if (name == u"jour" || name == u"midi")
        return sun.sunrise + length / 2;
    if (name == u"apresmidi")
        return sun.sunset - std::min(0.35 * length, 14400.0);
    if (name == u"soir")
        return sun.sunset - std::min(0.1 * length, 1800.0);
    if (name == u"nuit")
        return sun.sunset + 4500;
    return std::nullopt;
}

} // namespace

std::optional<Times> times(const QDateTime &date, double latitude, double longitude, const QTimeZone &zone)
{
    const auto sun = sunSeconds(date, latitude, longitude, zone);
    if (!sun)
        return std::nullopt;
    return Times{instant(sun->sunrise, zone), instant(sun->sunset, zone)};
}

DayMoment moment(const QDateTime &at, std::optional<double> latitude, std::optional<double> longitude,
                 const QTimeZone &zone)
{
    if (known(latitude, longitude)) {
        // compared as the instants `times` gives, so that its sunrise − 5400 s is already dawn
        if (const auto sun = times(at, *latitude, *longitude, zone)) {
            // The tests run in time order, and each bound belongs to the later moment. With
            // sunrise at 06:00 and sunset at 18:00, dawn starts at 04:30, day at 07:00, dusk at
            // 17:00 and night at 19:00.
            if (at < sun->sunrise.addSecs(-5400))
                return DayMoment::nuit;
            if (at < sun->sunrise.addSecs(3600))
                return DayMoment::aube;
            if (at < sun->sunset.addSecs(-3600))
                return DayMoment::jour;
            if (at < sun->sunset.addSecs(3600))
                return DayMoment::crepuscule;
            return DayMoment::nuit;
        }
    }
    const int hour = at.toTimeZone(zone).time().hour();
    if (hour >= 5 && hour <= 7)
        return DayMoment::aube;
    if (hour >= 8 && hour <= 17)
        return DayMoment::jour;
    if (hour >= 18 && hour <= 20)
        return DayMoment::crepuscule;
    return DayMoment::nuit;
}

QString position(const QDateTime &at, std::optional<double> latitude, std::optional<double> longitude,
                 const QTimeZone &zone)
{
    // Without sun times `adjust` does not sort, so this order must follow the table's day
    // fractions for the backward walk below to work.
    static const QStringList names = {QStringLiteral("aube"), QStringLiteral("matin"), QStringLiteral("jour"),
                                      QStringLiteral("apresmidi"), QStringLiteral("soir"), QStringLiteral("nuit")};
    QList<Piece::Moment> frames;
    frames.reserve(names.size());
    for (const auto &name : names) {
        const auto entry = MomentNames::table().value(name);
        frames.append({QUrl::fromLocalFile(QStringLiteral("/")), name, entry.dayFraction, entry.isDark});
    }
    frames = adjust(frames, latitude, longitude, at, zone);
    const double now = clockFraction(at, zone);
    // From the latest frame back, the first one already begun is the current one.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        if (it->dayFraction <= now)
            return it->name;
    }
    // Before the day's first frame, the previous night still lasts.
    return QStringLiteral("nuit");
}

QList<Piece::Moment> adjust(const QList<Piece::Moment> &moments, std::optional<double> latitude,
                            std::optional<double> longitude, const QDateTime &date, const QTimeZone &zone)
{
    if (!known(latitude, longitude))
        return moments;
    const auto sun = sunSeconds(date, *latitude, *longitude, zone);
    if (!sun)
        return moments;
    const QDate sunriseDay = instant(sun->sunrise, zone).date();

    QList<Piece::Moment> result = moments;
    for (auto &frame : result) {
        const auto at = anchor(frame.name, *sun);
        // A name without an anchor keeps its own fraction but still takes part in the sort.
        if (!at)
            continue;
        const QDateTime when = instant(*at, zone);
        // An anchor that crosses midnight is pinned to the edge of the day it left. With sunset at
        // 23:15, "nuit" falls at 00:30 the next day; its clock reading, about 0.02, would sort it
        // first, so it gets 0.999.
        if (when.date() == sunriseDay)
            frame.dayFraction = std::clamp(clockFraction(when, zone), 0.001, 0.999);
        else
            frame.dayFraction = *at < sun->sunrise ? 0.001 : 0.999;
    }
    // Stable, so frames pinned to the same edge keep the order they came in.
    std::stable_sort(result.begin(), result.end(),
                     [](const Piece::Moment &a, const Piece::Moment &b) { return a.dayFraction < b.dayFraction; });
    return result;
}

QDateTime nextChange(const QDateTime &after, std::optional<double> latitude, std::optional<double> longitude,
                     const QTimeZone &zone)
{
    const auto state = [&](const QDateTime &t) {
        return std::make_pair(moment(t, latitude, longitude, zone), position(t, latitude, longitude, zone));
    };
    const auto start = state(after);
    // 288 steps of five minutes cover 24 hours; each step compares both moment and position with
    // the start.
    for (int k = 1; k <= 288; ++k) {
        const QDateTime coarse = after.addSecs(300 * k);
        if (state(coarse) == start)
            continue;
        // The state here still equals the start, so the change lies within the next five minutes.
        // A change after 7 minutes is seen at 10, then searched from 5 and found at 7.
        const QDateTime previous = after.addSecs(300 * (k - 1));
        for (int j = 1; j <= 5; ++j) {
            const QDateTime fine = previous.addSecs(60 * j);
            if (state(fine) != start)
                return fine;
        }
        return coarse;
    }
    // With no change found in a day, the caller still gets a later instant to look again from.
    return after.addSecs(86400);
}

} // namespace SolarClock
