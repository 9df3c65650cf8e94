/*
 * Checks what a piece can be found by: its moods, its dominant colours and free text. Moods and
 * colours are derived from the key, the category, the state variants, the frame series and the
 * sound recipe, so each case starts from a neutral piece and adds one clue. Search then draws on
 * titles, synonyms and those derived moods and colours, which is why a piece can match words found
 * nowhere in its own title.
 */
#include "Model/Piece.h"

#include "Foundation/AppLanguage.h"
#include "ModelPrinters.h"
#include "PieceFixtures.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Fixtures;
using Mood = Piece::Mood;
using Color = Piece::DominantColor;

namespace {

// Fills only the base sound list. The levels are all 0.5, as these tests are about which sounds
// are present.
AmbianceSpec withSounds(std::initializer_list<const char *> ids)
{
    AmbianceSpec recipe;
    // The list has to be given a value before anything is appended through it.
    recipe.sounds = AmbianceSpec::Levels{};
    for (const auto *id : ids)
        recipe.sounds->append({QString::fromLatin1(id), 0.5});
    return recipe;
}

} // namespace

TEST(PieceDiscovery, Moods)
{
    struct Case
    {
        const char *what;
        Piece piece;
        QSet<Mood> moods;
    };
    // For cases where the key is the only clue. The other pieces use the key "lieu", which gives
    // no mood by itself, as the first row shows.
    const auto keyed = [](const char *key) { return piece(QString::fromLatin1(key)); };
    auto seasonalRain = piece(QStringLiteral("lieu"));
    // The variant key also holds "hiver" and "nuit", but the expected set is rain alone.
    seasonalRain.states = variants({"hiver-pluie-nuit"});
    auto withSeries = piece(QStringLiteral("lieu"));
    withSeries.moments = series({"aube", "jour"});
    auto emptyNight = piece(QStringLiteral("lieu"));
    emptyNight.ambiance = AmbianceSpec{};
    // A night list that is present but empty differs from an absent one: its presence alone makes
    // the piece a calm night.
    emptyNight.ambiance->night = AmbianceSpec::Levels{};
    auto indoorAbsent = piece(QStringLiteral("lieu"));
    indoorAbsent.ambiance = AmbianceSpec{};
    // Absent, false and true are three separate cases. Only true adds cosy, so a missing value
    // must behave like false.
    auto indoorFalse = indoorAbsent;
    indoorFalse.ambiance->indoor = false;
    auto indoorTrue = indoorAbsent;
    indoorTrue.ambiance->indoor = true;
    auto sounds = piece(QStringLiteral("lieu"));
    sounds.ambiance = withSounds({"F2", "K-grillon", "H27"});
    auto nightSoundInNightList = piece(QStringLiteral("lieu"));
    nightSoundInNightList.ambiance = AmbianceSpec{};
    // The sound goes into the dawn list, not the base one, and so must not add a mood.
    nightSoundInNightList.ambiance->dawn = AmbianceSpec::Levels{{QStringLiteral("feu"), 1}};
    auto madeInWinter = piece(QStringLiteral("lieu"));
    // Nothing in the key mentions snow here: the season the images were made in is the only clue.
    madeInWinter.ambiance = imagesMadeIn("hiver");
    auto space = piece(QStringLiteral("lieu"));
    space.category = {QStringLiteral("espace"), QStringLiteral("Espace")};
    auto anime = piece(QStringLiteral("lieu"));
    anime.category = {QStringLiteral("anime"), QStringLiteral("Anime & lofi")};

    const Case cases[] = {
        {"nothing", keyed("lieu"), {}},
        {"a tea pot is cosy: keywords are substrings", keyed("theiere-du-matin"), {Mood::cosy}},
        {"capitals in the key", keyed("Cabane-NEIGE"), {Mood::cosy, Mood::snow}},
        {"rain found inside a seasonal key", seasonalRain, {Mood::rain}},
        {"a series is a calm night", withSeries, {Mood::calmNight}},
        {"an empty night list counts", emptyNight, {Mood::calmNight}},
        {"indoor absent", indoorAbsent, {}},
        {"indoor false", indoorFalse, {}},
        {"indoor true", indoorTrue, {Mood::cosy}},
        {"sounds of the base list", sounds, {Mood::cosy, Mood::calmNight, Mood::rain}},
        {"other lists are not read", nightSoundInNightList, {}},
        {"images made in winter", madeInWinter, {Mood::snow}},
        {"space category", space, {Mood::calmNight}},
        {"anime category", anime, {Mood::cosy}},
    };
    // Sets are compared whole, so an unexpected extra mood fails just as a missing one does.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.piece.moods(), c.moods);
    }
}

TEST(PieceDiscovery, DominantColors)
{
    struct Case
    {
        const char *what;
        Piece piece;
        QSet<Color> colors;
    };
    auto forest = piece(QStringLiteral("lieu"));
    forest.category = {QStringLiteral("forets"), QStringLiteral("Forêts")};
    auto coast = piece(QStringLiteral("lieu"));
    coast.category = {QStringLiteral("cotes"), QStringLiteral("Côtes & océan")};
    // Spring has two frames like the base series, while autumn has only one. The expected result
    // is twilight alone.
    auto springSeries = piece(QStringLiteral("lieu"));
    springSeries.moments = series({"aube", "nuit"});
    springSeries.seasonMoments.insert(QStringLiteral("printemps"), series({"aube", "nuit"}, QStringLiteral("p-")));
    springSeries.seasonMoments.insert(QStringLiteral("automne"), series({"aube"}, QStringLiteral("a-")));
    auto snowVariant = piece(QStringLiteral("lieu"));
    snowVariant.states = variants({"neige-nuit"});

    // Keywords are found inside longer words, so "placard" counts as a lake through its letters
    // "lac". Colours add up: "foret-sous-la-neige-au-coucher" gives one each for the forest, the
    // snow and the sunset.
    const Case cases[] = {
        {"nothing", piece(QStringLiteral("lieu")), {}},
        {"a lake inside a word", piece(QStringLiteral("placard")), {Color::midnight}},
        {"several at once", piece(QStringLiteral("foret-sous-la-neige-au-coucher")),
         {Color::emerald, Color::frost, Color::twilight}},
        {"forest category", forest, {Color::emerald}},
        {"coast category", coast, {Color::midnight}},
        {"shown seasons only", springSeries, {Color::twilight}},
        {"snow variant", snowVariant, {Color::frost}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.piece.dominantColors(), c.colors);
    }
}

TEST(PieceDiscovery, Words)
{
    // Accents and capitals are folded, and anything that is not a letter or digit separates words,
    // so "l'AUBE" gives "l" and "aube", and "n°5" gives "n" and "5".
    EXPECT_EQ(Piece::words(QStringLiteral("Été, à l'AUBE — n°5!")),
              (QStringList{"ete", "a", "l", "aube", "n", "5"}));
    EXPECT_EQ(Piece::words(QStringLiteral("heure-bleue_2")), (QStringList{"heure", "bleue", "2"}));
    EXPECT_TRUE(Piece::words(QString()).isEmpty());
    // Punctuation alone gives no words rather than empty ones. In the search below, queries of
    // this kind match every piece they are tried on.
    EXPECT_TRUE(Piece::words(QStringLiteral("  ,; -- ")).isEmpty());
}

TEST(PieceDiscovery, Search)
{
    auto kyoto = piece(QStringLiteral("kyoto-temple"));
    kyoto.title = QStringLiteral("Hiver à Kyoto");
    kyoto.category = {QStringLiteral("japon"), QStringLiteral("Japon")};
    auto starry = piece(QStringLiteral("nuit-sur-le-lac"));
    starry.title = QStringLiteral("Lac");
    auto series = piece(QStringLiteral("lieu"));
    series.title = QStringLiteral("Dunes");
    // The namespace is spelled out because the local variable named series hides the helper
    // function of that name.
    series.moments = Fixtures::series({"aube", "nuit"});

    struct Case
    {
        const char *query;
        const Piece &piece;
        bool matches;
    };
    // Each word of the query has to match for the piece to match: "hiver lac" fails on the Kyoto
    // piece although "hiver" is in its title. A word matches the beginning of a word, as "KYO"
    // does for "Kyoto", or goes through a row of synonyms.
    const Case cases[] = {
        {"", kyoto, true},
        {",;", starry, true},
        {"   ", series, true},
        {"Neige", kyoto, true},          // through the synonym "hiver"
        {"ete", kyoto, false},
        {"KYO", kyoto, true},            // a prefix, capitals aside
        {"hiver temple", kyoto, true},   // all words, any order
        {"hiver lac", kyoto, false},
        {"japon", kyoto, true},          // the category's title
        {"stars", starry, false},        // not a row: only words beginning with "stars"
        {"night", starry, true},         // the row "night" lists "nuit"
        {"nuit", series, true},          // the mood title "Nuit calme"
        {"vivante", series, true},       // the shelf title "Vivantes"
        {"vivante", kyoto, false},
        {"fixes", kyoto, true},
        {"bleu", starry, true},          // the colour title "Bleu nuit"
        {"emeraude", starry, false},
        {"Ô", series, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.piece.matches(QString::fromUtf8(c.query)), c.matches) << c.query << " in " << c.piece.key.toStdString();

    // titles are searched as displayed, in the interface language
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    EXPECT_TRUE(series.matches(QStringLiteral("living")));
    EXPECT_TRUE(series.matches(QStringLiteral("calm")));
    // The French title matched above and no longer does, so only the current language's titles are
    // searched.
    EXPECT_FALSE(series.matches(QStringLiteral("vivante")));
}

TEST(PieceDiscovery, MoodAndColorWords)
{
    // Every value must survive the trip to its stored word and back, so a value added without a
    // word of its own fails here.
    for (const auto mood : Piece::allMoods)
        EXPECT_EQ(fromRaw<Mood>(toRaw(mood)), mood);
    for (const auto color : Piece::allDominantColors)
        EXPECT_EQ(fromRaw<Color>(toRaw(color)), color);
    // Stored words are matched exactly: these capitalised spellings are refused.
    EXPECT_FALSE(fromRaw<Mood>(u"Pluie"));
    EXPECT_FALSE(fromRaw<Color>(u"Midnight"));
    EXPECT_EQ(title(Mood::cosy), QStringLiteral("Chaleur / Cosy"));
    EXPECT_EQ(title(Color::emerald), QStringLiteral("Émeraude"));
}
