/*
 * Draws a sheet of scene cards, sliders, volume rows and a rail in a window, grabs it in the light
 * scheme and in the dark one, and saves both grabs side by side as a PNG. The pieces are built in
 * C++ and published as context properties first; the QML text, loaded afterwards, finds them by
 * those names. One piece is posted and another left waiting for its download before the load, so
 * the cards appear with the engine in that state. The checks bear on the services, the background
 * colour and the rail's overflow.
 */
#include "CardServices.h"
#include "DesignFixture.h"

#include "Await.h"

#include <QDir>
#include <QPainter>
#include <QQmlContext>
#include <QTest>

#include <iostream>

using namespace std::chrono_literals;

namespace {

// Scene cards in every state, then the sliders, the volume rows and a rail,
// on the window's background.
const char *kSheet = R"(
Rectangle {
    id: sheet
    width: 1060; height: 860
    color: Theme.colors.bg
    Environment.interfaceClaire: Theme.light
    property url picture

    Column {
        x: 20; y: 20; spacing: 16
        Grid {
            columns: 4; spacing: 16
            PieceCard { width: 240; height: 150; piece: lake; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 240; height: 150; piece: harbour; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 240; height: 150; piece: river; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 240; height: 150; piece: dune; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 240; height: 150; piece: posted; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 240; height: 150; piece: far; catalog: testCatalog; engine: testEngine }
            PieceCard { objectName: "hovered"; width: 240; height: 150; piece: meadow; catalog: testCatalog; engine: testEngine; isSelected: true }
            PieceCard { width: 240; height: 150; piece: gone; catalog: testCatalog; engine: testEngine; isFocused: true }
        }
        Row {
            spacing: 16
            PieceCard { width: 176; height: 110; compact: true; piece: river; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 176; height: 110; compact: true; piece: posted; catalog: testCatalog; engine: testEngine }
            PieceCard { width: 176; height: 110; compact: true; piece: harbour; catalog: testCatalog; engine: testEngine; isSelected: true }
            Item {
                width: 176; height: 110
                Environment.rayonMontre: "Vivants"
                PieceCard { anchors.fill: parent; piece: livingLoop; catalog: testCatalog; engine: testEngine }
            }
            Item {
                width: 176; height: 110
                Environment.rayonMontre: "Animés"
                PieceCard { anchors.fill: parent; piece: river; catalog: testCatalog; engine: testEngine }
            }
        }
        Row {
            spacing: 24
            Column {
                spacing: 14; width: 300
                LineSlider { width: 300; value: 0.3; label: "Plain" }
                LineSlider { objectName: "ringed"; width: 300; value: 0.62; label: "Focused" }
                LineSlider { width: 300; value: 0.4; label: "Disabled"; enabled: false }
                VolumeControl { width: 300; symbol: "music.note"; label: "Musique"; value: 0.7 }
                VolumeControl { width: 300; symbol: "waveform"; label: "Sons"; value: 0.456; labelled: true }
                VolumeControl { width: 300; symbol: "waveform"; label: "Pluie"; value: 0.25; labelled: true; on: false }
            }
            Item {
                width: 300; height: 190
                SceneImage { anchors.fill: parent; source: sheet.picture }
                Veil { anchors.fill: parent }
                Column {
                    x: 16; y: 70; spacing: 14; width: 268
                    LineSlider { width: 268; value: 0.7; onImage: true; label: "On image" }
                    VolumeControl { width: 268; symbol: "music.note"; label: "Musique"; value: 0.5; onImage: true; labelled: true }
                    VolumeControl { width: 268; symbol: "waveform"; label: "Sons"; value: 0.3; onImage: true; on: false }
                }
            }
        }
        Rail {
            objectName: "rail"
            width: 1000
            items: railPieces
            spacing: 12
            delegate: PieceCard { required property var modelData; width: 176; height: 110; compact: true; piece: modelData; catalog: testCatalog; engine: testEngine }
        }
    }
}
)";

} // namespace

// Adds the card services to the fixture's window and QML engine. Two things are called engine
// here: the bare name is the QML engine, while services.engine applies the pieces and is what the
// sheet sees as testEngine.
class CardsSheetOnScreenTest : public DesignFixture
{
protected:
    // Puts a piece in the root context under the identifier the sheet uses. The variant holds a
    // copy, so a change made to the C++ piece after this call does not reach the cards.
    void give(const QString &name, const Piece &piece)
    {
        engine->rootContext()->setContextProperty(name, QVariant::fromValue(piece));
    }

    // Built on the base's clock, which exists by then because base classes are constructed before
    // members.
    CardServices services{clock};
};

TEST_F(CardsSheetOnScreenTest, CardsSlidersAndARailInBothSchemes)
{
    auto *context = engine->rootContext();
    // The prefix in these two names matters: inside a PieceCard, a binding written catalog:
    // catalog would resolve to the card's own property and not to the context.
    context->setContextProperty(QStringLiteral("testCatalog"), &services.catalog);
    context->setContextProperty(QStringLiteral("testEngine"), services.engine.get());
    const auto lake = CardServices::scene(QStringLiteral("lac"), QStringLiteral("Le lac gelé"));
    const auto harbour = CardServices::living(QStringLiteral("port"), QStringLiteral("Le port au matin"));
    const auto river = CardServices::looping(QStringLiteral("riviere"), QStringLiteral("La rivière"));
    auto dune = CardServices::scene(QStringLiteral("dune"), QStringLiteral("La dune, un titre bien trop long pour la carte"),
                                    QColor(0xC8, 0x9B, 0x5A));
    // Only the id is passed: the favourite mark lives in the catalogue, and the dune piece given
    // to QML below is unchanged by it.
    services.catalog.toggleFavorite(dune.id);
    const auto posted = CardServices::scene(QStringLiteral("phare"), QStringLiteral("Le phare"), QColor(0x1F, 0x3B, 0x4D));
    auto far = CardServices::scene(QStringLiteral("loin"), QStringLiteral("Au loin"), QColor(0x6A, 0x4C, 0x93));
    // far gets a thumbnail on disk and loses its still, so applying it has to ask the server for
    // the missing file.
    far.thumb = CardServices::picture(QStringLiteral("scenes/loin/thumb.jpg"), QColor(0x6A, 0x4C, 0x93), {640, 360});
    QFile::remove(far.still.toLocalFile());
    const auto meadow = CardServices::scene(QStringLiteral("pre"), QStringLiteral("Le pré"), QColor(0x5C, 0x9E, 0x3E));
    // A copy of lake under an id of its own, whose still points to a cache path where this test
    // puts no picture.
    auto gone = lake;
    gone.id = QStringLiteral("disparu");
    gone.title = QStringLiteral("Sans vignette");
    gone.still = CardServices::cacheFile(QStringLiteral("scenes/disparu/still.jpg"));
    // harbour with river's loop added: one piece that is both living and looping. The sheet shows
    // it with rayonMontre at "Vivants", beside a plain river under "Animés".
    auto livingLoop = harbour;
    livingLoop.id = QStringLiteral("port-anime");
    livingLoop.loop = river.loop;
    // These names must match the identifiers in kSheet, and be set before the load, or the
    // bindings would meet unknown names.
    give(QStringLiteral("lake"), lake);
    give(QStringLiteral("harbour"), harbour);
    give(QStringLiteral("river"), river);
    give(QStringLiteral("dune"), dune);
    give(QStringLiteral("posted"), posted);
    give(QStringLiteral("far"), far);
    give(QStringLiteral("meadow"), meadow);
    give(QStringLiteral("gone"), gone);
    give(QStringLiteral("livingLoop"), livingLoop);
    QVariantList rail;
    // Nine cards of 176 with eight gaps of 12 make 1584 + 96 = 1680, wider than the rail's 1000,
    // which is why it can scroll right at the end. lake and harbour come twice, so the rail also
    // holds repeated ids.
    for (const auto &p : {lake, harbour, river, dune, posted, meadow, livingLoop, lake, harbour})
        rail.append(QVariant::fromValue(p));
    context->setContextProperty(QStringLiteral("railPieces"), rail);

    // Posted before far is applied, since that second change is made to hang and would not leave
    // its place to another.
    ASSERT_TRUE(services.post(posted));
    // The server holds back its answer, so the change to far stays in progress during both grabs.
    services.serve(far.still, QByteArray(5000, 'x'), LoopbackHttpServer::Behaviour::NeverAnswer);
    auto posing = services.engine->apply(far, services.displays.displays(), &services.catalog.downloader(), true);
    // The apply is not awaited, as it has no answer to finish on; the test goes on once the engine
    // reports a phase.
    ASSERT_TRUE(waitUntil([&] { return services.engine->applyPhase().has_value(); }));

    setAppearance(QStringLiteral("light"));
    auto *sheet = load(QString::fromUtf8(kSheet), {1060, 860});
    ASSERT_TRUE(sheet);
    // The picture property is empty at load; setting it now updates the SceneImage bound to it.
    sheet->setProperty("picture", QUrl::fromLocalFile(DesignFixture::writeSkyPicture(TestEnvironment::path(QStringLiteral("sky.jpg")))));
    // In Qt Quick an item has active focus only while its window is active, so the window is
    // activated before the slider is focused.
    window->requestActivate();
    auto *ringed = child(sheet, QStringLiteral("ringed"));
    ringed->forceActiveFocus();
    // forceActiveFocus() without a reason does not count as a move by the keyboard, so the
    // property is set by hand.
    ringed->setProperty("keyboard", true);
    auto *hovered = child(sheet, QStringLiteral("hovered"));
    // The card's centre is mapped to the scene because mouseMove takes window coordinates. The
    // pointer then stays there, and both grabs show the card hovered.
    QTest::mouseMove(window.get(), hovered->mapToScene(QPointF(hovered->width() / 2, hovered->height() / 2)).toPoint());
    spin(1200ms); // thumbnails made and decoded, hover settled

    QImage shots[2];
    // Both passes use the same loaded sheet, so focus, hover and the pending change carry over
    // from light to dark; the wait lets the colours settle before the grab.
    for (int i = 0; i < 2; ++i) {
        setAppearance(i == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
        spin(400ms);
        shots[i] = grab();
        ASSERT_FALSE(shots[i].isNull());
        // x = 1050 lies to the right of the widest row: the grid ends at 20 + 4 × 240 + 3 × 16 =
        // 1028 and the rail at 1020. The pixel is therefore bare background.
        EXPECT_TRUE(near(shots[i].pixelColor(1050, 850), theme->colors()->bg(), 1));
    }
    EXPECT_TRUE(child(sheet, QStringLiteral("rail"))->property("canScrollRight").toBool());

    QImage page(shots[0].width() * 2, shots[0].height(), QImage::Format_RGB32);
    QPainter painter(&page);
    painter.drawImage(0, 0, shots[0]);
    painter.drawImage(shots[0].width(), 0, shots[1]);
    painter.end();
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output");
    // mkpath also succeeds when the folder is already there, so a second run passes and overwrites
    // the sheet.
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto file = folder + QStringLiteral("/cards-sheet.png");
    ASSERT_TRUE(page.save(file)) << file.toStdString();
    std::cout << "cards sheet: " << file.toStdString() << std::endl;
}
