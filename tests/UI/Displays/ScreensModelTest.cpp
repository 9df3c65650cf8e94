/*
 * Checks ScreensModel in two stages. The ScreensRules tests call its static functions with
 * hand-made displays and pieces, which needs no services and fixes sizes, texts, badges and
 * ordering. The ScreensModelTest tests connect a model to test services, a local HTTP server and a
 * store of imports: serveCatalogue() publishes four scenes and loads them, the test then acts on
 * the model, and shows() waits until the wallpaper engine has posted the expected piece. Posing is
 * asynchronous, so a test waits for the display that should change before it reads the one that
 * should not.
 */
#include "UI/Displays/ScreensModel.h"

#include "CardServices.h"
#include "CatalogFixtures.h"
#include "Services/Catalog/ContentAddress.h"
#include "Platform/Linux/FfmpegVideoFrames.h"
#include "Platform/Linux/LinuxPictureCheck.h"
#include "Services/Catalog/MyWallpapers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Manufacturer and model stay unset, so such a display is called by its connector name until a
// test fills them in.
Platform::DisplayInfo display(const QString &name, const QString &uuid, QRect geometry, qreal ratio = 1)
{
    Platform::DisplayInfo d;
    d.name = name;
    d.uuid = uuid;
    d.geometry = geometry;
    d.devicePixelRatio = ratio;
    return d;
}

// With no loop, states or moments this counts as a plain still. The file need not exist, because
// the rules that use it look only at the fields.
Piece bare(const QString &id)
{
    Piece p;
    p.id = id;
    p.title = id;
    p.still = QUrl::fromLocalFile("/nowhere/" + id + ".jpg");
    return p;
}

QByteArray jpeg(QColor colour)
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Describes a file with the true size and SHA-256 of its bytes, so the catalogue entry agrees with
// what the server sends.
QJsonObject file(const QString &path, const QByteArray &bytes)
{
    return {{"path", path}, {"bytes", bytes.size()},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
}

QStringList ids(const QList<Piece> &pieces)
{
    QStringList out;
    for (const auto &p : pieces)
        out << p.id;
    return out;
}

} // namespace

TEST(ScreensRules, TileWidthsFollowEachDisplaysWidth)
{
    struct Case
    {
        QList<double> widths;
        QList<double> tiles;
    };
    // The widest display gets a width that depends on how many there are, and the others follow in
    // proportion: with three, 278 × 1920 / 2560 = 208.5. The last one would be about 117 and is
    // raised to the minimum of 165.
    const Case cases[] = {
        {{1512}, {360}},
        {{1920, 1440}, {360, 270}},
        {{2560, 1920, 1080}, {278, 208.5, 165}},
        {{1920, 1920, 1920, 1920}, {201, 201, 201, 201}},
        {{1920, 1920, 1920, 1920, 1920}, {170, 170, 170, 170, 170}},
        {{1920, 1920, 1920, 1920, 1920, 1920}, {170, 170, 170, 170, 170, 170}},
    };
    for (const auto &c : cases) {
        for (qsizetype i = 0; i < c.widths.size(); ++i)
            EXPECT_DOUBLE_EQ(ScreensModel::tileWidth(c.widths[i], c.widths), c.tiles[i]) << c.widths.size() << " displays, #" << i;
    }
    // Without a list to compare with, a display gets the full width of a single tile.
    EXPECT_DOUBLE_EQ(ScreensModel::tileWidth(1440, {}), 360);
    // The height keeps the display's proportions in whole pixels: 300 × 982 / 1512 = 194.8, so
    // 195.
    EXPECT_EQ(ScreensModel::screenHeight(300, QSizeF(1512, 982)), 195);
    EXPECT_EQ(ScreensModel::screenHeight(360, QSizeF(1920, 1080)), 203); // 202.5, half away from zero
}

TEST(ScreensRules, DefinitionNameAndTexts)
{
    // Geometry is in logical pixels, and the ratio turns it into real ones: 2560 × 2 = 5120 and
    // 1440 × 2 = 2880. The flag adds the "principal" ending.
    EXPECT_EQ(ScreensModel::definition(display("DP-1", "A", QRect(0, 0, 2560, 1440), 2), true),
              QStringLiteral("5120 × 2880 · principal"));
    // 1366 × 1.25 is 1707.5, so rounding to nearest would give 1708.
    EXPECT_EQ(ScreensModel::definition(display("DP-2", "B", QRect(0, 0, 1366, 768), 1.25), false),
              QStringLiteral("1707 × 960")) << "a fractional product drops its fraction";

    auto named = display("HDMI-1", "C", QRect(0, 0, 1920, 1080));
    EXPECT_EQ(ScreensModel::displayName(named), QStringLiteral("HDMI-1"));
    named.manufacturer = "Iiyama";
    named.model = "ProLite X";
    EXPECT_EQ(ScreensModel::displayName(named), QStringLiteral("Iiyama ProLite X"));

    EXPECT_EQ(ScreensModel::countLine(1), QStringLiteral("TON ORDINATEUR · 1 ÉCRAN"));
    EXPECT_EQ(ScreensModel::countLine(2), QStringLiteral("TON ORDINATEUR · 2 ÉCRANS"));
    // Zero takes the plural here, and in the kicker below it shares the text used for two
    // displays.
    EXPECT_EQ(ScreensModel::countLine(0), QStringLiteral("TON ORDINATEUR · 0 ÉCRANS"));
    EXPECT_EQ(ScreensModel::kicker(1), QStringLiteral("1 écran actif · Glisse ou clique une œuvre ci-dessous."));
    for (int n : {0, 2})
        EXPECT_EQ(ScreensModel::kicker(n),
                  QStringLiteral("Sélectionne un écran ou glisse une vignette dessus pour personnaliser chaque moniteur."));
}

TEST(ScreensRules, KindBadges)
{
    using B = ScreensModel::KindBadge;
    Piece loop = bare("boucle");
    loop.loop = QUrl::fromLocalFile("/nowhere/loop.mp4");
    Piece living = bare("vivante");
    living.states.insert("clair-jour", QUrl::fromLocalFile("/nowhere/j.jpg"));
    Piece series = bare("serie");
    series.moments = {{QUrl::fromLocalFile("/a.jpg"), "aube", 0.2, false}, {QUrl::fromLocalFile("/b.jpg"), "nuit", 0.9, true}};
    // For a loop the second argument decides between the moving and the frozen badge. A scene with
    // weather states or with several moments is "Vivante" even when that argument is false.
    EXPECT_EQ(ScreensModel::badge(loop, true), (B{"Animée", "ic-boucle"}));
    EXPECT_EQ(ScreensModel::badge(loop, false), (B{"Figée", "ic-pause"}));
    EXPECT_EQ(ScreensModel::badge(living, false), (B{"Vivante", "ic-vivant"}));
    EXPECT_EQ(ScreensModel::badge(series, false), (B{"Vivante", "ic-vivant"}));
    EXPECT_EQ(ScreensModel::badge(bare("fixe"), false), (B{"Image 5K", ""}));
    // No piece means no badge at all, which differs from the badge without an icon that a plain
    // still gets.
    EXPECT_EQ(ScreensModel::badge(std::nullopt, false), std::nullopt);
}

TEST(ScreensRules, CandidatesPutFavouritesFirstInSourceOrder)
{
    const QList<Piece> catalog = {bare("A"), bare("B"), bare("C"), bare("D")};
    const QSet<QString> favorites = {"B", "D"};
    // Favourites move to the front, and within both groups the source order is kept: B and D, then
    // A and C. The order inside the set plays no part.
    EXPECT_EQ(ids(ScreensModel::candidates(ScreensModel::DeckFilter::all, catalog, {}, favorites)),
              (QStringList{"B", "D", "A", "C"}));
    EXPECT_EQ(ids(ScreensModel::candidates(ScreensModel::DeckFilter::personal, catalog, {bare("m1"), bare("m2")}, {"m2"})),
              (QStringList{"m2", "m1"}));
    // None of these pieces has states or moments, so the living shelf is empty, favourites
    // included.
    EXPECT_TRUE(ScreensModel::candidates(ScreensModel::DeckFilter::living, catalog, {}, favorites).isEmpty());
    EXPECT_EQ(ScreensModel::deckFilterFromRaw("personal"), ScreensModel::DeckFilter::personal);
    EXPECT_EQ(ScreensModel::deckFilterFromRaw("nope"), std::nullopt);
}

TEST(ScreensRules, TheChoiceFollowsDisplaysThatComeAndGo)
{
    // The choice is held by identifier, so its place in the list does not matter. Only when it is
    // gone does the first display take over.
    EXPECT_EQ(ScreensModel::followChoice(QString("B"), {"A", "B"}), QString("B"));
    EXPECT_EQ(ScreensModel::followChoice(QString("B"), {"A"}), QString("A")) << "unplugged: the first";
    EXPECT_EQ(ScreensModel::followChoice(QString("B"), {"C", "B", "A"}), QString("B")) << "plugged: kept";
    EXPECT_EQ(ScreensModel::followChoice(QString("B"), {}), std::nullopt);
    // Having no choice is kept as it is; a display that appears is not chosen for the user by this
    // rule.
    EXPECT_EQ(ScreensModel::followChoice(std::nullopt, {"A"}), std::nullopt);
}

class ScreensModelTest : public ::testing::Test
{
protected:
    ScreensModelTest()
    {
        EXPECT_TRUE(server.start());
        // The model works on these objects through pointers. It is the last member declared, so it
        // is destroyed first, while they still exist.
        model.setWallpaper(services.engine.get());
        model.setCatalog(&services.catalog);
        model.setMine(&mine);
    }
    // The catalogue: two stills served for real, a living scene and a loop
    // (listed only), in the order lac, vague, brume, dune.
    void serveCatalogue()
    {
        QJsonArray entries;
        for (const QString id : {"lac", "vague", "brume", "dune"}) {
            const auto bytes = jpeg(id == "lac" ? QColor(0x30, 0x60, 0xC0) : QColor(0xC0, 0x90, 0x40));
            const QString still = "scenes/" + id + "/still.jpg";
            // The server path carries the "/v2" that the session base below ends in, while the
            // catalogue lists the path without it.
            server.reply("/v2/" + still, {200, bytes});
            QJsonObject roles{{"still", file(still, bytes)}};
            QJsonObject extra;
            if (id == "vague") {
                // No reply is registered for the loop, nor for the rain picture below; those two
                // only have to appear in the catalogue to decide the kind of scene.
                roles.insert("loop", CatalogFixtures::file("scenes/vague/loop.mp4"));
                extra.insert("kind", "loop");
            }
            if (id == "brume")
                extra.insert("states", QJsonObject{{"pluie-jour", CatalogFixtures::file("scenes/brume/pluie.jpg")}});
            extra.insert("files", roles);
            entries.append(CatalogFixtures::entry(id, "montagnes", extra));
        }
        server.reply("/v2/catalog.json", {200, CatalogFixtures::catalogue(entries), "application/json"});
        // The base address has to be set before loading, since it is what directs the catalogue
        // request to the local server.
        ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + "/v2"));
        await(services.catalog.load());
        // A failed load would otherwise show up later as puzzling empty decks; here the
        // catalogue's own error is printed.
        ASSERT_EQ(services.catalog.pieces().size(), 4) << services.catalog.lastError().value_or(QString()).toStdString();
    }
    // An index past the end gives an empty map, so a missing tile fails the value checks instead
    // of crashing.
    QVariantMap tile(int index) const { return model.tiles().value(index).toMap(); }
    QString displayId(int index) const { return WallpaperService::id(services.displays.displays().value(index)); }
    QStringList filterTitles() const
    {
        QStringList out;
        for (const auto &f : model.filters())
            out << f.toMap().value("title").toString();
        return out;
    }
    // Waits until the display shows that piece and no pose runs.
    bool shows(int display, const QString &pieceId)
    {
        return waitUntil([&] {
            const auto posted = services.engine->postedPiece(displayId(display));
            return posted && posted->id == pieceId && !services.engine->isApplying();
        });
    }
    // Reads the state at once, without waiting, and gives an empty string when nothing is posted.
    // It suits the display that must not have changed, after shows() has waited for the other.
    QString shown(int display) const
    {
        const auto posted = services.engine->postedPiece(displayId(display));
        return posted ? posted->id : QString();
    }

    // Members are built in the order written: the services need this clock, and the imports need
    // the services and both helpers before them.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    CardServices services{clock};
    LoopbackHttpServer server;
    Platform::FfmpegVideoFrames frames;
    Platform::LinuxPictureCheck pictures;
    MyWallpapers mine{services.defaults, frames, pictures};
    ScreensModel model;
};

TEST_F(ScreensModelTest, TwoDisplaysAreNumberedAndOnlyTheFirstIsTheMainOne)
{
    ASSERT_EQ(model.displayCount(), 2);
    EXPECT_EQ(model.chosen(), displayId(0));
    // Numbers count from 1. Zero stands for "no number", as the single display further down shows.
    EXPECT_EQ(tile(0).value("number"), 1);
    EXPECT_EQ(tile(1).value("number"), 2);
    EXPECT_EQ(tile(0).value("definition"), QStringLiteral("1920 × 1080 · principal"));
    EXPECT_EQ(tile(1).value("definition"), QStringLiteral("1920 × 1080"));
    EXPECT_EQ(tile(0).value("width"), 360.0);
    EXPECT_EQ(tile(0).value("height"), 203);
    EXPECT_TRUE(tile(0).value("chosen").toBool());
    EXPECT_FALSE(tile(1).value("chosen").toBool());
    EXPECT_FALSE(tile(0).value("hasBadge").toBool());
    EXPECT_EQ(tile(0).value("accessibleName"), QStringLiteral("DP-1, 1920 × 1080 · principal, aucune scène"));
    EXPECT_EQ(model.deckTitle(), QStringLiteral("Sur DP-1"));

    // one display: no number
    services.displays.setDisplays({services.displays.displays().value(0)});
    // The tiles are read straight after the change, so the model has to follow the display list
    // without the event loop running.
    EXPECT_EQ(tile(0).value("number"), 0);
    EXPECT_EQ(model.countLine(), QStringLiteral("TON ORDINATEUR · 1 ÉCRAN"));
    EXPECT_FALSE(model.showsPoseEverywhere());
}

TEST_F(ScreensModelTest, UnpluggingTheChosenDisplayChoosesTheFirstPluggingKeepsIt)
{
    const auto both = services.displays.displays();
    model.choose(displayId(1));
    EXPECT_EQ(model.deckTitle(), QStringLiteral("Sur HDMI-1"));
    // Only the order changes here, so a choice stored as a position would now point to the other
    // display.
    services.displays.setDisplays({both.value(1), both.value(0)});
    EXPECT_EQ(model.chosen(), WallpaperService::id(both.value(1)));
    services.displays.setDisplays({both.value(0)});
    EXPECT_EQ(model.chosen(), WallpaperService::id(both.value(0)));
    services.displays.setDisplays({});
    // With no display left, the missing choice reaches the outside as an empty string.
    EXPECT_EQ(model.chosen(), QString());
    EXPECT_FALSE(model.hasChosenScreen());
    EXPECT_TRUE(model.tiles().isEmpty());
    EXPECT_EQ(model.countLine(), QStringLiteral("TON ORDINATEUR · 0 ÉCRANS"));
}

TEST_F(ScreensModelTest, PosesTargetTheirDisplays)
{
    serveCatalogue();
    // The default shelf would list brume alone, and the ring check below needs dune among the
    // candidates.
    model.setFilter("all");
    // a card click: the chosen display only
    model.choose(displayId(1));
    model.applyToChosen("dune");
    ASSERT_TRUE(shows(1, "dune"));
    EXPECT_EQ(shown(0), QString());
    EXPECT_EQ(tile(1).value("badgeTitle"), QStringLiteral("Image 5K"));
    EXPECT_EQ(model.postedTitle(), QStringLiteral("Titre dune"));
    EXPECT_EQ(model.postedTooltip(), QStringLiteral("Ouvrir la fiche de « Titre dune »"));
    EXPECT_EQ(model.cardTooltip("Titre lac"), QStringLiteral("Poser « Titre lac » sur HDMI-1"));
    EXPECT_TRUE(model.showsSameEverywhere()) << "the other display shows nothing";

    // the posted card carries the ring
    for (const auto &c : model.candidates())
        EXPECT_EQ(c.toMap().value("posted").toBool(), c.toMap().value("id") == "dune");

    // "Même scène partout": both displays
    model.sameEverywhere();
    ASSERT_TRUE(shows(0, "dune"));
    EXPECT_FALSE(model.showsSameEverywhere()) << "both show the same";

    // a text dropped on a tile: that display alone; unknown text refused
    EXPECT_TRUE(model.dropOn(displayId(0), "lac"));
    // The drop only reports that it was accepted; the picture itself arrives later, so the test
    // waits for it.
    ASSERT_TRUE(shows(0, "lac"));
    EXPECT_EQ(shown(1), "dune");
    // Text that names no known piece, empty text and an unknown display are each refused with
    // false, and nothing is posed.
    EXPECT_FALSE(model.dropOn(displayId(1), "/etc/passwd"));
    EXPECT_FALSE(model.dropOn(displayId(1), ""));
    EXPECT_FALSE(model.dropOn("nowhere", "lac"));
    EXPECT_TRUE(model.dropOn(displayId(1), "lac\ndune")) << "two identifiers: the first";
    ASSERT_TRUE(shows(1, "lac"));

    // the card menu: every display
    model.applyEverywhere("dune");
    ASSERT_TRUE(shows(0, "dune"));
    ASSERT_TRUE(shows(1, "dune"));
}

TEST_F(ScreensModelTest, AnImportDroppedOnATileIsPosedThere)
{
    const QString path = TestEnvironment::path("incoming/perso.png");
    // Saving an image does not create folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(image.save(path));
    ASSERT_EQ(await(mine.importFiles({QUrl::fromLocalFile(path)})).added, 1);
    const QString id = mine.pieces().value(0).id;
    // No catalogue is loaded in this test, so the identifier can only be found among the imports.
    EXPECT_TRUE(model.dropOn(displayId(1), id));
    ASSERT_TRUE(shows(1, id));
    EXPECT_EQ(shown(0), QString());
}

TEST_F(ScreensModelTest, DeckFiltersEmptyStatesAndFeatureLine)
{
    serveCatalogue();
    services.catalog.setFavorites({"dune"});

    // The model starts on the living shelf, where brume qualifies through its rain state. The
    // "animated" filter goes by the name "loop" as a shelf.
    EXPECT_EQ(model.filter(), "living");
    EXPECT_EQ(filterTitles(), (QStringList{"Vivantes", "Animées", "Classiques", "Toutes"})) << "no imports, no pill";
    EXPECT_EQ(model.deckState(), "rail");
    EXPECT_EQ(ids(model.candidatePieces()), QStringList{"brume"});
    EXPECT_EQ(model.shelf(), "living");
    model.setFilter("animated");
    EXPECT_EQ(ids(model.candidatePieces()), QStringList{"vague"});
    EXPECT_EQ(model.shelf(), "loop");
    model.setFilter("all");
    // Dune is the favourite and comes first; the rest keep the catalogue's order.
    EXPECT_EQ(ids(model.candidatePieces()), (QStringList{"dune", "lac", "vague", "brume"}));
    model.setFilter("bogus");
    // An unknown name is ignored and the previous filter stays. "personal" below is accepted
    // although its pill is not offered.
    EXPECT_EQ(model.filter(), "all");

    // a kept "personal" filter without imports: no pill chosen, the empty text
    model.setFilter("personal");
    EXPECT_EQ(model.deckState(), "empty");
    EXPECT_EQ(model.emptyText(), QStringLiteral("Aucune scène disponible dans ce rayon."));
    // The catalogue itself loaded well, so loading it again would not fill this shelf and no retry
    // is offered.
    EXPECT_FALSE(model.showsRetry());
    for (const auto &f : model.filters())
        EXPECT_FALSE(f.toMap().value("chosen").toBool());

    EXPECT_EQ(model.featureLine(),
              QStringLiteral("Image 5K assortie sur l'écran verrouillé du système · Active l'économiseur Morivane dans "
                             "Paramètres pour l'animation en veille."));
}

TEST_F(ScreensModelTest, LoadingAndFailingCataloguesShowShimmersThenTheErrorAndRetry)
{
    server.reply("/v2/catalog.json", {503, "panne", "text/plain"});
    ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + "/v2"));
    auto loading = services.catalog.load();
    // The loading state is checked between starting the request and waiting for it, the one moment
    // when it is sure to be visible.
    EXPECT_TRUE(services.catalog.isLoading());
    EXPECT_EQ(model.deckState(), "loading");
    await(std::move(loading));
    ASSERT_TRUE(services.catalog.lastError().has_value());
    EXPECT_EQ(model.deckState(), "empty");
    // After a failure the empty text is the catalogue's own error instead of the sentence for an
    // empty shelf.
    EXPECT_EQ(model.emptyText(), *services.catalog.lastError());
    EXPECT_TRUE(model.showsRetry());

    // "Réessayer" loads again, and the rail comes back with candidates
    model.setFilter("all");
    QJsonArray entries{CatalogFixtures::entry("lac")};
    // Registers a good answer for the same path, so the next request succeeds where the first got
    // a 503.
    server.reply("/v2/catalog.json", {200, CatalogFixtures::catalogue(entries), "application/json"});
    model.retry();
    // retry() returns before the answer is in, so the test waits for the deck to leave its loading
    // state.
    ASSERT_TRUE(waitUntil([&] { return model.deckState() == "rail"; }));
    EXPECT_FALSE(model.showsRetry());
}
