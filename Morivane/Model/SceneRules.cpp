/*
 * Chooses the sounds, volumes and music that go with a scene, from its category, its own recipe,
 * the weather and the time of day. ambiance() is the main path: it takes a base list from the
 * recipe or from hints(), then adds, removes and raises sounds in numbered steps, each working on
 * what the one before left. opening() separately picks the first track to play. The piece may be
 * null throughout, which means no category and no recipe.
 */
#include "Model/SceneRules.h"

#include "Model/Texts.h"

#include <algorithm>

namespace SceneRules {

namespace {

using Hints = QList<Hint>;

QString categoryOf(const Piece *piece)
{
    return piece ? piece->category.id : QString();
}

// Points into the piece itself, so it is valid only as long as the piece is; null when there is no
// piece or no recipe.
const AmbianceSpec *recipeOf(const Piece *piece)
{
    return piece && piece->ambiance ? &*piece->ambiance : nullptr;
}

// The built-in sounds of a category; an unknown or empty one gives none.
Hints categoryHints(const QString &category, DayMoment moment)
{
    const bool night = moment == DayMoment::nuit;
    const auto h = [](const char *id, double volume) { return Hint{QString::fromLatin1(id), volume}; };
    if (category == u"japon")
        return night ? Hints{h("nuit-ete", 0.45)} : Hints{h("foret", 0.5), h("vent", 0.3)};
    if (category == u"villes")
        return {h("ville-nuit", 0.45)};
    if (category == u"cotes")
        return night ? Hints{h("vagues", 0.5)} : Hints{h("vagues", 0.55), h("vent", 0.3)};
    if (category == u"montagnes")
        return {h("vent", night ? 0.45 : 0.55)};
    if (category == u"forets")
        return night ? Hints{h("nuit-ete", 0.45)} : Hints{h("foret", 0.55), h("oiseaux", 0.3)};
    if (category == u"deserts")
        return {h("vent", night ? 0.45 : 0.5)};
    if (category == u"ciel")
        return {h("nuit-ete", 0.45), h("vent", 0.2)};
    if (category == u"anime")
        return {h("ville-nuit", night ? 0.35 : 0.3)};
    return {};
}

// The weather's own sound, which stands in when the weather silenced all.
QString weatherSound(Weather weather, bool indoors)
{
    switch (weather) {
    case Weather::pluie: return indoors ? QStringLiteral("pluie-vitre") : QStringLiteral("pluie");
    case Weather::neige: return QStringLiteral("neige");
    case Weather::orage: return QStringLiteral("orage");
    case Weather::clair:
    case Weather::brume: break;
    }
    return {};
}

bool silencesAnimals(Weather weather)
{
    return weather == Weather::pluie || weather == Weather::neige || weather == Weather::orage;
}

} // namespace

// Several of these are also the base sounds of a category ("foret", "nuit-ete"), so bad weather
// can take away all that a scene had.
const QSet<QString> &animals()
{
    static const QSet<QString> ids = {
        QStringLiteral("oiseaux"),  QStringLiteral("foret"),     QStringLiteral("nuit-ete"), QStringLiteral("K-soir"),
        QStringLiteral("K-cigales"), QStringLiteral("K-aube"),   QStringLiteral("K-grillon"), QStringLiteral("K-feuilles"),
        QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
        QStringLiteral("B2"), QStringLiteral("B4"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D6"),
        QStringLiteral("D7"), QStringLiteral("E1"), QStringLiteral("E6"), QStringLiteral("G3"), QStringLiteral("G4"),
        QStringLiteral("G9"),
    };
    return ids;
}

const QSet<QString> &fires()
{
    static const QSet<QString> ids = {QStringLiteral("feu"), QStringLiteral("brasier")};
    return ids;
}

bool isIndoors(const Piece *piece)
{
    if (!piece)
        return false;
    // The recipe's word wins even when it is false, so a "cosy" scene can be declared outdoors.
    if (const auto *recipe = recipeOf(piece); recipe && recipe->indoor)
        return *recipe->indoor;
    return piece->category.id == u"cosy";
}

QList<Hint> weatherHints(const Piece *piece, Weather weather)
{
    // Tested before the recipe: a "espace" scene gets no weather sound, and clear weather none
    // either, even if the recipe lists some.
    if (categoryOf(piece) == u"espace" || weather == Weather::clair)
        return {};
    if (const auto *recipe = recipeOf(piece); recipe && recipe->weather) {
        // The recipe's list for this weather replaces the built-in one entirely; an empty list
        // therefore means no weather sound.
        if (const auto own = recipe->weather->constFind(toRaw(weather)); own != recipe->weather->cend()) {
            Hints out;
            for (const auto &level : *own)
                out.append({level.id, level.volume});
            return out;
        }
    }
    const bool indoors = isIndoors(piece);
    switch (weather) {
    case Weather::pluie: return {{weatherSound(weather, indoors), 0.45}};
    case Weather::neige: return {{QStringLiteral("neige"), 0.45}};
    case Weather::orage:
        if (indoors)
            return {{QStringLiteral("pluie-vitre"), 0.4}, {QStringLiteral("orage"), 0.35}};
        return {{QStringLiteral("orage"), 0.45}};
    case Weather::clair:
    case Weather::brume: break;
    }
    return {};
}

QList<Hint> dawnHints(const Piece *piece, Weather weather, const QString &position)
{
    const auto *recipe = recipeOf(piece);
    const auto category = categoryOf(piece);
    // Birds are added only in clear weather, at the two morning positions, and only when the
    // recipe sets no sounds of its own.
    if (weather == Weather::clair && !(recipe && recipe->sounds) && (position == u"aube" || position == u"matin")
        && (category == u"japon" || category == u"forets" || category == u"montagnes"))
        return {{QStringLiteral("oiseaux"), 0.4}};
    return {};
}

QList<Hint> hints(const Piece *piece, Weather weather, DayMoment moment, const QString &position)
{
    if (categoryOf(piece) == u"espace")
        return {};
    Hints all = categoryHints(categoryOf(piece), moment);
    all << weatherHints(piece, weather) << dawnHints(piece, weather, position);
    // Mist removes this sound too, although it does not silence the other animals.
    if (weather != Weather::clair)
        all.removeIf([](const Hint &hint) { return hint.soundID == u"nuit-ete"; });
    Hints merged;
    for (const auto &hint : std::as_const(all)) {
        // Written as a negation so that a volume that is not a number is dropped along with zero
        // and negative ones.
        if (!(hint.volume > 0))
            continue;
        // A sound suggested twice appears once, at its louder volume: by day, "forets" gives
        // "oiseaux" 0.3 and a clear dawn 0.4, so 0.4 stays.
        const auto same = std::find_if(merged.begin(), merged.end(), [&](const Hint &h) { return h.soundID == hint.soundID; });
        if (same == merged.end())
            merged.append(hint);
        else
            same->volume = std::max(same->volume, hint.volume);
    }
    // Loudest first; the stable sort leaves equal volumes in the order they came, category before
    // weather before dawn.
    std::stable_sort(merged.begin(), merged.end(), [](const Hint &a, const Hint &b) { return a.volume > b.volume; });
    return merged;
}

QSet<QString> weatherSoundIDs(const Piece *piece, Weather weather)
{
    QSet<QString> ids;
    for (const auto &hint : weatherHints(piece, weather))
        ids.insert(hint.soundID);
    return ids;
}

Ambiance ambiance(const Piece *piece, Weather weather, DayMoment moment, const QString &position,
                  std::optional<Season> season, bool cold, const QSet<QString> &available, const QDateTime &now)
{
    const auto *recipe = recipeOf(piece);
    const auto recipeSeason = season && piece ? std::optional(piece->shownSeason(*season)) : season;
    const auto has = [](const QList<SoundLevel> &levels, const QString &id) {
        return std::any_of(levels.cbegin(), levels.cend(), [&](const SoundLevel &l) { return l.soundID == id; });
    };

    // 1. The base list: the recipe's, else the built-in suggestion.
    QList<SoundLevel> levels;
    const auto fromRecipe = recipe ? recipe->levels(position, moment, recipeSeason) : std::nullopt;
    // An empty list from the recipe still counts as its answer, so the built-in suggestion does
    // not step in.
    if (fromRecipe) {
        for (const auto &level : *fromRecipe) {
            if (available.contains(level.soundID))
                levels.append(level);
        }
    } else {
        for (const auto &hint : hints(piece, weather, moment, position)) {
            if (available.contains(hint.soundID))
                levels.append({hint.soundID, hint.volume});
        }
    }
    // Counted before anything is removed, so that step 3 can tell a list that was silenced from
    // one that was empty from the start.
    const auto baseCount = levels.size();

    // 2. A recipe's list takes the weather's and the dawn's sounds it lacks.
    if (fromRecipe) {
        // The built-in path already got these through hints(). A sound that the recipe lists keeps
        // the recipe's volume.
        for (const auto &hint : weatherHints(piece, weather) + dawnHints(piece, weather, position)) {
            if (available.contains(hint.soundID) && !has(levels, hint.soundID))
                levels.append({hint.soundID, hint.volume});
        }
        // hints() does the same for the built-in list.
        if (weather != Weather::clair)
            levels.removeIf([](const SoundLevel &l) { return l.soundID == u"nuit-ete"; });
    }

    // 3. Rain, snow and storms silence the animals the weather did not bring.
    const auto weatherIDs = weatherSoundIDs(piece, weather);
    if (silencesAnimals(weather)) {
        levels.removeIf([&](const SoundLevel &l) { return animals().contains(l.soundID) && !weatherIDs.contains(l.soundID); });
        // Say a recipe lists only "oiseaux" and its own rain list is empty: the birds go, nothing
        // is left of a base of one, and outdoors "pluie" comes in at 0.45 if it is available.
        if (levels.isEmpty() && baseCount > 0 && categoryOf(piece) != u"espace") {
            const auto own = weatherSound(weather, isIndoors(piece));
            if (available.contains(own))
                levels.append({own, 0.45});
        }
    }

    // 4. The cold raises the fires; a storm plays above everything else.
    if (cold) {
        // Done before the storm step, so that the storm is measured against the raised fires. A
        // fire at 0.9 stops at 1.0.
        for (auto &level : levels) {
            if (fires().contains(level.soundID))
                level.volume = std::min(level.volume + 0.15, 1.0);
        }
    }
    if (weather == Weather::orage) {
        // Stays empty when only weather sounds are playing; their volumes are then left alone.
        std::optional<double> loudest;
        for (const auto &level : std::as_const(levels)) {
            if (!weatherIDs.contains(level.soundID))
                loudest = std::max(loudest.value_or(level.volume), level.volume);
        }
        if (loudest) {
            for (auto &level : levels) {
                // With the loudest other sound at 0.55, a storm at 0.45 rises to 0.6; one already
                // louder keeps its volume. At the ceiling of 1.0 the two may be equal.
                if (weatherIDs.contains(level.soundID))
                    level.volume = std::min(std::max(level.volume, *loudest + 0.05), 1.0);
            }
        }
    }

    // A style name that MusicStyles does not know falls back to the category's style, as a missing
    // one does.
    const auto named = recipe && recipe->style ? MusicStyles::named(*recipe->style) : std::nullopt;
    const auto style = named ? *named : MusicStyles::forCategory(piece ? std::optional(piece->category.id) : std::nullopt);
    // The list is moved away here, so nothing may use it afterwards.
    return Ambiance::make(piece ? piece->title : Texts::tr("Sans fond"), style, std::move(levels), now);
}

std::optional<MusicTrack> opening(const Piece *piece, std::optional<MusicStyle> style,
                                  const QList<MusicTrack> &tracks, DayMoment moment)
{
    // Without a style there is no opening at all, even when the recipe names tracks.
    if (!style)
        return std::nullopt;
    // Most specific first: the recipe's tracks for this moment, then its night lead at night, then
    // its general lead.
    QList<QString> candidates;
    if (const auto *recipe = recipeOf(piece)) {
        candidates = recipe->tracks(moment);
        if (moment == DayMoment::nuit && recipe->nightLead)
            candidates.append(*recipe->nightLead);
        if (recipe->lead)
            candidates.append(*recipe->lead);
    }
    // The candidates form the outer loop, so their order decides, not that of `tracks`; a
    // candidate absent from `tracks` is passed over.
    for (const auto &id : std::as_const(candidates)) {
        for (const auto &track : tracks) {
            if (track.id == id)
                return track;
        }
    }
    // No candidate was found: the first track of the style, in list order, opens.
    for (const auto &track : tracks) {
        if (track.style == *style)
            return track;
    }
    return std::nullopt;
}

} // namespace SceneRules
