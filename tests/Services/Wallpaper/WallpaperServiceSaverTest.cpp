/*
 * Checks what the engine hands over to the screen saver and how the saver gets installed. The
 * engine is built with a SaverHandOff that writes into a shared folder; the tests change scenes or
 * settings, wait for the hand-offs to end and read the folder back as a SaverSnapshot. The engine
 * uses the hand-off through a pointer, so it must be ended before the hand-off is destroyed.
 */
#include "WallpaperServiceFixture.h"

#include "Shared/SaverSnapshot.h"

#include <QDir>

namespace {

class WallpaperServiceSaverTest : public WallpaperServiceFixture
{
protected:
    // Set before any test asks for the engine, so that the first one already has the hand-off.
    WallpaperServiceSaverTest() { saver = &handOff; }
    // Members of this class are destroyed before the base class that provides the engine, so the
    // engine is ended here, while `handOff` still exists.
    ~WallpaperServiceSaverTest() override { restart(); }

    // The state the saver reads once every hand-off asked for has ended
    // (each takes the next revision).
    SaverSnapshot handedOver()
    {
        EXPECT_TRUE(waitUntil([&] { return handOff.saverRevision() == saved.size(); }))
            << handOff.saverRevision() << " " << saved.size();
        // A snapshot that cannot be loaded becomes an empty one, so the comparisons fail instead
        // of the test stopping on a missing value.
        return SaverSnapshot::load(shared).value_or(SaverSnapshot{});
    }
    QStringList copies() const
    {
        return QDir(shared).entryList({QStringLiteral("saver-still*"), QStringLiteral("saver-loop*")}, QDir::Files,
                                      QDir::Name);
    }

    QString shared = TestEnvironment::path("account/Pictures/.MorivaneSaver");
    // Must stay declared after `shared`: members are initialised in order of declaration, and this
    // one reads it.
    SaverHandOff handOff{clock, {shared, TestEnvironment::path("install/bin"), QDir::homePath(),
                                 QDir::homePath() + QStringLiteral("/.local/share")}};
};

TEST_F(WallpaperServiceSaverTest, EveryChangeOfTheSceneOrOfItsSettingsReachesTheSaver)
{
    displays.setDisplays({kMainDisplay, kSideDisplay});
    auto &e = engine();
    auto piece = scene(QStringLiteral("baie"), QStringLiteral("Baie"));
    piece.loop = cacheFile(QStringLiteral("scenes/baie/loop.mov"));
    writeFile(piece.loop->toLocalFile(), "loop");
    const auto side = scene(QStringLiteral("col"), QStringLiteral("Col"));
    // The side display gets its own scene first; the snapshot must still describe the one on the
    // main display.
    ASSERT_TRUE(await(applyOn(side, {kSideDisplay}, false)));
    ASSERT_TRUE(await(applyOn(piece, {kMainDisplay}, true)));

    auto state = handedOver();
    EXPECT_EQ(state.revision, e.saverRevision());
    EXPECT_EQ(state.pieceID, piece.id);
    EXPECT_EQ(state.title, piece.title);
    // The copies carry the revision in their names: at revision 3 the still is saver-still-3.jpg.
    EXPECT_EQ(state.stillPath, shared + QStringLiteral("/saver-still-%1.jpg").arg(state.revision));
    EXPECT_EQ(readFile(*state.stillPath), readFile(piece.still.toLocalFile()));
    EXPECT_EQ(state.loopPath, shared + QStringLiteral("/saver-loop-%1.mov").arg(state.revision));
    EXPECT_TRUE(state.animateLoops);
    EXPECT_TRUE(state.pauseOnBattery);

    // loops off: the loop copy goes
    e.setAnimateLoops(false);
    state = handedOver();
    EXPECT_EQ(state.loopPath, std::nullopt);
    EXPECT_FALSE(state.animateLoops);
    // The full listing also shows that the copies of earlier revisions are gone.
    EXPECT_EQ(copies(), QStringList{QStringLiteral("saver-still-%1.jpg").arg(state.revision)});

    const auto revision = state.revision;
    e.video()->setPauseOnBattery(false);
    state = handedOver();
    EXPECT_FALSE(state.pauseOnBattery);
    EXPECT_EQ(state.revision, revision + 1);
}

TEST_F(WallpaperServiceSaverTest, InstallingTellsTheEngineAndHandsTheSceneOverAgain)
{
    auto &e = engine();
    EXPECT_FALSE(e.isSaverInstalled());
    // With true the failure stays silent; with false the same failure posts a notice.
    EXPECT_FALSE(await(e.installCompanionSaver(true)));
    EXPECT_EQ(e.notice(), std::nullopt);
    EXPECT_FALSE(await(e.installCompanionSaver(false)));
    EXPECT_EQ(e.notice(), (Notice{Notice::Kind::error,
                                  QStringLiteral("Module MorivaneSaver.saver introuvable dans le paquet de l'application.")}));

    // the build's own program
    SaverHandOff built{clock, {shared, qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane"),
                               QDir::homePath(), QDir::homePath() + QStringLiteral("/.local/share")}};
    // The engine is replaced so that the next one is built with `built`.
    restart();
    saver = &built;
    auto &installing = engine();
    QSignalSpy installed(&installing, &WallpaperService::saverInstalledChanged);
    const auto revision = built.saverRevision();
    ASSERT_TRUE(await(installing.installCompanionSaver(false)));
    EXPECT_TRUE(installing.isSaverInstalled());
    EXPECT_EQ(installed.size(), 1);
    EXPECT_EQ(installing.notice(), (Notice{Notice::Kind::info, QStringLiteral("Module Morivane installé dans Économiseur d'écran.")}));
    EXPECT_TRUE(waitUntil([&] { return built.saverRevision() > revision; }));
    // `built` is local to this test, so the engine using it must end first.
    restart();
}

} // namespace
