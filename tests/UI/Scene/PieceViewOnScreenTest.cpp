/*
 * Drives the real QML page in a 1280 by 800 window and checks it through window pixels, item
 * properties and the explorer's state. Each test builds a Piece, opens it with openPage(), then
 * sends keys and clicks to the window or calls the explorer directly. Colours are the evidence:
 * each picture is one flat colour, so a pixel of a grabbed window tells which one is shown.
 * Changes reach the screen over several frames, so the tests wait on a condition before they look.
 * openPage() has to come first, because explorerOf() and contemplation() read from the page it
 * stores.
 */
#include "../DesignFixture.h"
#include "../TextFit.h"
#include "SceneFixture.h"

#include "VideoLoopFiles.h"
#include "Platform/Linux/FfmpegVideoLoopers.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"

#include <QDir>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <iostream>

using namespace std::chrono_literals;

// The real page in a window named as the gallery, over the engine and the
// catalogue of the test, with pictures and a loop made here.
class PieceViewOnScreenTest : public SceneFixture, public DesignSetup
{
protected:
    PieceViewOnScreenTest()
    {
        // The loopers are handed over through a static call before a test loads its page, so the
        // page finds them from the start.
        SharedVideoLoopers::provide(&shared);
        window->setObjectName(QStringLiteral("gallery"));
    }
    // Withdraws the shared loopers before the member itself goes: members are destroyed after this
    // body, and the static pointer would otherwise outlive what it points to.
    ~PieceViewOnScreenTest() override { SharedVideoLoopers::provide(nullptr); }

    // Loads the page, gives it the engine and catalogue, takes keyboard focus, then sets the piece
    // and waits for its first preview. Returns null after recording a failure when the page
    // doesn't load, which is why callers wrap it in ASSERT_TRUE.
    QQuickItem *openPage(const Piece &piece, QSize size = {1280, 800})
    {
        // the panel's look follows the interface's, as the gallery root sets it
        page = load(QStringLiteral("PieceView { anchors.fill: parent; focus: true; Environment.interfaceClaire: Theme.light }"),
                    size);
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        // Both bases have a member called engine, so the name needs its base: here the wallpaper
        // engine, elsewhere DesignSetup's QML engine.
        page->setProperty("wallpaper", QVariant::fromValue<QObject *>(&SceneFixture::engine()));
        page->setProperty("catalog", QVariant::fromValue<QObject *>(&catalog));
        // Key events need an active window and an item with focus, so both are settled before a
        // test types.
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page->forceActiveFocus();
        explorerOf()->setPiece(piece);
        EXPECT_TRUE(waitUntil([&] { return explorerOf()->hasPreview(); }));
        spin(400ms); // the panel's entrance
        return page;
    }
    PieceExplorer *explorerOf() const { return page->property("explorer").value<PieceExplorer *>(); }
    bool contemplation() const { return page->property("contemplation").toBool(); }

    // Writes the window as a PNG under the build directory, or the temporary one when the variable
    // is unset, then checks that the texts fit. A failed ASSERT leaves only this method, and the
    // calling test goes on.
    void save(const QString &name)
    {
        const auto folder =
            qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/scene");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto file = folder + u'/' + name + QStringLiteral(".png");
        ASSERT_TRUE(grab().save(file));
        std::cout << "scene page: " << file.toStdString() << std::endl;
        // what it shows is whole and apart
        const QStringList faults = TextFit::faults(window->contentItem(), {
            {"momentTitle", "a moment's name holds one line under its picture"},
        });
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << '\n' << faults.join(u'\n').toStdString();
    }

    // Four moments, each with its own colour, so a single pixel names the moment on screen.
    Piece seriesScene()
    {
        Piece p = scene(QStringLiteral("baie"), QStringLiteral("La baie au fil du jour"));
        const QList<std::pair<QString, QColor>> moments{{"aube", QColor(0xE8, 0x9F, 0x71)},
                                                         {"jour", QColor(0x4F, 0x9D, 0xD8)},
                                                         {"soir", QColor(0xB0, 0x4A, 0x5A)},
                                                         {"nuit", QColor(0x1B, 0x25, 0x4A)}};
        // Fractions run 0.25, 0.45, 0.65 and 0.85, and only the last moment, "nuit", gets the
        // final flag.
        for (int i = 0; i < moments.size(); ++i)
            p.moments.append({picture(QStringLiteral("scenes/baie/%1.png").arg(moments.at(i).first), moments.at(i).second),
                              moments.at(i).first, 0.25 + 0.2 * i, i == 3});
        return p;
    }

    // The shared loopers keep using these, so this member is declared first and therefore
    // destroyed after them.
    Platform::FfmpegVideoLoopers loopers{Platform::Clock::system()};
    SharedVideoLoopers shared{loopers};
    QQuickItem *page = nullptr;
};

// With one still and no moments or variants, the page has nothing to step through or choose from,
// so the edge zones are hidden and the card's place stays inactive.
TEST_F(PieceViewOnScreenTest, AStillSceneShowsItsCaptionAloneAndNoEdgeZones)
{
    Piece still = scene(QStringLiteral("roc"), QStringLiteral("Le rocher"));
    still.still = picture(QStringLiteral("scenes/roc/still.png"), QColor(0x6A, 0x8F, 0x5B));
    ASSERT_TRUE(openPage(still));
    save(QStringLiteral("still"));
    EXPECT_FALSE(child(page, QStringLiteral("edgeNext"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("edgePrevious"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("cardPlace"))->property("active").toBool());
    const QImage shot = grab();
    // The point is at mid width near the top; the tolerance of 6 per channel absorbs small
    // rendering differences.
    EXPECT_TRUE(near(shot.pixelColor(640, 100), QColor(0x6A, 0x8F, 0x5B), 6));
    // the arrows pass: there is nothing to step to
    QTest::keyClick(window.get(), Qt::Key_Right);
    // The key must not turn the position into a manual one, even though there is nowhere to go.
    EXPECT_FALSE(explorerOf()->isManualPosition());
}

TEST_F(PieceViewOnScreenTest, ASeriesStepsWithTheKeysAndTheEdgeZones)
{
    ASSERT_TRUE(openPage(seriesScene()));
    auto *explorer = explorerOf();
    // Starts on the last moment, so the next step has to wrap round to the first.
    explorer->choosePosition(QStringLiteral("nuit"));
    ASSERT_TRUE(waitUntil([&] { return near(grab().pixelColor(640, 100), QColor(0x1B, 0x25, 0x4A), 8); }));
    save(QStringLiteral("series"));

    auto *next = child(page, QStringLiteral("stepNext"));
    ASSERT_TRUE(next);
    EXPECT_TRUE(child(page, QStringLiteral("edgeNext"))->isVisible());
    // The tooltip shows the moment's display name, "aurore", while the explorer calls the same
    // moment "aube".
    EXPECT_EQ(evaluate(next, QStringLiteral("ToolTip.text")).toString(), QStringLiteral("Moment suivant : aurore (→)"));
    // The zone counts as visible while its button is fully transparent, so the fade is checked by
    // opacity and not by visibility.
    EXPECT_EQ(next->opacity(), 0); // until the pointer comes

    // → steps once, the shown still follows
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(explorer->previewPosition(), "aube");
    ASSERT_TRUE(waitUntil([&] { return near(grab().pixelColor(640, 100), QColor(0xE8, 0x9F, 0x71), 8); }));
    // Shift leaves the arrow working, whereas Control, Alt and Meta must leave the position at
    // "jour".
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(explorer->previewPosition(), "jour");
    for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        QTest::keyClick(window.get(), Qt::Key_Right, modifier);
    EXPECT_EQ(explorer->previewPosition(), "jour");
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(explorer->previewPosition(), "aube");

    // the edge zone shows its button under the pointer and steps
    const QPoint zone = child(page, QStringLiteral("edgeNext"))->mapToScene(QPointF(32, 80)).toPoint();
    QTest::mouseMove(window.get(), zone);
    // The button fades in, so the click waits until it is nearly opaque.
    ASSERT_TRUE(waitUntil([&] { return next->opacity() > 0.9; }));
    const QPoint button = next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button);
    EXPECT_EQ(explorer->previewPosition(), "jour");
}

// Space enters the full frame. The first Escape leaves it without closing, the second asks to
// close, and the third adds nothing, so the count ends at 1.
TEST_F(PieceViewOnScreenTest, SpaceAndEscapeSwitchTheFullFrameThenCloseOnce)
{
    ASSERT_TRUE(openPage(seriesScene()));
    // The signal belongs to the QML page and not to QQuickItem, so the spy has to name it with the
    // string form.
    QSignalSpy closed(page, SIGNAL(closeRequested()));
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_TRUE(contemplation());
    // The panel leaves after the property has changed, hence the wait before the picture is saved.
    ASSERT_TRUE(waitUntil([&] { return !child(page, QStringLiteral("panelColumn"))->isVisible(); }));
    save(QStringLiteral("full-frame"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(contemplation());
    EXPECT_EQ(closed.count(), 0);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
}

// The same click has two meanings: with a text field in focus it only takes the focus away, and
// without one it switches to the full frame.
TEST_F(PieceViewOnScreenTest, AClickOnTheArtworkWhileEditingOnlyEndsTheEditing)
{
    ASSERT_TRUE(openPage(seriesScene()));
    QQmlComponent component(DesignSetup::engine.get());
    // The field covers x from 400 to 600 near the top, clear of the clicks at (640, 200).
    component.setData("import QtQuick.Controls\nTextField { x: 400; y: 20; width: 200 }", QUrl());
    auto *field = qobject_cast<QQuickItem *>(component.create());
    ASSERT_TRUE(field);
    // This sets the visual parent only. The object from create() still belongs to the test, which
    // deletes it at the end.
    field->setParentItem(window->contentItem());
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    // typing: the arrows and the space edit the text
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_FALSE(contemplation());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(640, 200));
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(contemplation());
    // Nothing is being edited any more, so the identical click now reaches the artwork.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(640, 200));
    EXPECT_TRUE(contemplation());
    delete field;
}

// Width decides the stacking and height the scrolling: 560 wide stacks the card under the caption,
// 800 high still holds the panel, and 200 high makes it scroll.
TEST_F(PieceViewOnScreenTest, NarrowPutsTheCardUnderTheCaptionAndLowScrollsThePanel)
{
    ASSERT_TRUE(openPage(seriesScene(), {1280, 800}));
    EXPECT_FALSE(page->property("stacked").toBool());
    // The layout follows the resize later, so positions are read only once the page reports itself
    // stacked.
    window->resize(560, 800);
    ASSERT_TRUE(waitUntil([&] { return page->property("stacked").toBool(); }));
    auto *caption = child(page, QStringLiteral("captionPlace"));
    auto *card = child(page, QStringLiteral("cardPlace"));
    EXPECT_GE(card->y(), caption->y() + caption->height());
    EXPECT_EQ(card->x(), 0);
    spin(100ms);
    save(QStringLiteral("series-narrow"));
    EXPECT_FALSE(child(page, QStringLiteral("panel"))->property("scrolls").toBool());
    window->resize(560, 200);
    ASSERT_TRUE(waitUntil([&] { return child(page, QStringLiteral("panel"))->property("scrolls").toBool(); }));
    EXPECT_TRUE(child(page, QStringLiteral("panelScroller"))->property("interactive").toBool());
}

// The still is there first; the loop's layer becomes opaque once frames arrive and the clock has
// moved on.
TEST_F(PieceViewOnScreenTest, ALoopScenePlaysItsLoopOverTheStill)
{
    Piece loop = scene(QStringLiteral("vague"), QStringLiteral("La vague"));
    loop.still = picture(QStringLiteral("scenes/vague/still.png"), QColor(0x20, 0x40, 0x60));
    // The clip is written inside the downloader's cache directory, beside the still's scene
    // folder, and the piece refers to it by a local file address.
    const QString clip = Downloader::cacheDirectory().value() + QStringLiteral("/scenes/vague/loop.mov");
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(clip, 2, 30, QStringLiteral("640x360")));
    loop.loop = QUrl::fromLocalFile(clip);
    ASSERT_TRUE(openPage(loop));
    EXPECT_EQ(explorerOf()->stateLoop(), loop.loop);
    auto *output = child(page, QStringLiteral("loopLayer0"));
    ASSERT_TRUE(output);
    auto *sink = output->property("videoSink").value<QVideoSink *>();
    // A valid frame in the sink shows that decoding has really begun, before any time is added for
    // the fade.
    ASSERT_TRUE(waitUntil([&] { return sink->videoFrame().isValid(); }));
    // The fade follows the design clock, which moves only when told to; without this step the wait
    // for full opacity could run out.
    DesignSetup::clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return output->opacity() == 1; }));
    spin(200ms);
    save(QStringLiteral("loop"));
    // the middle the view shows, at the clip's own pixels: never enlarged
    const QSize frame = sink->videoFrame().size();
    // The full height is kept and the width cut to the output's shape: an output of 1280 by 800
    // has a ratio of 1.6, which gives 360 × 1.6 = 576 pixels out of 640.
    EXPECT_EQ(frame.height(), 360);
    EXPECT_LE(frame.width(), 640);
    EXPECT_NEAR(double(frame.width()) / frame.height(), output->width() / output->height(), 0.01);
    EXPECT_EQ(shared.looperCount(), 1);
    // paused from the caption's button: the loop stops moving
    explorerOf()->setLoopPaused(true);
    EXPECT_FALSE(child(page, QStringLiteral("loop"))->property("item").value<QQuickItem *>()->property("playing").toBool());
}

// Follows one scene through three stages: following the day, exploring a rainy evening, and pinned
// to the desktop. The caption's note, buttons and badges must change at each.
TEST_F(PieceViewOnScreenTest, TheCaptionAndTheVariantCardFollowExploreAndPin)
{
    Piece living = seriesScene();
    // Only two pairs of weather and moment get a variant picture, and each colour differs from the
    // plain moments.
    living.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("soir")),
                         picture(QStringLiteral("scenes/baie/pluie-soir.png"), QColor(0x3A, 0x4B, 0x66)));
    living.states.insert(Piece::stateKey(Weather::neige, QStringLiteral("nuit")),
                         picture(QStringLiteral("scenes/baie/neige-nuit.png"), QColor(0xC8, 0xD0, 0xE0)));
    ASSERT_TRUE(openPage(living));
    auto *explorer = explorerOf();
    auto *note = child(page, QStringLiteral("stateNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->property("text").toString().startsWith(QStringLiteral("Heures fixes.")));
    EXPECT_TRUE(child(page, QStringLiteral("liveMark"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("pinButton"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("livingBadge"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("loopBadge"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("statusLine"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("tryOnButton"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("screenMenu"))->isVisible());
    spin(200ms);
    save(QStringLiteral("caption-following"));
    {
        // the displays' menu opens whole inside the window
        auto *screens = child(page, QStringLiteral("screenMenu"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, screens->mapToScene(QPointF(screens->width() / 2, screens->height() / 2)).toPoint());
        // A menu is a QObject but not an item, so it is looked up with findChild.
        QObject *menu = screens->findChild<QObject *>(QStringLiteral("screenMenuItems"));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        spin(300ms);
        const QStringList faults = TextFit::menuFaults(menu);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        save(QStringLiteral("screen-menu"));
        QMetaObject::invokeMethod(menu, "close");
        // An open menu would take the later clicks and cover the page, so it has to be gone before
        // exploring starts.
        ASSERT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    }

    explorer->chooseWeather(Weather::pluie);
    explorer->choosePosition(QStringLiteral("soir"));
    // Rain at "soir" has red 0x3A where the plain "soir" picture has 0xB0, so a match within 8
    // proves that the variant is shown.
    ASSERT_TRUE(waitUntil([&] { return near(grab().pixelColor(640, 100), QColor(0x3A, 0x4B, 0x66), 8); }));
    EXPECT_EQ(note->property("text").toString(),
              QStringLiteral("Aperçu libre · « Mettre en fond d'écran » conservera le suivi solaire réel."));
    auto *pin = child(page, QStringLiteral("pinButton"));
    EXPECT_TRUE(pin->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("realSkyReset"))->isVisible());
    spin(200ms);
    save(QStringLiteral("caption-exploring"));

    // the pin poses the scene and forces the state: the posted pill and the status line
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      pin->mapToScene(QPointF(pin->width() / 2, pin->height() / 2)).toPoint());
    // Posing the scene takes time after the click; the rest of the caption is read once the
    // explorer reports the state as forced.
    ASSERT_TRUE(waitUntil([&] { return explorer->forceOnDesktop(); }));
    spin(300ms);
    EXPECT_TRUE(child(page, QStringLiteral("postedPill"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("tryOnButton"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("removeButton"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("statusLine"))->isVisible());
    EXPECT_EQ(pin->property("visible").toBool(), true);
    save(QStringLiteral("caption-pinned"));
}

// The shortcut does the same work as the pose button, which then gives way to the posted pill and
// the status line.
TEST_F(PieceViewOnScreenTest, CtrlReturnPosesTheSceneAndTheCaptionSaysWhereItIs)
{
    Piece still = scene(QStringLiteral("roc"), QStringLiteral("Le rocher"));
    still.still = picture(QStringLiteral("scenes/roc/still.png"), QColor(0x6A, 0x8F, 0x5B));
    ASSERT_TRUE(openPage(still));
    EXPECT_FALSE(child(page, QStringLiteral("cardPlace"))->property("active").toBool());
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    // Both conditions count: the scene may already be current while the engine is still applying
    // it.
    ASSERT_TRUE(waitUntil([&] { return explorerOf()->isCurrent() && !SceneFixture::engine().isApplying(); }));
    spin(300ms);
    EXPECT_TRUE(child(page, QStringLiteral("postedPill"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("poseButton"))->isVisible());
    auto *status = child(page, QStringLiteral("statusLine"));
    EXPECT_TRUE(status->isVisible());
    save(QStringLiteral("caption-posted"));
}
