/*
 * Drives the explorer, which holds the weather, season and position being previewed for a piece,
 * and checks what it shows, downloads, pins and reports. Choices and hovers change the preview;
 * pinning poses the piece through the engine and then forces the explored state on the weather
 * service, and a reset undoes that. Much of this is asynchronous, so tests wait for a request, a
 * file or a colour and then spin a little longer where something must not happen. Notices are read
 * from the engine, often against a marker posted beforehand.
 */
#include "SceneFixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {
// Compared word for word, so this fits just those tests that pin rain at "soir".
const QString kPinned = QStringLiteral("État figé sur le bureau : pluie · coucher de soleil.");
const QString kBackToSky = QStringLiteral("Retour au suivi automatique du soleil et de la météo.");
} // namespace

// Adds nothing to the fixture; TEST_F takes the suite name from the class.
class PieceExplorerTest : public SceneFixture
{
};

TEST_F(PieceExplorerTest, TheWeatherFollowsTheSkyThroughTheStillsThePieceHas)
{
    // The piece is set without being started, since followedWeather() is asked directly.
    explorer.setPiece(living(QStringLiteral("pluvieuse"), {{Weather::pluie, Qt::blue}}));
    struct Row
    {
        Weather sky;
        Weather explored;
    };
    // A storm is shown with the rain still; snow and mist have none here, so they fall back to
    // clear weather.
    for (const Row &row : {Row{Weather::orage, Weather::pluie}, Row{Weather::neige, Weather::clair},
                           Row{Weather::pluie, Weather::pluie}, Row{Weather::brume, Weather::clair}})
        EXPECT_EQ(explorer.followedWeather(row.sky), row.explored) << qPrintable(toRaw(row.sky));
}

TEST_F(PieceExplorerTest, MomentsOfASeriesWrapAroundAndFollowTheHour)
{
    const Piece four = series(QStringLiteral("quatre"), {"aube", "jour", "soir", "nuit"});
    open(four, QStringLiteral("nuit"));
    ASSERT_EQ(explorer.seriesMoments().size(), 4);
    // "nuit" is the last of four, so the next index wraps round to 0, "aube", while the previous
    // one is 2, "soir".
    EXPECT_EQ(explorer.nextMoment()->name, "aube");
    EXPECT_EQ(explorer.previousMoment()->name, "soir");
    EXPECT_EQ(explorer.nextMomentTip(), QStringLiteral("Moment suivant : aurore (→)"));

    explorer.stepMoment(1);
    EXPECT_EQ(explorer.previewPosition(), "aube");
    EXPECT_TRUE(explorer.isManualPosition());
    explorer.stepMoment(-1);
    EXPECT_EQ(explorer.previewPosition(), "nuit");

    // an explored name the series lacks counts as its first moment
    open(series(QStringLiteral("sans-soir"), {"aube", "matin", "jour", "nuit"}), QStringLiteral("soir"));
    // "soir" is not in the series and counts as index 0: next is index 1, "matin", and previous
    // wraps to index 3, "nuit".
    EXPECT_EQ(explorer.nextMoment()->name, "matin");
    EXPECT_EQ(explorer.previousMoment()->name, "nuit");

    // before the day's first moment, the moment is still the night's
    clock.setNow(QDateTime(QDate(2026, 6, 21), QTime(0, 10)));
    // At 00:10 no moment of the new day has begun, so the last one of the series still holds. The
    // explored "soir" plays no part in this.
    EXPECT_EQ(explorer.currentSeriesMoment(), "nuit");
    clock.setNow(QDateTime(QDate(2026, 6, 21), QTime(17, 0)));
    EXPECT_EQ(explorer.currentSeriesMoment(), "jour");

    // one moment: nothing to step to
    open(series(QStringLiteral("seule"), {"jour"}));
    EXPECT_FALSE(explorer.nextMoment());
    // Stepping must do nothing at all: were the position marked as manual, the page would stop
    // following the hour.
    explorer.stepMoment(1);
    EXPECT_FALSE(explorer.isManualPosition());
}

TEST_F(PieceExplorerTest, PinningAnUnpostedSceneWaitsForTheRunningPoseThenPosesAndForces)
{
    const Piece other = scene(QStringLiteral("autre"), QStringLiteral("Autre"));
    Piece piece = series(QStringLiteral("lac"), {"aube", "jour", "soir", "nuit"});
    piece.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("soir")),
                        picture(QStringLiteral("scenes/lac/pluie-soir.jpg"), Qt::blue));
    open(piece);
    explorer.chooseWeather(Weather::pluie);
    explorer.choosePosition(QStringLiteral("soir"));

    auto *weather = engine().weather();
    // The spy starts after the choices, so it counts what the poses and the pin do to the
    // override.
    QSignalSpy forced(weather, &WeatherService::overrideChanged);
    const int appliesBefore = engine().userApplies();
    // Started but not awaited, so the pin below arrives while the engine is busy with the other
    // scene.
    auto running = applyOn(other, {kMainDisplay, kSideDisplay});
    await(explorer.pinCurrentExploredStateOnDesktop());
    EXPECT_TRUE(await(std::move(running)));

    // the running pose went first, then this scene
    const auto calls = pictures.calls();
    // The other scene goes to two displays, so a third call is the least that shows the second
    // pose was reached.
    ASSERT_GE(calls.size(), 3);
    EXPECT_TRUE(calls.first().file.toLocalFile().contains(QLatin1String("/autre/")));
    EXPECT_EQ(engine().currentPieceID(), "lac");
    // Both poses count: the one already running and the one made by the pin.
    EXPECT_EQ(engine().userApplies(), appliesBefore + 2);
    // one force, with the explored values, after the pose that cleared the overrides
    EXPECT_EQ(forced.count(), 1);
    // The position "soir" is forced as the sky moment crepuscule, and its raw name is kept beside
    // it in positionOverride().
    EXPECT_EQ(weather->override(), (Sky{Weather::pluie, DayMoment::crepuscule}));
    EXPECT_EQ(weather->positionOverride(), "soir");
    EXPECT_FALSE(weather->seasonOverride().has_value()); // the piece has no seasons
    EXPECT_TRUE(explorer.forceOnDesktop());
    EXPECT_EQ(noticeText(), kPinned);

    // and a later pose still runs
    EXPECT_TRUE(await(applyOn(other, {kMainDisplay})));
}

TEST_F(PieceExplorerTest, APoseThatFailsLeavesThePageUnpinnedAndForcesNothing)
{
    Piece broken = scene(QStringLiteral("cassee"), QStringLiteral("Cassée"));
    open(broken);
    // the desktop refuses the picture on every display
    pictures.refuse(kMainDisplay.name, QStringLiteral("refusé"));
    pictures.refuse(kSideDisplay.name, QStringLiteral("refusé"));
    explorer.chooseWeather(Weather::pluie);
    QSignalSpy forced(engine().weather(), &WeatherService::overrideChanged);
    await(explorer.pinCurrentExploredStateOnDesktop());
    // The force comes after the pose and depends on its success, so a failed pose must leave the
    // override untouched.
    EXPECT_EQ(forced.count(), 0);
    EXPECT_FALSE(explorer.forceOnDesktop());
    EXPECT_NE(noticeText(), kPinned);
    EXPECT_FALSE(noticeText().isEmpty()); // the engine's own error stays
    // a later pose still runs to its end
    const int applies = engine().userApplies();
    await(applyOn(scene(QStringLiteral("apres"), QStringLiteral("Après")), {kMainDisplay}));
    EXPECT_GT(pictures.calls().size(), 2);
    EXPECT_GE(engine().userApplies(), applies);
}

TEST_F(PieceExplorerTest, ResetPostsAndClearsOnlyWhatThePagePinned)
{
    const Piece piece = series(QStringLiteral("lac"), {"aube", "jour", "soir", "nuit"});
    // Posted before the page opens, so the pin further down concerns a scene that is already
    // current.
    EXPECT_TRUE(await(applyOn(piece, {kMainDisplay, kSideDisplay})));
    open(piece);
    auto *weather = engine().weather();
    // another page's override, and a reset here while not pinned
    weather->force(Sky{Weather::neige, DayMoment::nuit}, std::nullopt, std::nullopt);
    // A marker: if the unpinned reset posted a notice of its own, this text would be replaced.
    engine().post(Notice::Kind::info, QStringLiteral("avant"));
    explorer.choosePosition(QStringLiteral("aube"));
    // Not pinned, so the reset drops the manual position and leaves the override set elsewhere
    // alone.
    explorer.resetToRealSky();
    EXPECT_EQ(noticeText(), QStringLiteral("avant"));
    EXPECT_EQ(weather->override(), (Sky{Weather::neige, DayMoment::nuit}));
    EXPECT_FALSE(explorer.isManualPosition());

    // pinned: one clearing force, and the notice
    explorer.choosePosition(QStringLiteral("soir"));
    await(explorer.pinCurrentExploredStateOnDesktop());
    ASSERT_TRUE(explorer.forceOnDesktop());
    // Created after the pin, so the pin's own force is not counted and the reset must account for
    // the single change.
    QSignalSpy forced(weather, &WeatherService::overrideChanged);
    explorer.resetToRealSky();
    EXPECT_EQ(forced.count(), 1);
    EXPECT_FALSE(weather->override().has_value());
    EXPECT_FALSE(weather->positionOverride().has_value());
    EXPECT_EQ(noticeText(), kBackToSky);
    EXPECT_FALSE(explorer.forceOnDesktop());
}

TEST_F(PieceExplorerTest, ThePostedScenePinnedOpensPinnedAndIgnoresTheSky)
{
    Piece piece = living(QStringLiteral("vivante"), {{Weather::pluie, Qt::blue}, {Weather::neige, Qt::white}});
    // The living piece gets two moments of its own, so that "soir" and "aube" are positions it
    // really has.
    piece.moments = {moment(QStringLiteral("vivante"), QStringLiteral("aube"), 0.25),
                     moment(QStringLiteral("vivante"), QStringLiteral("soir"), 0.75)};
    EXPECT_TRUE(await(applyOn(piece, {kMainDisplay, kSideDisplay})));
    auto *weather = engine().weather();
    // Forced before the page opens: open() has to recognise a posted scene under an override and
    // start out pinned, taking its weather and position from there.
    weather->force(Sky{Weather::pluie, DayMoment::crepuscule}, std::nullopt, QStringLiteral("soir"));
    open(piece);
    EXPECT_TRUE(explorer.forceOnDesktop());
    EXPECT_EQ(explorer.previewWeather(), Weather::pluie);
    EXPECT_EQ(explorer.previewPosition(), "soir");
    // The pinned page keeps the rain although the sky in force is now snow.
    weather->force(Sky{Weather::neige, DayMoment::aube}, std::nullopt, std::nullopt);
    EXPECT_EQ(explorer.previewWeather(), Weather::pluie);

    // not pinned, an initial moment stays through the refresh; the weather
    // follows the sky in force
    weather->force(std::nullopt, std::nullopt, std::nullopt);
    // Wired by hand to the same clock, engine and catalogue as the fixture's explorer, and
    // therefore started and ended by hand as well.
    PieceExplorer other(clock);
    other.setWallpaper(&engine());
    other.setCatalog(&catalog);
    other.setPiece(piece, QStringLiteral("aube"));
    await(other.start());
    EXPECT_FALSE(other.forceOnDesktop());
    EXPECT_EQ(other.previewPosition(), "aube");
    EXPECT_TRUE(other.isManualPosition());
    // The new sky carries the moment jour, yet only the weather is taken from it, because "aube"
    // was chosen on opening.
    weather->force(Sky{Weather::neige, DayMoment::jour}, std::nullopt, std::nullopt);
    EXPECT_EQ(other.previewWeather(), Weather::neige);
    EXPECT_EQ(other.previewPosition(), "aube");
    other.disappear();
}

TEST_F(PieceExplorerTest, PreviewKeysNameWhatIsLoaded)
{
    Piece live = living(QStringLiteral("v"), {{Weather::pluie, Qt::blue}});
    explorer.setPiece(live);
    // A piece with weather stills is keyed by id, weather with position, and season; a series by
    // id, position and season; a plain scene by its id alone. Hovered values count as if chosen,
    // so a hover changes the key.
    EXPECT_EQ(explorer.previewKey(), "v/clair-jour/ete");
    explorer.setHoveredWeather(Weather::pluie);
    EXPECT_EQ(explorer.previewKey(), "v/pluie-jour/ete");
    explorer.setPiece(series(QStringLiteral("s"), {"aube", "soir"}));
    explorer.setHoveredPosition(QStringLiteral("soir"));
    EXPECT_EQ(explorer.previewKey(), "s/soir/ete");
    explorer.setPiece(scene(QStringLiteral("p"), QStringLiteral("P")));
    EXPECT_EQ(explorer.previewKey(), "p");
}

TEST_F(PieceExplorerTest, AHoverMidDownloadDropsTheLateImage)
{
    Piece live = living(QStringLiteral("v"), {{Weather::neige, Qt::white}});
    // The rain is served remotely while the snow is a local picture, so the hover can be satisfied
    // before the download ends.
    const QUrl rain = cacheFile(QStringLiteral("scenes/v/pluie.jpg"));
    live.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("jour")), rain);
    serveRemote(rain, pictureBytes(Qt::blue));
    const QUrl still = live.still; // dark green
    open(live);
    ASSERT_TRUE(waitUntil([&] { return explorer.hasPreview(); }));
    QList<QColor> shown;
    // Records the colour at each preview change, because a late image could flash up and be
    // replaced before the final check.
    QObject::connect(&explorer, &PieceExplorer::previewChanged, [&] { shown.append(shownColour()); });

    explorer.chooseWeather(Weather::pluie); // the download starts
    explorer.setHoveredWeather(Weather::neige);
    // The file must have landed before the absence of blue means anything; until then there is no
    // late result to drop.
    ASSERT_TRUE(waitUntil([&] { return requestsFor(rain) == 1 && QFileInfo::exists(rain.toLocalFile()); }));
    ASSERT_TRUE(waitUntil([&] { return closeTo(shownColour(), Qt::white); }));
    spin(300ms);
    for (const auto &colour : shown)
        EXPECT_FALSE(closeTo(colour, Qt::blue)) << colour.name().toStdString();
    EXPECT_TRUE(closeTo(shownColour(), Qt::white));
    // back on the chosen weather, its still is there
    explorer.setHoveredWeather(std::nullopt);
    // The dropped result was not wasted: the rain is on disk, and leaving the hover returns to the
    // chosen weather.
    ASSERT_TRUE(waitUntil([&] { return closeTo(shownColour(), Qt::blue); }));
}

TEST_F(PieceExplorerTest, AStillThatCannotBeFetchedIsReportedOnlyForAChoiceWithoutHover)
{
    struct Row
    {
        // Three cases: rain chosen is reported, rain hovered is not, and rain hovered over a
        // chosen snow is not either, since the still that fails is not the chosen one.
        bool manual;
        bool hovered;
        bool reported;
    };
    for (const Row &row : {Row{true, false, true}, Row{false, true, false}, Row{true, true, false}}) {
        Piece live = living(QStringLiteral("v"), {{Weather::neige, Qt::white}});
        const QUrl rain = cacheFile(QStringLiteral("scenes/v/pluie.jpg"));
        // The rounds share one path, so a copy left there would satisfy the preview without a
        // request.
        QFile::remove(rain.toLocalFile());
        live.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("jour")), rain);
        serveRemote(rain, pictureBytes(Qt::blue), 404);
        open(live);
        // Overwrites the notice of the round before, which would otherwise be read as this round's
        // report.
        engine().post(Notice::Kind::info, QStringLiteral("rien"));
        if (row.manual && row.hovered) {
            explorer.chooseWeather(Weather::neige);
            explorer.setHoveredWeather(Weather::pluie);
        } else if (row.manual) {
            explorer.chooseWeather(Weather::pluie);
        } else {
            explorer.setHoveredWeather(Weather::pluie);
        }
        // The request is awaited together with the end of the download; before it starts,
        // isDownloadingPreview() may be false too and the wait would end at once.
        ASSERT_TRUE(waitUntil([&] { return requestsFor(rain) >= 1 && !explorer.isDownloadingPreview(); }));
        spin(100ms);
        EXPECT_EQ(noticeText() == QStringLiteral("Cet état n'est pas encore téléchargé (vérifie ta connexion)."),
                  row.reported)
            << row.manual << row.hovered;
        // the best still there is shows
        EXPECT_TRUE(explorer.hasPreview());
        // Without this, the requests of this round would satisfy the wait of the next one.
        server.clearRequests();
    }
}

TEST_F(PieceExplorerTest, MissingMomentsComeInOneDownloadThenThePreviewAndFactsReload)
{
    Piece piece = scene(QStringLiteral("six"), QStringLiteral("Six"));
    knownRemotely(piece.still);
    const QStringList names{"aube", "matin", "jour", "apresmidi", "soir", "nuit"};
    for (int i = 0; i < names.size(); ++i) {
        const QUrl file = cacheFile(QStringLiteral("scenes/six/hiver-%1.jpg").arg(names.at(i)));
        // Index 2 is "jour", the position opened below, so red on screen can come from the winter
        // day file and from no other moment.
        serveRemote(file, pictureBytes(i == 2 ? Qt::red : Qt::gray));
        // The fractions run from 0.1 in steps of 0.15: "jour" at 0.4, "nuit" at 0.85. Both lists
        // use the same ones, so the seasons differ by their files.
        piece.seasonMoments[QStringLiteral("hiver")].append({file, names.at(i), 0.1 + 0.15 * i, false});
        piece.moments.append(moment(QStringLiteral("six"), names.at(i), 0.1 + 0.15 * i));
    }
    open(piece, QStringLiteral("jour"));
    EXPECT_EQ(explorer.facts().missing, QStringLiteral("téléchargée")); // the sky's season is summer
    explorer.chooseSeason(Season::hiver);
    ASSERT_TRUE(waitUntil([&] { return closeTo(shownColour(), Qt::red); }));
    const auto winter = piece.seasonMoments.value(QStringLiteral("hiver"));
    // The red preview needs one file; this waits for the other five of the season, fetched without
    // being shown.
    ASSERT_TRUE(waitUntil([&] {
        return !explorer.isDownloadingPreview()
            && std::all_of(winter.cbegin(), winter.cend(), [](const auto &m) { return QFileInfo::exists(m.url.toLocalFile()); });
    }));
    for (const auto &m : winter)
        EXPECT_EQ(requestsFor(m.url), 1);
    EXPECT_EQ(explorer.facts().missing, QStringLiteral("téléchargée"));
}

TEST_F(PieceExplorerTest, APoseThatFetchesTheSceneLeavesNothingToDownload)
{
    const Piece piece = scene(QStringLiteral("lointaine"), QStringLiteral("Lointaine"));
    knownRemotely(piece.still);
    // Checked, because a copy left on disk would leave the pose nothing to fetch.
    ASSERT_TRUE(QFile::remove(piece.still.toLocalFile()));
    open(piece);
    EXPECT_TRUE(explorer.factsMissingText().startsWith(QStringLiteral("à télécharger : "))) << qPrintable(explorer.factsMissingText());

    // The downloader is handed over so that the pose itself fetches the missing still.
    EXPECT_TRUE(await(applyOn(piece, {kMainDisplay}, true, &catalog.downloader())));
    ASSERT_TRUE(QFileInfo::exists(piece.still.toLocalFile()));
    // No reload is asked for here: the explorer has to notice by itself that the file has arrived.
    EXPECT_TRUE(waitUntil([&] { return explorer.factsMissingText() == QStringLiteral("téléchargée"); }))
        << qPrintable(explorer.factsMissingText());
}

TEST_F(PieceExplorerTest, APrefetchFailureIsReportedForAChosenSeasonNotForAMomentAlone)
{
    const QString failed = QStringLiteral("Impossible de télécharger cet état (vérifie ta connexion).");
    // a series whose moments cannot be fetched, opened on a moment
    Piece away = scene(QStringLiteral("loin"), QStringLiteral("Loin"));
    knownRemotely(away.still);
    for (const QString name : {"aube", "soir"}) {
        const QUrl file = cacheFile(QStringLiteral("scenes/loin/%1.jpg").arg(name));
        QFile::remove(file.toLocalFile());
        // The server answers 500 for these moments, so the download is attempted and fails.
        serveRemote(file, pictureBytes(Qt::gray), 500);
        away.moments.append({file, name, name == QLatin1String("aube") ? 0.25 : 0.75, false});
    }
    QStringList notices;
    // Keeps the whole run of notices, as a later one could hide the failure text; the same list
    // serves both halves of the test.
    QObject::connect(&engine(), &WallpaperService::noticeChanged, [&] { notices.append(noticeText()); });
    open(away, QStringLiteral("aube"));
    ASSERT_TRUE(waitUntil([&] { return requestsFor(away.moments.first().url) >= 1; }));
    ASSERT_TRUE(waitUntil([&] { return !explorer.isDownloadingPreview(); }));
    spin(100ms);
    // The moment came with open() and no season was picked, so the failed download stays silent
    // about this text.
    EXPECT_FALSE(notices.contains(failed));

    // a season chosen whose series cannot be fetched
    Piece piece = scene(QStringLiteral("sais"), QStringLiteral("Saisons"));
    knownRemotely(piece.still);
    for (const QString name : {"aube", "soir"}) {
        const QUrl file = cacheFile(QStringLiteral("scenes/sais/hiver-%1.jpg").arg(name));
        QFile::remove(file.toLocalFile());
        serveRemote(file, pictureBytes(Qt::gray), 500);
        const double fraction = name == QLatin1String("aube") ? 0.25 : 0.75;
        // Winter can be had from the failing server alone, while the base moments added below come
        // from moment(), so the failure is tied to the season.
        piece.seasonMoments[QStringLiteral("hiver")].append({file, name, fraction, false});
        piece.moments.append(moment(QStringLiteral("sais"), name, fraction));
    }
    open(piece);
    explorer.chooseSeason(Season::hiver);
    // Here the notice itself is awaited, because the season was chosen by hand and its failure has
    // to be told.
    ASSERT_TRUE(waitUntil([&] { return notices.contains(failed); }));
    ASSERT_TRUE(waitUntil([&] { return !explorer.isDownloadingPreview(); }));
    // the sky's season is cached: the scene reads as downloaded all the same
    await(explorer.loadFacts());
    EXPECT_EQ(explorer.facts().missing, QStringLiteral("téléchargée"));
}
