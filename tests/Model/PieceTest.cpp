/*
 * Checks the basic facts about a piece: the shelves it belongs to, the keys of its variants, the
 * names of its moments, and equality with hashing. Stored words and displayed titles are tested
 * side by side, because titles follow the interface language while stored words must stay the
 * same. The equality test changes one field at a time from a common base.
 */
#include "Model/MomentNames.h"
#include "Model/Piece.h"

#include "Foundation/AppLanguage.h"
#include "ModelPrinters.h"
#include "PieceFixtures.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Fixtures;
using Shelf = Piece::Shelf;
using Tag = Piece::Tag;

TEST(Piece, ShelvesTagsAndBadges)
{
    struct Case
    {
        const char *what;
        Piece piece;
        QSet<Shelf> shelves;
        QList<Tag> tags;
        QStringList badges;
    };
    // Each piece holds the least that should earn its shelf: a single state variant is enough to
    // be living, and a single loop variant, without a main loop, is enough to be animated.
    auto statesOnly = piece();
    statesOnly.states = variants({"pluie-nuit"});
    auto loopStatesOnly = piece();
    loopStatesOnly.loopStates = variants({"clair-jour"}, ".mov");
    // Copied after the states were filled in, so it has both a living variant and a loop.
    auto livingWithLoop = statesOnly;
    livingWithLoop.loop = file(QStringLiteral("loop.mov"));
    auto oneMoment = piece();
    oneMoment.moments = series({"jour"});
    auto seriesWithLoop = piece();
    seriesWithLoop.moments = series({"aube", "nuit"});
    seriesWithLoop.loop = file(QStringLiteral("loop.mov"));

    // Every piece is on the "all" shelf. The still shelf is only for pieces that neither live nor
    // loop, and it brings no tag or badge. Tags and badges are lists, so living must come before
    // loop.
    const Case cases[] = {
        {"states only", statesOnly, {Shelf::all, Shelf::living}, {Tag::living}, {"Vivante"}},
        {"loop states only", loopStatesOnly, {Shelf::all, Shelf::loop}, {Tag::loop}, {"Animée"}},
        {"living with a loop", livingWithLoop, {Shelf::all, Shelf::living, Shelf::loop}, {Tag::living, Tag::loop},
         {"Vivante", "Animée"}},
        {"one moment, no loop", oneMoment, {Shelf::all, Shelf::still}, {}, {}},
        {"series with a loop", seriesWithLoop, {Shelf::all, Shelf::living, Shelf::loop}, {Tag::living, Tag::loop},
         {"Vivante", "Animée"}},
        {"plain still", piece(), {Shelf::all, Shelf::still}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.piece.shelves(), c.shelves);
        EXPECT_EQ(c.piece.tags(), c.tags);
        EXPECT_EQ(c.piece.badges(), c.badges);
    }
    // A single moment offers nothing to change to, so it is not a series and does not make the
    // piece living. Two are enough.
    EXPECT_FALSE(oneMoment.isLiving());
    EXPECT_FALSE(oneMoment.hasSeries());
    EXPECT_TRUE(seriesWithLoop.hasSeries());
}

TEST(Piece, ShelvesFromTheirStoredWords)
{
    // Neither the code's own name nor the displayed title is accepted, only the stored word:
    // "Vivants" is stored where "Vivantes" is shown.
    EXPECT_FALSE(fromRaw<Shelf>(u"living"));
    EXPECT_FALSE(fromRaw<Shelf>(u"Vivantes"));
    EXPECT_EQ(fromRaw<Shelf>(u"Vivants"), Shelf::living);
    EXPECT_EQ(fromRaw<Shelf>(QStringLiteral("Animés")), Shelf::loop);
    for (const auto shelf : Piece::allShelves)
        EXPECT_EQ(fromRaw<Shelf>(toRaw(shelf)), shelf);
    EXPECT_EQ(title(Shelf::all), QStringLiteral("Toutes"));
    EXPECT_EQ(title(Shelf::loop), QStringLiteral("Animées"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    // Only the title follows the language. A stored word that did so could not be read back after
    // a change of language.
    EXPECT_EQ(title(Shelf::living), QStringLiteral("Living"));
    EXPECT_EQ(toRaw(Shelf::living), QStringLiteral("Vivants")); // stored words never change
}

TEST(Piece, StateKeys)
{
    // The order is season, weather, moment, and without a season the key simply starts at the
    // weather.
    EXPECT_EQ(Piece::stateKey(Weather::neige, DayMoment::crepuscule, Season::hiver), "hiver-neige-crepuscule");
    EXPECT_EQ(Piece::stateKey(Weather::neige, DayMoment::crepuscule), "neige-crepuscule");
    EXPECT_EQ(Piece::stateKey(Weather::clair, QStringLiteral("soir")), "clair-soir");
    // A moment given as text is used as it stands, even if it is not a known name.
    EXPECT_EQ(Piece::stateKey(Weather::orage, QStringLiteral("n'importe"), Season::ete), "ete-orage-n'importe");
}

TEST(MomentNames, TableAndTitles)
{
    const auto &table = MomentNames::table();
    EXPECT_EQ(table.size(), 9);
    // "jour" and "midi" are two names for the same entry.
    EXPECT_EQ(table.value(QStringLiteral("jour")), table.value(QStringLiteral("midi")));
    // The number is a fraction of the day: 0.23 × 24 is about 5.5, so dawn falls near half past
    // five, and 0.9 puts night near 21:36.
    EXPECT_EQ(table.value(QStringLiteral("aube")), (MomentNames::Entry{0.23, false}));
    EXPECT_EQ(table.value(QStringLiteral("nuit")), (MomentNames::Entry{0.9, true}));
    // "cle" has no entry in the table but still has a title, as the list below shows.
    EXPECT_FALSE(table.contains(QStringLiteral("cle")));

    // Names are matched with their capitals, so "Aube" is unknown. An unknown name comes back
    // unchanged instead of empty.
    const std::pair<const char *, const char *> titles[] = {
        {"aube", "aurore"},
        {"soir", "coucher de soleil"},
        {"crepuscule", "crépuscule"},
        {"nuit", "nuit"},
        {"apresmidi", "après-midi"},
        {"cle", "image de référence"},
        {"Aube", "Aube"},
        {"inconnu", "inconnu"},
    };
    for (const auto &[name, title] : titles)
        EXPECT_EQ(MomentNames::title(QString::fromUtf8(name)), QString::fromUtf8(title)) << name;

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    EXPECT_EQ(MomentNames::title(QStringLiteral("apresmidi")), QStringLiteral("afternoon"));
    EXPECT_EQ(MomentNames::title(QStringLiteral("inconnu")), QStringLiteral("inconnu"));
}

TEST(Piece, EqualityAndHashAgree)
{
    auto a = piece();
    auto b = piece();
    // The same two states are inserted in opposite orders, which must affect neither equality nor
    // the hash.
    a.states.insert(QStringLiteral("pluie-nuit"), file(QStringLiteral("p.jpg")));
    a.states.insert(QStringLiteral("neige-aube"), file(QStringLiteral("n.jpg")));
    b.states.insert(QStringLiteral("neige-aube"), file(QStringLiteral("n.jpg")));
    b.states.insert(QStringLiteral("pluie-nuit"), file(QStringLiteral("p.jpg")));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    // a day fraction of −0.0 is 0.0
    a.moments = {frame(QStringLiteral("aube"), 0.0)};
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bits would
    // break the rule that equal pieces hash alike.
    b.moments = {frame(QStringLiteral("aube"), -0.0)};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The rule has to hold with a seed other than the default as well.
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));

    // a not-a-number fraction never equals
    const auto nan = frame(QStringLiteral("aube"), std::numeric_limits<double>::quiet_NaN());
    // The frame is compared with itself, so equality may not take a shortcut through the object's
    // address.
    EXPECT_NE(nan, nan);

    // every field counts, the recipe included; an absent optional is not an empty one
    const auto base = piece();
    // Each change touches one thing only. Some merely make a value present, such as an empty
    // recipe or a winter season with no frames, and these must count too.
    const std::function<void(Piece &)> changes[] = {
        [](Piece &p) { p.id = QStringLiteral("autre"); },
        [](Piece &p) { p.category.title = QStringLiteral("Abstract"); },
        [](Piece &p) { p.title = QStringLiteral("Autre"); },
        [](Piece &p) { p.loop = file(QStringLiteral("loop.mov")); },
        [](Piece &p) { p.thumb = file(QStringLiteral("thumb.jpg")); },
        [](Piece &p) { p.loopStates = variants({"clair-jour"}); },
        [](Piece &p) { p.ambiance = AmbianceSpec{}; },
        [](Piece &p) { p.ambiance = imagesMadeIn("ete"); },
        [](Piece &p) { p.seasonMoments.insert(QStringLiteral("hiver"), {}); },
        [](Piece &p) { p.moments = {frame(QStringLiteral("aube"), 0.23)}; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // A fresh copy each time, so the changes do not pile up and the index printed on failure
        // points to a single one.
        auto changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
        // Unequal values are allowed to share a hash, so this asks for more than a hash must give:
        // it shows that the changed field is really mixed in.
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
    auto withEmptyRecipe = base;
    withEmptyRecipe.ambiance = AmbianceSpec{};
    auto withOtherRecipe = base;
    withOtherRecipe.ambiance = imagesMadeIn("ete");
    // Both pieces have a recipe here, so its contents must be compared and hashed, not just its
    // presence.
    EXPECT_NE(withEmptyRecipe, withOtherRecipe);
    EXPECT_NE(qHash(withEmptyRecipe), qHash(withOtherRecipe));
}
