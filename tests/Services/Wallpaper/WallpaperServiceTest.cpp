#include "WallpaperServiceFixture.h"

#include <QElapsedTimer>

namespace {

class WallpaperServiceTest : public WallpaperServiceFixture
{
};

// State and persistence

TEST_F(WallpaperServiceTest, FreshSettingsStayUnwrittenAndTheSettingsReadThemselves)
{
    auto &fresh = engine();
    EXPECT_TRUE(fresh.states().isEmpty());
    EXPECT_TRUE(fresh.previousDesktop().isEmpty());
    EXPECT_EQ(fresh.currentPieceID(), std::nullopt);
    EXPECT_TRUE(fresh.animateLoops());
    EXPECT_FALSE(fresh.bareDesktop());
    // Reading a default must not store it. The sync that follows would write any pending value, so
    // a missing file shows that there was none.
    EXPECT_TRUE(defaults.keys().isEmpty()) << qPrintable(defaults.keys().join(u' '));
    defaults.sync();
    EXPECT_FALSE(QFile::exists(defaults.filePath()));

    struct Case
    {
        QVariant animateLoops;
        QVariant bareDesktop;
        bool animates;
        bool bare;
    };
    // Without a usable Boolean, loops are animated and the desktop is not bare. The text "false"
    // therefore leaves animateLoops true, and the text "true" leaves bareDesktop false.
    const Case cases[] = {
        {QStringLiteral("false"), QStringLiteral("true"), true, false}, // texts are not Booleans
        {false, true, false, true},
        {QVariant(), QVariant(), true, false},
    };
    for (const auto &c : cases) {
        // All the cases use the same file, so both keys are set each time to replace those of the
        // previous case.
        Defaults settings(TestEnvironment::path(QStringLiteral("other.json")));
        settings.set(QStringLiteral("animateLoops"), c.animateLoops);
        settings.set(QStringLiteral("bareDesktop"), c.bareDesktop);
        WallpaperService other({displays, pictures, windows, loopers, motion, power, displaySleep, sleep, nullptr, heic},
                               settings, clock, catalog, nullptr, nullptr, nullptr);
        EXPECT_EQ(other.animateLoops(), c.animates) << qPrintable(c.animateLoops.toString());
        EXPECT_EQ(other.bareDesktop(), c.bare) << qPrintable(c.bareDesktop.toString());
    }
}

TEST_F(WallpaperServiceTest, APoseIsInTheSettingsFileBeforeItIsReportedDone)
{
    // The second scene checks that an existing file is brought up to date as well, not only
    // created. A separate Defaults reads the path, so it cannot see values that the engine's own
    // settings hold only in memory.
    for (const auto &[id, title] : {std::pair{"lac", "Lac"}, std::pair{"dune", "Dune"}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(await(applyOn(scene(QString::fromLatin1(id), QString::fromLatin1(title)), {kMainDisplay, kSideDisplay})));
        // what a start after a kill right now would read: the file alone
        Defaults onDisk(defaults.filePath());
        EXPECT_EQ(onDisk.string(QStringLiteral("currentPiece")), QString::fromLatin1(id));
        const auto states = ScreenState::decode(onDisk.data(QStringLiteral("appliedStates")).value_or(QByteArray()));
        ASSERT_TRUE(states);
        EXPECT_EQ(states->value(kMain).pieceID, QString::fromLatin1(id));
    }
}

TEST_F(WallpaperServiceTest, NumberedKeysMoveToTheDisplaysUuidAndTheSettingsAreRewritten)
{
    const auto state = [](const char *piece) {
        return ScreenState{QString::fromLatin1(piece), QUrl::fromLocalFile(QStringLiteral("/p/") + QLatin1String(piece)),
                           std::nullopt};
    };
    // Each numbered key counts displays from one. "screen-1" is the main display, which already
    // has b under its own key, so a is dropped. "screen-2" moves to the side display. There is no
    // seventh display, so d goes. "Moniteur" does not follow the numbered pattern and is kept as
    // it is.
    store({{QStringLiteral("screen-1"), state("a")},
           {kMain, state("b")},
           {QStringLiteral("screen-2"), state("c")},
           {QStringLiteral("screen-7"), state("d")},
           {QStringLiteral("Moniteur"), state("e")}});
    defaults.set(QStringLiteral("currentPiece"), QStringLiteral("b"));

    const QHash<QString, ScreenState> expected{{kMain, state("b")}, {kSide, state("c")}, {QStringLiteral("Moniteur"), state("e")}};
    EXPECT_EQ(engine().states(), expected);
    // The converted states are written back, so the next start finds no numbered key.
    EXPECT_EQ(storedStates(), expected);
}

TEST_F(WallpaperServiceTest, TheCurrentSceneIsTheFirstDisplaysAndUnreadableStatesAreLeftAlone)
{
    store({{kSide, {QStringLiteral("lac"), QUrl::fromLocalFile(QStringLiteral("/p/lac.jpg")), std::nullopt}},
           {kMain, {QStringLiteral("dunes"), QUrl::fromLocalFile(QStringLiteral("/p/dunes.jpg")), std::nullopt}}});
    // The stored current scene contradicts the states on purpose. The main display's scene wins,
    // and the setting is corrected to match.
    defaults.set(QStringLiteral("currentPiece"), QStringLiteral("lac"));
    EXPECT_EQ(engine().currentPieceID(), QStringLiteral("dunes"));
    EXPECT_EQ(defaults.string(QStringLiteral("currentPiece")), QStringLiteral("dunes"));

    Defaults damaged(TestEnvironment::path(QStringLiteral("damaged.json")));
    // Both values are valid JSON of the wrong shape: a number where an address belongs, and a list
    // where an object belongs. The engine starts empty, but must not save that emptiness over data
    // it could not read.
    damaged.set(QStringLiteral("appliedStates"), QByteArray("{\"x\": {\"url\": 3}}"));
    damaged.set(QStringLiteral("previousDesktop"), QByteArray("[1,2]"));
    WallpaperService other({displays, pictures, windows, loopers, motion, power, displaySleep, sleep, nullptr, heic},
                           damaged, clock, catalog, nullptr, nullptr, nullptr);
    EXPECT_TRUE(other.states().isEmpty());
    EXPECT_TRUE(other.previousDesktop().isEmpty());
    EXPECT_EQ(damaged.data(QStringLiteral("appliedStates")), QByteArray("{\"x\": {\"url\": 3}}")) << "not saved again";
}

TEST_F(WallpaperServiceTest, TheOlderFormCoversEveryConnectedDisplayOnce)
{
    for (const bool connected : {true, false}) {
        // Each case has a file of its own, so the conversion done in the first cannot hide the one
        // in the second.
        Defaults settings(TestEnvironment::path(connected ? QStringLiteral("a.json") : QStringLiteral("b.json")));
        // The older form holds one scene for the whole desktop in three separate keys; the
        // conversion spreads it over the connected displays.
        settings.set(QStringLiteral("currentPiece"), QStringLiteral("lac"));
        settings.set(QStringLiteral("appliedURL"), QStringLiteral("/p/lac.jpg"));
        settings.set(QStringLiteral("currentLoopURL"), QStringLiteral("/p/lac.mov"));
        displays.setDisplays(connected ? QList<DisplayInfo>{kMainDisplay, kSideDisplay} : QList<DisplayInfo>{});
        WallpaperService other({displays, pictures, windows, loopers, motion, power, displaySleep, sleep, nullptr, heic},
                               settings, clock, catalog, nullptr, nullptr, nullptr);
        const ScreenState state{QStringLiteral("lac"), QUrl::fromLocalFile(QStringLiteral("/p/lac.jpg")),
                                QUrl::fromLocalFile(QStringLiteral("/p/lac.mov"))};
        const auto expected = connected ? QHash<QString, ScreenState>{{kMain, state}, {kSide, state}}
                                        : QHash<QString, ScreenState>{};
        EXPECT_EQ(other.states(), expected) << connected;
        // The old keys go even when no display is connected and the result is empty, so the
        // conversion does not run again later on displays that have come since.
        EXPECT_FALSE(settings.contains(QStringLiteral("appliedURL")));
        EXPECT_FALSE(settings.contains(QStringLiteral("currentLoopURL")));
        // "?" is not valid JSON. If nothing had been stored, decoding would give no value, which
        // differs from the empty states expected without displays.
        EXPECT_EQ(ScreenState::decode(settings.data(QStringLiteral("appliedStates")).value_or("?")), expected);
    }
}

// Serial chain, notices and loop choice

TEST_F(WallpaperServiceTest, NoticesClearAfterTheirOwnTimeAndAnOlderTimerLeavesANewerOne)
{
    auto &e = engine();
    e.post(Notice::Kind::info, QStringLiteral("un"));
    // An information notice lasts 4200 ms and an error 9000 ms. Each is checked one millisecond
    // before its end and then at its end.
    advance(4199ms);
    EXPECT_EQ(noticeText(), QStringLiteral("un"));
    advance(1ms);
    EXPECT_EQ(e.notice(), std::nullopt);

    e.post(Notice::Kind::error, QStringLiteral("panne"));
    advance(8999ms);
    ASSERT_TRUE(e.notice());
    EXPECT_EQ(*e.notice(), (Notice{Notice::Kind::error, QStringLiteral("panne")}));
    advance(1ms);
    EXPECT_EQ(e.notice(), std::nullopt);

    e.post(Notice::Kind::info, QStringLiteral("premier"));
    advance(2000ms);
    // Posted at 2000 ms, so it ends at 6200 ms. The first notice's time ends at 2000 + 2200 = 4200
    // ms and must not clear this one, which is still there at 6199 ms.
    e.post(Notice::Kind::info, QStringLiteral("second"));
    advance(2200ms); // the first notice's time is over
    EXPECT_EQ(noticeText(), QStringLiteral("second"));
    advance(1999ms);
    EXPECT_EQ(noticeText(), QStringLiteral("second"));
    advance(1ms);
    EXPECT_EQ(e.notice(), std::nullopt);
}

TEST_F(WallpaperServiceTest, TheLoopChoiceIsThePreferredOrTheFirstByPathAndItsDisplays)
{
    const auto url = [](const char *path) { return QUrl::fromLocalFile(QString::fromLatin1(path)); };
    const QHash<QString, ScreenState> states{
        {QStringLiteral("a"), {QStringLiteral("p"), url("/s.jpg"), url("/loops/b.mov")}},
        {QStringLiteral("b"), {QStringLiteral("p"), url("/s.jpg"), url("/loops/a.mov")}},
        {QStringLiteral("c"), {QStringLiteral("p"), url("/s.jpg"), url("/loops/a.mov")}},
        {QStringLiteral("d"), {QStringLiteral("p"), url("/s.jpg"), std::nullopt}},
    };
    using Choice = std::optional<std::pair<QUrl, QSet<QString>>>;
    // With no preference the smallest path wins: "/loops/a.mov" before "/loops/b.mov", although
    // display a has b.mov. The displays b and c share that loop, so both are returned.
    EXPECT_EQ(WallpaperService::loopChoice(states, std::nullopt),
              (Choice{{url("/loops/a.mov"), {QStringLiteral("b"), QStringLiteral("c")}}}));
    EXPECT_EQ(WallpaperService::loopChoice(states, url("/loops/b.mov")), (Choice{{url("/loops/b.mov"), {QStringLiteral("a")}}}));
    // A preferred loop that no display has gives nothing; there is no fallback to another loop.
    EXPECT_EQ(WallpaperService::loopChoice(states, url("/loops/c.mov")), std::nullopt);
    EXPECT_EQ(WallpaperService::loopChoice({{QStringLiteral("d"), states.value(QStringLiteral("d"))}}, std::nullopt),
              std::nullopt);
}

// Desktop pictures

TEST_F(WallpaperServiceTest, SetSkipsWhatIsShownGathersRefusalsAndKeepsWhatSucceeded)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    const auto still = picture(QStringLiteral("scenes/x/still.jpg"));
    // The side display is made to show the file already, so a request for it must end without any
    // call.
    pictures.setCurrent(kSideDisplay.name, still);
    EXPECT_EQ(await(engine().set(still, {kSideDisplay})), std::nullopt);
    EXPECT_TRUE(pictures.calls().isEmpty()) << "a display already showing the file is left alone";

    // The refusing displays stand before and after the side one, which shows that a refusal does
    // not stop the rest. Both reasons are joined into one message in the order of the displays.
    pictures.refuse(kMainDisplay.name, QStringLiteral("r1"));
    pictures.refuse(kThirdDisplay.name, QStringLiteral("r2"));
    const auto other = picture(QStringLiteral("scenes/y/still.jpg"), Qt::red);
    const auto error = await(engine().set(other, {kMainDisplay, kSideDisplay, kThirdDisplay}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, QStringLiteral("Pose impossible sur DP-1 : r1 ; DP-2 : r2"));
    EXPECT_EQ(await(pictures.currentPicture(kSideDisplay)), other);
    EXPECT_TRUE(phases.isEmpty()) << "no phase outside an apply";
}

TEST_F(WallpaperServiceTest, ThreeDisplaysStepThroughTheirPhasesAndFadeFromTheirOldPicture)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    pictures.setCurrent(kMainDisplay.name, ownPicture(QStringLiteral("avant.png")));
    const auto piece = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    EXPECT_TRUE(await(applyOn(piece, {kMainDisplay, kSideDisplay, kThirdDisplay})));
    using P = ApplyPhase;
    // With several displays each one is announced by its rank and the total. The empty phase
    // closes the list once the pose is over.
    EXPECT_EQ(phases, (QList<std::optional<P>>{P::preparing(), P::onScreen(1, 3), P::onScreen(2, 3), P::onScreen(3, 3),
                                               std::nullopt}));
    // only the display that showed a picture gets a crossfade, gone once faded
    const auto fading = windows.at(kMainDisplay.geometry);
    // The windows are looked up by the rectangle of their display. Only the main display was given
    // an old picture, so there is nothing to fade from on the others.
    ASSERT_EQ(fading.size(), 1);
    EXPECT_EQ(fading.first()->kind, Platform::DesktopWindow::Kind::Crossfade);
    EXPECT_EQ(fading.first()->fadeOutDuration, 1200ms);
    EXPECT_TRUE(windows.at(kSideDisplay.geometry).isEmpty());
    // Moves the clock to the end of the fade, then lets the work this triggers finish before the
    // windows are counted.
    advance(1200ms);
    settle();
    EXPECT_EQ(windows.openCount(), 0);
    EXPECT_EQ(noticeText(), QStringLiteral("Posé sur le bureau et l'écran de verrouillage : Lac."));
}

TEST_F(WallpaperServiceTest, OnlyTheUsersOwnEarlierPictureIsRememberedAndNeverReplaced)
{
    const auto own = ownPicture(QStringLiteral("vacances.png"));
    pictures.setCurrent(kMainDisplay.name, own);
    // This picture lies among the scenes in the cache, so it counts as one of the application's
    // own and is not remembered for the side display.
    pictures.setCurrent(kSideDisplay.name, picture(QStringLiteral("scenes/old/still.jpg")));
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("lac"), QStringLiteral("Lac")), {kMainDisplay, kSideDisplay})));
    EXPECT_EQ(engine().previousDesktop(), (QHash<QString, QUrl>{{kMain, own}})) << "a catalogue picture is ours";

    // The main display already has a remembered picture. A later change by hand does not replace
    // it, so removal would still bring back the first one.
    pictures.setCurrent(kMainDisplay.name, ownPicture(QStringLiteral("autre.png"))); // changed by hand
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("dunes"), QStringLiteral("Dunes")), {kMainDisplay})));
    EXPECT_EQ(engine().previousDesktop(), (QHash<QString, QUrl>{{kMain, own}}));
    EXPECT_TRUE(engine().isOurs(QUrl::fromLocalFile(CacheManager::folder(QStringLiteral("dynamic")).value() + QStringLiteral("/s.heic"))));
    // The folder here is "dynamicx", which begins with the same letters as "dynamic". The check
    // has to respect the folder boundary rather than compare bare prefixes.
    EXPECT_FALSE(engine().isOurs(QUrl::fromLocalFile(CacheManager::folder(QStringLiteral("dynamic")).value() + QStringLiteral("x/s.heic"))));
}

TEST_F(WallpaperServiceTest, RemovalPutsTheEarlierOrTheDefaultPictureBackAndEndsArtworkMode)
{
    auto &e = engine();
    // With nothing posed, removal does nothing at all: no notice and no call for a picture.
    await(e.remove());
    EXPECT_EQ(e.notice(), std::nullopt);
    EXPECT_TRUE(pictures.calls().isEmpty());

    const auto own = ownPicture(QStringLiteral("vacances.png"));
    pictures.setCurrent(kMainDisplay.name, own);
    const auto system = TestEnvironment::path(QStringLiteral("backgrounds"));
    QDir().mkpath(system);
    // Only the main display has an earlier picture. The side display has none to go back to, so it
    // must receive this default from the system folder.
    const auto fallback = ownPicture(QStringLiteral("backgrounds/default.png"));
    pictures.setSystemPictureFolders({system});
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("lac"), QStringLiteral("Lac")), {kMainDisplay, kSideDisplay})));
    // Without this the crossfade of the main display would be counted among the overlays below.
    advance(1200ms); // the crossfade has ended
    e.toggleBareDesktop();
    EXPECT_TRUE(e.bareDesktop());
    EXPECT_EQ(noticeText(), QStringLiteral("Mode Œuvre activé : icônes du bureau masquées."));
    EXPECT_EQ(windows.openCount(), 2) << "an overlay on each display";

    await(e.remove());
    EXPECT_EQ(await(pictures.currentPicture(kMainDisplay)), own);
    EXPECT_EQ(await(pictures.currentPicture(kSideDisplay)), fallback);
    // One display on the default picture is enough for this wording, even though the other got its
    // own picture back.
    EXPECT_EQ(noticeText(), QStringLiteral("Fond retiré : l'image de bureau par défaut du système est en place (l'image "
                                           "d'avant n'était pas connue)."));
    EXPECT_FALSE(e.bareDesktop());
    EXPECT_EQ(defaults.boolean(QStringLiteral("bareDesktop")), false);
    // The overlays fade out before they close, so they are counted only after the fade's time.
    advance(1200ms);
    EXPECT_EQ(windows.openCount(), 0);
    EXPECT_TRUE(e.states().isEmpty());
    EXPECT_TRUE(e.previousDesktop().isEmpty());
    EXPECT_EQ(e.currentPieceID(), std::nullopt);
    // The key is removed rather than stored empty, so the next start finds no current scene.
    EXPECT_FALSE(defaults.contains(QStringLiteral("currentPiece")));
    EXPECT_TRUE(storedStates().isEmpty());

    // With no scene left there is nothing to show without icons, so the toggle has no effect.
    e.toggleBareDesktop();
    EXPECT_FALSE(e.bareDesktop()) << "nothing posted";
}

TEST_F(WallpaperServiceTest, ADisplayAwayDuringRemovalKeepsItsEarlierPictureAndGetsItBackOnReturn)
{
    const auto mine = ownPicture(QStringLiteral("a.png"));
    const auto theirs = ownPicture(QStringLiteral("b.png"));
    pictures.setCurrent(kMainDisplay.name, mine);
    pictures.setCurrent(kSideDisplay.name, theirs);
    auto &e = engine();
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("lac"), QStringLiteral("Lac")), {kMainDisplay, kSideDisplay})));

    // The side display leaves before the removal, so its picture cannot be set now. Its entry has
    // to stay in the earlier pictures, while the states are emptied for both displays.
    displays.setDisplays({kMainDisplay});
    await(e.remove());
    EXPECT_EQ(await(pictures.currentPicture(kMainDisplay)), mine);
    EXPECT_EQ(noticeText(), QStringLiteral("Fond retiré : les écrans branchés ont retrouvé leur image d'avant ; les écrans "
                                           "débranchés retrouveront leur image d'avant à leur retour."));
    EXPECT_TRUE(e.states().isEmpty());
    EXPECT_EQ(e.previousDesktop(), (QHash<QString, QUrl>{{kSide, theirs}}));

    // The return of the display alone starts the restoration, with no call to the engine. It runs
    // on its own, so the test waits until the entry has been used up.
    displays.setDisplays({kMainDisplay, kSideDisplay});
    ASSERT_TRUE(waitUntil([&] { return e.previousDesktop().isEmpty(); }));
    EXPECT_EQ(await(pictures.currentPicture(kSideDisplay)), theirs);
    EXPECT_EQ(defaults.data(QStringLiteral("previousDesktop")), QByteArray("{}"));
}

TEST_F(WallpaperServiceTest, LoopsGoToTheVideoLayerAndArtworkModeCoversTheOtherDisplays)
{
    auto piece = scene(QStringLiteral("vagues"), QStringLiteral("Vagues"));
    piece.loop = cacheFile(QStringLiteral("scenes/vagues/loop.mov"));
    // The loop must exist on disk: the engine plays only a file that is there, as the end of this
    // test shows.
    writeFile(piece.loop->toLocalFile(), "loop");
    auto &e = engine();
    ASSERT_TRUE(await(applyOn(piece, {kMainDisplay})));
    EXPECT_TRUE(e.video()->hasActiveWindow(kMain));
    e.setBareDesktop(true);
    EXPECT_TRUE(e.video()->overDesktopIcons());
    // the side display shows what it showed: nothing known, so no overlay
    EXPECT_EQ(windows.at(kSideDisplay.geometry).size(), 0);

    // Without its video window the main display would show its icons again in artwork mode, so an
    // overlay has to take over.
    e.setAnimateLoops(false);
    EXPECT_FALSE(e.video()->hasActiveWindow(kMain));
    EXPECT_EQ(defaults.boolean(QStringLiteral("animateLoops")), false);
    ASSERT_EQ(windows.at(kMainDisplay.geometry).size(), 1);
    EXPECT_EQ(windows.at(kMainDisplay.geometry).first()->kind, Platform::DesktopWindow::Kind::Overlay);

    e.setAnimateLoops(true);
    EXPECT_TRUE(e.video()->hasActiveWindow(kMain));
    // The engine is not told of the deletion; refreshVideo() looks at the file again, closes the
    // video and puts the overlay in its place.
    QFile::remove(piece.loop->toLocalFile());
    e.refreshVideo();
    EXPECT_FALSE(e.video()->hasActiveWindow(kMain)) << "a loop file that went plays nowhere";
    ASSERT_EQ(windows.at(kMainDisplay.geometry).size(), 1);
    EXPECT_EQ(windows.at(kMainDisplay.geometry).first()->kind, Platform::DesktopWindow::Kind::Overlay);
}

// Apply pipeline

TEST_F(WallpaperServiceTest, TheStillIsPosedAndSavedFirstThenTheLoopArrivesAndPlays)
{
    ASSERT_TRUE(server.start());
    displays.setDisplays({kMainDisplay});
    auto piece = scene(QStringLiteral("vagues"), QStringLiteral("Vagues"));
    // The still is on disk and also offered by the server, so the count of requests checked below
    // shows that it was not fetched again.
    serveMedia(piece.still, readFile(piece.still.toLocalFile()));
    piece.loop = cacheFile(QStringLiteral("scenes/vagues/loop.mov"));
    serveMedia(*piece.loop, "a loop's bytes");
    auto &e = engine();

    EXPECT_TRUE(await(applyOn(piece, {kMainDisplay}, true, &downloader)));
    using P = ApplyPhase;
    // With a single display no "on screen" step is announced, unlike the pose on three displays.
    // The downloading phase is there for the loop.
    EXPECT_EQ(phases, (QList<std::optional<P>>{P::preparing(), P::downloading(), std::nullopt}));
    const ScreenState still{QStringLiteral("vagues"), piece.still, std::nullopt};
    auto withLoop = still;
    withLoop.loopURL = piece.loop;
    // One pose saves twice. The first state has the still alone, so the scene is already recorded
    // while the loop is on its way; the second adds the loop's address.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0), (QHash<QString, ScreenState>{{kMain, still}}));
    EXPECT_EQ(saved.at(1), (QHash<QString, ScreenState>{{kMain, withLoop}}));
    // Read as raw JSON rather than decoded, to fix the stored form itself.
    const auto stored = QJsonDocument::fromJson(defaults.data(QStringLiteral("appliedStates")).value()).object();
    EXPECT_EQ(stored.value(kMain).toObject().value(QStringLiteral("loopURL")).toString(), piece.loop->toString());
    EXPECT_TRUE(e.video()->hasActiveWindow(kMain));
    EXPECT_EQ(noticeText(), QStringLiteral("Posé sur le bureau et l'écran de verrouillage : Vagues."));
    EXPECT_EQ(e.applyingPieceID(), std::nullopt);
    EXPECT_EQ(e.currentPieceID(), QStringLiteral("vagues"));
    EXPECT_EQ(e.userApplies(), 1);
    EXPECT_EQ(e.postedPiece(kMain), piece);
    EXPECT_EQ(server.count(QStringLiteral("/media/scenes/vagues/still.jpg")), 0) << "the still was there";

    // a state without a loop is stored without "loopURL"
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("lac"), QStringLiteral("Lac")), {kMainDisplay})));
    const auto plain = QJsonDocument::fromJson(defaults.data(QStringLiteral("appliedStates")).value()).object();
    EXPECT_FALSE(plain.value(kMain).toObject().contains(QStringLiteral("loopURL")));
    // A scene without a loop also ends the video of the scene it replaces.
    EXPECT_FALSE(e.video()->hasActiveWindow(kMain));
}

TEST_F(WallpaperServiceTest, TheNoticeNamesTheDisplayOnlyForOneDisplayOfSeveral)
{
    struct Case
    {
        QList<DisplayInfo> connected;
        QList<DisplayInfo> targets;
        const char *expected;
    };
    // The display is named only when it is the single target and others are connected. Two targets
    // of three get the general text, and so does the only display there is.
    const Case cases[] = {
        {{kMainDisplay, kSideDisplay}, {kSideDisplay}, "Posé sur HDMI-1 : Lac."},
        {{kMainDisplay, kSideDisplay, kThirdDisplay}, {kSideDisplay, kThirdDisplay},
         "Posé sur le bureau et l'écran de verrouillage : Lac."},
        {{kMainDisplay}, {kMainDisplay}, "Posé sur le bureau et l'écran de verrouillage : Lac."},
    };
    const auto piece = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    for (const auto &c : cases) {
        displays.setDisplays(c.connected);
        ASSERT_TRUE(await(applyOn(piece, c.targets)));
        EXPECT_EQ(noticeText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(WallpaperServiceTest, TwoAppliesAskedAtOnceRunOneAfterTheOtherLoopIncludedTheSecondFetchingMeanwhile)
{
    ASSERT_TRUE(server.start());
    auto first = scene(QStringLiteral("vagues"), QStringLiteral("Vagues"));
    first.loop = cacheFile(QStringLiteral("scenes/vagues/loop.mov"));
    serveMedia(*first.loop, "a loop's bytes");
    auto second = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    // The second scene has to fetch its still, which makes it visible when that download starts.
    QFile::remove(second.still.toLocalFile());
    serveMedia(second.still, "a still's bytes");
    auto &e = engine();
    QStringList events;
    QObject::connect(&e, &WallpaperService::applyingPieceIDChanged, &e,
                     [&] { events.append(e.applyingPieceID().value_or(QStringLiteral("-"))); });
    QStringList requests;
    QObject::connect(&server, &LoopbackHttpServer::requestReceived, &e, [&](const QString &path) {
        // Each request is marked with whether the first scene was being applied when it arrived.
        requests.append(path + (e.applyingPieceID() == QStringLiteral("vagues") ? QStringLiteral(" during vagues") : QString()));
    });

    // Both poses are started before either is awaited; otherwise they would follow each other
    // whatever the engine did.
    auto one = applyOn(first, {kMainDisplay, kSideDisplay}, true, &downloader);
    auto two = applyOn(second, {kMainDisplay, kSideDisplay}, true, &downloader);
    EXPECT_TRUE(await(std::move(one)));
    EXPECT_TRUE(await(std::move(two)));
    // Each scene's start is followed by its own end, so the poses do not overlap, even though the
    // first still has a loop to fetch.
    EXPECT_EQ(events, (QStringList{QStringLiteral("vagues"), QStringLiteral("-"), QStringLiteral("lac"), QStringLiteral("-")}));
    // the second scene's still is fetched before its turn, while the first pose runs
    requests.sort();
    // Either request may arrive first, so the list is sorted: "lac" comes before "vagues". Both
    // carry the mark, which shows that the second scene's still did not wait for its turn.
    EXPECT_EQ(requests, (QStringList{QStringLiteral("/media/scenes/lac/still.jpg during vagues"),
                                     QStringLiteral("/media/scenes/vagues/loop.mov during vagues")}));
    EXPECT_EQ(noticeText(), QStringLiteral("Posé sur le bureau et l'écran de verrouillage : Lac."));
    EXPECT_EQ(e.states().value(kSide).pieceID, QStringLiteral("lac"));
}

TEST_F(WallpaperServiceTest, OnlyALongDownloadUnwatchedBringsANotification)
{
    struct Case
    {
        qint64 missing;
        bool galleryShown;
        bool notified;
    };
    // The limit itself does not count as long: 200,000,000 bytes bring no notification, one byte
    // more does. With the gallery shown, the same size brings none.
    const Case cases[] = {{200'000'000, false, false}, {200'000'001, false, true}, {200'000'001, true, false}};
    // Permission to notify is read before the first pose, so that a missing notification can come
    // only from the engine's own choice.
    await(notifications.refreshAuthorization());
    auto piece = scene(QStringLiteral("vagues"), QStringLiteral("Vagues"));
    piece.loop = cacheFile(QStringLiteral("scenes/vagues/loop.mov"));
    // a loop cut short on disk: counted missing, but not fetched before the still
    writeFile(piece.loop->toLocalFile(), "cut");
    for (const auto &c : cases) {
        // The centre keeps what earlier cases delivered, so only what comes after this count is
        // examined.
        const auto before = notificationCenter.delivered().size();
        serveMedia(*piece.loop, "whole", c.missing);
        QWindow gallery;
        // The gallery is recognised by its object name. The window is local to the loop, so it is
        // gone before the next case.
        gallery.setObjectName(QStringLiteral("gallery-main"));
        if (c.galleryShown)
            gallery.show();
        ASSERT_TRUE(await(applyOn(piece, {kMainDisplay}, false, &downloader)));
        const auto delivered = notificationCenter.delivered().mid(before);
        ASSERT_EQ(delivered.size(), c.notified ? 1 : 0) << c.missing << " " << c.galleryShown;
        if (c.notified) {
            EXPECT_EQ(delivered.first().title, QStringLiteral("Téléchargement terminé"));
            EXPECT_EQ(delivered.first().body, QStringLiteral("Vagues est posée."));
        }
    }
}

TEST_F(WallpaperServiceTest, AUsersPoseOfAnotherSceneLiftsTheForcedSkyAndEndsAnotherTryOn)
{
    auto &e = engine();
    const auto lac = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    ASSERT_TRUE(await(applyOn(lac, {kMainDisplay})));
    auto *sky = e.weather();
    // Sets the sky, the season and the position together, so that the later pose has all three to
    // lift.
    sky->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("nuit"));
    QStringList lifted;
    QObject::connect(sky, &WeatherService::overrideChanged, sky, [&] { lifted.append(QStringLiteral("override")); });
    QObject::connect(sky, &WeatherService::seasonOverrideChanged, sky, [&] { lifted.append(QStringLiteral("season")); });
    QObject::connect(sky, &WeatherService::positionOverrideChanged, sky, [&] { lifted.append(QStringLiteral("position")); });

    // The try-on is of another scene than the one posed next. The user's pose of lac ends it, and
    // the single cancellation recorded shows that the automatic pose after it adds none.
    tryOn.showing = QStringLiteral("dunes");
    ASSERT_TRUE(await(applyOn(lac, {kMainDisplay})));
    EXPECT_TRUE(sky->override()) << "the same scene keeps the forced sky";
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("foret"), QStringLiteral("Forêt")), {kMainDisplay}, false)));
    EXPECT_TRUE(sky->override()) << "an automatic pose keeps it";
    EXPECT_EQ(tryOn.cancellations, QStringList{QStringLiteral("lac")});
    EXPECT_FALSE(tryOn.isActive());

    // The first pose by the user of a scene other than lac, hence the first to lift the forced
    // sky. Each of the three settings signals its change exactly once.
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("dunes"), QStringLiteral("Dunes")), {kMainDisplay})));
    EXPECT_EQ(lifted, (QStringList{QStringLiteral("override"), QStringLiteral("season"), QStringLiteral("position")}));
    EXPECT_EQ(sky->override(), std::nullopt);
    EXPECT_EQ(sky->seasonOverride(), std::nullopt);
    EXPECT_EQ(sky->positionOverride(), std::nullopt);
    // Three poses count: lac twice and dunes. The automatic pose of foret does not.
    EXPECT_EQ(e.userApplies(), 3);

    // a pose on the secondary display only is not the current scene
    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("mer"), QStringLiteral("Mer")), {kSideDisplay})));
    EXPECT_EQ(e.states().value(kSide).pieceID, QStringLiteral("mer"));
    EXPECT_EQ(e.currentPieceID(), QStringLiteral("dunes"));
    EXPECT_EQ(e.currentPiece()->id, QStringLiteral("dunes"));
    // The pose on the side display was asked for by the user, yet it leaves the count as it was.
    EXPECT_EQ(e.userApplies(), 3);
}

TEST_F(WallpaperServiceTest, ARandomPoseIsNeverTheCurrentScene)
{
    ASSERT_TRUE(server.start());
    server.reply(QStringLiteral("/v2/catalog.json"),
                 {200, CatalogFixtures::catalogue({QStringLiteral("a"), QStringLiteral("b")}), "application/json"});
    defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    Defaults::standard().set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    await(catalog.load());
    ASSERT_EQ(catalog.pieces().size(), 2) << qPrintable(catalog.lastError().value_or(QString()));
    for (const auto &piece : catalog.pieces())
        writeFile(piece.still.toLocalFile(), QByteArray(10, 'x')); // the size the catalogue gives

    // With two scenes in the catalogue, each pick after the first has only one right answer, so
    // the scenes alternate. Six rounds make it unlikely that a choice which allowed repeats would
    // pass by luck.
    auto &e = engine();
    std::optional<QString> previous;
    for (int i = 0; i < 6; ++i) {
        const auto picked = await(e.applyRandom());
        ASSERT_TRUE(picked);
        EXPECT_TRUE(picked->posed);
        EXPECT_NE(picked->piece.id, previous);
        EXPECT_EQ(e.currentPieceID(), picked->piece.id);
        previous = picked->piece.id;
    }

    // The catalogue is reduced to the scene now posed. Nothing else can be picked, so the result
    // is empty and no picture is set.
    server.reply(QStringLiteral("/v2/catalog.json"),
                 {200, CatalogFixtures::catalogue({*previous}), "application/json"});
    await(catalog.load());
    const auto calls = pictures.calls().size();
    EXPECT_EQ(await(e.applyRandom()), std::nullopt);
    EXPECT_EQ(pictures.calls().size(), calls);
}

TEST_F(WallpaperServiceTest, AFailedDownloadChangesNothingAndASeriesWithoutItsStillIsGenerated)
{
    ASSERT_TRUE(server.start());
    auto piece = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    QFile::remove(piece.still.toLocalFile());
    server.reply(QStringLiteral("/media/scenes/lac/still.jpg"), LoopbackHttpServer::Reply{404, "absent"});
    // The downloader has to know the still's address before it can ask for it. The size and digest
    // given here play no part, because the server answers 404 and there is no content to check.
    downloader.registerEntries({{piece.still, ManifestEntry(server.baseUrl(), QStringLiteral("media/scenes/lac/still.jpg"),
                                                            6, Sha256Digest::fromHex(QString(64, u'a')))}});
    auto &e = engine();
    EXPECT_FALSE(await(applyOn(piece, {kMainDisplay}, true, &downloader)));
    EXPECT_EQ(e.notice(), (Notice{Notice::Kind::error, Downloader::Failure::http(404, QStringLiteral("still.jpg")).message()}));
    EXPECT_TRUE(pictures.calls().isEmpty());
    EXPECT_TRUE(e.states().isEmpty());
    // The failure leaves the settings without the key, not with empty states.
    EXPECT_FALSE(defaults.contains(QStringLiteral("appliedStates")));
    EXPECT_EQ(e.applyPhase(), std::nullopt);

    // a scene with a time-of-day series and a variant still for the sky in force
    e.weather()->force(Sky{Weather::clair, DayMoment::jour}, std::nullopt, std::nullopt);
    Piece series = scene(QStringLiteral("temple"), QStringLiteral("Temple"));
    for (const auto &[name, fraction] : {std::pair{"aube", 0.25}, {"jour", 0.5}, {"nuit", 0.9}})
        series.moments.append({picture(QStringLiteral("scenes/temple/") + QLatin1String(name) + QStringLiteral(".jpg")),
                               QString::fromLatin1(name), fraction, false});
    // The variant is only named here; its file is written further down. With the variant absent,
    // the engine builds a picture from the three moments instead.
    series.states.insert(Piece::stateKey(Weather::clair, DayMoment::jour), cacheFile(QStringLiteral("scenes/temple/clair.jpg")));
    EXPECT_TRUE(await(applyOn(series, {kMainDisplay}, false)));
    const auto posed = e.states().value(kMain).url.toLocalFile();
    // The generated picture goes into the "dynamic" folder of the cache, which is also what makes
    // isOurs() recognise it later.
    EXPECT_TRUE(posed.startsWith(CacheManager::folder(QStringLiteral("dynamic")).value() + QLatin1Char('/'))) << qPrintable(posed);
    EXPECT_TRUE(posed.endsWith(QStringLiteral(".heic")));
    EXPECT_TRUE(QFile::exists(posed));

    // with the variant still on disk it is posed as it is
    const auto variant = picture(QStringLiteral("scenes/temple/clair.jpg"));
    // The same series is posed again; now that its variant exists, that file takes precedence over
    // the generated one.
    EXPECT_TRUE(await(applyOn(series, {kMainDisplay}, false)));
    EXPECT_EQ(e.states().value(kMain).url, variant);

    // a frame that cannot be read is told and changes nothing
    QFile::remove(variant.toLocalFile());
    // This is the frame "jour", the second of the three, whose name appears in the notice.
    QFile::remove(series.moments.at(1).url.toLocalFile());
    // With a new id and key, the picture generated earlier for "temple" cannot stand in for the
    // missing frame.
    series.id = QStringLiteral("temple-2");
    series.key = QStringLiteral("temple-2");
    EXPECT_FALSE(await(applyOn(series, {kMainDisplay}, false)));
    EXPECT_EQ(noticeText(), QStringLiteral("Image illisible : jour.jpg"));
    // The display keeps the state of the last pose that succeeded, although that file has been
    // deleted.
    EXPECT_EQ(e.states().value(kMain).url, variant);
}

} // namespace

// A server that trickles holds up the pose of its own scene alone: a scene on
// disk poses meanwhile, and the slow pose then fails soon, naming the server.
TEST_F(WallpaperServiceTest, ATrickledStillHoldsUpNoOtherPoseAndNamesTheServer)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(server.start());
    displays.setDisplays({kMainDisplay});
    auto limits = downloader.limits();
    // Asks for at least 2000 bytes a second, measured over half a second, so the slow download is
    // given up soon enough for a test.
    limits.minimumRate = 2000;
    limits.rateWindow = 500ms;
    downloader.setLimits(limits);
    auto lac = scene(QStringLiteral("lac"), QStringLiteral("Lac"));
    QFile::remove(lac.still.toLocalFile());
    const QByteArray still(64 * 1024, 's');
    serveMedia(lac.still, still);
    LoopbackHttpServer::Reply trickled{200, still};
    trickled.trickleInterval = 50ms;
    const QString path = QStringLiteral("/media/scenes/lac/still.jpg");
    // Replaces the quick answer for the same path. The entry registered by serveMedia stays, so
    // the downloader still expects these 65,536 bytes.
    server.reply(path, trickled);
    const auto pont = scene(QStringLiteral("pont"), QStringLiteral("Pont"));
    auto &e = engine();

    QElapsedTimer elapsed;
    elapsed.start();
    auto slow = applyOn(lac, {kMainDisplay}, true, &downloader);
    // The second pose may start only once the slow request has reached the server; otherwise it
    // could simply have gone first.
    ASSERT_TRUE(waitUntil([&] { return server.count(path) == 1; }));
    EXPECT_TRUE(await(applyOn(pont, {kMainDisplay}, true, &downloader)));
    // 450 ms is below the 500 ms window of the rate check, so the slow download cannot have been
    // given up yet: the other scene was posed beside it, not after it.
    EXPECT_LT(elapsed.elapsed(), 450) << "posed while the other still trickles";
    EXPECT_EQ(e.currentPieceID(), QStringLiteral("pont"));

    EXPECT_FALSE(await(std::move(slow)));
    // A generous upper limit: the pose must end through the rate check, not by waiting for the
    // whole file.
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_EQ(e.notice(), (Notice{Notice::Kind::error, QStringLiteral("Téléchargement de still.jpg interrompu : le serveur envoie "
                                                                      "moins de 2 Ko/s. Réessaie plus tard.")}));
    EXPECT_EQ(e.currentPieceID(), QStringLiteral("pont")) << "the desktop keeps the scene on disk";
    EXPECT_EQ(e.applyingPieceID(), std::nullopt);
    // Hidden files are listed too, so a partial download left behind under a hidden name would
    // also be found.
    EXPECT_EQ(QDir(QFileInfo(lac.still.toLocalFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
