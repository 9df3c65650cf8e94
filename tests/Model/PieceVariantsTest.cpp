/*
 * Checks which still, loop and series frames a Piece picks for a weather, moment, season and
 * position, and which files those picks make it need. The tests fill a fresh piece with variants
 * keyed by words such as "hiver-pluie-nuit", then compare file names, so the name that comes back
 * tells which key won. The first ones ask the piece directly with explicit values. Later ones
 * reach the same choices through a clock time or through a sky context that holds live, forced and
 * calendar values. The last one also writes a file, because an active loop depends on what is on
 * disk.
 */
#include "Model/Piece.h"

#include "ModelPrinters.h"
#include "PieceFixtures.h"
#include "TestEnvironment.h"
#include "TestSkyContext.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Times are built and read in this fixed zone, so the clock tests give the same result whatever
// zone the machine runs in.
const QTimeZone paris("Europe/Paris");

// An absent URL becomes "(rien)", so a table row can state "nothing fits" as an ordinary expected
// name and a failure prints readable text.
QString name(const std::optional<QUrl> &url)
{
    return url ? url->fileName() : QStringLiteral("(rien)");
}

// Keeps the order of the list, so comparing the result checks the order of the files as well as
// their presence.
QStringList names(const QList<QUrl> &urls)
{
    QStringList result;
    for (const auto &url : urls)
        result << url.fileName();
    return result;
}

// Base series aube, jour, nuit; a full winter series; rain variants, one of them seasonal.
Piece winterReady()
{
    auto p = piece();
    p.moments = series({"aube", "jour", "nuit"});
    // With aube, jour and nuit all present, winter counts as a season the piece can show. The
    // prefix marks the file names, so a result tells winter images from base ones.
    p.seasonMoments.insert(QStringLiteral("hiver"), series({"aube", "jour", "nuit"}, QStringLiteral("hiver-")));
    return p;
}

} // namespace

TEST(PieceVariants, StillFollowsTheFallbackOrder)
{
    // The keys are the variants the piece owns. Each one's file is the key plus ".jpg", so the
    // expected name says which key must win over the others in the row.
    struct Case
    {
        const char *what;
        std::initializer_list<const char *> keys;
        Weather weather;
        DayMoment moment;
        std::optional<Season> season;
        std::optional<QString> position;
        std::optional<AmbianceSpec> ambiance;
        const char *expected;
    };
    const std::optional<Season> none;
    const std::optional<QString> nowhere;
    const std::optional<AmbianceSpec> noRecipe;
    const auto soir = std::optional<QString>(QStringLiteral("soir"));
    // For rain at crepuscule with position soir, "pluie-soir" wins over "pluie-crepuscule", and
    // only when no rain key fits do "clair-soir" or "clair-crepuscule" serve. A storm takes its
    // own key first, then rain's. A season's key beats the same key without a season, and even a
    // season's rain beats an unseasoned storm. Another moment's image does not stand in: clear
    // weather at night with only "clair-jour" gives nothing.
    const Case cases[] = {
        {"storm uses rain", {"pluie-nuit"}, Weather::orage, DayMoment::nuit, none, nowhere, noRecipe, "pluie-nuit.jpg"},
        {"storm's own first", {"pluie-nuit", "orage-nuit"}, Weather::orage, DayMoment::nuit, none, nowhere, noRecipe,
         "orage-nuit.jpg"},
        {"position alias", {"pluie-crepuscule"}, Weather::pluie, DayMoment::crepuscule, none, soir, noRecipe,
         "pluie-crepuscule.jpg"},
        {"position before moment", {"pluie-crepuscule", "pluie-soir"}, Weather::pluie, DayMoment::crepuscule, none,
         soir, noRecipe, "pluie-soir.jpg"},
        {"clear fallback by position", {"clair-soir"}, Weather::pluie, DayMoment::crepuscule, none, soir, noRecipe,
         "clair-soir.jpg"},
        {"clear fallback by moment", {"clair-crepuscule"}, Weather::pluie, DayMoment::crepuscule, none, soir, noRecipe,
         "clair-crepuscule.jpg"},
        {"clear without its key", {"pluie-nuit", "clair-jour"}, Weather::clair, DayMoment::nuit, none, nowhere,
         noRecipe, "(rien)"},
        {"clear fallback takes no alias", {"clair-crepuscule"}, Weather::pluie, DayMoment::nuit, none,
         std::optional<QString>(QStringLiteral("soir")), noRecipe, "(rien)"},
        {"season first", {"neige-nuit", "hiver-neige-nuit"}, Weather::neige, DayMoment::nuit, Season::hiver, nowhere,
         noRecipe, "hiver-neige-nuit.jpg"},
        {"storm in season: rain of the season before the unseasoned storm",
         {"orage-nuit", "hiver-pluie-nuit"}, Weather::orage, DayMoment::nuit, Season::hiver, nowhere, noRecipe,
         "hiver-pluie-nuit.jpg"},
        {"images made in summer stand for winter", {"neige-nuit"}, Weather::neige, DayMoment::nuit, Season::hiver,
         nowhere, imagesMadeIn("ete"), "neige-nuit.jpg"},
        {"images made in summer, summer keys first", {"neige-nuit", "ete-neige-nuit"}, Weather::neige, DayMoment::nuit,
         Season::hiver, nowhere, imagesMadeIn("ete"), "ete-neige-nuit.jpg"},
        {"a word that names no season is no image season", {"neige-nuit"}, Weather::neige, DayMoment::nuit,
         Season::hiver, nowhere, imagesMadeIn("summer"), "neige-nuit.jpg"},
    };
    for (const auto &c : cases) {
        // Every row fails at the same assertion, so the trace is what names the row in the
        // message.
        SCOPED_TRACE(c.what);
        // A new piece for each row keeps the variants and the ambiance of one row from answering
        // for the next.
        auto p = piece();
        p.states = variants(c.keys);
        p.ambiance = c.ambiance;
        EXPECT_EQ(name(p.state(c.weather, c.moment, c.season, c.position)), QString::fromLatin1(c.expected));
    }
}

// An unseasoned key belongs to the season its images were made in. Once winter is shown from its
// own series, a summer picture would clash with it, so the exact weather match "pluie-nuit" loses
// to the merely clear "hiver-clair-nuit".
TEST(PieceVariants, AShownSeasonOfOtherImagesSkipsTheUnseasonedKeys)
{
    // winter has its own series and the base images were made in summer
    auto p = winterReady();
    p.ambiance = imagesMadeIn("ete");
    p.states = variants({"pluie-nuit", "clair-nuit", "hiver-clair-nuit"});
    EXPECT_EQ(name(p.state(Weather::pluie, DayMoment::nuit, Season::hiver)), "hiver-clair-nuit.jpg");
    // Both keys left are unseasoned, hence summer images, so the answer is nothing at all rather
    // than a picture of the wrong season.
    p.states = variants({"pluie-nuit", "clair-nuit"});
    EXPECT_EQ(name(p.state(Weather::pluie, DayMoment::nuit, Season::hiver)), "(rien)");
    // with images made in winter the unseasoned keys stand for winter again
    p.ambiance = imagesMadeIn("hiver");
    EXPECT_EQ(name(p.state(Weather::pluie, DayMoment::nuit, Season::hiver)), "pluie-nuit.jpg");
}

// Loops follow other rules than stills. Rain does not fall back to a clear loop, and a key without
// a weather word, such as "soir", serves clear weather only.
TEST(PieceVariants, LoopFollowsTheFallbackOrder)
{
    struct Case
    {
        const char *what;
        std::initializer_list<const char *> keys;
        Weather weather;
        DayMoment moment;
        std::optional<Season> season;
        std::optional<QString> position;
        const char *expected;
    };
    const std::optional<Season> none;
    const std::optional<QString> nowhere;
    const auto at = [](const char *position) { return std::optional<QString>(QString::fromLatin1(position)); };
    // In clear weather the season outranks the rest: "ete-jour" beats "clair-matin" although the
    // latter matches the position. Within one season the key with the weather word comes before
    // the bare one, so "clair-soir" beats "soir". When no position is given, crepuscule is looked
    // up as "soir". Rain in the morning has no "pluie-matin" here, so it ends at "pluie-jour".
    const Case cases[] = {
        {"season's weather-less key before the clear position key", {"ete-jour", "clair-matin"}, Weather::clair,
         DayMoment::jour, Season::ete, at("matin"), "ete-jour.mov"},
        {"rain never falls back to clear loops", {"clair-nuit", "nuit"}, Weather::pluie, DayMoment::nuit, none, nowhere,
         "(rien)"},
        {"storm uses the rain loop", {"pluie-nuit"}, Weather::orage, DayMoment::nuit, none, nowhere, "pluie-nuit.mov"},
        {"morning rain plays the day's", {"pluie-jour"}, Weather::pluie, DayMoment::jour, none, at("matin"),
         "pluie-jour.mov"},
        {"dusk without a position is the evening", {"pluie-soir"}, Weather::pluie, DayMoment::crepuscule, none, nowhere,
         "pluie-soir.mov"},
        {"clear, weather-less position", {"soir"}, Weather::clair, DayMoment::crepuscule, none, nowhere, "soir.mov"},
        {"clear, with the weather before the bare word", {"soir", "clair-soir"}, Weather::clair, DayMoment::crepuscule,
         none, nowhere, "clair-soir.mov"},
        {"clear, seasonal with weather", {"clair-soir", "ete-clair-soir"}, Weather::clair, DayMoment::crepuscule,
         Season::ete, nowhere, "ete-clair-soir.mov"},
        {"clear, nothing fits", {"pluie-nuit"}, Weather::clair, DayMoment::nuit, none, nowhere, "(rien)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto p = piece();
        // With a base loop present, the rows expecting "(rien)" prove that it does not fill in
        // once the piece has weather loops of its own.
        p.loop = file(QStringLiteral("base.mov"));
        p.loopStates = variants(c.keys, ".mov");
        EXPECT_EQ(name(p.loopState(c.weather, c.moment, c.season, c.position)), QString::fromLatin1(c.expected));
    }

    // A piece without weather loops plays its base loop even in the rain, and has no loop when
    // that is missing too.
    auto plain = piece();
    EXPECT_EQ(plain.loopState(Weather::pluie, DayMoment::nuit), std::nullopt);
    plain.loop = file(QStringLiteral("base.mov"));
    EXPECT_EQ(name(plain.loopState(Weather::pluie, DayMoment::nuit)), "base.mov");

    // the image-season rule holds for weather loops, not for clear ones
    auto winter = winterReady();
    winter.ambiance = imagesMadeIn("ete");
    // Both keys are unseasoned, so the weather alone makes the two results below differ.
    winter.loopStates = variants({"pluie-nuit", "clair-nuit"}, ".mov");
    EXPECT_EQ(name(winter.loopState(Weather::pluie, DayMoment::nuit, Season::hiver)), "(rien)");
    EXPECT_EQ(name(winter.loopState(Weather::clair, DayMoment::nuit, Season::hiver)), "clair-nuit.mov");
}

// A season can be shown when its series has, by name, the frames of the base series apart from
// "cle". The four seasons here cover a complete series, one with a single frame, one with a gap
// and one with a frame too many.
TEST(PieceVariants, SeasonsAndWeathersShown)
{
    auto p = piece();
    p.moments = series({"cle", "aube", "jour", "nuit"});
    p.seasonMoments.insert(QStringLiteral("hiver"), series({"aube", "jour", "nuit"}, QStringLiteral("hiver-")));
    p.seasonMoments.insert(QStringLiteral("ete"), series({"jour"}, QStringLiteral("ete-")));
    p.seasonMoments.insert(QStringLiteral("automne"), series({"aube", "nuit"}, QStringLiteral("automne-")));
    p.seasonMoments.insert(QStringLiteral("printemps"), series({"aube", "jour", "nuit", "soir"}, QStringLiteral("p-")));

    EXPECT_TRUE(p.hasSeason(Season::hiver));       // "cle" is not required
    EXPECT_FALSE(p.hasSeason(Season::ete));        // a single frame
    EXPECT_FALSE(p.hasSeason(Season::automne));    // lacks "jour"
    EXPECT_TRUE(p.hasSeason(Season::printemps));   // extra frames are fine
    // Alphabetical order would put hiver first. The list follows the order of the seasons instead,
    // and leaves out the two incomplete ones.
    EXPECT_EQ(p.shownSeasons(), (QList<Season>{Season::printemps, Season::hiver}));
    EXPECT_EQ(p.momentsFor(Season::hiver), p.seasonMoments.value(QStringLiteral("hiver")));
    // An incomplete series is not used in part: autumn has aube and nuit, yet the whole base
    // series is returned.
    EXPECT_EQ(p.momentsFor(Season::automne), p.moments);
    EXPECT_EQ(p.momentsFor(std::nullopt), p.moments);
    // No ambiance says which season the base images were made in, so the season asked for comes
    // back unchanged although its own series is incomplete.
    EXPECT_EQ(p.shownSeason(Season::automne), Season::automne);

    // a season without images shows the season the base images were made in, when that one is usable
    p.ambiance = imagesMadeIn("hiver");
    EXPECT_EQ(p.shownSeason(Season::automne), Season::hiver);
    EXPECT_EQ(p.momentsFor(Season::automne), p.seasonMoments.value(QStringLiteral("hiver")));
    p.ambiance = imagesMadeIn("ete");
    // Summer has only one frame of its own but is still the answer, because the base series is
    // itself made of summer images. That is why momentsFor gives the base frames and not the
    // "ete-" one.
    EXPECT_EQ(p.shownSeason(Season::automne), Season::ete);
    EXPECT_EQ(p.momentsFor(Season::automne), p.moments);

    auto w = piece();
    // Rain counts even though its only key carries a season. Clear weather is not listed,
    // "brumeux-jour" adds no weather, and the storm adds none because it exists only as a loop.
    w.states = variants({"clair-jour", "hiver-pluie-aube", "neige-nuit", "brumeux-jour"});
    w.loopStates = variants({"orage-nuit"}, ".mov");
    EXPECT_EQ(w.shownWeathers(), (QList<Weather>{Weather::pluie, Weather::neige}));
}

TEST(PieceVariants, RequiredFiles)
{
    auto living = piece();
    living.moments = series({"aube", "nuit"});
    living.states = variants({"pluie-nuit"});
    living.loopStates = variants({"pluie-nuit"}, ".mov");
    // The variant that fits replaces both the still and the series, so neither is required, and
    // the loop that fits the same sky follows it.
    EXPECT_EQ(names(living.requiredFiles(Weather::pluie, DayMoment::nuit)),
              (QStringList{"pluie-nuit.jpg", "pluie-nuit.mov"}));
    // no variant: the still, then the series, then the loop when one fits
    EXPECT_EQ(names(living.requiredFiles(Weather::neige, DayMoment::nuit)),
              (QStringList{"still.jpg", "aube.jpg", "nuit.jpg"}));

    auto seriesOnly = piece();
    seriesOnly.moments = series({"aube", "nuit"});
    seriesOnly.loop = file(QStringLiteral("base.mov"));
    // A piece with a series and no variants does not need its still: the frames come first, then
    // the base loop.
    EXPECT_EQ(names(seriesOnly.requiredFiles(Weather::pluie, DayMoment::nuit)),
              (QStringList{"aube.jpg", "nuit.jpg", "base.mov"}));

    auto plain = piece();
    EXPECT_EQ(names(plain.requiredFiles(Weather::pluie, DayMoment::nuit)), (QStringList{"still.jpg"}));
    plain.loop = file(QStringLiteral("base.mov"));
    EXPECT_EQ(names(plain.requiredFiles(Weather::pluie, DayMoment::nuit)), (QStringList{"still.jpg", "base.mov"}));
}

TEST(PieceVariants, AllAndPrefetchFiles)
{
    auto p = piece();
    p.loop = file(QStringLiteral("base.mov"));
    p.thumb = file(QStringLiteral("thumb.jpg"));
    p.moments = series({"aube", "nuit"});
    p.seasonMoments.insert(QStringLiteral("printemps"), series({"aube", "nuit"}, QStringLiteral("printemps-")));
    p.seasonMoments.insert(QStringLiteral("hiver"), series({"aube", "nuit"}, QStringLiteral("hiver-")));
    p.seasonMoments.insert(QStringLiteral("ete"), series({"aube", "nuit"}, QStringLiteral("ete-")));
    // keys and paths sort differently: values come by path
    p.states = {{QStringLiteral("a-pluie-nuit"), file(QStringLiteral("z.jpg"))},
                {QStringLiteral("hiver-neige-nuit"), file(QStringLiteral("hiver-neige-nuit.jpg"))},
                {QStringLiteral("pluie-nuit"), file(QStringLiteral("pluie-nuit.jpg"))},
                {QStringLiteral("ete-pluie-nuit"), file(QStringLiteral("ete-pluie-nuit.jpg"))}};
    // Key "a" holds n-loop and key "b" holds m-loop, so the expected lists, with m-loop first,
    // hold only when sorting goes by path.
    p.loopStates = {{QStringLiteral("b"), file(QStringLiteral("m-loop.mov"))},
                    {QStringLiteral("a"), file(QStringLiteral("n-loop.mov"))}};

    // The thumbnail is set above but is not part of the list. Seasons come in key order (ete,
    // hiver, printemps), while the frames inside each series keep their own order, aube before
    // nuit.
    EXPECT_EQ(names(p.allFiles()),
              (QStringList{"still.jpg", "base.mov", "aube.jpg", "nuit.jpg", "ete-aube.jpg", "ete-nuit.jpg",
                           "hiver-aube.jpg", "hiver-nuit.jpg", "printemps-aube.jpg", "printemps-nuit.jpg",
                           "ete-pluie-nuit.jpg", "hiver-neige-nuit.jpg", "pluie-nuit.jpg", "z.jpg", "m-loop.mov",
                           "n-loop.mov"}));

    // Only what belongs to other seasons is dropped: the summer and spring series and
    // "ete-pluie-nuit". The base series and the unseasoned variants stay. So does z.jpg, since the
    // "a" that opens its key names no season.
    EXPECT_EQ(names(p.prefetchFiles(Season::hiver)),
              (QStringList{"still.jpg", "base.mov", "aube.jpg", "nuit.jpg", "hiver-aube.jpg", "hiver-nuit.jpg",
                           "hiver-neige-nuit.jpg", "pluie-nuit.jpg", "z.jpg", "m-loop.mov", "n-loop.mov"}));

    // a file shared with another season's variant is left out too
    p.states.insert(QStringLiteral("ete-clair-jour"), file(QStringLiteral("pluie-nuit.jpg")));
    // The unseasoned key "pluie-nuit" still points to this file, but being a summer variant's file
    // as well is enough to exclude it.
    EXPECT_FALSE(names(p.prefetchFiles(Season::hiver)).contains(QStringLiteral("pluie-nuit.jpg")));
}

// The files are those for the frame after the one in force, so that they can be ready before the
// change happens.
TEST(PieceVariants, NextTransitionFiles)
{
    const QDateTime noon(QDate(2024, 6, 21), QTime(12, 0), paris);
    auto p = piece();
    p.moments = series({"aube", "jour", "soir", "nuit"});
    // next frame is "soir": not living, its own image
    EXPECT_EQ(names(p.nextTransitionFiles(Weather::pluie, std::nullopt, std::nullopt, std::nullopt, noon, paris)),
              (QStringList{"soir.jpg"}));

    p.states = variants({"pluie-crepuscule"});
    p.loopStates = variants({"pluie-soir"}, ".mov");
    // Still and loop reach the same frame by different words: the still is found under the moment
    // "crepuscule", the loop under "soir". Snow has neither, so the next check gets the frame's
    // own image and no loop.
    EXPECT_EQ(names(p.nextTransitionFiles(Weather::pluie, std::nullopt, std::nullopt, std::nullopt, noon, paris)),
              (QStringList{"pluie-crepuscule.jpg", "pluie-soir.mov"}));
    EXPECT_EQ(names(p.nextTransitionFiles(Weather::neige, std::nullopt, std::nullopt, std::nullopt, noon, paris)),
              (QStringList{"soir.jpg"}));

    // re-timed at Paris in June, 22:00 is already "soir": the next frame is "nuit"
    const QDateTime late(QDate(2024, 6, 21), QTime(22, 0), paris);
    // The coordinates are what re-times the frames. On 21 June the sun sets in Paris shortly
    // before 22:00 local time, so the evening frame has already begun.
    EXPECT_EQ(names(p.nextTransitionFiles(Weather::neige, std::nullopt, 48.8566, 2.3522, late, paris)),
              (QStringList{"nuit.jpg"}));
    // Without a series there is no next frame, and the still is not offered in its place.
    EXPECT_TRUE(piece().nextTransitionFiles(Weather::clair, std::nullopt, std::nullopt, std::nullopt, noon, paris)
                    .isEmpty());
}

TEST(PieceVariants, CurrentFrameByTheClock)
{
    const auto frames = series({"aube", "jour", "nuit"});
    const auto at = [&](int h, int m) {
        const auto result = Piece::current(frames, QDateTime(QDate(2024, 6, 21), QTime(h, m), paris), paris);
        // Joins the frame in force and the one after it, so one string checks both, including the
        // wrap past midnight: at 23:00 it reads "nuit>aube".
        return result ? result->now.name + QLatin1Char('>') + result->next.name : QStringLiteral("(rien)");
    };
    EXPECT_EQ(at(3, 0), "nuit>aube"); // before every frame: the last one
    // This minute and the next straddle the start of aube, which fixes the boundary to the minute.
    EXPECT_EQ(at(5, 31), "nuit>aube");
    EXPECT_EQ(at(5, 32), "aube>jour");
    EXPECT_EQ(at(12, 0), "jour>nuit");
    EXPECT_EQ(at(23, 0), "nuit>aube");
    // An empty series yields no result whatever the time, so the real clock does no harm here.
    EXPECT_FALSE(Piece::current({}, QDateTime::currentDateTime(), paris));
}

// A stop written as its minute's fraction of the day (19:12 is 0.8) is in
// force from that very minute, at every minute of the day, and not before.
TEST(PieceVariants, AStopStartsAtItsOwnMinute)
{
    const QDate day(2024, 6, 21);
    QStringList late;
    // Starts at 1 because the check also looks at the minute before, which minute 0 does not have
    // on the same day.
    for (int minute = 1; minute < 1440; ++minute) {
        // The first frame starts at 0.0, so some frame is in force at every minute and reading the
        // result without a test is valid.
        const QList<Piece::Moment> frames{{QUrl(), QStringLiteral("avant"), 0.0, false},
                                          {QUrl(), QStringLiteral("stop"), minute / 1440.0, false}};
        // Second 59 is the hardest case: the minute before the stop must still show "avant" in its
        // last second, so seconds must not count towards the fraction.
        const auto nameAt = [&](int m) {
            return Piece::current(frames, QDateTime(day, QTime(m / 60, m % 60, 59), paris), paris)->now.name;
        };
        if (nameAt(minute) != QStringLiteral("stop") || nameAt(minute - 1) != QStringLiteral("avant"))
            late << QTime(minute / 60, minute % 60).toString(QStringLiteral("HH:mm"));
    }
    // Faulty minutes are collected and reported once, with their number and the first five,
    // instead of up to 1439 separate failures.
    EXPECT_TRUE(late.isEmpty()) << late.size() << " minutes start late, the first " << late.mid(0, 5).join(u' ').toStdString();
    // 19:12 is 1152 minutes, and 1152 / 1440 is 0.8. The 59 seconds are dropped, which makes exact
    // equality of the doubles possible.
    EXPECT_EQ(Piece::dayFraction(QTime(19, 12, 59)), 0.8);
}

// Follows one sky through successive changes, so each check relies on the values set before it.
TEST(PieceVariants, ActiveStillForTheSkyInForce)
{
    const QDateTime oneOClock(QDate(2024, 6, 21), QTime(13, 0), paris);
    TestSkyContext sky;
    sky.live = {Weather::pluie, DayMoment::jour};
    sky.livePosition = QStringLiteral("apresmidi");
    sky.calendar = Season::ete;

    auto p = piece();
    // With neither series nor variants, only the plain still is left to show.
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "still.jpg");

    p.moments = series({"aube", "jour", "soir", "nuit"});
    p.seasonMoments.insert(QStringLiteral("hiver"), series({"aube", "jour", "soir", "nuit"}, QStringLiteral("hiver-")));
    // no frame named "apresmidi": the clock's frame
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "jour.jpg");
    // a hovered position shows its frame
    EXPECT_EQ(p.activeStillURL(sky, QStringLiteral("nuit"), oneOClock, paris).fileName(), "nuit.jpg");
    // a frame named like the live position wins over the clock
    sky.livePosition = QStringLiteral("soir");
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "soir.jpg");
    // the forced season picks its series
    sky.forcedSeason = Season::hiver;
    // The calendar still says summer; the forced season overrides it, while the frame name "soir"
    // keeps coming from the live position.
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "hiver-soir.jpg");

    // a living piece shows the variant of the forced sky, position from the forced moment
    p.states = variants({"pluie-jour", "hiver-neige-nuit"});
    sky.forced = Sky{Weather::neige, DayMoment::nuit};
    // The live position is still "soir" at this point, yet the night variant is found, so a forced
    // sky sets the live position aside.
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "hiver-neige-nuit.jpg");
    sky.forced.reset();
    sky.forcedSeason.reset();
    sky.livePosition = QStringLiteral("jour");
    // With both overrides cleared, live rain and the calendar's summer apply again. No key carries
    // "ete", so the unseasoned "pluie-jour" fits.
    EXPECT_EQ(p.activeStillURL(sky, std::nullopt, oneOClock, paris).fileName(), "pluie-jour.jpg");
    // hovering the night: no rain variant at night, so the series frame
    EXPECT_EQ(p.activeStillURL(sky, QStringLiteral("nuit"), oneOClock, paris).fileName(), "nuit.jpg");
}

// The candidate loop is chosen by key alone, whereas the active loop must also exist as a file.
// The first two checks therefore have to run before the file is created.
TEST(PieceVariants, ActiveLoopOnlyOnceOnDisk)
{
    TestSkyContext sky;
    sky.live = {Weather::clair, DayMoment::jour};
    auto p = piece();
    const QString path = TestEnvironment::path(QStringLiteral("clair-jour.mov"));
    p.loopStates = {{QStringLiteral("clair-jour"), QUrl::fromLocalFile(path)}};

    EXPECT_EQ(p.candidateLoopURL(sky), QUrl::fromLocalFile(path));
    EXPECT_EQ(p.activeLoopURL(sky), std::nullopt);
    QFile loop(path);
    // Opening for writing creates the file, and leaving it empty is enough, since presence is all
    // that the next check needs.
    ASSERT_TRUE(loop.open(QIODevice::WriteOnly));
    loop.close();
    EXPECT_EQ(p.activeLoopURL(sky), QUrl::fromLocalFile(path));

    sky.live = {Weather::pluie, DayMoment::jour};
    // The file exists by now, so the absence of a loop comes from the weather: no rain key is
    // there to match.
    EXPECT_EQ(p.candidateLoopURL(sky), std::nullopt);

    auto base = piece();
    base.loop = QUrl::fromLocalFile(path);
    // Still under the rainy sky: a base loop has no weather to match, and its file is already on
    // disk from above.
    EXPECT_EQ(base.activeLoopURL(sky), QUrl::fromLocalFile(path));
    EXPECT_EQ(piece().candidateLoopURL(sky), std::nullopt);
}
