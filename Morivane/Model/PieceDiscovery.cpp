/*
 * Derives moods and dominant colours from a piece's key, category, weathers, seasons and sounds,
 * and searches pieces by words. The mood and colour rules are independent, so a piece may get
 * several or none. Search folds the query and the piece's texts in the same way, then requires
 * each query word, or a synonym of it, to begin some word of the piece. The titles searched are
 * the translated ones, so results follow the interface language. The raw words, titles and looks
 * of moods and colours close the set.
 */
#include "Model/Piece.h"
#include "Model/DiscoveryLook.h"

#include "Model/Texts.h"

#include <QLocale>

#include <algorithm>
#include <initializer_list>

namespace {

using Words = std::initializer_list<const char16_t *>;

bool keyHas(const QString &key, Words words)
{
    // A word counts anywhere in the key, so nuit is found in "lac-nuit" as well as in "nuit". The
    // key must already be in lower case, like the lists.
    return std::any_of(words.begin(), words.end(), [&](const char16_t *word) { return key.contains(QStringView(word)); });
}

bool oneOf(const QString &text, Words words)
{
    // The whole text must be equal, capitals included; this suits identifiers, where a part of one
    // would mean nothing.
    return std::any_of(words.begin(), words.end(), [&](const char16_t *word) { return text == QStringView(word); });
}

QStringList soundIds(const Piece &piece)
{
    // A piece without a recipe, or whose recipe lists no sounds, gives an empty list, and the
    // sound rules then fail quietly.
    QStringList ids;
    if (piece.ambiance && piece.ambiance->sounds) {
        for (const auto &level : *piece.ambiance->sounds)
            ids.append(level.id);
    }
    return ids;
}

bool soundsHave(const QStringList &sounds, Words words)
{
    return std::any_of(sounds.cbegin(), sounds.cend(), [&](const QString &id) { return oneOf(id, words); });
}

} // namespace

QSet<Piece::Mood> Piece::moods() const
{
    // Only the key is lowered. The category and sound identifiers are compared as they are.
    const QString k = key.toLower();
    const QString &c = category.id;
    const auto weathers = shownWeathers();
    const auto seasons = shownSeasons();
    const auto sounds = soundIds(*this);

    QSet<Mood> result;
    if (weathers.contains(Weather::pluie) || weathers.contains(Weather::orage)
        || keyHas(k, {u"pluie", u"orage", u"rosee", u"goutte"})
        || soundsHave(sounds, {u"pluie", u"pluie-vitre", u"orage", u"K-pluielac", u"F1", u"F4", u"A9", u"H16", u"H27"}))
        result.insert(Mood::rain);
    // Any piece with at least two moments counts as a calm night, whatever its key or category.
    if (oneOf(c, {u"ciel", u"espace"}) || hasSeries()
        || keyHas(k, {u"nuit", u"heure-bleue", u"etoile", u"aurore", u"lune", u"luciole", u"voie-lactee"})
        || (ambiance && ambiance->night)
        || soundsHave(sounds, {u"nuit-ete", u"ville-nuit", u"K-grillon", u"A4", u"C1", u"G4"}))
        result.insert(Mood::calmNight);
    // An indoor flag that is not set counts as false.
    if (oneOf(c, {u"cosy", u"anime"}) || (ambiance && ambiance->indoor.value_or(false))
        || keyHas(k, {u"cafe", u"cheminee", u"lanterne", u"chalet", u"cabane", u"the", u"tente", u"bureau"})
        || soundsHave(sounds, {u"feu", u"brasier", u"cafe", u"F2"}))
        result.insert(Mood::cosy);
    // Base images made in hiver are enough, even when the piece has no usable series for that
    // season. A missing image season compares unequal to the word.
    if (weathers.contains(Weather::neige) || seasons.contains(Season::hiver)
        || (ambiance && ambiance->imageSeason == QStringLiteral("hiver"))
        || keyHas(k, {u"neige", u"hiver", u"glace", u"givre", u"banquise", u"iceberg", u"moreno"})
        || soundsHave(sounds, {u"neige", u"K-hiver", u"E5", u"G7", u"H29", u"B5"}))
        result.insert(Mood::snow);
    return result;
}

QSet<Piece::DominantColor> Piece::dominantColors() const
{
    const QString k = key.toLower();
    const QString &c = category.id;
    const auto weathers = shownWeathers();
    const auto seasons = shownSeasons();

    // Colours come from words and properties, not from the pixels of the image. A key with both
    // neige and lanterne gets frost and amber.
    QSet<DominantColor> result;
    if (keyHas(k, {u"neige", u"hiver", u"glace", u"givre", u"banquise", u"iceberg", u"moreno", u"blanc", u"brume"})
        || weathers.contains(Weather::neige) || seasons.contains(Season::hiver))
        result.insert(DominantColor::frost);
    if (keyHas(k, {u"automne", u"erable", u"meleze", u"dunes", u"sahara", u"canyon", u"wadi", u"cheminee", u"feu",
                   u"lanterne", u"lampe", u"cafe", u"soleil", u"orange", u"tournesol"})
        || oneOf(c, {u"cosy", u"deserts"}) || seasons.contains(Season::automne))
        result.insert(DominantColor::amber);
    if (keyHas(k, {u"coucher", u"crepuscule", u"aube", u"sakura", u"pivoine", u"lavande", u"jacinthe", u"rose",
                   u"soir"})
        || seasons.contains(Season::printemps))
        result.insert(DominantColor::twilight);
    if (keyHas(k, {u"bambou", u"foret", u"jungle", u"sapin", u"cedre", u"mousse", u"lotus", u"riziere", u"verger",
                   u"prairie"})
        || c == u"forets")
        result.insert(DominantColor::emerald);
    if (keyHas(k, {u"nuit", u"heure-bleue", u"indigo", u"lagon", u"turquoise", u"mer", u"ocean", u"lac", u"fjord",
                   u"canal"})
        || oneOf(c, {u"ciel", u"espace", u"cotes", u"villes"}))
        result.insert(DominantColor::midnight);
    return result;
}

QStringList Piece::words(const QString &text)
{
    // Case first, then accents: decompose and drop the combining marks.
    const QString folded = QLocale().toLower(text).normalized(QString::NormalizationForm_D);
    QStringList result;
    QString word;
    // Whole code points are read, so a letter stored as two UTF-16 units is classified once and
    // not as two halves.
    for (const char32_t c : folded.toUcs4()) {
        const auto category = QChar::category(c);
        // Marks are skipped before the separator test; otherwise the accent in a decomposed "été"
        // would cut the word in two.
        if (category == QChar::Mark_NonSpacing)
            continue;
        // Other combining marks are kept, since they belong to the word they follow. Any remaining
        // character, such as a hyphen or a space, ends the word: "heure-bleue" gives "heure" and
        // "bleue".
        if (QChar::isLetterOrNumber(c) || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing) {
            word.append(QString::fromUcs4(&c, 1));
        } else if (!word.isEmpty()) {
            result.append(word);
            word.clear();
        }
    }
    // A text that ends in a letter has no separator to close its last word.
    if (!word.isEmpty())
        result.append(word);
    return result;
}

const QHash<QString, QStringList> &Piece::synonyms()
{
    // Keys and alternatives must be written as words() folds them, in lower case and without
    // accents, or they would not match. Each row repeats its own key, because matches() uses the
    // row in place of the word typed. The table is built on the first call and lives until the
    // program ends, so the reference stays valid.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("neige"), {u"neige"_qs, u"hiver"_qs, u"enneige"_qs, u"snow"_qs, u"winter"_qs, u"frost"_qs}},
        {QStringLiteral("hiver"), {u"hiver"_qs, u"neige"_qs, u"enneige"_qs, u"winter"_qs, u"snow"_qs, u"frost"_qs}},
        {QStringLiteral("snow"), {u"snow"_qs, u"winter"_qs, u"frost"_qs, u"ice"_qs, u"neige"_qs, u"hiver"_qs}},
        {QStringLiteral("winter"), {u"winter"_qs, u"snow"_qs, u"frost"_qs, u"ice"_qs, u"hiver"_qs, u"neige"_qs}},
        {QStringLiteral("rain"), {u"rain"_qs, u"storm"_qs, u"pluie"_qs, u"orage"_qs}},
        {QStringLiteral("pluie"), {u"pluie"_qs, u"orage"_qs, u"rain"_qs, u"storm"_qs}},
        {QStringLiteral("cherry"), {u"cherry"_qs, u"sakura"_qs, u"blossom"_qs, u"printemps"_qs}},
        {QStringLiteral("sakura"), {u"sakura"_qs, u"cherry"_qs, u"blossom"_qs, u"printemps"_qs}},
        {QStringLiteral("night"), {u"night"_qs, u"midnight"_qs, u"blue"_qs, u"stars"_qs, u"nuit"_qs, u"etoiles"_qs}},
        {QStringLiteral("nuit"), {u"nuit"_qs, u"etoiles"_qs, u"night"_qs, u"midnight"_qs, u"blue"_qs}},
        {QStringLiteral("cozy"), {u"cozy"_qs, u"cosy"_qs, u"cabin"_qs, u"tea"_qs, u"lofi"_qs, u"cafe"_qs, u"chalet"_qs}},
        {QStringLiteral("cosy"), {u"cosy"_qs, u"cozy"_qs, u"cabin"_qs, u"tea"_qs, u"lofi"_qs, u"cafe"_qs, u"chalet"_qs}},
    };
    return table;
}

bool Piece::matches(const QString &search) const
{
    const QStringList query = words(search);
    // An empty search, or one made only of punctuation, keeps all the pieces.
    if (query.isEmpty())
        return true;

    QStringList haystack = words(title);
    haystack += words(key);
    haystack += words(category.title);
    const auto pieceShelves = shelves();
    // Since shelves() puts each piece on the shelf all, that shelf's title is a search word that
    // finds everything.
    for (const auto shelf : allShelves) {
        if (pieceShelves.contains(shelf))
            haystack += words(::title(shelf));
    }
    const auto pieceMoods = moods();
    for (const auto mood : allMoods) {
        if (pieceMoods.contains(mood))
            haystack += words(::title(mood));
    }
    const auto colors = dominantColors();
    for (const auto color : allDominantColors) {
        if (colors.contains(color))
            haystack += words(::title(color));
    }

    const auto &table = synonyms();
    // The words are joined by "and", the alternatives of one word by "or". For "neige sak", a
    // piece needs a word beginning with neige, hiver or another entry of that row, and also one
    // beginning with sak.
    return std::all_of(query.cbegin(), query.cend(), [&](const QString &word) {
        // The row is found by the whole word only: "nei" has no synonyms and is compared as typed.
        const auto row = table.constFind(word);
        const QStringList alternatives = row != table.cend() ? *row : QStringList{word};
        return std::any_of(alternatives.cbegin(), alternatives.cend(), [&](const QString &alternative) {
            // The typed text is the prefix: "caf" finds "cafe", but "cafes" does not.
            return std::any_of(haystack.cbegin(), haystack.cend(),
                               [&](const QString &candidate) { return candidate.startsWith(alternative); });
        });
    });
}

QString toRaw(Piece::Mood mood)
{
    switch (mood) {
    case Piece::Mood::rain: return QStringLiteral("rain");
    case Piece::Mood::calmNight: return QStringLiteral("calmNight");
    case Piece::Mood::cosy: return QStringLiteral("cosy");
    case Piece::Mood::snow: return QStringLiteral("snow");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<Piece::Mood> fromRaw<Piece::Mood>(QStringView raw)
{
    return caseWithRaw(Piece::allMoods, raw);
}

size_t qHash(Piece::Mood mood, size_t seed) noexcept
{
    // Hashes the raw word rather than the enumerator number, so reordering the moods leaves the
    // hash for a given seed unchanged.
    return qHash(toRaw(mood), seed);
}

QString title(Piece::Mood mood)
{
    switch (mood) {
    case Piece::Mood::rain: return Texts::tr("Pluie");
    case Piece::Mood::calmNight: return Texts::tr("Nuit calme");
    case Piece::Mood::cosy: return Texts::tr("Chaleur / Cosy");
    case Piece::Mood::snow: return Texts::tr("Neige");
    }
    Q_UNREACHABLE();
    return {};
}

// These names skip Texts::tr, unlike the titles, and so stay the same in each interface language.
QString symbol(Piece::Mood mood)
{
    switch (mood) {
    case Piece::Mood::rain: return QStringLiteral("cloud.rain");
    case Piece::Mood::calmNight: return QStringLiteral("moon.stars");
    case Piece::Mood::cosy: return QStringLiteral("flame");
    case Piece::Mood::snow: return QStringLiteral("snowflake");
    }
    Q_UNREACHABLE();
    return {};
}

QString toRaw(Piece::DominantColor color)
{
    switch (color) {
    case Piece::DominantColor::amber: return QStringLiteral("amber");
    case Piece::DominantColor::midnight: return QStringLiteral("midnight");
    case Piece::DominantColor::emerald: return QStringLiteral("emerald");
    case Piece::DominantColor::twilight: return QStringLiteral("twilight");
    case Piece::DominantColor::frost: return QStringLiteral("frost");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<Piece::DominantColor> fromRaw<Piece::DominantColor>(QStringView raw)
{
    return caseWithRaw(Piece::allDominantColors, raw);
}

size_t qHash(Piece::DominantColor color, size_t seed) noexcept
{
    // As for moods, the hash follows the raw word, not the position in the enumeration.
    return qHash(toRaw(color), seed);
}

QString title(Piece::DominantColor color)
{
    switch (color) {
    case Piece::DominantColor::amber: return Texts::tr("Ambre & Or");
    case Piece::DominantColor::midnight: return Texts::tr("Bleu nuit");
    case Piece::DominantColor::emerald: return Texts::tr("Émeraude");
    case Piece::DominantColor::twilight: return Texts::tr("Crépuscule");
    case Piece::DominantColor::frost: return Texts::tr("Givre & Brume");
    }
    Q_UNREACHABLE();
    return {};
}

// Six hexadecimal digits for red, green and blue, with no alpha: 0xE89B42 is red 232, green 155
// and blue 66. The top byte is zero, so code that expects alpha there must add it.
quint32 hex(Piece::DominantColor color)
{
    switch (color) {
    case Piece::DominantColor::amber: return 0xE89B42;
    case Piece::DominantColor::midnight: return 0x355C8C;
    case Piece::DominantColor::emerald: return 0x4E9E6F;
    case Piece::DominantColor::twilight: return 0xC66882;
    case Piece::DominantColor::frost: return 0x9BB7CC;
    }
    Q_UNREACHABLE();
    return 0;
}
