/*
 * Checks what the caption beside a scene says and allows: status line, badges, facts, pin control,
 * pose button, display menu and favourite. The caption reads the explorer, which the tests steer
 * by opening a piece and choosing a weather, season or position; several tests look at the
 * explorer directly. Poses go through the engine, and settle() follows them so that the signals
 * have been handled before the texts are read. Pure functions are checked with tables of rows, the
 * rest on the running engine.
 */
#include "SceneFixture.h"

#include "Foundation/AppLanguage.h"
#include "Model/Category.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "UI/Scene/PieceCaptionModel.h"

#include <QSignalSpy>

namespace {

// These raw names serve as moment names, as parts of state keys and as explored positions, so one
// spelling has to fit the three uses.
const QString kSoir = QStringLiteral("soir");
const QString kJour = QStringLiteral("jour");

// The number is formatted by AppLanguage::percent and not spelled out, so the expected titles
// follow whatever form it gives.
QString percentText(int n)
{
    return QStringLiteral("Téléchargement ") + AppLanguage::percent(n);
}

} // namespace

class PieceCaptionTest : public SceneFixture
{
protected:
    // The explorer belongs to the base fixture, so it exists before the caption and outlives it.
    PieceCaptionTest() { caption.setExplorer(&explorer); }

    // A season-less scene whose one rain still is "pluie-jour".
    static Piece rainyByDay() { return living(QStringLiteral("pluie-jour"), {{Weather::pluie, Qt::blue}}); }

    // A scene with a summer and a winter series and one summer rain still at dusk.
    static Piece seasonal()
    {
        Piece p = series(QStringLiteral("saisons"), {"jour", "soir"});
        for (const QString &season : {QStringLiteral("ete"), QStringLiteral("hiver")})
            p.seasonMoments.insert(season, {moment(p.id, "jour", 0.3, Qt::darkGreen, season),
                                            moment(p.id, "soir", 0.8, Qt::darkRed, season)});
        // The key carries the season too: summer has rain at dusk but none by day, and winter has
        // no rain at all. The season tests rely on both gaps.
        p.states.insert(Piece::stateKey(Weather::pluie, kSoir, Season::ete),
                        picture(QStringLiteral("scenes/saisons/ete-pluie-soir.jpg"), Qt::blue));
        return p;
    }

    PieceCaptionModel caption;
};

TEST_F(PieceCaptionTest, TheStatusLineSaysHowThePostedSceneRuns)
{
    const QString reason = QStringLiteral("écran en veille");
    const QString label = QStringLiteral("pluie · jour");
    struct Row
    {
        // An empty line means that no status is shown, which differs from an empty text.
        bool current, animated;
        std::optional<QString> pause;
        bool playing, saver;
        std::optional<QString> living;
        std::optional<QString> line;
    };
    // The rows fix the precedence. A scene that is not current says nothing; an animated one gives
    // its pause reason first, then playback, where the saver flag picks the ending. After that
    // comes the living label if there is one, else the plain desktop text.
    const Row rows[] = {
        {false, true, std::nullopt, true, true, std::nullopt, std::nullopt},
        {true, true, reason, false, false, std::nullopt, QStringLiteral("Animation en pause : écran en veille")},
        {true, true, std::nullopt, true, true, std::nullopt,
         QStringLiteral("En lecture 4K sur le bureau · économiseur d'écran synchronisé")},
        {true, true, std::nullopt, true, false, std::nullopt,
         QStringLiteral("En lecture 4K sur le bureau · image 5K sur l'écran verrouillé")},
        // a still never shows the pause reason
        {true, false, reason, false, false, std::nullopt, QStringLiteral("Sur le bureau et l'écran de verrouillage")},
        {true, false, std::nullopt, false, false, label, QStringLiteral("Sur le bureau · pluie · jour")},
        // loops neither paused nor playing
        {true, true, std::nullopt, false, true, label, QStringLiteral("Sur le bureau · pluie · jour")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PieceCaptionModel::statusLine(row.current, row.animated, row.pause, row.playing, row.saver, row.living),
                  row.line);

    // on the engine: a still scene posted, then the page's own line
    const Piece still = scene(QStringLiteral("fixe"), QStringLiteral("Fixe"));
    open(still);
    // The scene is open but not yet posted, so there is nothing to report; the line has to come
    // from the pose that follows.
    EXPECT_FALSE(caption.hasStatusLine());
    ASSERT_TRUE(await(applyOn(still, {kMainDisplay, kSideDisplay})));
    settle();
    EXPECT_EQ(caption.statusLine(), QStringLiteral("Sur le bureau et l'écran de verrouillage"));
}

TEST_F(PieceCaptionTest, BadgesAndTheDownloadLine)
{
    Piece both = series(QStringLiteral("vivante-animee"), {"aube", "jour", "soir"});
    // The two badges are independent: the series of moments gives the living mark, and the loop
    // makes the piece animated. The plain scene opened below has neither.
    both.loop = cacheFile(QStringLiteral("scenes/vivante-animee/boucle.mov"));
    open(both);
    EXPECT_TRUE(caption.hasLivingMark());
    EXPECT_TRUE(caption.isAnimated());
    EXPECT_EQ(caption.livingTitle(), QStringLiteral("Vivante"));
    EXPECT_EQ(caption.animatedTitle(), QStringLiteral("Animée"));
    EXPECT_EQ(caption.categoryTitle(), QStringLiteral("Montagnes"));

    open(scene(QStringLiteral("simple"), QStringLiteral("Simple")));
    EXPECT_FALSE(caption.hasLivingMark());
    EXPECT_FALSE(caption.isAnimated());
    // everything is on disk: the facts say "téléchargée", and the line says nothing
    EXPECT_EQ(explorer.facts().missing.value_or(QString()), QString());
    EXPECT_EQ(caption.factsLine(), QString());
}

TEST_F(PieceCaptionTest, TheDownloadedFactShowsNoLine)
{
    Piece remote = scene(QStringLiteral("distante"), QStringLiteral("Distante"));
    // This is what turns the fact into "téléchargée"; the caption must then swallow that word and
    // leave its line empty.
    knownRemotely(remote.still);
    open(remote);
    ASSERT_EQ(explorer.facts().missing, QStringLiteral("téléchargée"));
    EXPECT_EQ(caption.factsLine(), QString());

    // a missing file is told as it stands
    Piece missing = scene(QStringLiteral("manquante"), QStringLiteral("Manquante"));
    // With the local copy gone, the still can be had from the server alone, so the fact becomes
    // something to download.
    QFile::remove(missing.still.toLocalFile());
    serveRemote(missing.still, pictureBytes(Qt::red));
    open(missing);
    ASSERT_TRUE(explorer.facts().missing);
    // The prefix alone is compared, so what follows it may vary without breaking the test.
    EXPECT_TRUE(caption.factsLine().startsWith(QStringLiteral("à télécharger : "))) << qPrintable(caption.factsLine());
}

TEST_F(PieceCaptionTest, HasStateFindsTheRainStillForAStormAndOnlyByDay)
{
    open(rainyByDay(), kSoir);
    struct Row
    {
        Weather weather;
        QString position;
        bool has;
    };
    for (const Row &row : {Row{Weather::clair, kSoir, true}, Row{Weather::clair, QStringLiteral("nuit"), true},
                           Row{Weather::orage, kJour, true}, Row{Weather::pluie, kJour, true},
                           Row{Weather::orage, kSoir, false}, Row{Weather::neige, kJour, false}})
        EXPECT_EQ(explorer.hasState(row.weather, row.position), row.has)
            << qPrintable(toRaw(row.weather) + u' ' + row.position);

    // rain picked at dusk moves to the day, rain stays chosen
    explorer.chooseWeather(Weather::pluie);
    EXPECT_EQ(explorer.previewPosition(), kJour);
    EXPECT_EQ(explorer.previewWeather(), Weather::pluie);

    // at dusk again the rain cannot stay: clear weather
    explorer.choosePosition(kSoir);
    // The latest choice wins: picking a weather moves the position, and picking a position gives
    // up the weather.
    EXPECT_EQ(explorer.previewWeather(), Weather::clair);
}

TEST_F(PieceCaptionTest, ASeasonWithoutTheStillMovesToTheDayThenToClearWeather)
{
    const Piece p = seasonal();
    open(p, kSoir);
    // Rain at dusk exists in summer, so this pair can be held without either choice moving the
    // other.
    explorer.chooseSeason(Season::ete);
    explorer.chooseWeather(Weather::pluie);
    ASSERT_EQ(explorer.previewPosition(), kSoir);
    ASSERT_EQ(explorer.previewWeather(), Weather::pluie);

    // Winter lacks rain at dusk, so the position falls back to the day; there is no rain by day
    // either, so the weather then clears.
    explorer.chooseSeason(Season::hiver);
    EXPECT_EQ(explorer.previewPosition(), kJour);
    EXPECT_EQ(explorer.previewWeather(), Weather::clair);

    // a weather without a day still while at "jour": nothing more moves
    open(p, kJour);
    // Unlike a change of season, picking a weather that has no still here keeps the pick instead
    // of clearing it.
    explorer.chooseWeather(Weather::pluie);
    EXPECT_EQ(explorer.previewPosition(), kJour);
    EXPECT_EQ(explorer.previewWeather(), Weather::pluie);
}

TEST_F(PieceCaptionTest, TheNoteAndThePinControlFollowTheExploring)
{
    open(rainyByDay(), kSoir);
    // not exploring by hand: the day-only note and the live sky
    EXPECT_EQ(explorer.pinControl(), PieceExplorer::PinControl::pin); // an initial moment counts as chosen
    // The moment given to open() counts as a choice, so the page has to be reset before it shows
    // the state of one that merely follows the sky.
    explorer.resetToRealSky();
    EXPECT_EQ(explorer.pinControl(), PieceExplorer::PinControl::none);
    EXPECT_TRUE(explorer.stateNote().startsWith(QStringLiteral("Ici : "))) << qPrintable(explorer.stateNote());

    explorer.chooseWeather(Weather::pluie);
    EXPECT_EQ(explorer.stateNote(),
              QStringLiteral("Aperçu libre · « Mettre en fond d'écran » conservera le suivi solaire réel."));
    // The position is set explicitly so that the pin title names "jour" whatever the hour of the
    // clock.
    explorer.choosePosition(QStringLiteral("jour"));
    EXPECT_EQ(explorer.pinTitle(), QStringLiteral("Figer « pluie · jour »"));
    EXPECT_EQ(explorer.dayOnlyNote(), QStringLiteral("Pluie : image de jour seulement."));

    // the storm looks at the rain stills only
    Piece storm = rainyByDay();
    // The piece now has a storm still of its own at night, yet the note must go on saying day
    // only, because it is worked out from the rain stills.
    storm.states.insert(Piece::stateKey(Weather::orage, QStringLiteral("nuit")),
                        picture(QStringLiteral("scenes/pluie-jour/orage-nuit.jpg"), Qt::gray));
    open(storm);
    explorer.chooseWeather(Weather::orage);
    EXPECT_EQ(explorer.dayOnlyNote(), QStringLiteral("Orage : image de jour seulement."));
}

TEST_F(PieceCaptionTest, ThePinLabelNamesTheStateAndPinnedChoicesAreForcedAtOnce)
{
    Piece lake = series(QStringLiteral("lac"), {"aube", "jour", "soir", "nuit"});
    lake.states.insert(Piece::stateKey(Weather::pluie, kSoir),
                       picture(QStringLiteral("scenes/lac/pluie-soir.jpg"), Qt::blue));
    open(lake);
    // Weather first, then position: rain has its one still at dusk, so the second choice completes
    // the pair and the title can name both parts.
    explorer.chooseWeather(Weather::pluie);
    explorer.choosePosition(kSoir);
    EXPECT_EQ(explorer.pinTitle(), QStringLiteral("Figer « pluie · coucher de soleil »"));
    // no place known: the series runs on fixed hours
    EXPECT_TRUE(explorer.seriesNote().startsWith(QStringLiteral("Heures fixes."))) << qPrintable(explorer.seriesNote());

    // The lake has not been posted yet, so pinning has to pose it as well, which the check on
    // isCurrent() confirms.
    await(explorer.pinCurrentExploredStateOnDesktop());
    settle();
    ASSERT_TRUE(explorer.isCurrent());
    EXPECT_EQ(explorer.pinControl(), PieceExplorer::PinControl::pinned);
    EXPECT_EQ(explorer.pinTitle(), QStringLiteral("✓ État figé · Suivre le ciel réel"));
    EXPECT_EQ(explorer.stateNote().startsWith(QStringLiteral("Aperçu libre")), false);

    auto *weather = engine().weather();
    // Once pinned, a choice no longer stays a preview: it goes straight to the weather service as
    // an override.
    explorer.choosePosition(QStringLiteral("nuit"));
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(weather->override());
    EXPECT_EQ(weather->override()->moment, DayMoment::nuit);
    // no rain still at night: the weather went clear, and that is forced too
    EXPECT_EQ(weather->override()->weather, Weather::clair);
    EXPECT_EQ(weather->positionOverride(), QStringLiteral("nuit"));

    // the pinned pill's click goes back to the real sky
    explorer.resetToRealSky();
    EXPECT_FALSE(weather->override());
    EXPECT_EQ(explorer.pinControl(), PieceExplorer::PinControl::none);
}

TEST_F(PieceCaptionTest, ThePoseButtonMirrorsTheEnginesPhase)
{
    using Phase = ApplyPhase;
    struct Row
    {
        // posing says whether this scene is the one being applied; phase and download describe the
        // engine, whichever scene it works for.
        bool posing;
        std::optional<Phase> phase;
        std::optional<double> download;
        QString title;
        std::optional<double> progress;
    };
    // When posing is false, phase and download are ignored and there is no progress. The download
    // fills the first 0.7 of the bar: 0.5 gives 0.35 and 0.125 gives 0.0875, whose title rounds
    // 12.5 up to 13. An unknown download counts as 0, which still shows a bar, and a display total
    // of 0 must give a full bar and not a division by zero.
    const Row rows[] = {
        {false, Phase::downloading(), 0.5, QStringLiteral("Mettre en fond d'écran"), std::nullopt},
        {true, std::nullopt, std::nullopt, QStringLiteral("Préparation…"), std::nullopt},
        {true, Phase::downloading(), 0.5, percentText(50), 0.35},
        {true, Phase::downloading(), 0.125, percentText(13), 0.0875},
        {true, Phase::downloading(), std::nullopt, percentText(0), 0.0},
        {true, Phase::preparing(), std::nullopt, QStringLiteral("Préparation…"), 0.78},
        {true, Phase::onScreen(2, 3), std::nullopt, QStringLiteral("Écran 2 sur 3"), 0.95},
        {true, Phase::onScreen(1, 0), std::nullopt, QStringLiteral("Écran 1 sur 0"), 1.0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(PieceCaptionModel::poseTitle(row.posing, row.phase, row.download), row.title);
        const auto progress = PieceCaptionModel::poseProgress(row.posing, row.phase, row.download);
        // A fatal check that both are set or both empty, so the expected value can be dereferenced
        // below.
        ASSERT_EQ(progress.has_value(), row.progress.has_value()) << qPrintable(row.title);
        if (progress) {
            EXPECT_NEAR(*progress, *row.progress, 1e-9) << qPrintable(row.title);
        }
    }
}

TEST_F(PieceCaptionTest, TheDisplayMenuNamesEachDisplayWithItsScene)
{
    const Piece lake = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    const Piece forest = scene(QStringLiteral("foret"), QStringLiteral("Forêt"));
    open(lake);
    EXPECT_TRUE(caption.hasScreenMenu());
    // The open scene is not posted yet, so the displays carry their bare names; a dash and a title
    // appear once a scene is on them.
    EXPECT_EQ(caption.screenTitles(), (QStringList{QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}));

    ASSERT_TRUE(await(applyOn(forest, {kSideDisplay})));
    settle();
    EXPECT_EQ(caption.screenTitles(), (QStringList{QStringLiteral("DP-1"), QStringLiteral("HDMI-1 — Forêt")}));

    // posting on the first display alone: the scene is current, no try-on, "Retirer"
    QList<bool> posing;
    // The signal fires when a pose starts and again when it ends, so one pose gives exactly true,
    // then false.
    QObject::connect(&engine(), &WallpaperService::applyingPieceIDChanged, &caption,
                     [&] { posing.append(caption.posing()); });
    // The index follows the order of screenTitles(), so 0 is DP-1; HDMI-1 must keep the forest.
    caption.poseOn(0);
    ASSERT_TRUE(waitUntil([&] { return posing.size() == 2 && !engine().isApplying(); }));
    EXPECT_EQ(posing, (QList<bool>{true, false}));
    settle();
    EXPECT_TRUE(caption.isCurrent());
    EXPECT_TRUE(caption.showsPostedPill());
    EXPECT_FALSE(caption.showsTryOn());
    EXPECT_EQ(caption.screenTitles(), (QStringList{QStringLiteral("DP-1 — Lac"), QStringLiteral("HDMI-1 — Forêt")}));

    // With a single display left there is nothing to choose between, so the menu goes away.
    displays.setDisplays({kMainDisplay});
    settle();
    EXPECT_FALSE(caption.hasScreenMenu());
}

TEST_F(PieceCaptionTest, AnotherScenesPoseDisablesPoseMenuAndTryOn)
{
    const Piece lake = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    const Piece forest = scene(QStringLiteral("foret"), QStringLiteral("Forêt"));
    open(lake);
    EXPECT_TRUE(caption.poseEnabled());
    EXPECT_TRUE(caption.tryOnEnabled());

    // what the row shows while the other scene is being posed
    struct Seen
    {
        bool busy, posing, poseEnabled, tryOnEnabled;
        QString title;
    };
    std::optional<Seen> seen;
    QObject::connect(&engine(), &WallpaperService::applyingPieceIDChanged, &caption, [&] {
        // The signal also fires when the pose ends, and the row must be read while it runs; after
        // the first reading, later signals are ignored.
        if (!engine().isApplying() || seen)
            return;
        seen = Seen{caption.busy(), caption.posing(), caption.poseEnabled(), caption.tryOnEnabled(),
                    caption.poseTitleText()};
        // Had this been accepted, the lake would be posted too; the check on currentPieceID()
        // below shows that the forest stayed.
        caption.poseEverywhere(); // refused while busy
    });
    EXPECT_TRUE(await(applyOn(forest, {kMainDisplay, kSideDisplay})));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->busy);
    // busy() covers a pose of any scene, posing() just this one, so the button keeps its usual
    // title while being disabled.
    EXPECT_FALSE(seen->posing);
    EXPECT_FALSE(seen->poseEnabled);
    EXPECT_FALSE(seen->tryOnEnabled);
    EXPECT_EQ(seen->title, QStringLiteral("Mettre en fond d'écran"));
    settle();
    EXPECT_EQ(engine().currentPieceID(), QStringLiteral("foret"));
    EXPECT_TRUE(caption.poseEnabled());
}

TEST_F(PieceCaptionTest, AnUnpinnedForcedSkyIsGivenBackBeforeThePose)
{
    const Piece lake = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    open(lake);
    auto *weather = engine().weather();
    // Forced straight on the service and not through the explorer's pin, so the page does not own
    // this override and the pose has to drop it.
    weather->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("nuit"));
    ASSERT_TRUE(weather->override());

    QList<bool> forcedAtPose;
    QObject::connect(&engine(), &WallpaperService::applyingPieceIDChanged, &engine(), [&] {
        if (engine().isApplying())
            forcedAtPose.append(weather->override().has_value());
    });
    EXPECT_TRUE(await(caption.apply(engine().connectedDisplays())));
    // One entry holding false: a single pose started, and the override was already gone at that
    // moment. The order matters, as clearing it afterwards would record true.
    EXPECT_EQ(forcedAtPose, QList<bool>{false});
    EXPECT_FALSE(weather->seasonOverride());
    // Giving the sky back must not count as a pose of its own.
    EXPECT_EQ(engine().userApplies(), 1);
}

TEST_F(PieceCaptionTest, TheFavouriteIsOfferedExceptForTheUsersOwnScenes)
{
    Piece lake = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    open(lake);
    EXPECT_TRUE(caption.showsFavorite());
    EXPECT_FALSE(caption.isFavorite());
    caption.toggleFavorite();
    EXPECT_TRUE(caption.isFavorite());

    Piece mine = scene(QStringLiteral("moi"), QStringLiteral("À moi"));
    // The category alone takes the favourite away; the piece is otherwise built like the lake.
    mine.category = Category::mine();
    open(mine);
    EXPECT_FALSE(caption.showsFavorite());
}
