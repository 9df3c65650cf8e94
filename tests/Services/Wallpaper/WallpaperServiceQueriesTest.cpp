/*
 * Checks the answers the engine gives about itself: how many displays show the current scene, the
 * posed file name, the sky label, the posed and backdrop pieces, and whether the current piece is
 * an orphan. Most tests pose scenes, then change the displays, the sky or the catalogue and ask
 * again without posing. The last two take a snapshot, pose a trial scene over it and restore,
 * comparing the pictures set, the states in memory and the stored settings.
 */
#include "WallpaperServiceFixture.h"

#include "Services/Wallpaper/AppliedWallpaper.h"

#include <QJsonArray>

namespace {

using SetCall = Platform::Testing::TestDesktopPictures::SetCall;

class WallpaperServiceQueriesTest : public WallpaperServiceFixture
{
};

TEST_F(WallpaperServiceQueriesTest, TheCountIsTheCurrentScenesConnectedDisplays)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    auto &e = engine();
    const auto a = scene(QStringLiteral("a"), QStringLiteral("A"));
    const auto b = scene(QStringLiteral("b"), QStringLiteral("B"));
    // The scene posed last is the current one, so a counts and b does not, though b's display is
    // connected too.
    ASSERT_TRUE(await(applyOn(b, {kThirdDisplay}, false)));
    ASSERT_TRUE(await(applyOn(a, {kMainDisplay, kSideDisplay}, false)));
    EXPECT_EQ(e.appliedScreenCount(), 2);

    QSignalSpy summary(&e, &WallpaperService::summaryChanged);
    // The count is read without settling or moving the clock, so it has to follow the new list at
    // once.
    displays.setDisplays({kMainDisplay, kThirdDisplay});
    EXPECT_EQ(e.appliedScreenCount(), 1);
    EXPECT_GE(summary.size(), 1);
}

TEST_F(WallpaperServiceQueriesTest, ThePosedFileNameIsThePrimaryDisplaysFirstThenTheOthersByName)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    auto &e = engine();
    EXPECT_FALSE(AppliedWallpaper::exists(e));
    EXPECT_EQ(AppliedWallpaper::fileName(e), std::nullopt);
    auto lac = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    // The shown name loses its extension and both -5k marks, the one in the middle as well as the
    // one at the end, which leaves lac-aube.
    lac.still = picture(QStringLiteral("scenes/lac/lac-5k-aube-5k.jpg"));
    auto dune = scene(QStringLiteral("dune"), QStringLiteral("Dune"));
    dune.still = picture(QStringLiteral("scenes/dune/dune.png"));
    ASSERT_TRUE(await(applyOn(dune, {kThirdDisplay}, false)));
    ASSERT_TRUE(await(applyOn(lac, {kSideDisplay}, false)));
    EXPECT_TRUE(AppliedWallpaper::exists(e));
    // the primary shows nothing: the next connected display in order
    EXPECT_EQ(AppliedWallpaper::fileName(e), QStringLiteral("lac-aube"));

    // Nothing is posed in between: with the third display now first in the list, the answer turns
    // from lac to dune.
    displays.setDisplays({kThirdDisplay, kSideDisplay});
    EXPECT_EQ(AppliedWallpaper::fileName(e), QStringLiteral("dune"));
    // none of the posed displays is connected: the lowest identifier decides, every time
    displays.setDisplays({kMainDisplay});
    const auto unplugged = AppliedWallpaper::fileName(e);
    ASSERT_TRUE(unplugged);
    // A hash returns its keys in no fixed order, hence the sort. With the side and third displays
    // posed, the side one has the lower identifier, so lac-aube is expected.
    auto ids = e.states().keys();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(*unplugged, e.states().value(ids.first()).pieceID == QStringLiteral("lac") ? QStringLiteral("lac-aube")
                                                                                           : QStringLiteral("dune"));
}

TEST_F(WallpaperServiceQueriesTest, TheLivingLabelTellsTheSkyInForceAndWhetherItIsForced)
{
    auto &e = engine();
    auto living = scene(QStringLiteral("phare"), QStringLiteral("Phare"));
    // One entry for a sky is enough to make the scene living. The file is never written, as the
    // label depends on the sky and not on the picture.
    living.states.insert(Piece::stateKey(Weather::pluie, DayMoment::crepuscule), cacheFile(QStringLiteral("pluie.jpg")));
    EXPECT_EQ(e.livingStateLabel(), std::nullopt);
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("col"), QStringLiteral("Col")), {kMainDisplay}, false)));
    EXPECT_EQ(e.livingStateLabel(), std::nullopt);

    ASSERT_TRUE(await(applyOn(living, {kMainDisplay}, false)));
    QSignalSpy summary(&e, &WallpaperService::summaryChanged);
    e.weather()->force(Sky{Weather::pluie, DayMoment::crepuscule}, std::nullopt, std::nullopt);
    EXPECT_EQ(e.livingStateLabel(), QStringLiteral("pluie · coucher de soleil (forcé)"));
    EXPECT_GE(summary.size(), 1);
    // Lifts the forced sky. What is in force then is not fixed by the test, so it checks the form
    // alone: a separator and no closing bracket of the forced mark.
    e.weather()->force(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(e.livingStateLabel());
    EXPECT_TRUE(e.livingStateLabel()->contains(QStringLiteral(" · ")));
    EXPECT_FALSE(e.livingStateLabel()->endsWith(QStringLiteral(")")));
}

TEST_F(WallpaperServiceQueriesTest, ASceneTheCatalogueDoesNotListIsAnOrphanAfterARestartUntilItIsPosedAgain)
{
    loadCatalog({CatalogFixtures::entry(QStringLiteral("a"))});
    auto mine = scene(QStringLiteral("mes-fonds/5e1c"), QStringLiteral("Mon jardin"));
    mine.states.insert(QStringLiteral("pluie-jour"), cacheFile(QStringLiteral("pluie.jpg")));
    {
        // The reference lives in its own block because restart() destroys the engine it refers to.
        auto &e = engine();
        ASSERT_TRUE(await(applyOn(mine, {kMainDisplay}, true)));
        EXPECT_EQ(e.postedPiece(catalog), mine);
        EXPECT_FALSE(e.currentPieceIsOrphan());
        EXPECT_TRUE(e.livingStateLabel());
    }
    restart();
    auto &e = engine();
    // The identifier survives in the settings, but the piece itself was known to the engine that
    // posed it. The catalogue does not list it either, so there is no piece to return, no label,
    // and the backdrop falls back to the catalogue's first entry.
    EXPECT_EQ(e.currentPieceID(), mine.id);
    EXPECT_EQ(e.postedPiece(catalog), std::nullopt);
    EXPECT_TRUE(e.currentPieceIsOrphan());
    EXPECT_EQ(e.livingStateLabel(), std::nullopt);
    EXPECT_EQ(e.backdropPiece(catalog), catalog.piece(u"a"));

    ASSERT_TRUE(await(applyOn(mine, {kMainDisplay}, true)));
    EXPECT_FALSE(e.currentPieceIsOrphan());
    EXPECT_EQ(e.backdropPiece(catalog), mine);

    // the catalogue's entry wins over the piece as it was posed
    auto a = catalog.piece(u"a").value();
    // The copy is posed with an outdated title, which makes it differ from the entry; the answer
    // must carry the catalogue's title.
    a.title = QStringLiteral("Ancien titre");
    ASSERT_TRUE(await(applyOn(a, {kMainDisplay}, true)));
    EXPECT_EQ(e.postedPiece(catalog), catalog.piece(u"a"));
}

TEST_F(WallpaperServiceQueriesTest, TheBackdropOfAnEmptyDesktopIsAFallbackSceneElseTheFirstOne)
{
    const auto fuji = QStringLiteral("japon/fuji-pagode-chureito");
    // The fallback scene wins although it is listed second. Without it the order of the catalogue
    // decides, so b comes before a, and an empty catalogue gives nothing.
    const QList<std::pair<QStringList, std::optional<QString>>> cases = {
        {{QStringLiteral("a"), fuji}, fuji},
        {{QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("b")},
        {{}, std::nullopt},
    };
    // One engine serves all the cases. It never poses anything, so no posed scene can take the
    // place of the backdrop.
    auto &e = engine();
    for (const auto &[ids, expected] : cases) {
        QJsonArray entries;
        for (const auto &id : ids)
            entries.append(CatalogFixtures::entry(id));
        loadCatalog(entries);
        const auto backdrop = e.backdropPiece(catalog);
        EXPECT_EQ(backdrop ? std::optional(backdrop->id) : std::nullopt, expected) << qPrintable(ids.join(u' '));
    }
}

TEST_F(WallpaperServiceQueriesTest, RevertingToAnEmptyDesktopRemovesTheTriedScene)
{
    const auto earlier = ownPicture(QStringLiteral("earlier.png"));
    // Set before the trial pose, so that there is an earlier picture for each display to return
    // to.
    pictures.setCurrent(kMainDisplay.name, earlier);
    pictures.setCurrent(kSideDisplay.name, earlier);
    auto &e = engine();
    const auto snapshot = e.snapshot();

    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("essai"), QStringLiteral("Essai")), {kMainDisplay, kSideDisplay}, false)));
    await(e.restore(snapshot));
    // The first two calls are the trial poses and are skipped. The order of the displays in the
    // restore is left open.
    EXPECT_THAT(pictures.calls().mid(2), ::testing::UnorderedElementsAre(SetCall{earlier, kMainDisplay.name},
                                                                          SetCall{earlier, kSideDisplay.name}));
    EXPECT_TRUE(e.states().isEmpty());
    EXPECT_EQ(e.currentPieceID(), std::nullopt);
    EXPECT_TRUE(storedStates().isEmpty());
    EXPECT_EQ(e.notice()->text, QStringLiteral("Fond retiré : chaque écran a retrouvé son image d'avant."));
}

TEST_F(WallpaperServiceQueriesTest, RevertingPutsTheSnapshotsFilesBackAndADeletedOneLeavesTheTriedPicture)
{
    auto &e = engine();
    const auto a = scene(QStringLiteral("a"), QStringLiteral("A"));
    const auto b = scene(QStringLiteral("b"), QStringLiteral("B"));
    // The main display is posed last, so a is the current piece in the snapshot while b stays on
    // the side display.
    ASSERT_TRUE(await(applyOn(b, {kSideDisplay}, false)));
    ASSERT_TRUE(await(applyOn(a, {kMainDisplay}, false)));
    const auto snapshot = e.snapshot();
    ASSERT_EQ(snapshot.states.size(), 2);
    EXPECT_EQ(snapshot.currentPieceID, a.id);
    EXPECT_EQ(snapshot.pieces.keys().size(), 2);

    const auto tried = scene(QStringLiteral("essai"), QStringLiteral("Essai"));
    ASSERT_TRUE(await(applyOn(tried, {kMainDisplay, kSideDisplay}, false)));
    // Removed after the snapshot, so the snapshot names a file that can no longer be set.
    QFile::remove(a.still.toLocalFile());
    const auto calls = pictures.calls().size();

    await(e.restore(snapshot));
    EXPECT_EQ(pictures.calls().mid(calls), (QList<SetCall>{{b.still, kSideDisplay.name}}));
    // The states return in full even though the main display got no picture call: it still shows
    // the trial picture while its state names a.
    EXPECT_EQ(e.states(), snapshot.states);
    EXPECT_EQ(storedStates(), snapshot.states);
    EXPECT_EQ(defaults.string(QStringLiteral("currentPiece")), a.id);
    EXPECT_EQ(e.currentPiece(), a);
    EXPECT_EQ(e.postedPiece(kSide), b);
    // A second snapshot equals the first, so states, current piece and remembered pieces all came
    // back.
    EXPECT_EQ(e.snapshot(), snapshot);
}

} // namespace
