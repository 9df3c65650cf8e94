/*
 * Checks what the engine does of its own accord after a scene is posed: it puts its picture back
 * after workspace, wake and display events, follows the sky, covers a newly connected display and
 * clears old images at start. A test usually poses a scene, raises an event through a double, lets
 * the manual clock or the event loop run, and compares the recorded picture calls with those from
 * before. The stored states and the saver signals show what was kept, also where no picture was
 * set.
 */
#include "WallpaperServiceFixture.h"

#include "Platform/Testing/TestDesktopWindows.h"

#include <QDir>

namespace {

class WallpaperServiceFollowingTest : public WallpaperServiceFixture
{
protected:
    // Something else put another picture on the main display; whether the
    // engine put its own back after `event`.
    bool reposesAfter(const std::function<void()> &event)
    {
        // Setting the current picture on the double is not recorded as a call, so it does not
        // disturb the count. It gives the engine a foreign picture to replace.
        pictures.setCurrent(kMainDisplay.name, ownPicture(QStringLiteral("elsewhere.png")));
        const auto before = pictures.calls().size();
        event();
        settle();
        return pictures.calls().size() > before;
    }

    void workspaceChange() { Q_EMIT windows.workspaceChanged(); }
    void wake() { sleep.wake(); }
    // Sets the list the double already has, which raises the change without altering the displays.
    void displaysChange() { displays.setDisplays(displays.displays()); }
};

TEST_F(WallpaperServiceFollowingTest, ReposingIsThrottledUnlessTheDisplaysChangedAndWakingIsTheRotationsInItsWakeMode)
{
    auto &e = engine();
    const auto piece = scene(QStringLiteral("baie"), QStringLiteral("Baie"));
    ASSERT_TRUE(await(applyOn(piece, {kMainDisplay, kSideDisplay}, false)));

    ASSERT_TRUE(reposesAfter([&] { workspaceChange(); }));
    EXPECT_EQ(pictures.calls().last(), (Platform::Testing::TestDesktopPictures::SetCall{piece.still, kMainDisplay.name}));

    // a wake this long after the workspace change
    for (const auto &[after, runs] : {std::pair{500ms, false}, {1000ms, false}, {1010ms, true}}) {
        // Two seconds clear the throttle left by the previous round, so the workspace change is
        // sure to count as the last re-posing. A wake exactly 1000 ms after it is still held back
        // and one at 1010 ms goes through, so the limit lies just past one second.
        advance(2s);
        ASSERT_TRUE(reposesAfter([&] { workspaceChange(); }));
        advance(after);
        EXPECT_EQ(reposesAfter([&] { wake(); }), runs) << after.count() << " ms";
    }

    // a display change is forced, and a burst of them brings one reaction once they settle
    advance(2s);
    ASSERT_TRUE(reposesAfter([&] { workspaceChange(); }));
    advance(100ms);
    pictures.setCurrent(kMainDisplay.name, ownPicture(QStringLiteral("elsewhere.png")));
    const auto before = pictures.calls().size();
    // The changes come at 0, 100 and 200 ms and the loop ends at 300. After 140 ms more, 240 have
    // passed since the last change and nothing has happened; the next 10 make it 250 and the
    // reaction comes, so each change starts the wait again. That is 550 ms after the workspace
    // change, where a wake would still be throttled. One call is added, since the side display
    // kept its picture.
    for (int i = 0; i < 3; ++i) {
        displaysChange();
        advance(100ms);
    }
    advance(140ms);
    EXPECT_EQ(pictures.calls().size(), before);
    advance(10ms);
    EXPECT_EQ(pictures.calls().size(), before + 1);
    // it counts as the last re-posing
    advance(500ms);
    // By now 1050 ms have passed since the workspace change but 500 since the display reaction.
    // The wake is held back, so the throttle is counted from the latter.
    EXPECT_FALSE(reposesAfter([&] { wake(); }));

    advance(2s);
    // After two seconds the throttle cannot be what holds the wake back. The wake that follows
    // runs at once, so a suppressed one does not count as a re-posing.
    e.setWakeReapplySuppressed(true);
    EXPECT_FALSE(reposesAfter([&] { wake(); }));
    e.setWakeReapplySuppressed(false);
    EXPECT_TRUE(reposesAfter([&] { wake(); }));
}

TEST_F(WallpaperServiceFollowingTest, NothingPostedNothingReposed)
{
    engine();
    EXPECT_FALSE(reposesAfter([&] { workspaceChange(); }));
    EXPECT_FALSE(reposesAfter([&] {
        displaysChange();
        // Longer than the 250 ms wait for display changes, so a reaction would have shown by now.
        advance(300ms);
    }));
    EXPECT_TRUE(pictures.calls().isEmpty());
}

TEST_F(WallpaperServiceFollowingTest, AChangeOfTheSkyMovesTheLoopAndTheStillOfEachLivingScene)
{
    auto &e = engine();
    // The sky is fixed before the pose, so the still and the loop chosen first are known.
    e.weather()->force(Sky{Weather::clair, DayMoment::jour}, std::nullopt, std::nullopt);
    Piece living = scene(QStringLiteral("phare"), QStringLiteral("Phare"));
    const auto rain = picture(QStringLiteral("scenes/phare/pluie.jpg"), Qt::gray);
    living.states.insert(Piece::stateKey(Weather::pluie, DayMoment::jour), rain);
    const auto loop = [](const QString &name) {
        writeFile(cacheFile(QStringLiteral("scenes/phare/") + name).toLocalFile(), "loop");
        return cacheFile(QStringLiteral("scenes/phare/") + name);
    };
    living.loop = loop(QStringLiteral("clair.mov"));
    const auto mist = loop(QStringLiteral("brume.mov"));
    // Clear sky and rain share a loop, while mist has its own loop but no still. Going from clear
    // to mist thus moves the loop alone, and going on to rain moves both.
    living.loopStates.insert(Piece::stateKey(Weather::clair, DayMoment::jour), *living.loop);
    living.loopStates.insert(Piece::stateKey(Weather::pluie, DayMoment::jour), *living.loop);
    living.loopStates.insert(Piece::stateKey(Weather::brume, DayMoment::jour), mist);
    // a still scene beside it does not follow the sky
    const auto still = scene(QStringLiteral("dune"), QStringLiteral("Dune"));
    ASSERT_TRUE(await(applyOn(living, {kMainDisplay}, false)));
    ASSERT_TRUE(await(applyOn(still, {kSideDisplay}, false)));
    ASSERT_EQ(e.states().value(kMain), (ScreenState{living.id, living.still, living.loop}));
    const auto calls = pictures.calls().size();
    const auto saves = saved.size();

    // the same still, another loop
    e.weather()->force(Sky{Weather::brume, DayMoment::jour}, std::nullopt, std::nullopt);
    // No picture call is expected, so the wait is for the saver signal instead. The settle after
    // it gives a stray call the chance to arrive before the count is compared.
    ASSERT_TRUE(waitUntil([&] { return saved.size() > saves; }));
    settle();
    EXPECT_EQ(pictures.calls().size(), calls);
    EXPECT_EQ(e.states().value(kMain), (ScreenState{living.id, living.still, mist}));
    EXPECT_EQ(storedStates().value(kMain), e.states().value(kMain));
    EXPECT_EQ(e.states().value(kSide), (ScreenState{still.id, still.still, std::nullopt}));
    EXPECT_TRUE(waitUntil([&] { return loopers.living(mist.toLocalFile()).size() == 1; }));

    // rain has its own still
    e.weather()->force(Sky{Weather::pluie, DayMoment::jour}, std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return e.states().value(kMain).url == rain; }));
    EXPECT_EQ(pictures.calls().mid(calls), (QList<Platform::Testing::TestDesktopPictures::SetCall>{{rain, kMainDisplay.name}}));
    EXPECT_EQ(e.states().value(kMain).loopURL, living.loop);

    // the file of the new sky is gone: nothing is set, the still stays, the loop follows
    QFile::remove(living.still.toLocalFile());
    const auto savesBefore = saved.size();
    e.weather()->force(Sky{Weather::brume, DayMoment::jour}, std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return saved.size() > savesBefore; }));
    settle();
    // The one extra call is the rain picture from the step before. The missing file adds none, and
    // the state keeps the rain still beside the mist loop.
    EXPECT_EQ(pictures.calls().size(), calls + 1);
    EXPECT_EQ(e.states().value(kMain), (ScreenState{living.id, rain, mist}));
    EXPECT_EQ(storedStates().value(kMain), e.states().value(kMain));
}

TEST_F(WallpaperServiceFollowingTest, ANewDisplayGetsTheCurrentSceneOnlyOnceAPoseOfThisRunCoveredTheMainDisplay)
{
    const auto piece = scene(QStringLiteral("col"), QStringLiteral("Col"));
    store({{kMain, {piece.id, piece.still, std::nullopt}}});
    defaults.set(QStringLiteral("currentPiece"), piece.id);
    auto &e = engine();
    // The settings name the piece and its state on the main display, but an engine that has posed
    // nothing yet does not take it as current.
    ASSERT_EQ(e.currentPiece(), std::nullopt);

    // the third display is plugged in, and the changes settle
    const auto plugThird = [&] {
        // The third display is taken away first, so each call is a new arrival even if it was
        // connected before. The 300 ms outlast the wait for display changes.
        displays.setDisplays({kMainDisplay, kSideDisplay});
        displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
        advance(300ms);
        settle();
    };
    plugThird();
    EXPECT_FALSE(e.states().contains(kThird));

    // posed on the side display only: still not the current piece of this run
    ASSERT_TRUE(await(applyOn(piece, {kSideDisplay}, false)));
    plugThird();
    EXPECT_FALSE(e.states().contains(kThird));

    ASSERT_TRUE(await(applyOn(piece, {kMainDisplay}, false)));
    plugThird();
    ASSERT_TRUE(waitUntil([&] { return e.states().contains(kThird); }));
    EXPECT_EQ(e.states().value(kThird), (ScreenState{piece.id, piece.still, std::nullopt}));
    EXPECT_EQ(pictures.calls().last(), (Platform::Testing::TestDesktopPictures::SetCall{piece.still, kThirdDisplay.name}));
    // Neither the poses made with byUser false nor the automatic one counts as the user's.
    EXPECT_EQ(e.userApplies(), 0);
}

TEST_F(WallpaperServiceFollowingTest, AtStartOldSeriesImagesGoUnlessADisplayShowsThem)
{
    const auto folder = CacheManager::folder(QStringLiteral("dynamic")).value();
    const auto make = [&](const QString &name, std::chrono::hours age) {
        const auto path = folder + QLatin1Char('/') + name;
        writeFile(path, "heic");
        QFile file(path);
        // Setting a file time needs an open file. The age is counted back from the manual clock,
        // not from the real time.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(clock.now().addSecs(-std::chrono::seconds(age).count()),
                                     QFileDevice::FileModificationTime));
        return path;
    };
    // Of the unreferenced images the one of 73 hours goes and the one of 71 stays, so the limit
    // lies between them. The image of 200 hours is far past it and stays because a stored state
    // names it.
    const auto old = make(QStringLiteral("old.heic"), 73h);
    const auto shown = make(QStringLiteral("shown.heic"), 200h);
    const auto recent = make(QStringLiteral("recent.heic"), 71h);
    // Must be stored before the engine is made, since the clearing happens at its start.
    store({{kMain, {QStringLiteral("temple"), QUrl::fromLocalFile(shown), std::nullopt}}});

    engine();
    // The files that stay are looked at after the old one has gone, which shows that the clearing
    // did run.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(old); }));
    EXPECT_TRUE(QFile::exists(shown));
    EXPECT_TRUE(QFile::exists(recent));
}

} // namespace
