/*
 * Checks how a scene, the weather and the time of day become an ambiance: its name, music style
 * and list of sound levels. A scene without a recipe gets built-in levels from its category, while
 * a recipe supplies its own levels, which weather and position then alter. The helpers build a
 * scene, run SceneRules::ambiance() and compare the sounds in order, so a change of order fails as
 * well as a change of volume. The last tests call the weather sounds, the hints and the choice of
 * opening track directly.
 */
#include "Model/SceneRules.h"

#include "PieceFixtures.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using L = AmbianceSpec::Levels;

// A fixed instant is passed in as the current time, so the creation time of an ambiance can be
// compared exactly.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1700000000);

// The default set of available sounds, so that a missing sound in a result comes from the rules
// and not from availability. The test that needs nothing available passes an empty set.
const QSet<QString> kEverySound = {
    "pluie", "pluie-vitre", "neige", "orage", "foret", "oiseaux", "nuit-ete", "vent", "vagues", "feu", "ville-nuit"};

// Without a recipe the scene exercises the built-in levels. The title is fixed because the
// ambiance takes its name from it, and one word fills both parts of the category.
Piece scene(const char *category, std::optional<AmbianceSpec> recipe = std::nullopt)
{
    auto piece = Fixtures::piece();
    piece.category = {QString::fromLatin1(category), QString::fromLatin1(category)};
    piece.title = QStringLiteral("Clairière");
    piece.ambiance = std::move(recipe);
    return piece;
}

// Moment and position are separate arguments and are not checked against each other, so a caller
// must pass a pair that fits. The season is left out here.
QList<SoundLevel> levelsOf(const Piece *piece, Weather weather, DayMoment moment, const char *position,
                           bool cold = false, const QSet<QString> &available = kEverySound)
{
    return SceneRules::ambiance(piece, weather, moment, QString::fromLatin1(position), std::nullopt, cold, available, kNow)
        .sounds;
}

// Levels compared with a tolerance on the sums of volumes.
void expectLevels(const QList<SoundLevel> &actual, const QList<SoundLevel> &expected)
{
    // The size check must come first and must be an ASSERT: it leaves this helper before the loop
    // could index past the end of the shorter list. The calling test still goes on.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].soundID, expected[i].soundID) << i;
        EXPECT_DOUBLE_EQ(actual[i].volume, expected[i].volume) << actual[i].soundID.toStdString();
    }
}

} // namespace

TEST(SceneRules, WithoutASceneTheAmbianceIsSansFondAmbientAndOnlyTheWeather)
{
    const auto clear = SceneRules::ambiance(nullptr, Weather::clair, DayMoment::jour, QStringLiteral("jour"),
                                            Season::ete, false, kEverySound, kNow);
    EXPECT_EQ(clear.name, QStringLiteral("Sans fond"));
    EXPECT_EQ(clear.style, MusicStyle::ambient);
    EXPECT_TRUE(clear.sounds.isEmpty());
    EXPECT_EQ(clear.created, kNow);
    expectLevels(levelsOf(nullptr, Weather::pluie, DayMoment::jour, "jour"), {{"pluie", 0.45}});

    const auto again = SceneRules::ambiance(nullptr, Weather::clair, DayMoment::jour, QStringLiteral("jour"),
                                            Season::ete, false, kEverySound, kNow);
    EXPECT_NE(again.id, clear.id); // each call makes a new ambiance
}

TEST(SceneRules, BuiltInSoundsFollowCategoryWeatherAndDawn)
{
    const auto forest = scene("forets");
    // A clear morning adds birds to the forest. Rain at night leaves neither forest nor birds,
    // only the rain at 0.45, and a clear night replaces both with the summer night sound.
    expectLevels(levelsOf(&forest, Weather::clair, DayMoment::jour, "matin"), {{"foret", 0.55}, {"oiseaux", 0.4}});
    expectLevels(levelsOf(&forest, Weather::pluie, DayMoment::nuit, "nuit"), {{"pluie", 0.45}});
    expectLevels(levelsOf(&forest, Weather::clair, DayMoment::nuit, "nuit"), {{"nuit-ete", 0.45}});

    const auto cosy = scene("cosy");
    const auto rain = SceneRules::ambiance(&cosy, Weather::pluie, DayMoment::jour, QStringLiteral("jour"), std::nullopt,
                                           false, kEverySound, kNow);
    expectLevels(rain.sounds, {{"pluie-vitre", 0.45}});
    EXPECT_EQ(rain.style, MusicStyle::lofi);
    EXPECT_EQ(rain.name, QStringLiteral("Clairière"));
    // Indoors the rain is heard through the window. A storm lowers it from 0.45 to 0.4 and adds
    // thunder at 0.35, so two sounds come back instead of one.
    expectLevels(levelsOf(&cosy, Weather::orage, DayMoment::jour, "jour"), {{"pluie-vitre", 0.4}, {"orage", 0.35}});

    const auto space = scene("espace");
    // A scene in space has no weather, so even a storm adds nothing.
    EXPECT_TRUE(levelsOf(&space, Weather::orage, DayMoment::jour, "jour").isEmpty());

    // nothing available: a name and a family, no sounds, no stand-in
    const auto bare = SceneRules::ambiance(&forest, Weather::pluie, DayMoment::jour, QStringLiteral("jour"), std::nullopt,
                                           false, {}, kNow);
    EXPECT_TRUE(bare.sounds.isEmpty());
    EXPECT_EQ(bare.style, MusicStyle::ambient);
}

TEST(SceneRules, ARecipeListGainsTheWeatherLosesTheAnimalsAndPlaysTheStormLoudest)
{
    AmbianceSpec birds;
    birds.sounds = L{{QStringLiteral("oiseaux"), 0.4}};
    // The recipe has an entry for rain, but its list is empty. That entry brings no sound of its
    // own, which leaves room for the built-in rain at 0.45.
    birds.weather = QMap<QString, L>{{QStringLiteral("pluie"), L{}}};
    const auto meadow = scene("montagnes", birds);
    // the birds leave with the rain; the rain's own sound stands in
    expectLevels(levelsOf(&meadow, Weather::pluie, DayMoment::jour, "jour"), {{"pluie", 0.45}});
    auto indoorBirds = birds;
    // Only the indoor flag differs from the previous recipe: the birds still leave, and the rain
    // keeps its volume but becomes the sound on the window.
    indoorBirds.indoor = true;
    const auto veranda = scene("montagnes", indoorBirds);
    expectLevels(levelsOf(&veranda, Weather::pluie, DayMoment::jour, "jour"), {{"pluie-vitre", 0.45}});

    AmbianceSpec fire;
    fire.sounds = L{{QStringLiteral("feu"), 0.3}, {QStringLiteral("vent"), 0.5}};
    const auto hut = scene("montagnes", fire);
    // With cold set, the fire is expected at 0.45 instead of the recipe's 0.3, while the wind
    // keeps 0.5. The storm is appended last at 0.55, just above the loudest of the others.
    expectLevels(levelsOf(&hut, Weather::orage, DayMoment::jour, "jour", true),
                 {{"feu", 0.45}, {"vent", 0.5}, {"orage", 0.55}});

    // in space a recipe keeps its own levels, without weather and without animals
    AmbianceSpec orbit;
    orbit.sounds = L{{QStringLiteral("vent"), 0.2}, {QStringLiteral("oiseaux"), 0.3}};
    const auto station = scene("espace", orbit);
    expectLevels(levelsOf(&station, Weather::orage, DayMoment::jour, "jour"), {{"vent", 0.2}});

    // an animal the recipe brings with its weather stays
    AmbianceSpec frogs;
    frogs.sounds = L{{QStringLiteral("vent"), 0.2}};
    // Unlike the empty list above, this rain entry has a sound, so it is added to the base list
    // and the built-in rain stays out: wind 0.2, then birds 0.3.
    frogs.weather = QMap<QString, L>{{QStringLiteral("pluie"), L{{QStringLiteral("oiseaux"), 0.3}}}};
    const auto pond = scene("forets", frogs);
    expectLevels(levelsOf(&pond, Weather::pluie, DayMoment::jour, "jour"), {{"vent", 0.2}, {"oiseaux", 0.3}});

    // an empty list for the position: no sounds, and no fallback to the hints
    AmbianceSpec quiet;
    quiet.sounds = L{{QStringLiteral("vent"), 0.5}};
    // An empty list is not the same as no entry. The base wind at 0.5 is dropped too, since the
    // list for "matin" takes its place.
    quiet.positions = QMap<QString, L>{{QStringLiteral("matin"), L{}}};
    const auto still = scene("forets", quiet);
    EXPECT_TRUE(levelsOf(&still, Weather::clair, DayMoment::jour, "matin").isEmpty());
}

TEST(SceneRules, TheFamilyComesFromTheRecipeElseTheCategory)
{
    AmbianceSpec calm;
    // "calme" is a known style word and overrides the category. "baroque" is not, so the second
    // scene falls back to jazz, the style of "villes". No sounds are available in either call,
    // which does not affect the style.
    calm.style = QStringLiteral("calme");
    const auto a = scene("villes", calm);
    EXPECT_EQ(SceneRules::ambiance(&a, Weather::clair, DayMoment::jour, QStringLiteral("jour"), std::nullopt, false, {}, kNow).style,
              MusicStyle::ambient);
    calm.style = QStringLiteral("baroque");
    const auto b = scene("villes", calm);
    EXPECT_EQ(SceneRules::ambiance(&b, Weather::clair, DayMoment::jour, QStringLiteral("jour"), std::nullopt, false, {}, kNow).style,
              MusicStyle::jazz);
}

TEST(SceneRules, WeatherSoundsAndHints)
{
    const auto forest = scene("forets");
    EXPECT_TRUE(SceneRules::weatherSoundIDs(&forest, Weather::clair).isEmpty());
    // A storm outdoors counts as a single sound, without separate rain, whereas the indoor scene
    // needs both.
    EXPECT_EQ(SceneRules::weatherSoundIDs(&forest, Weather::orage), QSet<QString>{"orage"});
    const auto cosy = scene("cosy");
    EXPECT_EQ(SceneRules::weatherSoundIDs(&cosy, Weather::orage), (QSet<QString>{"pluie-vitre", "orage"}));
    // The order is category, weather, then birds. The moment is day while the position is "aube",
    // so the birds at 0.3 come from the position; a clear morning gives them 0.4.
    const auto hints = SceneRules::hints(&forest, Weather::neige, DayMoment::jour, QStringLiteral("aube"));
    EXPECT_EQ(hints, (QList<SceneRules::Hint>{{"foret", 0.55}, {"neige", 0.45}, {"oiseaux", 0.3}}));
}

TEST(SceneRules, MusicOpensWithTheRecipesPoolThenLeadsThenTheFamily)
{
    const auto track = [](const char *id, MusicStyle style) {
        return MusicTrack{QString::fromLatin1(id), QString::fromLatin1(id), Fixtures::file(QString::fromLatin1(id)), 1, 1, style};
    };
    // Each track has a different style and identifier, so the identifier returned shows which rule
    // picked it.
    const QList<MusicTrack> tracks = {track("j1", MusicStyle::jazz), track("a1", MusicStyle::ambient),
                                      track("n1", MusicStyle::piano), track("lead", MusicStyle::lofi),
                                      track("nightlead", MusicStyle::cordes)};
    AmbianceSpec recipe;
    // The first identifier in the night pool matches no track. It has to be skipped for "n1" to be
    // found, and must not end the search.
    recipe.music = QMap<QString, QList<QString>>{{QStringLiteral("nuit"), {QStringLiteral("absent"), QStringLiteral("n1")}}};
    recipe.lead = QStringLiteral("lead");
    recipe.nightLead = QStringLiteral("nightlead");
    const auto piece = scene("forets", recipe);
    // At night the pool wins before either lead is considered. At dawn the recipe has no pool, so
    // the general lead is taken and not the night one. Without a style nothing opens, even though
    // the pool would have matched.
    EXPECT_EQ(SceneRules::opening(&piece, MusicStyle::ambient, tracks, DayMoment::nuit)->id, QStringLiteral("n1"));
    EXPECT_EQ(SceneRules::opening(&piece, MusicStyle::ambient, tracks, DayMoment::aube)->id, QStringLiteral("lead"));
    EXPECT_EQ(SceneRules::opening(&piece, std::nullopt, tracks, DayMoment::nuit), std::nullopt);
    // Without a scene only the style counts: "a1" is the ambient track, and no track is synthwave,
    // hence no result.
    EXPECT_EQ(SceneRules::opening(nullptr, MusicStyle::ambient, tracks, DayMoment::nuit)->id, QStringLiteral("a1"));
    EXPECT_EQ(SceneRules::opening(nullptr, MusicStyle::synthwave, tracks, DayMoment::jour), std::nullopt);
}
