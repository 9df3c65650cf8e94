/*
 * Checks the words for weather, moment of the day and season, and the rules that derive them. Raw
 * words must convert back exactly, while titles are display text that follows the language and is
 * not accepted as input. Positions of the day fold into four moments, and a season comes from the
 * month in a given time zone, turned round for the southern hemisphere.
 */
#include "Model/DayMoment.h"
#include "Model/Season.h"
#include "Model/Weather.h"

#include "Foundation/AppLanguage.h"
#include "ModelPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(Weather, RawWordsAreExact)
{
    for (const auto weather : allWeathers)
        EXPECT_EQ(fromRaw<Weather>(toRaw(weather)), weather);
    // Case, surrounding spaces and the displayed title are all refused. The bytes are read as
    // UTF-8 because of the accents in the last word.
    for (const auto *text : {"Clair", " clair", "clair ", "soleil", "", "dégagé"})
        EXPECT_FALSE(fromRaw<Weather>(QString::fromUtf8(text))) << text;
    EXPECT_EQ(fromRaw<Weather>(u"orage"), Weather::orage);
}

TEST(Weather, TitlesAndImageWeathers)
{
    EXPECT_EQ(title(Weather::clair), QStringLiteral("dégagé"));
    EXPECT_EQ(title(Weather::brume), QStringLiteral("brume"));
    // A storm borrows the rain images, while its symbol remains its own.
    EXPECT_EQ(imageWeather(Weather::orage), Weather::pluie);
    EXPECT_EQ(imageWeather(Weather::pluie), Weather::pluie);
    EXPECT_EQ(imageWeather(Weather::neige), Weather::neige);
    EXPECT_EQ(symbol(Weather::orage), QStringLiteral("cloud.bolt.rain.fill"));

    // This changes the default locale of the whole process, so the French titles are checked
    // before it. The locale is set first and the translations updated after it; the titles then
    // come back in English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    EXPECT_EQ(title(Weather::clair), QStringLiteral("clear"));
    EXPECT_EQ(title(DayMoment::crepuscule), QStringLiteral("dusk"));
    EXPECT_EQ(title(Season::ete), QStringLiteral("summer"));
}

TEST(DayMoment, PositionsFoldIntoMoments)
{
    // Folding never fails: an unknown, empty or wrongly capitalised position becomes day. "Nuit"
    // is therefore day, not night.
    const std::pair<const char *, DayMoment> cases[] = {
        {"aube", DayMoment::aube},       {"matin", DayMoment::jour},       {"midi", DayMoment::jour},
        {"apresmidi", DayMoment::jour},  {"soir", DayMoment::crepuscule},  {"crepuscule", DayMoment::crepuscule},
        {"nuit", DayMoment::nuit},       {"Nuit", DayMoment::jour},        {"", DayMoment::jour},
        {"pluie", DayMoment::jour},
    };
    for (const auto &[position, moment] : cases)
        EXPECT_EQ(dayMomentFromPosition(QString::fromLatin1(position)), moment) << position;

    // The position name is not the raw word. Dusk is "soir" as a position but "crepuscule" as a
    // raw value, and fromRaw() refuses "soir", so the two conversions cannot be exchanged.
    EXPECT_EQ(positionName(DayMoment::crepuscule), QStringLiteral("soir"));
    EXPECT_EQ(positionName(DayMoment::aube), QStringLiteral("aube"));
    EXPECT_FALSE(fromRaw<DayMoment>(u"midi"));
    EXPECT_FALSE(fromRaw<DayMoment>(u"soir"));
    EXPECT_EQ(fromRaw<DayMoment>(u"crepuscule"), DayMoment::crepuscule);
    EXPECT_EQ(title(DayMoment::crepuscule), QStringLiteral("crépuscule"));
}

TEST(Season, RawWordsAreExact)
{
    for (const auto season : allSeasons)
        EXPECT_EQ(fromRaw<Season>(toRaw(season)), season);
    for (const auto *text : {"Hiver", "été", "summer", ""})
        EXPECT_FALSE(fromRaw<Season>(QString::fromUtf8(text))) << text;
    EXPECT_EQ(title(Season::ete), QStringLiteral("été"));
}

TEST(Season, MonthAndHemisphere)
{
    const QTimeZone paris("Europe/Paris");
    const auto on = [&](int month, int day) { return QDateTime(QDate(2024, month, day), QTime(12, 0), paris); };
    // Seasons begin on the first of a month: 1 March is already spring and 30 November still
    // autumn. The equator counts as north, whereas -0.5 is enough to swap July to winter.
    EXPECT_EQ(seasonAt(on(3, 1), std::nullopt, paris), Season::printemps);
    EXPECT_EQ(seasonAt(on(3, 1), 48.85, paris), Season::printemps);
    EXPECT_EQ(seasonAt(on(3, 1), -33.9, paris), Season::automne);
    EXPECT_EQ(seasonAt(on(3, 1), 0.0, paris), Season::printemps);
    EXPECT_EQ(seasonAt(on(11, 30), std::nullopt, paris), Season::automne);
    EXPECT_EQ(seasonAt(on(12, 1), std::nullopt, paris), Season::hiver);
    EXPECT_EQ(seasonAt(on(7, 14), -0.5, paris), Season::hiver);
    EXPECT_EQ(seasonAt(on(1, 10), -12.0, paris), Season::ete);

    // without a latitude only the listed zone prefixes are southern
    const std::pair<const char *, Season> zones[] = {
        {"Australia/Sydney", Season::hiver},
        {"Pacific/Auckland", Season::hiver},
        {"America/Argentina/Buenos_Aires", Season::hiver},
        {"America/Santiago", Season::hiver},
        {"America/Sao_Paulo", Season::hiver},
        {"Africa/Johannesburg", Season::hiver},
        {"Pacific/Fiji", Season::ete},
        {"America/Buenos_Aires", Season::ete},
        {"Europe/Paris", Season::ete},
    };
    // In mid-July a southern zone gives winter. Fiji and the shorter Buenos Aires name give
    // summer, so neither a "Pacific/" nor an "America/" prefix is enough to count as southern.
    for (const auto &[id, season] : zones) {
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id;
        EXPECT_EQ(seasonAt(QDateTime(QDate(2024, 7, 15), QTime(12, 0), zone), std::nullopt, zone), season) << id;
    }

    // the month is read in the given zone: one instant, two months
    const QDateTime instant(QDate(2024, 11, 30), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(seasonAt(instant, 45.0, QTimeZone::utc()), Season::automne);
    // 23:30 UTC on 30 November is 00:30 on 1 December in Paris, which is already winter.
    EXPECT_EQ(seasonAt(instant, 45.0, paris), Season::hiver);
}
