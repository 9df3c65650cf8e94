/*
 * Drives real QML scene cards in a window with synthetic mouse and key events, then checks the
 * outcome in the card's model, its QML items and the services behind them. A test first publishes
 * its pieces in the QML root context, then loads QML that refers to them by name, so that order
 * matters. Two kinds of time run side by side. Advancing the test clock moves the model's delays
 * by exact amounts, while spinning or waiting lets the event loop run in real time for fades,
 * image decoding and downloads.
 */
#include "CardServices.h"
#include "DesignFixture.h"

#include "Await.h"
#include "UI/Cards/PieceCardModel.h"
#include "UI/Cards/PieceMenuModel.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QQmlContext>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Adds half the item's size to its origin and maps that to scene coordinates, which the mouse
// events sent to the window use. A 320 × 200 card at (20, 20) gives (180, 120).
QPoint centerOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Real cards in a window of the test display, on the engine and the
// catalogue, with the interface clock in the test's hand.
class CardsOnScreenTest : public DesignFixture
{
protected:
    // The members are initialised before this body runs, so both services exist when their
    // pointers go into the context, and the names are in place before a test loads any QML.
    CardsOnScreenTest()
    {
        auto *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("testCatalog"), &services.catalog);
        // Two engines meet here: the plain `engine` is the fixture's QML engine, while
        // `services.engine` is the wallpaper service. The context only borrows the pointer; the
        // unique_ptr keeps ownership.
        context->setContextProperty(QStringLiteral("testEngine"), services.engine.get());
    }

    // Stores a copy of the piece under `name`. Changing the local piece afterwards does not reach
    // the QML, so finish editing it before calling this.
    void give(const QString &name, const Piece &piece)
    {
        engine->rootContext()->setContextProperty(name, QVariant::fromValue(piece));
    }

    // A card of `pieceName` at (20, 20), 320 × 200.
    QQuickItem *card(const QString &pieceName, const QString &extra = {})
    {
        // The piece name is inserted as a QML identifier, not as a string, so it must be the name
        // passed to give(). `extra` adds further property lines such as "compact: true", and adds
        // nothing when empty.
        auto *root = load(QStringLiteral("Item { PieceCard { objectName: \"card\"; x: 20; y: 20; width: 320; height: 200; "
                                         "piece: %1; catalog: testCatalog; engine: testEngine; %2 } }")
                              .arg(pieceName, extra),
                          {400, 280});
        // A failed load comes back as null, which is why the tests assert on the card before using
        // it.
        return root ? child(root, QStringLiteral("card")) : nullptr;
    }
    // The cast yields null when the property holds no PieceCardModel.
    static PieceCardModel *modelOf(QQuickItem *card)
    {
        return qobject_cast<PieceCardModel *>(card->property("model").value<QObject *>());
    }
    // from outside first: a pointer left there by the test before moves by no pixel
    void hover(QQuickItem *item)
    {
        leave();
        QTest::mouseMove(window.get(), centerOf(item));
    }
    // In the 400 × 280 window this is (398, 278), clear of a card made by card(), whose far corner
    // is at (340, 220).
    void leave() { QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2)); }
    // the opacity animations have run their course
    static void settle() { spin(400ms); }

    // The engine inside gets the fixture's clock by reference, so clock.advance() reaches it as
    // well as the cards.
    CardServices services{clock};
    // Building these two pieces writes their picture files, and the river's loop, to the cache
    // directory for every test. The loop holds only a line of text, enough where just the file's
    // presence counts.
    Piece lake = CardServices::scene(QStringLiteral("lac"), QStringLiteral("Le lac"));
    Piece river = CardServices::looping(QStringLiteral("riviere"), QStringLiteral("La rivière"));
};

TEST_F(CardsOnScreenTest, TheHoverLoopWaitsForThePointerToRest)
{
    give(QStringLiteral("river"), river);
    auto *c = card(QStringLiteral("river"));
    ASSERT_TRUE(c);
    auto *model = modelOf(c);
    ASSERT_TRUE(model);
    // The loop is offered as local because looping() has written its file to disk.
    EXPECT_EQ(model->localLoop(), *river.loop);

    hover(c);
    ASSERT_TRUE(c->property("hovering").toBool());
    // The two advances bracket the delay: nothing at 349 ms, the loop at 350 ms.
    clock.advance(349ms);
    EXPECT_FALSE(model->showHoverLoop());
    clock.advance(1ms);
    EXPECT_TRUE(model->showHoverLoop()) << "after 0.35 s of rest";
    auto *layer = child(c, QStringLiteral("hoverLoop"));
    ASSERT_TRUE(layer);
    auto *preview = qvariant_cast<QObject *>(layer->property("item"));
    ASSERT_TRUE(preview) << "the loop's layer is built";
    EXPECT_EQ(preview->property("source").toUrl(), *river.loop);

    leave();
    // The model drops the loop at once, but the layer stays active until its fade ends, hence the
    // real-time wait before it is checked.
    EXPECT_FALSE(model->showHoverLoop());
    settle();
    EXPECT_FALSE(layer->property("active").toBool()) << "the layer goes once faded out";

    // leaving early and coming back starts the wait again
    hover(c);
    clock.advance(200ms);
    leave();
    clock.advance(200ms);
    hover(c);
    // By now the pointer has spent 400 ms over the card in two visits, more than the 350 ms
    // needed, yet only 200 ms since it came back. The next 150 ms complete the second visit's own
    // wait.
    clock.advance(200ms);
    EXPECT_FALSE(model->showHoverLoop());
    clock.advance(150ms);
    EXPECT_TRUE(model->showHoverLoop());

    // off screen: no loop, and hovering keeps its value
    c->setVisible(false);
    // Nothing is waited for between hiding the card and these checks: both the loop and the
    // thumbnail must go within the call that hides it.
    EXPECT_FALSE(model->showHoverLoop());
    EXPECT_TRUE(model->thumbnail().isEmpty()) << "a card out of view holds no picture";
}

TEST_F(CardsOnScreenTest, NoHoverLoopForAStillOrALoopNotOnDiskOrUnderReduceMotion)
{
    // Copied from the river so that it still has a loop set. Only the file behind that loop is
    // absent, which separates this case from the lake, which has no loop at all.
    auto away = river;
    away.id = QStringLiteral("ailleurs");
    away.loop = CardServices::cacheFile(QStringLiteral("scenes/ailleurs/loop.mp4"));
    give(QStringLiteral("lake"), lake);
    give(QStringLiteral("away"), away);
    give(QStringLiteral("river"), river);
    for (const auto &name : {QStringLiteral("lake"), QStringLiteral("away")}) {
        auto *c = card(name);
        ASSERT_TRUE(c);
        hover(c);
        // A full second is well past the 350 ms delay, so a loop that still does not show is
        // refused, not merely late.
        clock.advance(1s);
        EXPECT_FALSE(modelOf(c)->showHoverLoop()) << name.toStdString();
        leave();
        // The parent is the root Item built by card(); deleting it takes the card with it, so the
        // next round starts with one card in the window.
        delete c->parentItem();
    }

    // Uses the river, whose loop is on disk and would otherwise play, so the motion setting alone
    // accounts for the result.
    motion.setReduceMotion(true);
    auto *c = card(QStringLiteral("river"));
    ASSERT_TRUE(c);
    hover(c);
    clock.advance(1s);
    EXPECT_FALSE(modelOf(c)->showHoverLoop());
    EXPECT_EQ(child(c, QStringLiteral("still"))->property("imageScale").toDouble(), 1) << "no zoom";
}

TEST_F(CardsOnScreenTest, TheHeartTogglesTheFavouriteWithoutANotice)
{
    give(QStringLiteral("lake"), lake);
    auto *c = card(QStringLiteral("lake"));
    ASSERT_TRUE(c);
    auto *model = modelOf(c);
    auto *heart = child(c, QStringLiteral("heart"));
    ASSERT_TRUE(heart);
    settle();
    EXPECT_FALSE(heart->isVisible()) << "hidden until hovered";

    hover(c);
    settle();
    ASSERT_TRUE(heart->isVisible());
    EXPECT_EQ(model->favoriteText(), QStringLiteral("Ajouter aux favoris"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(heart));
    EXPECT_TRUE(services.catalog.favorites().contains(lake.id));
    EXPECT_EQ(model->favoriteText(), QStringLiteral("Retirer des favoris"));
    EXPECT_TRUE(model->favBounce());
    // The bounce lasts 250 ms on the test clock: still on at 249 ms, off one millisecond later.
    clock.advance(249ms);
    EXPECT_TRUE(model->favBounce());
    clock.advance(1ms);
    EXPECT_FALSE(model->favBounce());
    EXPECT_FALSE(services.engine->notice()) << "no notice from the heart";
    EXPECT_EQ(child(c, QStringLiteral("heartIcon"))->property("name").toString(), QStringLiteral("ic-favoris-plein"));

    // a favourite shows its heart without hover
    leave();
    settle();
    EXPECT_TRUE(heart->isVisible());
    EXPECT_EQ(heart->opacity(), 1);

    // under reduce motion the heart does not bounce
    motion.setReduceMotion(true);
    hover(c);
    // No settling is needed before this click, as the heart is already visible for a favourite.
    // The click removes the favourite again.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(heart));
    EXPECT_FALSE(services.catalog.favorites().contains(lake.id));
    EXPECT_FALSE(model->favBounce());
}

TEST_F(CardsOnScreenTest, CompactDropsLabelAndHeartAndMovesTheBadge)
{
    give(QStringLiteral("river"), river);
    // Made a favourite before loading, since a favourite's heart would normally show even without
    // hover. That makes its absence in compact mode meaningful.
    services.catalog.toggleFavorite(river.id);
    auto *c = card(QStringLiteral("river"), QStringLiteral("compact: true"));
    ASSERT_TRUE(c);
    settle();
    EXPECT_FALSE(child(c, QStringLiteral("label"))->isVisible());
    EXPECT_FALSE(child(c, QStringLiteral("heart"))->isVisible()) << "not even for a favourite";
    auto *badge = child(c, QStringLiteral("badge"));
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->property("title").toString(), QStringLiteral("Animée"));
    EXPECT_EQ(badge->x(), 6);
    // The compact badge sits 6 pixels from the bottom left corner, so in a card 200 high its lower
    // edge is at 194.
    EXPECT_EQ(badge->y() + badge->height(), c->height() - 6);

    // The same live card is switched back, which checks that the layout follows the property and
    // is not fixed at creation.
    c->setProperty("compact", false);
    settle();
    EXPECT_EQ(badge->x(), 10);
    EXPECT_EQ(badge->y(), 10);
    EXPECT_TRUE(child(c, QStringLiteral("label"))->isVisible());
    EXPECT_TRUE(child(c, QStringLiteral("heart"))->isVisible()) << "the favourite's heart";
}

TEST_F(CardsOnScreenTest, ASkyChangeLoadsTheNewThumbnailWithTheShimmerMeanwhile)
{
    const auto rainy = CardServices::living(QStringLiteral("port"), QStringLiteral("Le port"));
    give(QStringLiteral("rainy"), rainy);
    auto *c = card(QStringLiteral("rainy"));
    ASSERT_TRUE(c);
    auto *model = modelOf(c);
    auto *still = child(c, QStringLiteral("still"));
    ASSERT_TRUE(waitUntil([&] { return still->property("hasImage").toBool(); }));
    const auto first = model->thumbnail();
    // decoded at the size shown: the 640 × 360 thumbnail covers the 320 × 200 card
    const auto decoded = still->property("decodedSize").toSizeF();
    // Covering 320 × 200 from 640 × 360 takes the larger of the two scales, 200 / 360. At a device
    // pixel ratio of 1 that decodes to about 356 × 200, so the height matches the card and the
    // width stays below 640.
    EXPECT_NEAR(decoded.height(), 200 * still->window()->devicePixelRatio(), 1);
    EXPECT_LT(decoded.width(), 640);

    QList<QUrl> seen;
    // Records the value at each change, because the empty thumbnail between the two pictures could
    // be gone before a later read.
    QObject::connect(model, &PieceCardModel::thumbnailChanged, model, [&] { seen.append(model->thumbnail()); });
    // The weather and moment must match the key under which living() stored its second still; that
    // match is what makes the card change picture.
    services.sky().setOverride(Sky{Weather::pluie, DayMoment::jour});
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_TRUE(seen.first().isEmpty()) << "the shimmer shows first";
    EXPECT_FALSE(still->property("hasImage").toBool());
    ASSERT_TRUE(waitUntil([&] { return !model->thumbnail().isEmpty(); }));
    EXPECT_NE(model->thumbnail(), first);
    // living() named the rainy still pluie.jpg, and the thumbnail's file name carries that part
    // on, which tells the two pictures apart.
    EXPECT_TRUE(model->thumbnail().fileName().contains(QStringLiteral("pluie"))) << model->thumbnail().toString().toStdString();
    // decoded off the interface thread: not there in the turn that set it
    EXPECT_FALSE(still->property("hasImage").toBool());
    ASSERT_TRUE(waitUntil([&] { return still->property("hasImage").toBool(); }));
}

TEST_F(CardsOnScreenTest, AMissingThumbnailKeepsTheShimmer)
{
    auto gone = lake;
    gone.id = QStringLiteral("disparu");
    // The path lies in the cache directory but no file is written there and no download is
    // registered for it.
    gone.still = CardServices::cacheFile(QStringLiteral("scenes/disparu/still.jpg"));
    give(QStringLiteral("gone"), gone);
    auto *c = card(QStringLiteral("gone"));
    ASSERT_TRUE(c);
    // A fixed wait, since there is no event to wait for when the point is that no picture arrives.
    spin(300ms);
    EXPECT_TRUE(modelOf(c)->thumbnail().isEmpty());
    auto *still = child(c, QStringLiteral("still"));
    EXPECT_FALSE(still->property("hasImage").toBool());
    // The shimmer is found by position, as the third child of the still, so reordering the
    // children in the QML breaks this check.
    EXPECT_TRUE(evaluate(still, QStringLiteral("children[2].visible && children[2].sweeping")).toBool());
}

TEST_F(CardsOnScreenTest, PostedAndPosingCards)
{
    give(QStringLiteral("lake"), lake);
    auto *c = card(QStringLiteral("lake"));
    ASSERT_TRUE(c);
    auto *badge = child(c, QStringLiteral("badge"));
    EXPECT_FALSE(badge->isVisible()) << "a still scene has no badge";
    // Waits for the pose to finish. The card loaded earlier must then show its badge without being
    // reloaded.
    ASSERT_TRUE(services.post(lake));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->property("title").toString(), QStringLiteral("Posée"));
    EXPECT_FALSE(child(c, QStringLiteral("progress"))->isVisible());

    // another scene waits for its still: its card shows the bar at its minimum, this one none
    auto far = CardServices::scene(QStringLiteral("loin"), QStringLiteral("Au loin"));
    // scene() has just written this still, so it is removed to force a download. The server
    // accepts the request but never answers, which holds the pose in its waiting phase.
    QFile::remove(far.still.toLocalFile());
    services.serve(far.still, QByteArray(4000, 'x'), LoopbackHttpServer::Behaviour::NeverAnswer);
    give(QStringLiteral("far"), far);
    auto *root = load(QStringLiteral("Row { spacing: 10; PieceCard { objectName: \"far\"; width: 200; height: 125; piece: far; catalog: testCatalog; engine: testEngine }"
                                     " PieceCard { objectName: \"lake\"; width: 200; height: 125; piece: lake; catalog: testCatalog; engine: testEngine } }"),
                      {420, 140});
    // Started without awaiting it, as it cannot complete here; the cards are examined while it is
    // pending.
    auto posing = services.engine->apply(far, services.displays.displays(), &services.catalog.downloader(), true);
    ASSERT_TRUE(waitUntil([&] { return services.engine->applyPhase().has_value(); }));
    auto *farCard = child(root, QStringLiteral("far"));
    EXPECT_EQ(child(farCard, QStringLiteral("badge"))->property("title").toString(), QStringLiteral("Pose…"));
    ASSERT_TRUE(child(farCard, QStringLiteral("progress"))->isVisible());
    spin(300ms);
    // The minimum is 8 % of the card's width: 16 pixels out of 200.
    EXPECT_NEAR(child(farCard, QStringLiteral("progressFill"))->width(), 200 * 0.08, 0.5);
    EXPECT_FALSE(child(child(root, QStringLiteral("lake")), QStringLiteral("progress"))->isVisible());
}

TEST_F(CardsOnScreenTest, KeysOpenAndPoseOnlyTheFocusedCard)
{
    give(QStringLiteral("lake"), lake);
    auto *root = load(QStringLiteral(R"(
FocusScope {
    width: 400; height: 280
    property int opened: 0
    property int posed: 0
    property int reachedParent: 0
    Keys.onPressed: (event) => reachedParent++
    PieceCard {
        id: card
        objectName: "card"
        width: 320; height: 200
        focus: true
        activeFocusOnTab: true
        piece: lake; catalog: testCatalog; engine: testEngine
        CardKeys { target: card; onOpen: card.parent.opened++; onPose: card.parent.posed++ }
    }
})"),
                      {400, 280});
    ASSERT_TRUE(root);
    // An item gets active focus only in an active window, so activation is requested first and the
    // focus then waited for.
    window->requestActivate();
    auto *c = child(root, QStringLiteral("card"));
    c->forceActiveFocus();
    ASSERT_TRUE(waitUntil([&] { return c->hasActiveFocus(); }));
    const auto count = [&](const char *name) { return root->property(name).toInt(); };
    // Key events are built by hand because QTest's key helpers cannot set the auto-repeat flag.
    // sendEvent delivers them synchronously, so the counters can be read straight after.
    const auto press = [&](int key, Qt::KeyboardModifiers mods, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(window.get(), &event);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(window.get(), &release);
    };
    press(Qt::Key_Return, Qt::NoModifier);
    press(Qt::Key_Space, Qt::NoModifier);
    // Control changes the meaning of Return only: with Space the card still opens.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(count("opened"), 3);
    EXPECT_EQ(count("posed"), 0);
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(count("posed"), 1);
    EXPECT_EQ(count("reachedParent"), 0) << "a handled press goes no further";
    press(Qt::Key_Return, Qt::NoModifier, true);
    EXPECT_EQ(count("opened"), 3) << "not on repeats";
    press(Qt::Key_A, Qt::NoModifier);
    // The parent counts presses, not releases, so the repeated Return and the A add one each.
    EXPECT_EQ(count("reachedParent"), 2) << "the repeat and another key go on";
}

TEST_F(CardsOnScreenTest, TheMenuOpensOnARightClickAndShiftF10)
{
    give(QStringLiteral("lake"), lake);
    auto *root = load(QStringLiteral(R"(
Item {
    width: 400; height: 280
    PieceCard {
        id: card
        objectName: "card"
        width: 320; height: 200
        focus: true
        piece: lake; catalog: testCatalog; engine: testEngine
        PieceContextMenu { objectName: "menu"; piece: lake; catalog: testCatalog; engine: testEngine }
    }
})"),
                      {400, 280});
    ASSERT_TRUE(root);
    auto *c = child(root, QStringLiteral("card"));
    auto *menuHost = child(root, QStringLiteral("menu"));
    // made on the first request only
    EXPECT_EQ(menuHost->property("menu").value<QObject *>(), nullptr);
    QTest::mouseClick(window.get(), Qt::RightButton, {}, centerOf(c));
    auto *menu = menuHost->property("menu").value<QObject *>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    auto *model = qobject_cast<PieceMenuModel *>(menuHost->property("model").value<QObject *>());
    EXPECT_EQ(model->poseTitle(), QStringLiteral("Mettre en fond d'écran"));
    // The menu is known here only as a QObject, so its QML method is called by name.
    QMetaObject::invokeMethod(menu, "close");
    // the first menu fully gone, the window active again, before the key
    ASSERT_TRUE(waitUntil([&] { return !menu->property("visible").toBool() && !menu->property("opened").toBool(); }));

    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
    c->forceActiveFocus();
    ASSERT_TRUE(waitUntil([&] { return c->hasActiveFocus(); }));
    // The key goes to the item with active focus, which is why the card is focused again first.
    // The wait then watches the same menu object, so the second request must reopen the first
    // menu, not build another.
    QTest::keyClick(window.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
}
