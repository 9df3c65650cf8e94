/*
 * Checks how a BrowseModel turns a catalogue, a filter, a query and a sort order into lists,
 * labels and counts, with no window involved. The tests start from the same five scenes and two
 * favourite ids, loaded before the model is attached, then change the gallery or the model and
 * read the effect on the other side. Expected texts are French, so the test that switches to
 * English puts French back before it compares anything. Chips and menu entries are addressed by
 * position, and -1 stands for the first entry of a menu, the one that lifts its filter.
 */
#include "UI/Browse/BrowseModel.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "UI/Shell/GalleryState.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "ModelPrinters.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace CatalogFixtures;

// The page's model on a real catalogue served on loopback and the gallery's
// own state: what the headers, chips and menus read, and what the page's
// buttons and keys write back to the gallery.

namespace {

// Builds a catalogue entry around a still, so callers pass only additional files and fields. The
// title is the same in both languages, which keeps searches and name order independent of the
// interface language. `files` is taken by value, so adding the still leaves the caller's object
// alone.
QJsonObject scene(const QString &id, const QString &category, const QString &title, QJsonObject files = {},
                  const QJsonObject &extra = {})
{
    files.insert(QStringLiteral("still"), file(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg")));
    QJsonObject e = entry(id, category, extra);
    e.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}, {QStringLiteral("en"), title}});
    e.insert(QStringLiteral("files"), files);
    return e;
}

// Adds a loop file and the kind "loop" to scene(), which is what puts a piece on the animated
// shelf. An empty `key` falls back to the id: "vague" keeps "vague", while "torii" is given
// "torii-nuit".
QJsonObject looping(const QString &id, const QString &category, const QString &title, const QString &key = {})
{
    return scene(id, category, title, {{QStringLiteral("loop"), file(QStringLiteral("scenes/") + id + QStringLiteral("/loop.mp4"))}},
                 {{QStringLiteral("kind"), QStringLiteral("loop")}, {QStringLiteral("key"), key.isEmpty() ? id : key}});
}

class BrowseModelTest : public ::testing::Test
{
protected:
    // The order matters: the address can be written to the settings once the server has started,
    // and it must be there before serve() loads the catalogue. The model comes last and finds a
    // loaded catalogue and a gallery already tied to it.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
        serve(QJsonArray{
            scene(QStringLiteral("lac"), QStringLiteral("montagnes"), QStringLiteral("Lac de neige")),
            looping(QStringLiteral("vague"), QStringLiteral("cotes"), QStringLiteral("Vague du soir")),
            looping(QStringLiteral("torii"), QStringLiteral("japon"), QStringLiteral("Torii la nuit"), QStringLiteral("torii-nuit")),
            scene(QStringLiteral("jardin"), QStringLiteral("japon"), QStringLiteral("Jardin zen")),
            scene(QStringLiteral("gare"), QStringLiteral("anime"), QStringLiteral("Gare lofi")),
        });
        // "disparue" is no scene of the catalogue. It makes the number of stored favourites (2)
        // differ from the number that can be listed (1).
        catalog.setFavorites({QStringLiteral("jardin"), QStringLiteral("disparue")});
        gallery.setCatalog(&catalog);
        model.setGallery(&gallery);
        model.setCatalog(&catalog);
    }

    // Registers the reply before loading and waits for the load to end, so callers see its result
    // at once. A second call replaces the earlier catalogue, as the last test does with an empty
    // array.
    void serve(const QJsonArray &pieces)
    {
        server.reply(QStringLiteral("/v2/catalog.json"), {200, catalogue(pieces), "application/json"});
        await(catalog.load());
    }

    // Keeps the model's order, so comparing with a list checks the sequence as well as the
    // members.
    QStringList visibleIds() const
    {
        QStringList out;
        for (const auto &p : model.visible())
            out.append(p.id);
        return out;
    }
    // Positions run 0 Toutes, 1 Vivantes, 2 Animées, 3 Classiques, 4 Favoris.
    QVariantMap chip(int i) const { return model.chips().at(i).toMap(); }
    QVariantMap menu(BrowseModel::Menu m) const { return model.menus().at(int(m)).toMap(); }
    // The index leaves out the menu's first entry, whose state is read from "firstChecked"
    // instead. Entry 0 of the category menu is therefore Japon, and the first entry is chosen with
    // -1.
    QVariantMap menuEntry(BrowseModel::Menu m, int i) const
    {
        return menu(m).value(QStringLiteral("entries")).toList().at(i).toMap();
    }
    // Gives the five flags in chip order. They are all false while a category or a mood is the
    // filter, since no chip stands for those.
    QList<bool> chosenChips() const
    {
        QList<bool> out;
        for (int i = 0; i < 5; ++i)
            out.append(chip(i).value(QStringLiteral("chosen")).toBool());
        return out;
    }

    // Declaration order is also construction order: the catalogue is built from `defaults`, which
    // must come before it. The model is declared last and so destroyed first, while the gallery
    // and catalogue it was given still exist.
    LoopbackHttpServer server;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    Catalog catalog{defaults};
    GalleryState gallery;
    BrowseModel model;
};

} // namespace

// Follows the two pairs of header texts, title and note for the list, searchTitle and searchNote
// for the search, through a blank query, a word with a match and a word without one.
TEST_F(BrowseModelTest, BothHeadersForABlankQueryAndAPaddedWord)
{
    model.appear();
    EXPECT_EQ(model.title(), QStringLiteral("Toutes les scènes"));
    EXPECT_EQ(model.note(), QStringLiteral("5 scènes"));
    EXPECT_TRUE(model.headerSortMenu());

    // searching() follows the gallery's flag, whereas isSearching() also needs a query with
    // something other than white space. Spaces and a tab therefore open the search header without
    // filtering the list.
    gallery.setQuery(QStringLiteral("   \t"));
    gallery.setSearching(true);
    EXPECT_TRUE(model.searching());
    EXPECT_FALSE(model.isSearching());
    EXPECT_EQ(model.searchTitle(), QStringLiteral("Tape un mot"));
    EXPECT_EQ(model.searchNote(), QStringLiteral("accents et casse ignorés"));
    // the list still follows the filter
    EXPECT_EQ(visibleIds().size(), 5);

    // The surrounding spaces are dropped and the case is kept for the title, but the match ignores
    // case: "NEIGE" finds "Lac de neige" and nothing else.
    gallery.setQuery(QStringLiteral("  NEIGE "));
    EXPECT_TRUE(model.isSearching());
    EXPECT_EQ(model.searchTitle(), QStringLiteral("« NEIGE »"));
    EXPECT_EQ(model.searchNote(), QStringLiteral("1 scène · accents et casse ignorés"));
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("lac")});

    // Without a match the list's note goes blank and its sort menu is withdrawn, while the search
    // note still says that nothing was found.
    gallery.setQuery(QStringLiteral("introuvable"));
    EXPECT_EQ(model.searchNote(), QStringLiteral("aucune scène · accents et casse ignorés"));
    EXPECT_EQ(model.note(), QString());
    EXPECT_FALSE(model.headerSortMenu());
    EXPECT_EQ(model.content(), BrowseModel::Content::Empty);
    EXPECT_EQ(model.emptyTitle(), QStringLiteral("Aucun résultat pour « introuvable »"));

    // "Vider la recherche" empties the text only
    model.emptyAction();
    EXPECT_EQ(gallery.query(), QString());
    EXPECT_TRUE(gallery.searching());
    EXPECT_FALSE(model.isSearching());

    // "Vider" and Escape end the search
    gallery.setQuery(QStringLiteral("lac"));
    model.endSearch();
    EXPECT_EQ(gallery.query(), QString());
    EXPECT_FALSE(gallery.searching());
}

// The page's own texts in English when the interface is.
TEST_F(BrowseModelTest, EnglishTexts)
{
    // The default locale belongs to the whole process. The texts are collected first and compared
    // only after French is back, and there is no ASSERT in between that could return early and
    // leave the following tests in English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    model.appear();
    const QString all = model.title();
    const QString sort = model.sortAccessibleName();
    gallery.setSearching(true);
    gallery.setQuery(QStringLiteral("  "));
    const QString typeAWord = model.searchTitle();
    gallery.setQuery(QStringLiteral("introuvable"));
    const QString none = model.emptyTitle();
    const QString clear = model.emptyButton();
    gallery.setQuery(QString());
    gallery.setSearching(false);
    gallery.setFilter(GalleryFilter::favorites());
    gallery.setFilter(GalleryFilter::all());
    const QVariantMap firstChip = chip(0);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();

    EXPECT_EQ(all, QStringLiteral("All scenes"));
    EXPECT_EQ(sort, QStringLiteral("Sort: Suggested order"));
    EXPECT_EQ(typeAWord, QStringLiteral("Type a word"));
    EXPECT_EQ(none, QString::fromUtf8("No results for “introuvable”"));
    EXPECT_EQ(clear, QStringLiteral("Clear the search"));
    EXPECT_EQ(firstChip.value(QStringLiteral("title")).toString(), QStringLiteral("All"));
}

// The gallery holds a single filter, so the shelf that narrows the menus is remembered by the
// model. This test checks when it is set, how it limits a category, a mood and their counts, and
// when it is dropped.
TEST_F(BrowseModelTest, TheActiveShelfNarrowsMenusUntilAllOrFavourites)
{
    // the page opened on a category: not narrowed
    gallery.setFilter(GalleryFilter::category(*Category::named(QStringLiteral("japon"))));
    model.appear();
    EXPECT_EQ(model.activeShelf(), std::nullopt);
    EXPECT_EQ(visibleIds(), (QStringList{QStringLiteral("torii"), QStringLiteral("jardin")}));

    // "Animées", then Japon from the menu
    model.chooseChip(2);
    EXPECT_EQ(gallery.filter(), GalleryFilter::shelf(Piece::Shelf::loop));
    EXPECT_EQ(model.activeShelf(), Piece::Shelf::loop);
    // Two scenes are in Japon, "torii" and "jardin". Only "torii" is a loop, so with the shelf
    // active it is the one left, although the title and filter key name the category alone.
    model.chooseMenuEntry(int(BrowseModel::Menu::category), 0);
    EXPECT_EQ(model.title(), QStringLiteral("Japon"));
    EXPECT_EQ(model.filterKey(), QStringLiteral("cat-japon"));
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("torii")});
    EXPECT_EQ(chosenChips(), (QList<bool>{false, false, false, false, false}));
    EXPECT_TRUE(menu(BrowseModel::Menu::category).value(QStringLiteral("chosen")).toBool());
    EXPECT_EQ(menu(BrowseModel::Menu::category).value(QStringLiteral("label")), QStringLiteral("Japon"));
    EXPECT_FALSE(menu(BrowseModel::Menu::category).value(QStringLiteral("firstChecked")).toBool());
    // The chosen entry shows a checkmark in place of its own symbol. Another category entry has no
    // symbol at all, while an unchosen mood keeps its own, as the snowflake below shows.
    EXPECT_EQ(menuEntry(BrowseModel::Menu::category, 0).value(QStringLiteral("symbol")), QStringLiteral("checkmark"));
    EXPECT_EQ(menuEntry(BrowseModel::Menu::category, 1).value(QStringLiteral("symbol")), QString());
    EXPECT_EQ(menu(BrowseModel::Menu::mood).value(QStringLiteral("label")), QStringLiteral("Humeur"));
    EXPECT_TRUE(menu(BrowseModel::Menu::mood).value(QStringLiteral("firstChecked")).toBool());
    // mood counts within the loops: "Torii la nuit" at night, the others not
    EXPECT_EQ(menuEntry(BrowseModel::Menu::mood, 1).value(QStringLiteral("text")), QStringLiteral("Nuit calme (1)"));
    EXPECT_EQ(menuEntry(BrowseModel::Menu::mood, 3).value(QStringLiteral("text")), QStringLiteral("Neige (0)"));
    EXPECT_EQ(menuEntry(BrowseModel::Menu::mood, 3).value(QStringLiteral("symbol")), QStringLiteral("snowflake"));

    // a mood replaces the category: one filter at a time
    model.chooseMenuEntry(int(BrowseModel::Menu::mood), 1);
    EXPECT_EQ(gallery.filter(), GalleryFilter::mood(Piece::Mood::calmNight));
    EXPECT_FALSE(menu(BrowseModel::Menu::category).value(QStringLiteral("chosen")).toBool());
    EXPECT_EQ(menu(BrowseModel::Menu::mood).value(QStringLiteral("label")), QStringLiteral("Nuit calme"));
    EXPECT_EQ(menu(BrowseModel::Menu::mood).value(QStringLiteral("symbol")), QStringLiteral("moon.stars"));
    EXPECT_EQ(menuEntry(BrowseModel::Menu::mood, 1).value(QStringLiteral("symbol")), QStringLiteral("checkmark"));
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("torii")});

    // the first entry goes back to the shelf, and its chip
    model.chooseMenuEntry(int(BrowseModel::Menu::mood), -1);
    // -1 returns to the loops because the shelf stayed active under both the category and the
    // mood. Further down the same -1 leads to all scenes, chip 0 having cleared the shelf in the
    // meantime.
    EXPECT_EQ(gallery.filter(), GalleryFilter::shelf(Piece::Shelf::loop));
    EXPECT_EQ(chosenChips(), (QList<bool>{false, false, true, false, false}));

    // after "Toutes" nothing narrows; the first entry goes back to everything
    model.chooseChip(0);
    EXPECT_EQ(model.activeShelf(), std::nullopt);
    model.chooseMenuEntry(int(BrowseModel::Menu::color), 1);
    EXPECT_EQ(gallery.filter(), GalleryFilter::color(Piece::DominantColor::midnight));
    // No shelf limits the colour now, so the stills count too: "lac" joins the loops "vague" and
    // "torii", which is the 3 shown in the entry's text.
    EXPECT_EQ(visibleIds(), (QStringList{QStringLiteral("lac"), QStringLiteral("vague"), QStringLiteral("torii")}));
    EXPECT_EQ(menu(BrowseModel::Menu::color).value(QStringLiteral("swatch")).toLongLong(), 0x355C8C);
    EXPECT_EQ(menuEntry(BrowseModel::Menu::color, 1).value(QStringLiteral("text")), QStringLiteral("Bleu nuit (3)"));
    EXPECT_EQ(menuEntry(BrowseModel::Menu::color, 2).value(QStringLiteral("text")), QStringLiteral("Émeraude (0)"));
    model.chooseMenuEntry(int(BrowseModel::Menu::color), -1);
    EXPECT_EQ(gallery.filter(), GalleryFilter::all());
    EXPECT_EQ(chosenChips(), (QList<bool>{true, false, false, false, false}));
}

// Chip counts ignore both the filter and the query, here favourites and "lac". The two loops and
// three stills add up to the 5 of "Toutes", while "Favoris" counts the stored ids, including the
// one without a scene.
TEST_F(BrowseModelTest, ChipsCountTheWholeCatalogueAndTheFavouritesAsWritten)
{
    model.appear();
    gallery.setFilter(GalleryFilter::favorites());
    gallery.setQuery(QStringLiteral("lac"));
    gallery.setSearching(true);
    const QList<std::pair<QString, qlonglong>> expected{{QStringLiteral("Toutes"), 5},
                                                        {QStringLiteral("Vivantes"), 0},
                                                        {QStringLiteral("Animées"), 2},
                                                        {QStringLiteral("Classiques"), 3},
                                                        {QStringLiteral("Favoris"), 2}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chip(i).value(QStringLiteral("title")).toString(), expected[i].first);
        EXPECT_EQ(chip(i).value(QStringLiteral("count")).toLongLong(), expected[i].second) << i;
    }
    EXPECT_EQ(chosenChips(), (QList<bool>{false, false, false, false, true}));

    // the favourites list leaves the missing one out
    model.endSearch();
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("jardin")});
    // setFavorites replaces the whole list. With only the missing id left the chip still counts 1,
    // yet nothing can be listed and the text for no favourites appears.
    catalog.setFavorites({QStringLiteral("disparue")});
    EXPECT_TRUE(model.visible().isEmpty());
    EXPECT_EQ(chip(4).value(QStringLiteral("count")).toLongLong(), 1);
    EXPECT_EQ(model.emptyTitle(), QStringLiteral("Aucun favori pour l'instant"));
    model.emptyAction();
    EXPECT_EQ(gallery.filter(), GalleryFilter::all());
}

// The grid's identity joins the sort order and the filter key, as in "recent/shelf-Animés". A
// change in either part gives a new identity.
TEST_F(BrowseModelTest, TheOrderRebuildsTheGridAndTheStudioKeepsTitleOrder)
{
    gallery.setFilter(GalleryFilter::shelf(Piece::Shelf::loop));
    model.appear();
    EXPECT_EQ(model.gridIdentity(), QStringLiteral("recent/shelf-Animés"));
    EXPECT_EQ(model.rayonMontre(), QStringLiteral("Animés"));
    EXPECT_TRUE(model.showsStudio());
    ASSERT_EQ(model.studioPieces().size(), 1);
    // "gare" is the one scene of the category anime. It is a still, so the studio offers it beside
    // the loop shelf without the shelf itself containing it.
    EXPECT_EQ(model.studioPieces().first().id, QStringLiteral("gare"));

    // Counts the resets of the list model, each of which makes a view rebuild its items. The new
    // order brings it to 1, the repeated order and the new favourites leave it there, and leaving
    // the shelf for all scenes brings it to 2.
    int resets = 0;
    QObject::connect(model.visibleList(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.chooseSort(1);
    EXPECT_EQ(model.sort(), BrowseModel::Sort::name);
    EXPECT_EQ(model.gridIdentity(), QStringLiteral("name/shelf-Animés"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.sortAccessibleName(), QStringLiteral("Trier : Par nom"));
    const auto entries = model.sortEntries();
    EXPECT_EQ(entries.at(1).toMap().value(QStringLiteral("symbol")), QStringLiteral("checkmark"));
    EXPECT_EQ(entries.at(0).toMap().value(QStringLiteral("symbol")), QString());
    // the same order again changes nothing
    model.chooseSort(1);
    EXPECT_EQ(resets, 1);
    // a catalogue change with the same scenes rebuilds nothing
    catalog.setFavorites({QStringLiteral("vague")});
    EXPECT_EQ(resets, 1);
    // the shelf to the same scenes under another name is a new grid
    gallery.setFilter(GalleryFilter::all());
    EXPECT_EQ(resets, 2);

    // the search hides the studio and the shelf's name on the cards
    gallery.setFilter(GalleryFilter::shelf(Piece::Shelf::loop));
    gallery.setSearching(true);
    // The search flag alone is enough to blank the shelf name, but the studio stays until the
    // query holds a word.
    EXPECT_EQ(model.rayonMontre(), QString());
    EXPECT_TRUE(model.showsStudio());
    gallery.setQuery(QStringLiteral("vague"));
    EXPECT_FALSE(model.showsStudio());
}

// With nothing focused, the first arrow lands on the first scene instead of moving from it.
TEST_F(BrowseModelTest, ArrowsFollowTheMeasuredColumns)
{
    model.appear();
    model.move(int(BrowseModel::Direction::down));
    EXPECT_EQ(model.focusedId(), QStringLiteral("lac"));
    // one column until measured
    model.move(int(BrowseModel::Direction::down));
    EXPECT_EQ(model.focusedId(), QStringLiteral("vague"));
    // A width of 848 gives three columns, so down now adds 3: from "vague" at index 1 to "gare" at
    // index 4. That is the last scene, and right stays on it.
    model.setGridWidth(848);
    EXPECT_EQ(model.columns(), 3);
    model.move(int(BrowseModel::Direction::down));
    EXPECT_EQ(model.focusedId(), QStringLiteral("gare"));
    model.move(int(BrowseModel::Direction::right));
    EXPECT_EQ(model.focusedId(), QStringLiteral("gare"));
}

// Separates two ways of having nothing to show: a filter that matches no scene gives Empty, with a
// button back to all scenes, and a catalogue without scenes gives Error.
TEST_F(BrowseModelTest, AFilterWithoutScenesAndAnEmptyCatalogue)
{
    model.appear();
    // Colour entry 2 is emerald, which none of the five scenes has.
    model.chooseMenuEntry(int(BrowseModel::Menu::color), 2);
    EXPECT_EQ(model.content(), BrowseModel::Content::Empty);
    EXPECT_EQ(model.emptyIcon(), QStringLiteral("ic-grille"));
    EXPECT_EQ(model.emptyTitle(), QStringLiteral("Aucune scène ici"));
    model.emptyAction();
    EXPECT_EQ(gallery.filter(), GalleryFilter::all());

    // the catalogue tells an empty file as its error
    serve(QJsonArray{});
    EXPECT_EQ(model.content(), BrowseModel::Content::Error);
    // A missing error would turn into an empty string here and could equal an empty message, so
    // the next line also requires some text.
    EXPECT_EQ(model.errorMessage(), catalog.lastError().value_or(QString()));
    EXPECT_FALSE(model.errorMessage().isEmpty());
    EXPECT_EQ(model.note(), QString());
    EXPECT_FALSE(model.headerSortMenu());
    // The scene counts drop to 0, but the favourites chip still says 2 because it counts stored
    // ids. The category menu likewise keeps its 11 entries with no scene behind them.
    EXPECT_EQ(chip(0).value(QStringLiteral("count")).toLongLong(), 0);
    EXPECT_EQ(chip(4).value(QStringLiteral("count")).toLongLong(), 2);
    EXPECT_EQ(menu(BrowseModel::Menu::category).value(QStringLiteral("entries")).toList().size(), 11);
    EXPECT_EQ(menuEntry(BrowseModel::Menu::mood, 0).value(QStringLiteral("text")), QStringLiteral("Pluie (0)"));
    // An arrow with no scene to land on leaves the focus unset.
    model.move(int(BrowseModel::Direction::down));
    EXPECT_EQ(model.focusedId(), std::nullopt);
}
