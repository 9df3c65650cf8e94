/*
 * Covers a saved Ambiance, its JSON form and its list of sound levels, then how an AmbianceSpec
 * picks levels and tracks for a moment of the day. Reading is strict about the id, name, sounds,
 * date and style, but forgiving about tracks. Picking goes from the most specific list to the most
 * general: season and position, then position, then moment, then the base sounds.
 */
#include "Model/Ambiance.h"
#include "Model/AmbianceSpec.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

Decoded<Ambiance> read(const char *json)
{
    return Ambiance::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Upper-case form of the id that one test feeds in lower case, to show that reading ignores case.
const char *kId = "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B";

} // namespace

TEST(Ambiance, JsonWritesUpperCaseIdsAndSecondsSince2001AndReadsThemBack)
{
    // The creation date is the very start of 2001 in UTC, the zero point of the stored seconds, so
    // "created" must come out as 0.0.
    auto ambiance = Ambiance::make(QStringLiteral("Forêt"), MusicStyle::ambient,
                                   {{QStringLiteral("pluie"), 0.4}, {QStringLiteral("feu"), 1.0}},
                                   QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    const auto json = ambiance.toJson();
    const auto id = json.value(QStringLiteral("id")).toString();
    EXPECT_EQ(id, id.toUpper());
    // 36 is 32 hex digits plus 4 hyphens. QUuid's default text adds braces, which would make 38.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(json.value(QStringLiteral("created")).toDouble(), 0.0);
    EXPECT_EQ(json.value(QStringLiteral("style")).toString(), QStringLiteral("ambient"));
    const auto back = Ambiance::fromJson(json);
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(*back, ambiance);
    EXPECT_EQ(qHash(*back), qHash(ambiance));

    // the tracks it was made with go and come back in their order, and count
    ambiance.tracks = {QStringLiteral("lofi-nuit"), QStringLiteral("aube")};
    const auto withTracks = Ambiance::fromJson(ambiance.toJson());
    ASSERT_TRUE(withTracks) << withTracks.error().toStdString();
    EXPECT_EQ(withTracks->tracks, ambiance.tracks);
    EXPECT_EQ(*withTracks, ambiance);
    // The two differ only in their tracks, so this shows that equality includes them.
    EXPECT_NE(*withTracks, *back);
    ambiance.tracks.clear();
    // An empty list is left out of the JSON altogether, and so is an unset style below.
    EXPECT_FALSE(ambiance.toJson().contains(QStringLiteral("tracks")));

    ambiance.style.reset();
    EXPECT_FALSE(ambiance.toJson().contains(QStringLiteral("style")));

    const auto later = read(R"({"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "name": "n", "sounds": [], "created": 86400.5})");
    ASSERT_TRUE(later) << later.error().toStdString();
    // 86400.5 seconds is one full day and half a second after the zero point, hence 2 January at
    // 00:00:00.500.
    EXPECT_EQ(later->created, QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
    EXPECT_EQ(later->id.toString(QUuid::WithoutBraces).toUpper(), QString::fromLatin1(kId));
    EXPECT_EQ(later->style, std::nullopt);
}

TEST(Ambiance, ReadingTakesOlderFamilyWordsAndFailsOnAnUnknownOneOrAMissingKey)
{
    const auto calme = read(R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "style": "calme",
                                "sounds": [{"soundID": "vent", "volume": 0.3}], "created": 10})");
    ASSERT_TRUE(calme) << calme.error().toStdString();
    // "calme" is an older word that still reads as ambient; writing uses "ambient", as the first
    // test shows.
    EXPECT_EQ(calme->style, MusicStyle::ambient);
    // Levels here are keyed by "soundID", while recipes use "id".
    EXPECT_EQ(calme->sounds, (QList<SoundLevel>{{QStringLiteral("vent"), 0.3}}));
    // A null style counts as no style, but a word outside the known ones fails the whole reading.
    EXPECT_TRUE(read(R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "style": null, "sounds": [], "created": 1})"));

    const auto unknown = read(R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "style": "baroque", "sounds": [], "created": 1})");
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), QStringLiteral("famille inconnue : baroque"));
    // Each entry has a single defect. The braced id is refused although QUuid itself can parse
    // that form.
    const char *broken[] = {
        R"({"name": "n", "sounds": [], "created": 1})",
        R"({"id": "pas-un-uuid", "name": "n", "sounds": [], "created": 1})",
        R"({"id": "{6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B}", "name": "n", "sounds": [], "created": 1})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "sounds": [], "created": 1})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "created": 1})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "sounds": []})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "sounds": [], "created": "hier"})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "sounds": [{"soundID": "a"}], "created": 1})",
        R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "sounds": [], "created": 1, "style": 3})",
    };
    for (const auto *json : broken)
        EXPECT_FALSE(read(json)) << json;

    // tracks that do not read lose the ambiance nothing but its tracks
    for (const char *tracks : {R"("aube")", R"(["aube", 3])", R"({"aube": 1})", "null"}) {
        // The joined string is a temporary that lives until the end of this statement, so the
        // pointer from c_str() stays valid during read().
        const auto odd = read((std::string(R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "name": "n", "style": "jazz",
                                              "sounds": [], "created": 1, "tracks": )") + tracks + "}").c_str());
        // Covers a bare text, a list with one wrong item, an object and null. One wrong item drops
        // the whole list, so "aube" is not kept on its own.
        ASSERT_TRUE(odd) << tracks;
        EXPECT_EQ(odd->style, MusicStyle::jazz);
        EXPECT_TRUE(odd->tracks.isEmpty()) << tracks;
    }
}

TEST(Ambiance, LevelsAreClampedKeptInPlaceAndRemovedWithTheirDuplicates)
{
    Ambiance ambiance;
    ambiance.set(QStringLiteral("a"), 1.7);
    ambiance.set(QStringLiteral("b"), -0.2);
    // NaN compares false with everything, so a plain minimum and maximum could let it through. It
    // has to end up as 0.
    ambiance.set(QStringLiteral("c"), std::nan(""));
    // Setting an existing sound replaces its level where it stands: "a" stays first and goes from
    // the clamped 1.0 to 0.5.
    ambiance.set(QStringLiteral("a"), 0.5);
    EXPECT_EQ(ambiance.sounds, (QList<SoundLevel>{{QStringLiteral("a"), 0.5}, {QStringLiteral("b"), 0.0}, {QStringLiteral("c"), 0.0}}));
    ambiance.set(QStringLiteral("b"), 1.7);
    EXPECT_EQ(ambiance.volume(u"b"), 1.0);
    EXPECT_EQ(ambiance.volume(u"z"), std::nullopt);

    ambiance.sounds.append({QStringLiteral("a"), 0.9}); // as a hand-edited file may hold it
    // With a duplicate present the first entry wins, so the appended 0.9 is not seen.
    EXPECT_EQ(ambiance.volume(u"a"), 0.5);
    // Must take out both entries for "a"; leaving the second would bring the sound back at 0.9.
    // Removing the absent "z" changes nothing.
    ambiance.remove(u"a");
    ambiance.remove(u"z");
    EXPECT_FALSE(ambiance.contains(u"a"));
    EXPECT_EQ(ambiance.sounds, (QList<SoundLevel>{{QStringLiteral("b"), 1.0}, {QStringLiteral("c"), 0.0}}));

    // the same mix under another identity is another ambiance
    const auto now = QDateTime::currentDateTimeUtc();
    // Name, style, sounds and date are identical, so only the fresh id made by each call tells
    // them apart.
    EXPECT_NE(Ambiance::make(QStringLiteral("x"), std::nullopt, {}, now), Ambiance::make(QStringLiteral("x"), std::nullopt, {}, now));
}

TEST(AmbianceSpec, LevelsFollowTheMomentThePositionAndTheSeason)
{
    using L = AmbianceSpec::Levels;
    AmbianceSpec nightOnly;
    nightOnly.night = L{{QStringLiteral("grillon"), 0.3}};
    EXPECT_EQ(nightOnly.levels(DayMoment::nuit), std::nullopt); // the base list is needed at every moment
    // A list for the position answers by itself, without needing the base list that the moment
    // alone requires.
    nightOnly.positions = QMap<QString, L>{{QStringLiteral("nuit"), L{{QStringLiteral("hibou"), 0.2}}}};
    EXPECT_EQ(nightOnly.levels(QStringLiteral("nuit"), DayMoment::nuit, std::nullopt),
              (QList<SoundLevel>{{QStringLiteral("hibou"), 0.2}}));

    AmbianceSpec recipe;
    recipe.sounds = L{{QStringLiteral("vent"), 0.5}};
    recipe.evening = L{{QStringLiteral("grillon"), 0.4}};
    recipe.positions = QMap<QString, L>{{QStringLiteral("matin"), L{}}};
    recipe.seasons = QMap<QString, QMap<QString, L>>{
        {QStringLiteral("hiver"), {{QStringLiteral("matin"), L{{QStringLiteral("neige"), 0.6}}}}}};
    const QList<SoundLevel> base{{QStringLiteral("vent"), 0.5}};
    // The moment has its own list only for the evening, used at crepuscule. The others, dawn and
    // night included, fall back to the base.
    EXPECT_EQ(recipe.levels(DayMoment::jour), base);
    EXPECT_EQ(recipe.levels(DayMoment::aube), base);
    EXPECT_EQ(recipe.levels(DayMoment::nuit), base);
    EXPECT_EQ(recipe.levels(DayMoment::crepuscule), (QList<SoundLevel>{{QStringLiteral("grillon"), 0.4}}));
    // The empty list for "matin" is an answer in itself and means no sound; it does not fall
    // through to the base.
    EXPECT_EQ(recipe.levels(QStringLiteral("matin"), DayMoment::jour, std::nullopt), QList<SoundLevel>{}); // no fallback
    // The season's list for the same position comes before the plain position list.
    EXPECT_EQ(recipe.levels(QStringLiteral("matin"), DayMoment::jour, Season::hiver),
              (QList<SoundLevel>{{QStringLiteral("neige"), 0.6}}));
    // There is no entry for ete, so the search goes back to the position list, which is empty, and
    // stops there.
    EXPECT_EQ(recipe.levels(QStringLiteral("matin"), DayMoment::jour, Season::ete), QList<SoundLevel>{});
    // Neither the winter lists nor the positions know "soir", so the evening list of the moment is
    // used.
    EXPECT_EQ(recipe.levels(QStringLiteral("soir"), DayMoment::crepuscule, Season::hiver),
              (QList<SoundLevel>{{QStringLiteral("grillon"), 0.4}}));
}

// Every moment but nuit reads the "jour" pool. Night does not borrow from it: without a "nuit"
// pool the result is empty.
TEST(AmbianceSpec, TracksReadTheDayPoolButAtNight)
{
    AmbianceSpec recipe;
    // A recipe without any music gives an empty list and not an error.
    EXPECT_TRUE(recipe.tracks(DayMoment::jour).isEmpty());
    recipe.music = QMap<QString, QList<QString>>{{QStringLiteral("jour"), {QStringLiteral("a"), QStringLiteral("b")}}};
    EXPECT_EQ(recipe.tracks(DayMoment::aube), (QList<QString>{"a", "b"}));
    EXPECT_EQ(recipe.tracks(DayMoment::crepuscule), (QList<QString>{"a", "b"}));
    EXPECT_TRUE(recipe.tracks(DayMoment::nuit).isEmpty());
    recipe.music->insert(QStringLiteral("nuit"), {QStringLiteral("n")});
    EXPECT_EQ(recipe.tracks(DayMoment::nuit), (QList<QString>{"n"}));
}
