/*
 * Chooses which still, series frame and loop of a piece fit a given sky, and lists the files this
 * choice needs. A sky or a hovered position is first reduced to weather, moment, position and
 * season; the season is then replaced by the one whose images stand for it. Lookups build state
 * keys from the most exact to the most general and take the first one present. Stills fall back
 * from a variant to the series and then to the base still, and the file lists follow the same
 * fallbacks. Only the active loop depends on what is on disk.
 */
#include "Model/Piece.h"

#include "Model/SkyContext.h"
#include "Model/SolarClock.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// "soir" and "crepuscule" stand for each other; any other name for itself.
QStringList aliases(const QString &position)
{
    // The name asked for comes first, so an exact variant wins over its alias.
    if (position == u"soir")
        return {QStringLiteral("soir"), QStringLiteral("crepuscule")};
    if (position == u"crepuscule")
        return {QStringLiteral("crepuscule"), QStringLiteral("soir")};
    return {position};
}

std::optional<QUrl> firstPresent(const QMap<QString, QUrl> &map, const QStringList &keys)
{
    // The order of the keys is the order of preference; the order of the map plays no part.
    for (const auto &key : keys) {
        const auto it = map.constFind(key);
        if (it != map.cend())
            return *it;
    }
    return std::nullopt;
}

// The ambiance's image season, when it names a season.
std::optional<Season> imageSeasonOf(const Piece &piece)
{
    if (!piece.ambiance || !piece.ambiance->imageSeason)
        return std::nullopt;
    // A word that names no season gives nothing here, and the piece then counts as having no image
    // season.
    return fromRaw<Season>(*piece.ambiance->imageSeason);
}

// The unseasoned variants do not stand for a shown season when the base
// images were made in another one.
bool unseasonedAllowed(const Piece &piece, std::optional<Season> shown)
{
    const auto imageSeason = imageSeasonOf(piece);
    // With base images from hiver and ete shown, this is false. It is true when no season is
    // shown, when the image season is unknown, or when both are the same.
    return !(shown && imageSeason && *imageSeason != *shown);
}

QList<QUrl> valuesByPath(const QMap<QString, QUrl> &map)
{
    // The values arrive in key order, and the stable sort keeps that order for equal paths, so the
    // list is the same on each call.
    QList<QUrl> urls = map.values();
    std::stable_sort(urls.begin(), urls.end(),
                     [](const QUrl &a, const QUrl &b) { return a.toLocalFile() < b.toLocalFile(); });
    return urls;
}

} // namespace

QList<Weather> Piece::shownWeathers() const
{
    const auto keys = states.keys();
    QList<Weather> result;
    for (const auto weather : allWeathers) {
        if (weather == Weather::clair)
            continue;
        // A weather word opens an unseasoned key, as in "neige-soir", or stands between hyphens in
        // a seasoned one, as in "hiver-neige-soir". The hyphens keep a longer word that merely
        // contains it from counting.
        const auto word = toRaw(weather);
        const auto prefix = word + QLatin1Char('-');
        const auto inner = QLatin1Char('-') + word + QLatin1Char('-');
        const bool shown = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
            return key.startsWith(prefix) || key.contains(inner);
        });
        if (shown)
            result.append(weather);
    }
    return result;
}

QList<Season> Piece::shownSeasons() const
{
    QList<Season> result;
    for (const auto season : allSeasons) {
        if (hasSeason(season))
            result.append(season);
    }
    return result;
}

bool Piece::hasSeason(Season season) const
{
    const auto it = seasonMoments.constFind(toRaw(season));
    // One frame makes no series, the same threshold as in hasSeries().
    if (it == seasonMoments.cend() || it->size() < 2)
        return false;
    QSet<QString> seasonNames;
    for (const auto &frame : *it)
        seasonNames.insert(frame.name);
    // A season that lacks a base position is refused whole, since that position would have no
    // image in it. With no base frames the test holds, and two season frames are then enough.
    return std::all_of(moments.cbegin(), moments.cend(), [&](const Moment &frame) {
        return frame.name == u"cle" || seasonNames.contains(frame.name);
    });
}

Season Piece::shownSeason(Season season) const
{
    if (hasSeason(season))
        return season;
    // The images at hand were made in this season, so it stands for the requested one. It may have
    // no series of its own, so callers that need frames must still check hasSeason().
    if (const auto imageSeason = imageSeasonOf(*this))
        return *imageSeason;
    return season;
}

QList<Piece::Moment> Piece::momentsFor(std::optional<Season> season) const
{
    if (season) {
        const Season shown = shownSeason(*season);
        // This second check matters when shownSeason() fell back to the image season or to the
        // request itself: without it the lookup could return an empty or incomplete series instead
        // of the base one.
        if (hasSeason(shown))
            return seasonMoments.value(toRaw(shown));
    }
    return moments;
}

QList<Piece::Moment> Piece::adjustedMoments(std::optional<double> latitude, std::optional<double> longitude,
                                            const QDateTime &date, std::optional<Season> season,
                                            const QTimeZone &zone) const
{
    return SolarClock::adjust(momentsFor(season), latitude, longitude, date, zone);
}

std::optional<QUrl> Piece::state(Weather weather, DayMoment moment, std::optional<Season> season,
                                 const std::optional<QString> &position) const
{
    // The weather whose images may stand for the requested one; it is tried just after the exact
    // weather for each name.
    const Weather image = imageWeather(weather);
    const std::optional<Season> shown = season ? std::optional(shownSeason(*season)) : std::nullopt;

    QStringList names;
    // A given position is more precise than the moment, so its names go ahead of the moment's
    // word. A name listed twice only costs a repeated lookup.
    if (position)
        names = aliases(*position);
    names.append(toRaw(moment));

    // (weather, name) then (image weather, name), for each name in order
    QStringList pairs;
    for (const auto &name : names) {
        // For position soir with weather W and image weather I, the order is W-soir, I-soir,
        // W-crepuscule, I-crepuscule, then the two pairs for the moment. The right time of day
        // thus counts for more than the exact weather.
        pairs.append(toRaw(weather) + QLatin1Char('-') + name);
        pairs.append(toRaw(image) + QLatin1Char('-') + name);
    }
    // All the seasoned keys go before the unseasoned ones, so even an alias in the shown season
    // wins over an exact unseasoned name.
    if (shown) {
        const auto prefix = toRaw(*shown) + QLatin1Char('-');
        QStringList keys;
        for (const auto &pair : pairs)
            keys.append(prefix + pair);
        if (const auto url = firstPresent(states, keys))
            return url;
    }
    if (unseasonedAllowed(*this, shown)) {
        if (const auto url = firstPresent(states, pairs))
            return url;
    }
    // The pairs already held the clear-weather keys in this case, so going on would only repeat
    // lookups that failed.
    if (image == Weather::clair)
        return std::nullopt;

    // Clear-weather variants stand in, with the position itself (no aliases).
    if (shown) {
        QStringList keys;
        if (position)
            keys.append(stateKey(Weather::clair, *position, shown));
        keys.append(stateKey(Weather::clair, moment, shown));
        if (const auto url = firstPresent(states, keys))
            return url;
        // This season has its own series, so an unseasoned clear still must not replace it.
        // Returning nothing lets activeStillURL() go on to the season's frames.
        if (hasSeason(*shown))
            return std::nullopt;
    }
    QStringList keys;
    if (position)
        keys.append(stateKey(Weather::clair, *position));
    keys.append(stateKey(Weather::clair, moment));
    return firstPresent(states, keys);
}

std::optional<QUrl> Piece::loopState(Weather weather, DayMoment moment, std::optional<Season> season,
                                     const std::optional<QString> &position) const
{
    // Only a piece without loop variants gets its base loop here. Once it has variants, a sky that
    // none of them fits gives nothing, not the base loop.
    if (loopStates.isEmpty())
        return loop;
    const std::optional<Season> shown = season ? std::optional(shownSeason(*season)) : std::nullopt;
    const QString name = position ? *position : positionName(moment);

    if (weather != Weather::clair) {
        // Morning and afternoon can share one daytime loop: matin tries its own keys first, then
        // those of jour. Other names have no such substitute, apart from the evening pair.
        QStringList names;
        if (name == u"soir" || name == u"crepuscule")
            names = aliases(name);
        else if (name == u"matin" || name == u"apresmidi")
            names = {name, QStringLiteral("jour")};
        else
            names = {name};
        const Weather weathers[] = {weather, imageWeather(weather)};
        QStringList pairs;
        // Names form the outer loop, as in state(): both weathers are tried for matin before
        // either is tried for jour.
        for (const auto &n : names) {
            for (const auto w : weathers)
                pairs.append(toRaw(w) + QLatin1Char('-') + n);
        }
        if (shown) {
            QStringList keys;
            for (const auto &pair : pairs)
                keys.append(toRaw(*shown) + QLatin1Char('-') + pair);
            if (const auto url = firstPresent(loopStates, keys))
                return url;
        }
        if (unseasonedAllowed(*this, shown))
            return firstPresent(loopStates, pairs);
        // Reached when the base images belong to another season than the shown one. Clear-weather
        // loops do not stand in for other weathers, in contrast to stills.
        return std::nullopt;
    }

    // Clear-weather loop keys may leave the weather out; that form comes first
    // within a season.
    QStringList keys;
    // For ete and soir this tries "ete-soir" before "ete-clair-soir". Each form is tried with the
    // position and then with the moment. Outside a season the order turns round: "clair-soir"
    // comes before plain "soir".
    if (shown) {
        const auto prefix = toRaw(*shown) + QLatin1Char('-');
        keys << prefix + name << prefix + positionName(moment) << stateKey(Weather::clair, name, shown)
             << stateKey(Weather::clair, moment, shown);
    }
    keys << stateKey(Weather::clair, name) << stateKey(Weather::clair, moment) << name << positionName(moment);
    return firstPresent(loopStates, keys);
}

QList<QUrl> Piece::requiredFiles(Weather weather, DayMoment moment, std::optional<Season> season,
                                 const std::optional<QString> &position) const
{
    // The branches follow activeStillURL(), so that whatever it may pick for this sky is listed. A
    // change to the fallbacks there needs the same change here.
    QList<QUrl> result;
    if (isLiving()) {
        const auto variant = state(weather, moment, season, position);
        result.append(variant.value_or(still));
        // Without a variant the page falls back to the series, and the frame then depends on the
        // position or the clock. All the frames are therefore needed, beside the still.
        if (!variant && hasSeries()) {
            for (const auto &frame : momentsFor(season))
                result.append(frame.url);
        }
        if (const auto loopURL = loopState(weather, moment, season, position))
            result.append(*loopURL);
    } else if (hasSeries()) {
        for (const auto &frame : momentsFor(season))
            result.append(frame.url);
        if (loop)
            result.append(*loop);
    } else {
        result.append(still);
        if (loop)
            result.append(*loop);
    }
    return result;
}

QList<QUrl> Piece::allFiles() const
{
    QList<QUrl> result = {still};
    if (loop)
        result.append(*loop);
    for (const auto &frame : moments)
        result.append(frame.url);
    // the map's keys come sorted as text: automne, ete, hiver, printemps
    for (const auto &frames : seasonMoments) {
        for (const auto &frame : frames)
            result.append(frame.url);
    }
    result.append(valuesByPath(states));
    result.append(valuesByPath(loopStates));
    return result;
}

QList<QUrl> Piece::prefetchFiles(Season season) const
{
    // The season is mapped first: a piece with images from hiver and no usable ete series keeps
    // its hiver files when ete is asked for.
    const QString kept = toRaw(shownSeason(season));
    QStringList otherPrefixes;
    for (const auto other : allSeasons) {
        if (toRaw(other) != kept)
            otherPrefixes.append(toRaw(other) + QLatin1Char('-'));
    }
    // Unseasoned keys begin with a weather or position word, so they match no season prefix and
    // their files are not excluded by this test.
    const auto ofOtherSeason = [&](const QString &key) {
        return std::any_of(otherPrefixes.cbegin(), otherPrefixes.cend(),
                           [&](const QString &prefix) { return key.startsWith(prefix); });
    };

    QSet<QUrl> excluded;
    for (const auto *map : {&states, &loopStates}) {
        for (auto it = map->cbegin(); it != map->cend(); ++it) {
            if (ofOtherSeason(it.key()))
                excluded.insert(it.value());
        }
    }
    for (auto it = seasonMoments.cbegin(); it != seasonMoments.cend(); ++it) {
        if (it.key() == kept)
            continue;
        for (const auto &frame : it.value())
            excluded.insert(frame.url);
    }

    QList<QUrl> result = allFiles();
    // Filtering the full list keeps the order of allFiles(), with the still and the base loop
    // ahead of the frames and variants.
    result.removeIf([&](const QUrl &url) { return excluded.contains(url); });
    return result;
}

QList<QUrl> Piece::nextTransitionFiles(Weather weather, std::optional<Season> season, std::optional<double> latitude,
                                       std::optional<double> longitude, const QDateTime &now,
                                       const QTimeZone &zone) const
{
    // The frames are re-timed before the clock is read; with the unadjusted times the next frame
    // could be a different one near sunrise or sunset.
    const auto frames = current(adjustedMoments(latitude, longitude, now, season, zone), now, zone);
    if (!frames)
        return {};
    const Moment &next = frames->next;
    // Variants are looked up for the next frame's moment and position, not for those in force now.
    const DayMoment moment = dayMomentFromPosition(next.name);
    QList<QUrl> result;
    // When no variant fits, the frame itself is what will be shown, so its own file is fetched.
    if (isLiving())
        result.append(state(weather, moment, season, next.name).value_or(next.url));
    else
        result.append(next.url);
    if (const auto loopURL = loopState(weather, moment, season, next.name))
        result.append(*loopURL);
    return result;
}

namespace {

// The sky a page shows: the one in force, or a hovered position.
struct ShownSky
{
    Weather weather;
    DayMoment moment;
    QString position;
    Season season;
};

ShownSky shownSky(const Piece &piece, const SkyContext &sky, const std::optional<QString> &hovered)
{
    const Sky effective = sky.effective();
    // A season set by override wins over the calendar's.
    const Season inForce = sky.seasonOverride().value_or(sky.calendarSeason());
    // The season is already mapped here, and state() and loopState() map it again. That is
    // harmless, as mapping a shown season gives the same season.
    ShownSky shown{effective.weather, effective.moment, sky.positionName(), piece.shownSeason(inForce)};
    // Position and moment change together, or the lookups would mix the hovered name with the
    // current moment. Weather and season stay those in force.
    if (hovered) {
        shown.position = *hovered;
        shown.moment = dayMomentFromPosition(*hovered);
    }
    return shown;
}

} // namespace

QUrl Piece::activeStillURL(const SkyContext &sky, const std::optional<QString> &hoveredPosition,
                           const QDateTime &now, const QTimeZone &zone) const
{
    const ShownSky shown = shownSky(*this, sky, hoveredPosition);
    if (isLiving()) {
        if (const auto variant = state(shown.weather, shown.moment, shown.season, shown.position))
            return *variant;
    }
    if (hasSeries()) {
        const auto place = sky.coordinate();
        // Without a place both coordinates are passed as empty, and SolarClock has to do without
        // them.
        const auto frames = adjustedMoments(place ? std::optional(place->latitude) : std::nullopt,
                                            place ? std::optional(place->longitude) : std::nullopt, now,
                                            shown.season, zone);
        // A frame with the shown name wins over the clock, which is how hovering can show another
        // time of day. The clock decides only when no frame has that name.
        for (const auto &frame : frames) {
            if (frame.name == shown.position)
                return frame.url;
        }
        if (const auto inForce = current(frames, now, zone))
            return inForce->now.url;
    }
    return still;
}

std::optional<QUrl> Piece::candidateLoopURL(const SkyContext &sky, const std::optional<QString> &hoveredPosition) const
{
    // The base loop does not depend on the sky, so the sky is not read for it.
    if (loopStates.isEmpty())
        return loop;
    const ShownSky shown = shownSky(*this, sky, hoveredPosition);
    return loopState(shown.weather, shown.moment, shown.season, shown.position);
}

std::optional<QUrl> Piece::activeLoopURL(const SkyContext &sky, const std::optional<QString> &hoveredPosition) const
{
    auto candidate = candidateLoopURL(sky, hoveredPosition);
    // The disk is asked on each call, so the answer changes once a download has put the file in
    // place. An unavailable loop is not replaced by another one.
    if (candidate && !QFileInfo::exists(candidate->toLocalFile()))
        return std::nullopt;
    return candidate;
}
