/*
 * Checks the browse page's rules by calling BrowseModel's functions with plain values and
 * comparing what comes back. The helpers build a catalogue of eight scenes, and results are
 * compared as lists of ids, so both the choice and the order of scenes count. Where one rule has
 * many cases, a table holds the inputs with the expected result and a loop runs through it. The
 * catalogue feeds filtering, counting and the studio list, while sorting, layout, arrow keys and
 * the content states have inputs of their own. The final test stands apart: it loads a small QML
 * object and swaps Qt's message handler while doing so.
 */
#include "UI/Browse/BrowseModel.h"

#include "ModelPrinters.h"
#include "QtPrinters.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// The browse page's rules as pure functions over scenes made here.

namespace {

using Shelf = Piece::Shelf;
using Sort = BrowseModel::Sort;
using Content = BrowseModel::Content;
using Direction = BrowseModel::Direction;

// The result is unwrapped without a check, so an id passed to these helpers has to be one that
// Category::named knows.
Category category(const char *id)
{
    return Category::named(QString::fromLatin1(id)).value();
}

// The key falls back to the id when none is given: "vague" is its own key, while "lac" carries
// "lac-neige". The still's path is built from p.id, so the id has to be set first.
Piece scene(const char *id, const char *categoryId, const QString &title, const char *key = nullptr)
{
    Piece p;
    p.id = QString::fromLatin1(id);
    p.category = category(categoryId);
    p.key = QString::fromLatin1(key ? key : id);
    p.title = title;
    p.still = QUrl::fromLocalFile(QStringLiteral("/cache/") + p.id + QStringLiteral("/still.jpg"));
    return p;
}

// Takes its scene by value and returns the changed copy, so the helpers nest:
// withLoop(withSeries(scene(...))) gives one scene with both.
Piece withLoop(Piece p)
{
    p.loop = QUrl::fromLocalFile(QStringLiteral("/cache/") + p.id + QStringLiteral("/loop.mp4"));
    return p;
}

// Two moments, one by day and one by night. The tests below expect such a scene on the living
// shelf even though it has no weather state.
Piece withSeries(Piece p)
{
    p.moments = {{QUrl::fromLocalFile(QStringLiteral("/cache/m1.jpg")), QStringLiteral("jour"), 0.5, false},
                 {QUrl::fromLocalFile(QStringLiteral("/cache/m2.jpg")), QStringLiteral("nuit"), 0.9, true}};
    return p;
}

// The other way onto the living shelf: a single weather state and no moments.
Piece withRain(Piece p)
{
    p.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("jour")),
                    QUrl::fromLocalFile(QStringLiteral("/cache/pluie.jpg")));
    return p;
}

// still · loop · living and loop · living · still · loop (anime) · still (anime)
QList<Piece> catalogue()
{
    // The order of this list is part of the expectations, as unsorted results must keep it. The
    // last two titles are at odds with it: the catalogue has "Gare 10" first, while a name order
    // that reads numbers and ignores capitals puts "gare 9" first.
    return {
        scene("lac", "montagnes", QStringLiteral("Lac sous la neige"), "lac-neige"),
        withLoop(scene("vague", "cotes", QStringLiteral("Vague"))),
        withLoop(withSeries(scene("serie", "japon", QStringLiteral("Sakura du soir"), "sakura"))),
        withRain(scene("averse", "villes", QStringLiteral("Averse de nuit"), "pluie-nuit")),
        scene("chalet", "cosy", QStringLiteral("Chalet"), "chalet"),
        withLoop(scene("toit", "anime", QStringLiteral("Toit lofi"), "anime-toit")),
        scene("gare", "anime", QStringLiteral("Gare 10"), "anime-gare"),
        scene("quai", "anime", QStringLiteral("gare 9"), "anime-quai"),
    };
}

QStringList ids(const QList<Piece> &pieces)
{
    QStringList out;
    for (const auto &p : pieces)
        out.append(p.id);
    return out;
}

QStringList ids(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *id : list)
        out.append(QString::fromLatin1(id));
    return out;
}

} // namespace

// The title is a label and the key a separate string that tells filters apart. They can differ in
// wording: the still shelf is titled "Classiques" but keyed "shelf-Fixes", so each has its own
// column.
TEST(BrowseRules, TitlesAndIdentityKeysFollowTheFilter)
{
    struct Row
    {
        GalleryFilter filter;
        QString title;
        QString key;
    };
    const Row rows[] = {
        {GalleryFilter::all(), QStringLiteral("Toutes les scènes"), QStringLiteral("all")},
        {GalleryFilter::favorites(), QStringLiteral("Favoris"), QStringLiteral("fav")},
        {GalleryFilter::shelf(Shelf::all), QStringLiteral("Toutes"), QStringLiteral("shelf-Tous")},
        {GalleryFilter::shelf(Shelf::still), QStringLiteral("Classiques"), QStringLiteral("shelf-Fixes")},
        {GalleryFilter::shelf(Shelf::loop), QStringLiteral("Animées"), QStringLiteral("shelf-Animés")},
        {GalleryFilter::shelf(Shelf::living), QStringLiteral("Vivantes"), QStringLiteral("shelf-Vivants")},
        {GalleryFilter::category(category("japon")), QStringLiteral("Japon"), QStringLiteral("cat-japon")},
        {GalleryFilter::category(category("villes")), QStringLiteral("Villes, nuit & pluie"), QStringLiteral("cat-villes")},
        {GalleryFilter::mood(Piece::Mood::calmNight), QStringLiteral("Nuit calme"), QStringLiteral("mood-calmNight")},
        {GalleryFilter::mood(Piece::Mood::cosy), QStringLiteral("Chaleur / Cosy"), QStringLiteral("mood-cosy")},
        {GalleryFilter::color(Piece::DominantColor::frost), QStringLiteral("Givre & Brume"), QStringLiteral("color-frost")},
        {GalleryFilter::color(Piece::DominantColor::amber), QStringLiteral("Ambre & Or"), QStringLiteral("color-amber")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(BrowseModel::title(row.filter), row.title);
        EXPECT_EQ(BrowseModel::filterKey(row.filter), row.key);
    }
    // a category's title is shown as the catalogue gives it
    EXPECT_EQ(BrowseModel::title(GalleryFilter::category({QStringLiteral("x"), QStringLiteral("<b>Nuit</b> & %1")})),
              QStringLiteral("<b>Nuit</b> & %1"));
}

TEST(BrowseRules, OnlyTheThreeOrderNamesParse)
{
    // The round trip alone would still pass if both directions changed together, so the raw names
    // are also pinned as literals below.
    for (const Sort sort : BrowseModel::allSorts)
        EXPECT_EQ(BrowseModel::sortFromRaw(BrowseModel::toRaw(sort)), sort);
    EXPECT_EQ(BrowseModel::toRaw(Sort::recent), QStringLiteral("recent"));
    EXPECT_EQ(BrowseModel::toRaw(Sort::name), QStringLiteral("name"));
    EXPECT_EQ(BrowseModel::toRaw(Sort::category), QStringLiteral("category"));
    // Near misses such as a capital, a leading space or the French spelling: parsing is exact and
    // gives nullopt rather than a default order.
    for (const char *other : {"", "Recent", "NAME", " name", "categorie", "date"})
        EXPECT_EQ(BrowseModel::sortFromRaw(QString::fromLatin1(other)), std::nullopt) << other;
    EXPECT_EQ(BrowseModel::title(Sort::recent), QStringLiteral("Ordre conseillé"));
    EXPECT_EQ(BrowseModel::title(Sort::name), QStringLiteral("Par nom"));
    EXPECT_EQ(BrowseModel::title(Sort::category), QStringLiteral("Par catégorie"));
}

TEST(BrowseRules, TrimmingDropsSpacesAndTabsButNotLineBreaks)
{
    EXPECT_EQ(BrowseModel::trimmed(QStringLiteral("  neige \t")), QStringLiteral("neige"));
    // The no-break space U+00A0 and the thin space U+2009 count as spaces at the ends; the plain
    // spaces between the words stay.
    EXPECT_EQ(BrowseModel::trimmed(QStringLiteral("\u00A0lac du nord\u2009")), QStringLiteral("lac du nord"));
    EXPECT_EQ(BrowseModel::trimmed(QStringLiteral(" \t ")), QString());
    // Trimming stops at the first character it keeps: the last space goes, then the line break
    // before it ends the trim. QString::trimmed() would have taken the line breaks too.
    EXPECT_EQ(BrowseModel::trimmed(QStringLiteral("\nlac\n ")), QStringLiteral("\nlac\n"));
}

// A filter picks scenes, then the active shelf may narrow them. The rows show it narrowing
// categories, moods and colours, but leaving all(), favourites and shelf filters as they are.
TEST(BrowseRules, EachFilterShowsItsScenesInCatalogueOrder)
{
    const auto pieces = catalogue();
    // A QSet has no order of its own, so "lac" before "chalet" can only come from walking the
    // catalogue.
    const QSet<QString> favorites{QStringLiteral("chalet"), QStringLiteral("gone"), QStringLiteral("lac")};
    struct Row
    {
        GalleryFilter filter;
        std::optional<Shelf> active;
        QStringList expected;
    };
    // The mood rows show the narrowing: calmNight alone gives "serie" and "averse", and with the
    // loop shelf "averse" drops out because it has no loop. A combination without a match gives an
    // empty list.
    const Row rows[] = {
        {GalleryFilter::all(), Shelf::loop, ids(pieces)},
        {GalleryFilter::shelf(Shelf::all), std::nullopt, ids(pieces)},
        {GalleryFilter::shelf(Shelf::loop), std::nullopt, ids({"vague", "serie", "toit"})},
        // a shelf filter does not look at the active shelf
        {GalleryFilter::shelf(Shelf::living), Shelf::still, ids({"serie", "averse"})},
        {GalleryFilter::shelf(Shelf::still), std::nullopt, ids({"lac", "chalet", "gare", "quai"})},
        // favourites in catalogue order, the missing one left out
        {GalleryFilter::favorites(), Shelf::loop, ids({"lac", "chalet"})},
        {GalleryFilter::category(category("anime")), std::nullopt, ids({"toit", "gare", "quai"})},
        {GalleryFilter::category(category("anime")), Shelf::loop, ids({"toit"})},
        {GalleryFilter::category(category("japon")), Shelf::loop, ids({"serie"})},
        {GalleryFilter::category(category("japon")), Shelf::still, {}},
        {GalleryFilter::mood(Piece::Mood::calmNight), std::nullopt, ids({"serie", "averse"})},
        {GalleryFilter::mood(Piece::Mood::calmNight), Shelf::loop, ids({"serie"})},
        {GalleryFilter::mood(Piece::Mood::cosy), Shelf::still, ids({"chalet", "gare", "quai"})},
        {GalleryFilter::color(Piece::DominantColor::midnight), std::nullopt, ids({"lac", "vague", "averse"})},
        {GalleryFilter::color(Piece::DominantColor::midnight), Shelf::living, ids({"averse"})},
        {GalleryFilter::color(Piece::DominantColor::emerald), std::nullopt, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(BrowseModel::filterKey(row.filter).toStdString() + " / "
                     + (row.active ? toRaw(*row.active) : QStringLiteral("-")).toStdString());
        EXPECT_EQ(ids(BrowseModel::matching(pieces, favorites, row.filter, row.active, std::nullopt)), row.expected);
    }
}

// The favourites set is empty and the loop shelf is active, so either one would have hidden "lac",
// which is a still, had it been applied.
TEST(BrowseRules, ASearchIgnoresTheFilterAndTheActiveShelf)
{
    const auto pieces = catalogue();
    const auto found = BrowseModel::matching(pieces, {}, GalleryFilter::favorites(), Shelf::loop, QStringLiteral("NEIGE"));
    EXPECT_EQ(ids(found), ids({"lac"}));
    // "quai" has the word only in its title, "gare 9", so titles are searched. Both results are
    // stills although the filter and the shelf ask for loops.
    EXPECT_EQ(ids(BrowseModel::matching(pieces, {}, GalleryFilter::shelf(Shelf::loop), Shelf::loop, QStringLiteral("gare"))),
              ids({"gare", "quai"}));
    EXPECT_TRUE(BrowseModel::matching(pieces, {}, GalleryFilter::all(), std::nullopt, QStringLiteral("zzz")).isEmpty());
}

TEST(BrowseRules, TheActiveShelfFollowsShelvesAndForgetsOnAllOrFavourites)
{
    struct Row
    {
        GalleryFilter filter;
        std::optional<Shelf> before;
        std::optional<Shelf> after;
    };
    // Choosing the shelf Shelf::all stores that value, whereas all() clears the shelf to nullopt.
    // Categories, moods and colours pass the earlier shelf through, also when there was none.
    const Row rows[] = {
        {GalleryFilter::shelf(Shelf::loop), std::nullopt, Shelf::loop},
        {GalleryFilter::shelf(Shelf::all), Shelf::loop, Shelf::all},
        {GalleryFilter::all(), Shelf::loop, std::nullopt},
        {GalleryFilter::favorites(), Shelf::living, std::nullopt},
        {GalleryFilter::category(category("japon")), Shelf::loop, Shelf::loop},
        {GalleryFilter::category(category("japon")), std::nullopt, std::nullopt},
        {GalleryFilter::mood(Piece::Mood::rain), Shelf::still, Shelf::still},
        {GalleryFilter::color(Piece::DominantColor::frost), Shelf::living, Shelf::living},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(BrowseModel::filterKey(row.filter).toStdString());
        EXPECT_EQ(BrowseModel::activeShelfAfter(row.filter, row.before), row.after);
    }
}

// Shelf counts describe the whole catalogue whichever shelf is active; moods and colours are
// counted within the active shelf. The same scenes are counted without and then with a shelf to
// show the difference.
TEST(BrowseRules, ChipCountsCoverTheWholeCatalogueAndMenuCountsTheActiveShelf)
{
    const auto pieces = catalogue();
    // one favourite no longer in the catalogue still counts
    const QSet<QString> favorites{QStringLiteral("chalet"), QStringLiteral("gone")};
    const auto whole = BrowseModel::counts(pieces, favorites, std::nullopt);
    EXPECT_EQ(whole.all, 8);
    // "serie" sits on the living and the loop shelf
    EXPECT_EQ(whole.living, 2);
    EXPECT_EQ(whole.loop, 3);
    // The shelves overlap, so their counts do not add up to all: 2 living, 3 loops and 4 stills
    // make 9 for 8 scenes.
    EXPECT_EQ(whole.still, 4);
    EXPECT_EQ(whole.favorites, 2);
    EXPECT_EQ(whole.moods.value(Piece::Mood::calmNight), 2);
    EXPECT_EQ(whole.moods.value(Piece::Mood::cosy), 4);
    EXPECT_EQ(whole.moods.value(Piece::Mood::rain), 1);
    EXPECT_EQ(whole.colors.value(Piece::DominantColor::frost), 1);
    // zero counts are listed too
    ASSERT_TRUE(whole.colors.contains(Piece::DominantColor::emerald));
    // value() gives 0 for an absent key too, so this check means something only once contains()
    // has passed.
    EXPECT_EQ(whole.colors.value(Piece::DominantColor::emerald), 0);

    const auto loops = BrowseModel::counts(pieces, favorites, Shelf::loop);
    EXPECT_EQ(loops.all, 8);
    EXPECT_EQ(loops.loop, 3);
    EXPECT_EQ(loops.moods.value(Piece::Mood::calmNight), 1);
    EXPECT_EQ(loops.moods.value(Piece::Mood::cosy), 1);
    EXPECT_EQ(loops.moods.value(Piece::Mood::snow), 0);
    // Of the midnight scenes "lac", "vague" and "averse", only "vague" has a loop.
    EXPECT_EQ(loops.colors.value(Piece::DominantColor::midnight), 1);

    // With no scenes the favourites still count 2, as that number is the size of the set, and the
    // moods and colours keep their entries.
    const auto empty = BrowseModel::counts({}, favorites, std::nullopt);
    EXPECT_EQ(empty.all, 0);
    EXPECT_EQ(empty.favorites, 2);
    EXPECT_EQ(empty.moods.size(), 4);
    EXPECT_EQ(empty.colors.size(), 5);
}

// "Étang" stands between "abri" and "Vue" as if it began with a plain E, and 9 comes before 10
// because digits are read as a number. b and d have equal titles and stay in input order.
TEST(BrowseRules, ByNameReadsNumbersAndIgnoresCapitals)
{
    QList<Piece> pieces{scene("a", "cosy", QStringLiteral("vue 10")), scene("b", "cosy", QStringLiteral("Vue 9")),
                        scene("c", "cosy", QStringLiteral("abri")), scene("d", "cosy", QStringLiteral("Vue 9")),
                        scene("e", "cosy", QStringLiteral("Zèbre")), scene("f", "cosy", QStringLiteral("Étang"))};
    EXPECT_EQ(ids(BrowseModel::sorted(pieces, Sort::name)), ids({"c", "f", "b", "d", "a", "e"}));
    EXPECT_EQ(ids(BrowseModel::sorted(pieces, Sort::recent)), ids(pieces));
}

// Inside a category block titles are compared character by character, so "Vue 10" precedes "Vue
// 9": the character 1 is less than 9.
TEST(BrowseRules, ByCategoryComparesPlainTextInCategoryBlocks)
{
    // The ids cosy10 and cosy9 are crossed with their titles: cosy10 is "Vue 9" and cosy9 is "Vue
    // 10". "Étang" appears twice, once with a single É and once as E followed by the combining
    // accent U+0301.
    QList<Piece> pieces{
        scene("cosy10", "cosy", QStringLiteral("Vue 9")),
        scene("abs", "abstrait", QStringLiteral("Zinc")),
        scene("cosy9", "cosy", QStringLiteral("Vue 10")),
        scene("lower", "cosy", QStringLiteral("abri")),
        scene("upper", "cosy", QStringLiteral("Zénith")),
        scene("accent", "cosy", QStringLiteral("Étang")),
        scene("twin1", "abstrait", QStringLiteral("Onde")),
        scene("twin2", "abstrait", QStringLiteral("Onde")),
        scene("decomposed", "cosy", QStringLiteral("E\u0301tang")),
    };
    // "Abstrait" before "Cosy"; capitals before small letters, accented
    // letters after both, a decomposed accent read as the composed one;
    // equal titles keep their order
    EXPECT_EQ(ids(BrowseModel::sorted(pieces, Sort::category)),
              ids({"twin1", "twin2", "abs", "cosy9", "cosy10", "upper", "lower", "accent", "decomposed"}));
    // the name order puts 9 before 10, the plain order 10 before 9
    const auto byName = ids(BrowseModel::sorted(pieces, Sort::name));
    EXPECT_LT(byName.indexOf(QStringLiteral("cosy10")), byName.indexOf(QStringLiteral("cosy9")));
}

// studioAnimated takes the catalogue and the scenes already in the grid, and gives the anime
// scenes left over in title order. "chalet" is not in the grid either, but its category is cosy,
// so it is not listed.
TEST(BrowseRules, TheStudioListsUnshownAnimeScenesByTitle)
{
    const auto pieces = catalogue();
    const auto loops = BrowseModel::matching(pieces, {}, GalleryFilter::shelf(Shelf::loop), std::nullopt, std::nullopt);
    // "toit" has a loop and is in the grid; "gare 9" before "Gare 10"
    EXPECT_EQ(ids(BrowseModel::studioAnimated(pieces, loops)), ids({"quai", "gare"}));
    // The order of the shown scenes has no effect; they only say what to leave out.
    EXPECT_EQ(ids(BrowseModel::studioAnimated(pieces, BrowseModel::sorted(loops, Sort::category))), ids({"quai", "gare"}));
    EXPECT_TRUE(BrowseModel::studioAnimated(pieces, pieces).isEmpty());
}

// A card is at least 272 wide and the gap is 16, so n columns need 272 * n + 16 * (n - 1). Cards
// then grow to fill the row, up to 520.
TEST(BrowseRules, ColumnsAndCardWidths)
{
    // The thresholds are 2 * 272 + 16 = 560 and 3 * 272 + 32 = 848, so 559 still gives one column
    // and 847 two. Zero and negative widths give one column.
    const std::pair<double, int> rows[] = {{0, 1}, {271, 1}, {559, 1}, {560, 2}, {847, 2}, {848, 3}, {1136, 4}, {-5, 1}};
    for (const auto &[width, columns] : rows)
        EXPECT_EQ(BrowseModel::columns(width), columns) << width;
    for (double width = 0; width <= 3000; width += 7) {
        const double card = BrowseModel::cardWidth(width);
        EXPECT_LE(card, 520) << width;
        const int n = BrowseModel::columns(width);
        EXPECT_LE(n * card + (n - 1) * 16, std::max(width, 0.0) + 0.001) << width;
        // Below 272 the single card is narrower than the usual minimum, so the lower bound is
        // checked only from there on.
        if (width >= 272) {
            EXPECT_GE(card, 272 - 0.001) << width;
        }
    }
    // One column at 559 would fill the row, but the cap stops it at 520. One point more makes two
    // columns of (560 - 16) / 2 = 272, so a card can shrink as the width grows.
    EXPECT_DOUBLE_EQ(BrowseModel::cardWidth(559), 520);
    EXPECT_DOUBLE_EQ(BrowseModel::cardWidth(560), 272);

    // a row of capped cards sits in the middle; a full row leaves nothing
    EXPECT_DOUBLE_EQ(BrowseModel::centring(559, 1, 520), 19.5);
    EXPECT_DOUBLE_EQ(BrowseModel::centring(560, 2, 272), 0);
    // The column count is used as given: two cards of 520 and a gap take 1056 and leave 72 on each
    // side, although columns(1200) would be four.
    EXPECT_DOUBLE_EQ(BrowseModel::centring(1200, 2, 520), (1200 - 1056) / 2.0);
    // The cards need 560, which would make the margin (100 - 560) / 2 = -230; it is raised to 0.
    EXPECT_DOUBLE_EQ(BrowseModel::centring(100, 2, 272), 0) << "never a negative margin";
    for (double width = 0; width <= 3000; width += 7) {
        const int n = BrowseModel::columns(width);
        const double card = BrowseModel::cardWidth(width);
        // Both margins, the cards and the gaps add up to the width again, so columns, cardWidth,
        // centring and gap() have to change together.
        EXPECT_NEAR(2 * BrowseModel::centring(width, n, card) + n * card + (n - 1) * BrowseModel::gap(), std::max(width, 0.0),
                    0.001)
            << width;
    }
}

// The number of columns follows from the width passed in. A move that would leave the list keeps
// the focus where it is.
TEST(BrowseRules, ArrowsMoveWithinTheGridWithoutWrapping)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("p%1").arg(i));
    // The smallest width with three columns, which lays the ids out as p0 to p2, p3 to p5, p6 to
    // p8, and p9 alone.
    const double three = 848;
    struct Row
    {
        std::optional<QString> focused;
        Direction direction;
        double width;
        std::optional<QString> expected;
    };
    // Down from p8 would reach index 8 + 3 = 11, past the end, so the focus stays instead of
    // falling to p9. Left and right step through the list by one and do cross row ends: p8 to p9,
    // and p3 back to p2.
    const Row rows[] = {
        {QStringLiteral("p8"), Direction::down, three, QStringLiteral("p8")},
        {QStringLiteral("p8"), Direction::right, three, QStringLiteral("p9")},
        {QStringLiteral("p9"), Direction::right, three, QStringLiteral("p9")},
        {QStringLiteral("p8"), Direction::up, three, QStringLiteral("p5")},
        {QStringLiteral("p4"), Direction::down, three, QStringLiteral("p7")},
        {QStringLiteral("p0"), Direction::up, three, QStringLiteral("p0")},
        {QStringLiteral("p0"), Direction::left, three, QStringLiteral("p0")},
        {QStringLiteral("p3"), Direction::left, three, QStringLiteral("p2")},
        {QStringLiteral("p3"), Direction::other, three, QStringLiteral("p3")},
        // not measured yet: one column
        {QStringLiteral("p3"), Direction::down, 0, QStringLiteral("p4")},
        {QStringLiteral("p3"), Direction::up, 0, QStringLiteral("p2")},
        // no focus, or the focus outside the grid (an import): the first card
        {std::nullopt, Direction::up, three, QStringLiteral("p0")},
        {QStringLiteral("import-1"), Direction::right, three, QStringLiteral("p0")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.focused.value_or(QStringLiteral("-")).toStdString() + " " + std::to_string(int(row.direction)));
        EXPECT_EQ(BrowseModel::moved(ten, row.focused, row.direction, row.width), row.expected);
    }
    // An empty grid has no first card to fall back on, so the result is nullopt with or without a
    // focused id.
    EXPECT_EQ(BrowseModel::moved({}, std::nullopt, Direction::down, three), std::nullopt);
    EXPECT_EQ(BrowseModel::moved({}, QStringLiteral("import-1"), Direction::down, three), std::nullopt);
}

TEST(BrowseRules, WhatTheContentShows)
{
    struct Row
    {
        // The rows are positional, in the order of content()'s parameters; two of these bools
        // swapped would still compile.
        bool loading, error, catalogEmpty, visibleEmpty, searching, mineEmpty;
        Content expected;
    };
    // The rows fit this order: loading with an empty catalogue, an error with an empty catalogue,
    // then the grid when something is visible. With nothing visible, MineOnly needs searching to
    // be true and mineEmpty false; otherwise the state is Empty.
    const Row rows[] = {
        {true, false, true, true, false, true, Content::Loading},
        {true, true, true, true, true, false, Content::Loading},
        // a reload with scenes keeps the grid
        {true, false, false, false, false, true, Content::Grid},
        {false, true, true, true, false, true, Content::Error},
        // the error even while searching
        {false, true, true, true, true, false, Content::Error},
        {false, true, false, false, false, true, Content::Grid},
        {false, false, false, true, true, false, Content::MineOnly},
        {false, false, false, true, false, false, Content::Empty},
        {false, false, false, true, true, true, Content::Empty},
        {false, false, true, true, false, true, Content::Empty},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(BrowseModel::content(r.loading, r.error, r.catalogEmpty, r.visibleEmpty, r.searching, r.mineEmpty),
                  r.expected)
            << r.loading << r.error << r.catalogEmpty << r.visibleEmpty << r.searching << r.mineEmpty;
    }
}

TEST(BrowseRules, TheEmptyStateSaysWhyNothingShows)
{
    // The filter is favourites here, yet the texts are those of a search, so the search decides
    // first. The query holds "%1" and a tag to show that it is neither filled in again nor
    // altered.
    const auto search = BrowseModel::emptyRow(true, GalleryFilter::favorites(), QStringLiteral("%1 <i>x</i>"));
    EXPECT_EQ(search.icon, QStringLiteral("ic-loupe"));
    // the query is the one argument, kept as typed
    EXPECT_EQ(search.title, QStringLiteral("Aucun résultat pour « %1 <i>x</i> »"));
    EXPECT_EQ(search.text, QStringLiteral("Essaie un autre mot, ou vide la recherche."));
    EXPECT_EQ(search.button, QStringLiteral("Vider la recherche"));

    const auto favorites = BrowseModel::emptyRow(false, GalleryFilter::favorites(), {});
    EXPECT_EQ(favorites.icon, QStringLiteral("ic-favoris"));
    EXPECT_EQ(favorites.title, QStringLiteral("Aucun favori pour l'instant"));
    EXPECT_EQ(favorites.text, QStringLiteral("Le bouton ♡, sur l'Accueil ou sur la fiche d'une scène, en ajoute un."));
    EXPECT_EQ(favorites.button, QStringLiteral("Voir tout le catalogue"));

    const auto other = BrowseModel::emptyRow(false, GalleryFilter::mood(Piece::Mood::snow), {});
    EXPECT_EQ(other.icon, QStringLiteral("ic-grille"));
    EXPECT_EQ(other.title, QStringLiteral("Aucune scène ici"));
    EXPECT_EQ(other.text, QStringLiteral("Ce filtre ne donne rien pour l'instant."));
    EXPECT_EQ(other.button, QStringLiteral("Voir tout le catalogue"));
}

namespace {

// Kept outside the test because a message handler is a plain function pointer: the lambda that
// fills this list cannot capture a local.
QStringList s_messages;

} // namespace

// `Sort` and `Menu` both name a value `category`: QML reaches each through
// its enum, with no registration warning of one overwriting the other.
TEST(BrowseEnumsInQml, EachValueIsNamedThroughItsEnum)
{
    s_messages.clear();
    // Until the handler is put back, Qt's messages go into the list and are not printed. The
    // engine is made after this, so warnings raised while the module is imported are caught too.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        s_messages.append(text);
    });
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Morivane.UI
        QtObject {
            property int sortCategory: BrowseModel.Sort.category
            property int menuCategory: BrowseModel.Menu.category
            property int menuColor: BrowseModel.Menu.color
            property int grid: BrowseModel.Content.Grid
            property int left: BrowseModel.Direction.left
            property var bare: BrowseModel.category
        })",
                      QUrl(QStringLiteral("qrc:/browse-enums.qml")));
    // create() hands the object to the caller. The pointer is declared after the engine and so
    // destroyed before it, and the object does not outlive its engine.
    std::unique_ptr<QObject> object(component.create());
    // Restored before the ASSERT, which returns from the test on failure and would otherwise leave
    // the collecting handler installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("sortCategory").toInt(), int(Sort::category));
    EXPECT_EQ(object->property("menuCategory").toInt(), int(BrowseModel::Menu::category));
    EXPECT_EQ(object->property("menuColor").toInt(), int(BrowseModel::Menu::color));
    EXPECT_EQ(object->property("grid").toInt(), int(Content::Grid));
    EXPECT_EQ(object->property("left").toInt(), int(Direction::left));
    // a bare value means neither
    EXPECT_FALSE(object->property("bare").isValid() && !object->property("bare").isNull());
    // Only clash warnings fail the test; other messages collected meanwhile are ignored.
    for (const QString &message : s_messages)
        EXPECT_FALSE(message.contains(QLatin1String("name clash"))) << message.toStdString();
}
