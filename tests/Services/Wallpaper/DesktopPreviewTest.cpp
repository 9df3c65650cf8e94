#include "WallpaperServiceFixture.h"

#include "MixerFixtures.h"
#include "Platform/Testing/TestOtherWindows.h"
#include "Services/Wallpaper/DesktopPreview.h"

namespace {

// The gallery and the bar as a list of what was asked of them.
class RecordingWindows : public DesktopPreviewWindows
{
public:
    void minimizeGallery() override
    {
        calls.append(QStringLiteral("minimise"));
        minimised = true;
    }
    void raiseGallery() override
    {
        calls.append(QStringLiteral("raise"));
        minimised = false;
    }
    void showBar() override { calls.append(QStringLiteral("show bar")); }
    void hideBar() override { calls.append(QStringLiteral("hide bar")); }
    QStringList calls;
    bool minimised = false;
};

} // namespace

class DesktopPreviewTest : public WallpaperServiceFixture
{
protected:
    DesktopPreviewTest()
    {
        engineTryOn = &preview;
        preview.setWindows(&windows);
        others.shown = {11, 12};
        pictures.setCurrent(kMainDisplay.name, earlier);
        pictures.setCurrent(kSideDisplay.name, earlier);
    }

    // The try-on of `piece`, its pose done and its bar shown.
    void tryOn(const Piece &piece)
    {
        await(preview.start(piece, &engine(), nullptr));
        settle();
    }
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            advance(1s);
    }
    // The picture each display shows: the last one set, else the one of before.
    QList<QUrl> shownPictures() const
    {
        QList<QUrl> shown;
        for (const auto &display : {kMainDisplay, kSideDisplay}) {
            QUrl file = earlier;
            for (const auto &call : pictures.calls()) {
                if (call.display == display.name)
                    file = call.file;
            }
            shown.append(file);
        }
        return shown;
    }

    const QUrl earlier = ownPicture(QStringLiteral("earlier.png"));
    const Piece lake = scene(QStringLiteral("lac"), QStringLiteral("Lac du soir"));
    const Piece forest = scene(QStringLiteral("foret"), QStringLiteral("Forêt"));
    Platform::Testing::TestOtherWindows others;
    RecordingWindows windows;
    DesktopPreview preview{clock, &others};
};

TEST_F(DesktopPreviewTest, TheTryOnPosesEverywhereHidesTheWindowsAndCountsDownToTheRevert)
{
    auto &e = engine();
    // a notice of before is cleared with the pose's own
    e.post(Notice::Kind::info, QStringLiteral("Autre chose"));
    auto starting = preview.start(lake, &e, nullptr);
    // posing: the snapshot is taken and the try-on is known at once
    EXPECT_TRUE(preview.isPreviewing());
    EXPECT_EQ(DesktopPreview::active(), &preview);
    await(std::move(starting));
    settle();

    EXPECT_EQ(shownPictures(), (QList<QUrl>{lake.still, lake.still}));
    EXPECT_EQ(e.currentPieceID(), lake.id);
    EXPECT_EQ(windows.calls, (QStringList{QStringLiteral("minimise"), QStringLiteral("show bar")}));
    EXPECT_TRUE(others.shown.isEmpty());
    EXPECT_EQ(noticeText(), QString());
    EXPECT_EQ(preview.secondsLeft(), 60);

    tick(59);
    EXPECT_EQ(preview.secondsLeft(), 1);
    EXPECT_TRUE(preview.isPreviewing());
    tick(1);
    ASSERT_TRUE(waitUntil([&] { return noticeText().startsWith(QStringLiteral("Aperçu terminé")); }));
    EXPECT_FALSE(preview.isPreviewing());
    EXPECT_EQ(DesktopPreview::active(), nullptr);
    EXPECT_EQ(shownPictures(), (QList<QUrl>{earlier, earlier}));
    EXPECT_EQ(e.currentPieceID(), std::nullopt);
    EXPECT_EQ(others.shown, (QList<quint32>{11, 12}));
    // the countdown's revert leaves the gallery where it is
    EXPECT_EQ(windows.calls.mid(2), QStringList{QStringLiteral("hide bar")});
    EXPECT_EQ(noticeText(), QStringLiteral("Aperçu terminé : Lac du soir n'a pas été gardée."));
}

TEST_F(DesktopPreviewTest, RevertingByTheUserBringsTheGalleryBackTwice)
{
    tryOn(lake);
    advance(5s);
    await(preview.revert(true));
    settle();
    EXPECT_EQ(shownPictures(), (QList<QUrl>{earlier, earlier}));
    EXPECT_EQ(windows.calls.mid(2), (QStringList{QStringLiteral("hide bar"), QStringLiteral("raise")}));
    advance(400ms);
    EXPECT_EQ(windows.calls.mid(2),
              (QStringList{QStringLiteral("hide bar"), QStringLiteral("raise"), QStringLiteral("raise")}));
    // the countdown is over too
    const auto calls = pictures.calls().size();
    tick(60);
    EXPECT_EQ(pictures.calls().size(), calls);
}

TEST_F(DesktopPreviewTest, KeepingLeavesTheSceneAndSaysSo)
{
    tryOn(lake);
    const auto calls = pictures.calls().size();
    preview.keep();
    settle();
    EXPECT_FALSE(preview.isPreviewing());
    EXPECT_EQ(noticeText(), QStringLiteral("Gardé : Lac du soir."));
    EXPECT_EQ(windows.calls.mid(2), (QStringList{QStringLiteral("hide bar"), QStringLiteral("raise")}));
    EXPECT_EQ(others.shown, (QList<quint32>{11, 12}));
    tick(61);
    EXPECT_EQ(pictures.calls().size(), calls);
    EXPECT_EQ(engine().currentPieceID(), lake.id);
    // nothing to keep any more
    engine().clearNotice();
    preview.keep();
    EXPECT_EQ(noticeText(), QString());
}

TEST_F(DesktopPreviewTest, AUserPoseOfAnotherSceneEndsItSilentlyOfTheSameSceneNot)
{
    tryOn(lake);
    ASSERT_TRUE(await(applyOn(lake, {kMainDisplay, kSideDisplay}, true)));
    EXPECT_TRUE(preview.isPreviewing());
    EXPECT_EQ(preview.secondsLeft(), 60);

    ASSERT_TRUE(await(applyOn(forest, {kMainDisplay, kSideDisplay}, true)));
    settle();
    EXPECT_FALSE(preview.isPreviewing());
    EXPECT_EQ(shownPictures(), (QList<QUrl>{forest.still, forest.still}));
    EXPECT_EQ(others.shown, (QList<quint32>{11, 12}));
    // the gallery stays where it is, no notice of the try-on
    EXPECT_EQ(windows.calls.mid(2), QStringList{QStringLiteral("hide bar")});
    EXPECT_FALSE(noticeText().startsWith(QStringLiteral("Aperçu terminé")));
    tick(61);
    EXPECT_EQ(shownPictures(), (QList<QUrl>{forest.still, forest.still}));
}

TEST_F(DesktopPreviewTest, AFailedPoseHidesNothing)
{
    pictures.refuse(kMainDisplay.name, QStringLiteral("refusé"));
    pictures.refuse(kSideDisplay.name, QStringLiteral("refusé"));
    tryOn(lake);
    EXPECT_FALSE(preview.isPreviewing());
    EXPECT_EQ(DesktopPreview::active(), nullptr);
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_EQ(others.shown, (QList<quint32>{11, 12}));
    EXPECT_TRUE(others.calls.isEmpty());
    // the engine's own error stays
    EXPECT_FALSE(noticeText().isEmpty());
}

TEST_F(DesktopPreviewTest, AStaleStartLeavesTheNewerTryOnAlone)
{
    auto first = preview.start(lake, &engine(), nullptr);
    // the first try-on ends while its pose runs, then another begins
    preview.keep();
    auto second = preview.start(forest, &engine(), nullptr);
    await(std::move(first));
    EXPECT_TRUE(preview.isPreviewing());
    EXPECT_EQ(preview.pieceIDText(), forest.id);
    await(std::move(second));
    settle();
    EXPECT_TRUE(preview.isShown());
    EXPECT_EQ(preview.pieceIDText(), forest.id);

    // the second's snapshot was taken when it started, before the first pose ran
    await(preview.revert(false));
    settle();
    EXPECT_EQ(engine().currentPieceID(), std::nullopt);
    EXPECT_EQ(shownPictures(), (QList<QUrl>{earlier, earlier}));
}

TEST_F(DesktopPreviewTest, StartingAgainRevertsTheRunningTryOnFirst)
{
    tryOn(lake);
    tryOn(forest);
    EXPECT_EQ(preview.pieceIDText(), forest.id);
    EXPECT_EQ(preview.secondsLeft(), 60);
    await(preview.revert(true));
    settle();
    // the second snapshot was taken after the first revert
    EXPECT_EQ(shownPictures(), (QList<QUrl>{earlier, earlier}));
}

TEST_F(DesktopPreviewTest, ASecondTryOnKeepsTheGalleryOutOfSight)
{
    tryOn(lake);
    // a quick pose: the first revert's second raise is still to come
    tryOn(forest);
    EXPECT_TRUE(windows.minimised);
    advance(1s);
    EXPECT_TRUE(windows.minimised) << windows.calls.join(u", ").toStdString();
    EXPECT_EQ(preview.pieceIDText(), forest.id);
}

TEST_F(DesktopPreviewTest, QuittingRevertsFirst)
{
    EXPECT_FALSE(preview.revertBeforeQuit());
    tryOn(lake);
    auto reverting = preview.revertBeforeQuit();
    ASSERT_TRUE(reverting);
    await(std::move(*reverting));
    EXPECT_EQ(shownPictures(), (QList<QUrl>{earlier, earlier}));
    EXPECT_FALSE(preview.isPreviewing());
}

TEST_F(DesktopPreviewTest, TheAudioStateIsKeptForTheRevertOnly)
{
    MixerFixtures::Harness h;
    h.load({}, {});
    preview.setMixer(h.mixer.get());
    tryOn(lake);
    EXPECT_TRUE(h.mixer->beforeDesktopPreview().has_value());
    preview.keep();
    EXPECT_FALSE(h.mixer->beforeDesktopPreview().has_value());
}

// A scene on trial is not the user's choice: until it is kept, the stored
// scene stays the one of before, which a start after a crash brings back.
TEST_F(DesktopPreviewTest, OnlyAKeptSceneIsStoredAsTheUsersOwn)
{
    const Piece meadow = scene(QStringLiteral("pre"), QStringLiteral("Pré"));
    // the scene each display is stored with, and the stored current scene
    const auto stored = [&] {
        QStringList ids;
        for (const auto &display : {kMain, kSide})
            ids.append(storedStates().value(display).pieceID);
        ids.append(defaults.string(QStringLiteral("currentPiece")).value_or(QString()));
        return ids;
    };
    const auto all = [](const QString &id) { return QStringList{id, id, id}; };
    struct Ending
    {
        const char *name;
        std::function<void()> run;
        QString stored;
    };
    const QList<Ending> endings{
        {"kept", [&] { preview.keep(); }, lake.id},
        {"reverted", [&] { await(preview.revert(true)); }, forest.id},
        {"counted down",
         [&] {
             tick(60);
             ASSERT_TRUE(waitUntil([&] { return noticeText().startsWith(QStringLiteral("Aperçu terminé")); }));
         },
         forest.id},
        {"another scene posed", [&] { ASSERT_TRUE(await(applyOn(meadow, {kMainDisplay, kSideDisplay}, true))); },
         meadow.id},
    };
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.name);
        ASSERT_TRUE(await(applyOn(forest, {kMainDisplay, kSideDisplay}, true)));
        tryOn(lake);
        ASSERT_TRUE(preview.isShown());
        // posing the tried scene by hand goes on with the try-on
        ASSERT_TRUE(await(applyOn(lake, {kMainDisplay, kSideDisplay}, true)));
        ASSERT_TRUE(preview.isShown());
        EXPECT_EQ(engine().currentPieceID(), lake.id);
        EXPECT_EQ(stored(), all(forest.id));

        ending.run();
        settle();
        EXPECT_FALSE(preview.isPreviewing());
        EXPECT_EQ(engine().currentPieceID(), ending.stored);
        EXPECT_EQ(stored(), all(ending.stored));
    }
}
