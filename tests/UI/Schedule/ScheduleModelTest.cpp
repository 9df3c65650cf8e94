/*
 * Checks the positions, times and French texts that the schedule model hands to its page. The
 * first tests call its static functions with fixed dates, widths and places, so their expected
 * values can be worked out by hand. The later ones connect a model to the catalogue and the
 * wallpaper engine, then post scenes, move the clock, locate the user or force the sky, and read
 * the model again. Times depend on two things the tests pin down: the time zone, passed in as
 * Paris, and the process-wide default locale, set to French.
 */
#include "ScheduleServices.h"

#include "UI/Schedule/ScheduleModel.h"

#include "Model/SolarClock.h"
#include "QtPrinters.h"

#include <QLocale>

using namespace std::chrono_literals;

namespace {

// Passed explicitly to the model and its functions so that the results don't depend on the zone of
// the test machine.
const QTimeZone kParis("Europe/Paris");
constexpr Coordinate kParisPlace{48.85661, 2.35222};
// the sun neither rises nor sets there in June
constexpr Coordinate kSvalbard{78.22, 15.65};

QDateTime paris(QDate date, QTime time)
{
    return QDateTime(date, time, kParis);
}

// French clock texts, whatever the test machine's locale.
class FrenchLocale
{
public:
    // Changes the default locale of the whole process. The destructor sets the C locale rather
    // than the one found here, so nesting two of these would leave the outer scope without French.
    FrenchLocale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    ~FrenchLocale() { QLocale::setDefault(QLocale::c()); }
};

// Builds a moment whose last field is true for "nuit" alone. The file address is just a distinct
// value to compare.
Piece::Moment moment(const QString &name, double fraction)
{
    return {QUrl::fromLocalFile(QStringLiteral("/m/") + name + QStringLiteral(".jpg")), name, fraction, name == u"nuit"};
}

// The fractions are parts of a 24-hour day: 0.25 is 06:00, 0.35 is 08:24, 0.5 is 12:00, 0.75 is
// 18:00 and 0.9 is 21:36. They are in rising order, with the night last.
const QList<std::pair<QString, double>> kDay{
    {QStringLiteral("aube"), 0.25}, {QStringLiteral("matin"), 0.35}, {QStringLiteral("midi"), 0.5},
    {QStringLiteral("soir"), 0.75}, {QStringLiteral("nuit"), 0.9}};

// Keeps the order of the stops, so comparing the result checks their sorting as well as their
// presence.
QStringList names(const QVariantList &stops)
{
    QStringList list;
    for (const auto &stop : stops)
        list.append(stop.toMap().value(QStringLiteral("name")).toString());
    return list;
}

// Returns the name of the stop marked current, or an empty string when none is. A second marked
// stop is reported as a failure here, which saves the callers from counting.
QString currentOf(const QVariantList &stops)
{
    QString current;
    for (const auto &stop : stops) {
        const auto map = stop.toMap();
        if (map.value(QStringLiteral("current")).toBool()) {
            EXPECT_TRUE(current.isEmpty()) << "one stop in force";
            current = map.value(QStringLiteral("name")).toString();
        }
    }
    return current;
}

} // namespace

TEST(ScheduleRuler, HourLabelsInBothLanguages)
{
    struct Case
    {
        int hour;
        const char *french;
        const char *english;
    };
    // Hour 24 closes the ruler: French keeps "24 h" while English wraps to "12 AM", the same as
    // hour 0. Hour 9 shows the English form without AM or PM.
    const Case cases[] = {{0, "0 h", "12 AM"},  {6, "6 h", "6 AM"},   {12, "12 h", "12 PM"},
                          {18, "18 h", "6 PM"}, {24, "24 h", "12 AM"}, {9, "9 h", "9:00"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ScheduleModel::rulerHourLabel(c.hour, true), QString::fromUtf8(c.french)) << c.hour;
        EXPECT_EQ(ScheduleModel::rulerHourLabel(c.hour, false), QString::fromUtf8(c.english)) << c.hour;
    }
}

TEST(ScheduleRuler, TicksAndTheMarkerAtOneWidth)
{
    // Inner ticks sit at hour / 24 × width, moved left by 22: hour 6 gives 150 - 22 = 128. The two
    // ends are special, 0 staying at the left edge and 24 stopping 44 short of the right one, at
    // 556.
    constexpr qreal w = 600;
    EXPECT_EQ(ScheduleModel::tickX(0, w), 0);
    EXPECT_EQ(ScheduleModel::tickX(6, w), 150 - 22);
    EXPECT_EQ(ScheduleModel::tickX(12, w), 300 - 22);
    EXPECT_EQ(ScheduleModel::tickX(18, w), 450 - 22);
    EXPECT_EQ(ScheduleModel::tickX(24, w), w - 44);

    struct Case
    {
        double fraction;
        qreal x;
    };
    // clamped at both ends; a 25-hour day passes 1 and still stops at w − 58
    const Case cases[] = {{0, 0}, {0.02, 0}, {0.5, 272}, {0.99, w - 58}, {1.03, w - 58}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ScheduleModel::markerX(c.fraction, w), c.x) << c.fraction;
}

TEST(ScheduleRuler, TheFractionCountsFromTheLocalStartOfTheDay)
{
    struct Case
    {
        QDateTime at;
        double fraction;
    };
    // The fraction is the time really elapsed since local midnight divided by a fixed 24 hours,
    // whatever the length of that day. The spring row thus gives 0.9375 and the autumn row about
    // 1.021, so callers must expect values above 1. The third row is 16:00 in UTC, which would
    // give about 0.667 if it were not converted.
    const Case cases[] = {
        {paris(QDate(2024, 6, 21), QTime(0, 0)), 0},
        {paris(QDate(2024, 6, 21), QTime(12, 0)), 0.5},
        {paris(QDate(2024, 6, 21), QTime(18, 0)).toUTC(), 0.75}, // read in local time
        // the spring change: 23:30 is 22.5 hours into a 23-hour day
        {paris(QDate(2024, 3, 31), QTime(23, 30)), 22.5 / 24},
        // the autumn change: 23:30 is 24.5 hours into a 25-hour day
        {paris(QDate(2024, 10, 27), QTime(23, 30)), 24.5 / 24},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ScheduleModel::fraction(c.at, kParis), c.fraction, 1e-9) << c.at.toString(Qt::ISODate).toStdString();
}

TEST(ScheduleHero, TheSubtitleFollowsThePlaceTheSunAndTheSky)
{
    FrenchLocale french;
    const auto now = paris(QDate(2024, 6, 21), QTime(10, 0));
    // The expected line is built from the same solar calculation as the model's. The literal
    // "Lever 05:4" below is what ties it to a real sunrise, between 05:40 and 05:49.
    const auto sun = SolarClock::times(now, kParisPlace.latitude, kParisPlace.longitude, kParis);
    ASSERT_TRUE(sun);
    const auto lever = QStringLiteral("Lever %1 · coucher %2")
                           .arg(sun->sunrise.toTimeZone(kParis).time().toString(QStringLiteral("HH:mm")),
                                sun->sunset.toTimeZone(kParis).time().toString(QStringLiteral("HH:mm")));
    EXPECT_TRUE(lever.startsWith(QStringLiteral("Lever 05:4"))) << lever.toStdString();

    struct Case
    {
        std::optional<Coordinate> place;
        Weather weather;
        std::optional<QString> temperature;
        Season season;
        QString line;
    };
    // Without a place the weather, temperature and season are left out and the line asks for the
    // location. A missing temperature drops its separator too. Where the sun gives no times, the
    // place part falls back to fixed hours but the sky and season still follow.
    const Case cases[] = {
        {std::nullopt, Weather::pluie, QStringLiteral("12°"), Season::ete,
         QStringLiteral("Heures fixes · Autorise la localisation ci-dessous pour suivre ton soleil et ta météo réelle.")},
        {kParisPlace, Weather::pluie, QStringLiteral("12°"), Season::ete, lever + QStringLiteral(" · Pluie · 12° · été")},
        {kParisPlace, Weather::clair, std::nullopt, Season::hiver, lever + QStringLiteral(" · Dégagé · hiver")},
        {kSvalbard, Weather::neige, QStringLiteral("-3°"), Season::ete,
         QStringLiteral("Lieu inconnu · heures fixes · Neige · -3° · été")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleModel::subtitleLine(c.place, now, kParis, c.weather, c.temperature, c.season), c.line);
    EXPECT_EQ(ScheduleModel::placeLine(std::nullopt, now, kParis), QStringLiteral("Lieu inconnu · heures fixes"));

    // hours with AM/PM where the locale uses them
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(ScheduleModel::placeLine(kParisPlace, now, kParis).contains(QStringLiteral("PM")));
}

TEST(ScheduleStops, TheMomentInForceAndTheStopsStills)
{
    const QList<Piece::Moment> day{moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("midi"), 0.5),
                                   moment(QStringLiteral("nuit"), 0.9)};
    struct Case
    {
        QTime at;
        const char *current;
    };
    // before every moment the night carries over midnight
    const Case cases[] = {{QTime(3, 0), "nuit"}, {QTime(6, 0), "aube"}, {QTime(11, 59), "aube"},
                          {QTime(12, 0), "midi"}, {QTime(23, 0), "nuit"}};
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleModel::currentMomentName(day, paris(QDate(2024, 6, 21), c.at), kParis),
                  QString::fromUtf8(c.current))
            << c.at.toString().toStdString();
    // With no moments there is no night to carry over, so the result holds no name at all.
    EXPECT_FALSE(ScheduleModel::currentMomentName({}, paris(QDate(2024, 6, 21), QTime(3, 0)), kParis));

    // a living series shows the still of the sky in force, else the moment's own
    Piece living;
    living.id = QStringLiteral("lac");
    living.moments = day;
    const auto rainyNoon = QUrl::fromLocalFile(QStringLiteral("/m/pluie-midi.jpg"));
    // States are keyed by weather and moment, joined by a hyphen. Only "pluie-midi" exists here,
    // so under rain the noon card changes while the dawn card keeps its own still, and under a
    // clear sky noon does too.
    living.states.insert(QStringLiteral("pluie-midi"), rainyNoon);
    const auto rain = ScheduleModel::stops(living, day, Weather::pluie, Season::ete);
    ASSERT_EQ(rain.size(), 3);
    EXPECT_EQ(rain.at(1).url, rainyNoon);
    EXPECT_EQ(rain.at(0).url, day.at(0).url);
    EXPECT_EQ(ScheduleModel::stops(living, day, Weather::clair, Season::ete).at(1).url, day.at(1).url);
    // without variants every card shows the moment's still
    Piece plain = living;
    plain.states.clear();
    EXPECT_EQ(ScheduleModel::stops(plain, day, Weather::pluie, Season::ete).at(1).url, day.at(1).url);
}

class ScheduleModelTest : public ::testing::Test
{
protected:
    ScheduleModelTest() { model.setCatalog(&services.catalog), model.setWallpaper(services.engine.get()); }

    // Built from top to bottom: the French locale is in place before the services and the model
    // exist, and the clock before both of its users. The model, declared last, is destroyed before
    // the engine and catalogue it was given. The starting time, 03:00, comes before the first
    // moment of `kDay`.
    FrenchLocale french;
    Platform::Testing::ManualClock clock{paris(QDate(2024, 3, 10), QTime(3, 0))};
    ScheduleServices services{clock};
    ScheduleModel model{clock, kParis};
};

TEST_F(ScheduleModelTest, TheHeroFollowsWhatIsPosted)
{
    // nothing posted, an empty catalogue: the scrolling layout
    EXPECT_FALSE(model.hasBackdrop());
    EXPECT_EQ(model.kicker(), QStringLiteral("TON ORDINATEUR · RYTHME SOLAIRE"));
    EXPECT_EQ(model.posedTitle(), QStringLiteral("Aucune scène posée"));
    EXPECT_TRUE(model.stopList().isEmpty());
    EXPECT_EQ(model.noSeriesText(),
              QStringLiteral("Pose une scène vivante sur ton bureau pour voir ses six moments se relayer au fil du soleil."));

    // One piece of each kind: a single still, a plain series, and a series with states of its own,
    // made by the `true` argument. They are posted in turn below to go through the three outcomes
    // of the explore pill.
    services.load({services.still(QStringLiteral("roc")), services.series(QStringLiteral("baie"), kDay),
                   services.series(QStringLiteral("lac"), kDay, true)});
    EXPECT_TRUE(model.hasBackdrop()) << "the catalogue's first stands behind the page";

    QSignalSpy changed(&model, &ScheduleModel::changed);
    ASSERT_TRUE(services.post(QStringLiteral("roc")));
    EXPECT_GE(changed.count(), 1);
    // The kicker puts the piece's title in capitals, while `posedTitle()` keeps it as written.
    EXPECT_EQ(model.kicker(), QStringLiteral("SUR TON BUREAU · TITRE ROC"));
    EXPECT_EQ(model.postedID(), QStringLiteral("roc"));
    EXPECT_FALSE(model.hasSeries()) << "a single still has no explore pill";
    EXPECT_EQ(model.posedTitle(), QStringLiteral("Titre roc"));
    EXPECT_TRUE(model.noSeriesText().startsWith(QStringLiteral("Cette œuvre garde une lumière unique")));

    ASSERT_TRUE(services.post(QStringLiteral("baie")));
    EXPECT_TRUE(model.hasSeries());
    EXPECT_EQ(model.seriesID(), QStringLiteral("baie"));
    EXPECT_EQ(model.exploreTitle(), QStringLiteral("Fiche de l'œuvre"));
    EXPECT_EQ(model.exploreTip(), QStringLiteral("Explorer les saisons et météos de « Titre baie »"));

    ASSERT_TRUE(services.post(QStringLiteral("lac")));
    // Both series have the same moments; the states of "lac" alone turn the pill from the piece's
    // sheet into the exploration of its states.
    EXPECT_EQ(model.exploreTitle(), QStringLiteral("Explorer ses 120 états"));

    // an import is no catalogue piece: kicker, no pill, the notice
    Piece mine;
    // This piece is posted directly and never loaded into the catalogue. The title shown must
    // therefore come from the posted piece, not from a catalogue lookup by its id.
    mine.id = QStringLiteral("mes-fonds-plage");
    mine.category = Category::mine();
    mine.title = QStringLiteral("Ma plage");
    const auto path = TestEnvironment::path(QStringLiteral("plage.jpg"));
    ASSERT_TRUE(QImage::fromData(ScheduleServices::jpeg(Qt::yellow)).save(path));
    mine.still = QUrl::fromLocalFile(path);
    ASSERT_TRUE(services.post(mine));
    EXPECT_EQ(model.kicker(), QStringLiteral("SUR TON BUREAU · MA PLAGE"));
    EXPECT_FALSE(model.hasSeries());
    EXPECT_EQ(model.posedTitle(), QStringLiteral("Ma plage"));
    EXPECT_TRUE(model.stopList().isEmpty());
}

TEST_F(ScheduleModelTest, TheStopsFollowTheFiveMinuteTickAndTheNewDaysSun)
{
    services.load({services.series(QStringLiteral("baie"), kDay)});
    ASSERT_TRUE(services.post(QStringLiteral("baie")));

    // no place: the catalogue's order and times; 03:00 is before every moment
    auto stops = model.stopList();
    EXPECT_EQ(names(stops), (QStringList{"aube", "matin", "midi", "soir", "nuit"}));
    EXPECT_EQ(stops.at(0).toMap().value("time").toString(), QStringLiteral("06:00"));
    EXPECT_EQ(stops.at(2).toMap().value("time").toString(), QStringLiteral("12:00"));
    EXPECT_EQ(currentOf(stops), QStringLiteral("nuit"));
    // 0.9 × 24 is 21.6 hours, hence 21:36. The spoken name adds "en ce moment" for the stop in
    // force alone.
    EXPECT_EQ(stops.at(4).toMap().value("accessibleName").toString(), QStringLiteral("Nuit, dès 21:36, en ce moment"));
    EXPECT_EQ(stops.at(0).toMap().value("accessibleName").toString(), QStringLiteral("Aurore, dès 06:00"));
    // The link keeps the moment's key, "aube", while the texts show its title, "Aurore". Mixing
    // them up would give a link to a moment that does not exist.
    EXPECT_EQ(stops.at(0).toMap().value("page").toString(), QStringLiteral("piece:baie#aube"));
    EXPECT_EQ(stops.at(0).toMap().value("tip").toString(), QStringLiteral("Ouvrir « Aurore » dès 06:00"));
    EXPECT_FALSE(model.hasSunDots());
    EXPECT_EQ(model.markerTime(), QStringLiteral("03:00"));

    // the tick alone moves the marker and the moment in force
    QSignalSpy changed(&model, &ScheduleModel::changed);
    // 06:02 falls between two five-minute ticks, so the model still speaks for 06:00. That is
    // exactly when "aube" begins, and enough to put it in force.
    clock.advanceTo(paris(QDate(2024, 3, 10), QTime(6, 2)));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.markerTime(), QStringLiteral("06:00")) << "the last tick was at 06:00";
    EXPECT_EQ(currentOf(model.stopList()), QStringLiteral("aube"));

    // with a place the moments are re-timed from the day's sun and sorted
    services.locate(kParisPlace.latitude, kParisPlace.longitude);
    EXPECT_TRUE(model.hasSunDots());
    // The sun dots are placed on a ruler of this width, 3 to the left of their time: a sunrise at
    // 0.25 of the day would sit at 240 - 3 = 237.
    model.setRulerWidth(960);
    const auto sun = SolarClock::times(clock.now(), kParisPlace.latitude, kParisPlace.longitude, kParis);
    ASSERT_TRUE(sun);
    EXPECT_NEAR(model.sunriseX(), ScheduleModel::fraction(sun->sunrise, kParis) * 960 - 3, 1e-6);
    const auto piece = *services.catalog.piece(QStringLiteral("baie"));
    auto expected = piece.adjustedMoments(kParisPlace.latitude, kParisPlace.longitude, clock.now(),
                                          services.sky().season(), kParis);
    // If the sun left the moments at their stored times, the loop below could not tell re-timed
    // stops from untouched ones.
    ASSERT_NE(expected, piece.moments) << "the sun moves the moments";
    auto retimed = model.stops();
    ASSERT_EQ(retimed.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(retimed.at(i).name, expected.at(i).name);
        EXPECT_EQ(retimed.at(i).time, Piece::switchTime(expected.at(i)));
    }

    // past midnight the stops take the new day's sun without any other change
    const auto before = model.stops();
    // The last tick before 00:04 is midnight, so the expected times are worked out for 00:00 on
    // the new day. The ten-day jump moves the sun far enough for the stops to differ from the
    // earlier ones.
    clock.advanceTo(paris(QDate(2024, 3, 20), QTime(0, 4)));
    const auto next = piece.adjustedMoments(kParisPlace.latitude, kParisPlace.longitude,
                                            paris(QDate(2024, 3, 20), QTime(0, 0)), services.sky().season(), kParis);
    ASSERT_EQ(model.stops().size(), next.size());
    EXPECT_NE(model.stops(), before);
    for (qsizetype i = 0; i < next.size(); ++i)
        EXPECT_EQ(model.stops().at(i).time, Piece::switchTime(next.at(i)));
}

TEST_F(ScheduleModelTest, ALivingSeriesShowsTheStillOfTheSkyInForce)
{
    services.load({services.series(QStringLiteral("lac"), kDay, true)});
    ASSERT_TRUE(services.post(QStringLiteral("lac")));
    const auto piece = *services.catalog.piece(QStringLiteral("lac"));
    EXPECT_EQ(model.stops().at(2).url, piece.moments.at(2).url);
    // The clock stays at 03:00: the forced weather alone picks the stills, and each card looks up
    // its own moment rather than the forced one.
    services.sky().setOverride(Sky{Weather::pluie, DayMoment::jour});
    EXPECT_EQ(model.stops().at(2).url, piece.states.value(QStringLiteral("pluie-midi")));
    EXPECT_EQ(model.stops().at(0).url, piece.moments.at(0).url) << "no rainy dawn: the dawn's own still";
    EXPECT_EQ(model.markerSymbol(), QStringLiteral("cloud.rain.fill"));
    EXPECT_EQ(model.markerName(), QStringLiteral("Maintenant · pluie"));
    // the marker's picture follows the hour too: a clear night is the moon's
    services.sky().setOverride(Sky{Weather::clair, DayMoment::nuit});
    EXPECT_EQ(model.markerSymbol(), QStringLiteral("moon.stars.fill"));
    // Dusk under a clear sky keeps the sun symbol; the moon belongs to the night.
    services.sky().setOverride(Sky{Weather::clair, DayMoment::crepuscule});
    EXPECT_EQ(model.markerSymbol(), QStringLiteral("sun.max.fill"));

    // the marker's time has no seconds, even where the locale's short form has
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(ScheduleModel::clockText(QDateTime(QDate(2026, 12, 17), QTime(21, 5, 42), utc), utc), QStringLiteral("21:05"));
    // 0.8 × 24 is 19.2 hours, which gives 19:12.
    EXPECT_EQ(Piece::switchTime({QUrl(), QStringLiteral("soir"), 0.8, false}), QStringLiteral("19:12"));
    QLocale::setDefault(before);
}

TEST_F(ScheduleModelTest, TheNaturalEvolutionColumnInItsThreeStates)
{
    // no place: no status, the permission row
    EXPECT_FALSE(model.hasCoordinate());
    EXPECT_EQ(model.evolutionStatus(), QString());
    services.sky().setOverride(Sky{Weather::orage, DayMoment::nuit});
    EXPECT_EQ(model.evolutionStatus(), QString()) << "even with a forced sky";
    // The forced sky has to go before the place is known. Left in force, it would make the status
    // below "État figé" instead of "Automatique".
    services.sky().setOverride(std::nullopt);

    // The count is compared with its earlier value rather than with 1, so requests made while the
    // services were set up do not matter.
    const int asked = services.location.locationRequests();
    model.requestLocation();
    EXPECT_EQ(services.location.locationRequests(), asked + 1) << "granted: a new fix is asked for";

    services.locate(kParisPlace.latitude, kParisPlace.longitude);
    EXPECT_TRUE(model.hasCoordinate());
    EXPECT_EQ(model.evolutionStatus(), QStringLiteral("Automatique"));
    EXPECT_FALSE(model.isSkyForced());
    EXPECT_TRUE(model.placeLine().startsWith(QStringLiteral("Lever ")));

    // a forced sky, season and position: one press returns to the real sky
    services.sky().force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("nuit"));
    EXPECT_EQ(model.evolutionStatus(), QStringLiteral("État figé"));
    EXPECT_TRUE(model.isSkyForced());
    EXPECT_EQ(model.weatherSeasonLine(), QStringLiteral("Neige · hiver"));
    model.useRealSky();
    EXPECT_FALSE(services.sky().override());
    EXPECT_FALSE(services.sky().seasonOverride());
    EXPECT_FALSE(services.sky().positionOverride());
    EXPECT_EQ(model.evolutionStatus(), QStringLiteral("Automatique"));

    // only a season forced: still automatic, the detail shows that season
    services.sky().setSeasonOverride(Season::automne);
    EXPECT_EQ(model.evolutionStatus(), QStringLiteral("Automatique"));
    EXPECT_FALSE(model.isSkyForced());
    EXPECT_TRUE(model.weatherSeasonLine().endsWith(QStringLiteral(" · automne"))) << model.weatherSeasonLine().toStdString();
}
