/*
 * Checks how sunrise and sunset at a place drive the moment of the day, the finer position, the
 * timing of a scene's frames and the next change. SolarClock::times() gives the pair of sun times,
 * or nothing on polar days. With sun times the others follow fixed distances from them; without
 * sun times or a full pair of coordinates they fall back to the hour and to default day fractions.
 * Expected values are wall-clock times, so each call is given the zone in which to read them.
 */
#include "Model/Piece.h"
#include "Model/SolarClock.h"

#include <QLocale>

#include "ModelPrinters.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone paris("Europe/Paris");
constexpr double parisLat = 48.8566;
constexpr double parisLon = 2.3522;
// Far enough north for the sun not to set in June and not to rise in December.
constexpr double tromsoLat = 69.6492;
constexpr double tromsoLon = 18.9553;

QDateTime local(const QTimeZone &zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone);
}

// Converts to the zone before formatting, so the comparison holds whatever zone the date itself
// carries. Fractions of a second are cut off, not rounded.
QString clock(const QDateTime &date, const QTimeZone &zone)
{
    return date.toTimeZone(zone).toString(QStringLiteral("HH:mm:ss"));
}

// The address is built from the name, so a frame can still be recognised after sorting. The last
// value is the dark flag.
Piece::Moment frame(const QString &name, double fraction)
{
    return {QUrl::fromLocalFile(QStringLiteral("/cache/") + name + QStringLiteral(".jpg")), name, fraction, false};
}

} // namespace

TEST(SolarClock, SunTimesToTheSecond)
{
    struct Case
    {
        const char *zone;
        double latitude, longitude;
        QDate day;
        const char *sunrise, *sunset;
    };
    // The New York row covers a western, negative longitude and a zone behind UTC.
    const Case cases[] = {
        {"Europe/Paris", parisLat, parisLon, QDate(2024, 6, 21), "05:46:58", "21:57:48"},
        {"Europe/Paris", parisLat, parisLon, QDate(2024, 12, 21), "08:41:29", "16:56:05"},
        {"America/New_York", 40.7128, -74.006, QDate(2024, 6, 21), "05:25:03", "20:30:40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.day.toString() + QLatin1Char(' ') + QString::fromLatin1(c.zone)).toStdString());
        const QTimeZone zone(c.zone);
        // Zones depend on the time zone data of the system. An invalid one must stop the test here
        // and not show up as wrong sun times.
        ASSERT_TRUE(zone.isValid());
        // any instant of the day gives that day's times
        for (const auto &time : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)}) {
            const auto times = SolarClock::times(QDateTime(c.day, time, zone), c.latitude, c.longitude, zone);
            ASSERT_TRUE(times);
            EXPECT_EQ(clock(times->sunrise, zone), QString::fromLatin1(c.sunrise));
            EXPECT_EQ(clock(times->sunset, zone), QString::fromLatin1(c.sunset));
            // The sunrise must belong to the requested local day, even when the instant given is
            // midnight or the last second.
            EXPECT_EQ(times->sunrise.toTimeZone(zone).date(), c.day);
        }
    }
}

TEST(SolarClock, PolarDaysHaveNoSunTimesAndFollowTheHour)
{
    const QTimeZone oslo("Europe/Oslo");
    // One date has a sun that never sets, the other a sun that never rises. Both must give no
    // times, and both must follow the same hours.
    for (const auto day : {QDate(2024, 6, 21), QDate(2024, 12, 21)}) {
        SCOPED_TRACE(day.toString().toStdString());
        EXPECT_FALSE(SolarClock::times(QDateTime(day, QTime(12, 0), oslo), tromsoLat, tromsoLon, oslo));
        EXPECT_FALSE(SolarClock::times(QDateTime(day, QTime(12, 0), oslo), 90, 0, oslo));
        const auto at = [&](int hour) { return QDateTime(day, QTime(hour, 0), oslo); };
        EXPECT_EQ(SolarClock::moment(at(6), tromsoLat, tromsoLon, oslo), DayMoment::aube);
        EXPECT_EQ(SolarClock::moment(at(13), tromsoLat, tromsoLon, oslo), DayMoment::jour);
        EXPECT_EQ(SolarClock::moment(at(19), tromsoLat, tromsoLon, oslo), DayMoment::crepuscule);
        EXPECT_EQ(SolarClock::moment(at(23), tromsoLat, tromsoLon, oslo), DayMoment::nuit);
        EXPECT_EQ(SolarClock::position(at(13), tromsoLat, tromsoLon, oslo), QStringLiteral("jour"));
        const QList<Piece::Moment> frames = {frame(QStringLiteral("nuit"), 0.9), frame(QStringLiteral("aube"), 0.23)};
        // The list is deliberately not in order of time: without sun times it must come back as it
        // was, night still first.
        EXPECT_EQ(SolarClock::adjust(frames, tromsoLat, tromsoLon, at(12), oslo), frames);
    }
}

TEST(SolarClock, MomentFollowsTheSunAtParis)
{
    struct Case
    {
        QTime time;
        DayMoment moment;
    };
    // Sunrise is 05:46:58 and sunset 21:57:48. Dawn runs from 90 minutes before sunrise to an hour
    // after it, so from 04:16:58 to 06:46:58. Dusk runs from an hour before sunset to an hour
    // after, from 20:57:48 to 22:57:48. The cases sit on either side of these limits.
    const Case cases[] = {
        {QTime(4, 16, 58), DayMoment::nuit},       {QTime(4, 16, 59), DayMoment::aube},
        {QTime(6, 46, 57), DayMoment::aube},       {QTime(6, 46, 59), DayMoment::jour},
        {QTime(20, 57, 47), DayMoment::jour},      {QTime(20, 57, 49), DayMoment::crepuscule},
        {QTime(22, 57, 47), DayMoment::crepuscule}, {QTime(22, 57, 49), DayMoment::nuit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        const QDateTime at(QDate(2024, 6, 21), c.time, paris);
        EXPECT_EQ(SolarClock::moment(at, parisLat, parisLon, paris), c.moment);
    }
    const auto sun = SolarClock::times(local(paris, 2024, 6, 21, 12, 0), parisLat, parisLon, paris);
    ASSERT_TRUE(sun);
    // The start of dawn is inclusive. The sunrise carries a fraction of a second, which is why
    // exactly 90 minutes before it is dawn here although a plain 04:16:58 above is still night.
    EXPECT_EQ(SolarClock::moment(sun->sunrise.addSecs(-5400), parisLat, parisLon, paris), DayMoment::aube);
    EXPECT_EQ(SolarClock::moment(sun->sunrise.addSecs(-5401), parisLat, parisLon, paris), DayMoment::nuit);
    // a place needs both coordinates: without the longitude the hour rules
    EXPECT_EQ(SolarClock::moment(local(paris, 2024, 6, 21, 4, 30), parisLat, std::nullopt, paris), DayMoment::nuit);
    // At 04:30 the hour alone says night, but the sun has already opened dawn at 04:16:58.
    EXPECT_EQ(SolarClock::moment(local(paris, 2024, 6, 21, 4, 30), parisLat, parisLon, paris), DayMoment::aube);
}

TEST(SolarClock, PositionsThroughTheDay)
{
    struct Case
    {
        QDate day;
        QList<std::pair<QTime, const char *>> steps; // the position starts at that minute
    };
    // Seconds are dropped from each start. In June, "aube" is 10 minutes before sunrise (05:36:58
    // becomes 05:36), "soir" 30 minutes before sunset, "nuit" 75 minutes after it, and "jour" the
    // midpoint between the two, 13:52. The winter day follows the same distances for these four,
    // but its morning begins sooner after sunrise: about two and a half hours instead of three and
    // a half.
    const Case cases[] = {
        {QDate(2024, 6, 21),
         {{QTime(5, 36), "aube"}, {QTime(9, 16), "matin"}, {QTime(13, 52), "jour"},
          {QTime(17, 57), "apresmidi"}, {QTime(21, 27), "soir"}, {QTime(23, 12), "nuit"}}},
        {QDate(2024, 12, 21),
         {{QTime(8, 31), "aube"}, {QTime(11, 9), "matin"}, {QTime(12, 48), "jour"},
          {QTime(14, 2), "apresmidi"}, {QTime(16, 26), "soir"}, {QTime(18, 11), "nuit"}}},
    };
    for (const auto &c : cases) {
        // The day opens in the night of the day before, so the first step is compared with "nuit".
        // Each later step uses the previous name, which checks both sides of every start to the
        // second.
        QString before = QStringLiteral("nuit");
        for (const auto &[start, name] : c.steps) {
            SCOPED_TRACE((c.day.toString() + QLatin1Char(' ') + start.toString()).toStdString());
            EXPECT_EQ(SolarClock::position(QDateTime(c.day, start.addSecs(-1), paris), parisLat, parisLon, paris), before);
            EXPECT_EQ(SolarClock::position(QDateTime(c.day, start, paris), parisLat, parisLon, paris),
                      QString::fromLatin1(name));
            before = QString::fromLatin1(name);
        }
        EXPECT_EQ(SolarClock::position(QDateTime(c.day, QTime(0, 0), paris), parisLat, parisLon, paris), "nuit");
    }
}

TEST(SolarClock, WithoutAPlaceTheDefaultFractionsAndHoursRule)
{
    const QDate day(2024, 6, 21);
    const auto position = [&](int h, int m) {
        return SolarClock::position(QDateTime(day, QTime(h, m), paris), std::nullopt, std::nullopt, paris);
    };
    EXPECT_EQ(position(5, 0), "nuit");
    EXPECT_EQ(position(5, 31), "nuit");
    EXPECT_EQ(position(5, 32), "aube"); // 0.23 of the day is 05:31:12
    EXPECT_EQ(position(8, 0), "aube");
    // 08:24 is 0.35 of the day, and the position has changed by that minute.
    EXPECT_EQ(position(8, 24), "matin");
    EXPECT_EQ(position(23, 59), "nuit");

    // Dawn covers hours 5 to 7, day 8 to 17, dusk 18 to 20. The moment and the position use
    // different scales here: at 05:30 the moment is dawn while the position is still "nuit".
    const std::pair<int, DayMoment> hours[] = {{4, DayMoment::nuit}, {5, DayMoment::aube}, {7, DayMoment::aube},
                                               {8, DayMoment::jour}, {17, DayMoment::jour}, {18, DayMoment::crepuscule},
                                               {20, DayMoment::crepuscule}, {21, DayMoment::nuit}};
    for (const auto &[hour, moment] : hours)
        EXPECT_EQ(SolarClock::moment(QDateTime(day, QTime(hour, 30), paris), std::nullopt, std::nullopt, paris), moment)
            << hour;
}

TEST(SolarClock, AdjustRetimesKnownNamesOnly)
{
    const QDateTime day = local(paris, 2024, 6, 21, 12, 0);
    EXPECT_TRUE(SolarClock::adjust({}, parisLat, parisLon, day, paris).isEmpty());

    // "pluie" names a weather and not a time of day, so its fraction is left alone.
    const QList<Piece::Moment> rain = {frame(QStringLiteral("pluie"), 0.55)};
    EXPECT_EQ(SolarClock::adjust(rain, parisLat, parisLon, day, paris), rain);

    // out of order on purpose: the result is sorted, "jour" before "midi" as given
    const QList<Piece::Moment> frames = {frame(QStringLiteral("nuit"), 0.9), frame(QStringLiteral("jour"), 0.5),
                                         frame(QStringLiteral("pluie"), 0.55), frame(QStringLiteral("midi"), 0.5),
                                         frame(QStringLiteral("aube"), 0.23)};
    const auto adjusted = SolarClock::adjust(frames, parisLat, parisLon, day, paris);
    ASSERT_EQ(adjusted.size(), 5);
    QStringList names;
    for (const auto &f : adjusted)
        names << f.name;
    // Sorting uses the new fractions: "pluie" keeps 0.55, which is 13:12, and so comes before
    // "jour" at 13:52. "jour" and "midi" get the same time, so their given order holds only if the
    // sort is stable.
    EXPECT_EQ(names, (QStringList{"aube", "pluie", "jour", "midi", "nuit"}));
    // 05:36 as a fraction is 5.6 / 24, about 0.233; the expected values are these whole minutes,
    // without the seconds of the sun times.
    EXPECT_DOUBLE_EQ(adjusted[0].dayFraction, (5 + 36 / 60.0) / 24);
    EXPECT_EQ(adjusted[1].dayFraction, 0.55);
    EXPECT_DOUBLE_EQ(adjusted[2].dayFraction, (13 + 52 / 60.0) / 24);
    EXPECT_EQ(adjusted[2].dayFraction, adjusted[3].dayFraction);
    EXPECT_DOUBLE_EQ(adjusted[4].dayFraction, (23 + 12 / 60.0) / 24);
    // Only the time changes; the address and the dark flag must travel with their frame to its new
    // place.
    EXPECT_EQ(adjusted[0].url, frames[4].url);
    EXPECT_TRUE(adjusted[4].isDark == frames[0].isDark);

    // without a place: unchanged and unsorted
    EXPECT_EQ(SolarClock::adjust(frames, std::nullopt, parisLon, day, paris), frames);
}

TEST(SolarClock, AdjustPinsAnchorsOffTheSunriseDay)
{
    // In Reykjavik in June "nuit" (sunset + 75 min) falls after midnight.
    const QTimeZone reykjavik("Atlantic/Reykjavik");
    const QDateTime day(QDate(2024, 6, 21), QTime(12, 0), reykjavik);
    const auto times = SolarClock::times(day, 64.1466, -21.9426, reykjavik);
    ASSERT_TRUE(times);
    // Secures the premise: if 75 minutes after sunset were still on the same date, the check below
    // would prove nothing.
    ASSERT_GT(times->sunset.addSecs(4500).date(), QDate(2024, 6, 21));
    const auto adjusted = SolarClock::adjust({frame(QStringLiteral("nuit"), 0.9), frame(QStringLiteral("aube"), 0.23)},
                                             64.1466, -21.9426, day, reykjavik);
    EXPECT_EQ(adjusted.last().name, "nuit");
    // Taken as a plain time of day, a night just after midnight would get a tiny fraction and sort
    // first. Pinned to 0.999, about 23:58:34, it stays the last frame of the day.
    EXPECT_EQ(adjusted.last().dayFraction, 0.999);
}

TEST(SolarClock, NextChangeRefinesToTheMinuteGrid)
{
    const auto next = [](const QDateTime &after) {
        return SolarClock::nextChange(after, parisLat, parisLon, paris);
    };
    EXPECT_EQ(next(local(paris, 2024, 6, 21, 12, 0)), local(paris, 2024, 6, 21, 13, 52));
    // The result is a whole number of minutes after the start, so the 30 seconds are carried
    // along: 13:52:30 and not 13:52:00.
    EXPECT_EQ(next(local(paris, 2024, 6, 21, 12, 0, 30)), local(paris, 2024, 6, 21, 13, 52, 30));
    // The search crosses midnight. 04:18 is the start of dawn as a moment, well before the "aube"
    // position, so a change of either one counts.
    EXPECT_EQ(next(local(paris, 2024, 6, 21, 23, 30)), local(paris, 2024, 6, 22, 4, 18));

    // a change one second away still lies a whole minute ahead
    const QDateTime justBefore = local(paris, 2024, 6, 21, 13, 51, 59);
    // "jour" begins at 13:52:00, yet the answer is 13:52:59. A timer set from this result is never
    // less than a minute away.
    EXPECT_EQ(next(justBefore), justBefore.addSecs(60));
}

TEST(SolarClock, SwitchTimeRoundsToTheMinute)
{
    const auto at = [](double fraction) { return Piece::switchTime({QUrl(), QStringLiteral("x"), fraction, false}); };
    EXPECT_EQ(at(0.25), "06:00");
    EXPECT_EQ(at(0.5), "12:00");
    // Times wrap round the day: a full day is midnight again, and one minute below zero is 23:59.
    // Half a minute rounds up, to 00:01.
    EXPECT_EQ(at(1.0), "00:00");
    EXPECT_EQ(at(0.5 / 1440), "00:01");
    EXPECT_EQ(at(-1.0 / 1440), "23:59");
    // The text follows the default locale, so the 24-hour checks have to come before this switch.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Depending on the locale data, the space before PM is a plain one or the narrow no-break
    // U+202F. Both are removed, so either form passes.
    EXPECT_EQ(at(0.75).remove(QChar(0x202F)).remove(QLatin1Char(' ')), "6:00PM");
}
