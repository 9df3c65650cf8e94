/*
 * Reads a recipe of sounds and music from JSON, then answers which levels and tracks it gives for
 * a moment, a position and a season. The readers nest: `field` hands a present value to a reader,
 * lists and maps call another reader for their elements, and an error travels back up with the
 * path where it arose. A key that was missing stays absent in the recipe, and the lookups rely on
 * this to fall back from the more specific list to the broader one.
 */
#include "Model/AmbianceSpec.h"

#include "Model/Hashing.h"

#include <QJsonArray>
#include <QJsonObject>

size_t qHash(const AmbianceSpec::Level &level, size_t seed) noexcept
{
    return Hashing::value(level.volume, qHash(level.id, seed));
}

size_t qHash(const AmbianceSpec &recipe, size_t seed) noexcept
{
    // Each result seeds the next field, so the hash depends on the whole chain and on its order.
    size_t hash = seed;
    hash = Hashing::value(recipe.style, hash);
    hash = Hashing::value(recipe.lead, hash);
    hash = Hashing::value(recipe.sounds, hash);
    hash = Hashing::value(recipe.night, hash);
    hash = Hashing::value(recipe.nightLead, hash);
    hash = Hashing::value(recipe.dawn, hash);
    hash = Hashing::value(recipe.evening, hash);
    hash = Hashing::value(recipe.weather, hash);
    hash = Hashing::value(recipe.indoor, hash);
    hash = Hashing::value(recipe.music, hash);
    hash = Hashing::value(recipe.positions, hash);
    hash = Hashing::value(recipe.seasons, hash);
    hash = Hashing::value(recipe.imageSeason, hash);
    return hash;
}

namespace {

// Each reader takes a present, non-null value and fills `out`, or returns
// the error text naming `path`.
using Error = std::optional<QString>;

QString wrongShape(const QString &path, const char *expected)
{
    return QStringLiteral("« %1 » : %2 attendu").arg(path, QString::fromUtf8(expected));
}

Error readText(const QJsonValue &json, const QString &path, QString &out)
{
    if (!json.isString())
        return wrongShape(path, "texte");
    out = json.toString();
    return std::nullopt;
}

Error readBool(const QJsonValue &json, const QString &path, bool &out)
{
    if (!json.isBool())
        return wrongShape(path, "booléen");
    out = json.toBool();
    return std::nullopt;
}

Error readLevel(const QJsonValue &json, const QString &path, AmbianceSpec::Level &out)
{
    if (!json.isObject())
        return wrongShape(path, "objet");
    const auto object = json.toObject();
    const auto id = object.value(QStringLiteral("id"));
    const auto volume = object.value(QStringLiteral("volume"));
    // A missing key reads as undefined, which is not a text either, so it gets the same error as a
    // wrong type.
    if (!id.isString())
        return wrongShape(path + QStringLiteral(".id"), "texte");
    if (!volume.isDouble())
        return wrongShape(path + QStringLiteral(".volume"), "nombre");
    out = {id.toString(), volume.toDouble()};
    return std::nullopt;
}

// Reads an array element by element and stops at the first that fails. The index joins the path: a
// bad volume in the third level of "night" is reported as « night[2].volume » : nombre attendu.
template <typename T, typename Reader>
Error readList(const QJsonValue &json, const QString &path, QList<T> &out, Reader read)
{
    if (!json.isArray())
        return wrongShape(path, "tableau");
    const auto array = json.toArray();
    out.clear();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        T item{};
        if (auto error = read(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i), item))
            return error;
        out.append(std::move(item));
    }
    return std::nullopt;
}

Error readLevels(const QJsonValue &json, const QString &path, AmbianceSpec::Levels &out)
{
    return readList(json, path, out, readLevel);
}

Error readTexts(const QJsonValue &json, const QString &path, QList<QString> &out)
{
    return readList(json, path, out, readText);
}

// Does for an object what readList does for an array, with any key accepted. Key and index chain
// in the path: the first level under a key "x" of "weather" is named "weather.x[0]".
template <typename T, typename Reader>
Error readMap(const QJsonValue &json, const QString &path, QMap<QString, T> &out, Reader read)
{
    if (!json.isObject())
        return wrongShape(path, "objet");
    const auto object = json.toObject();
    out.clear();
    for (auto it = object.begin(); it != object.end(); ++it) {
        T item{};
        if (auto error = read(it.value(), path + QLatin1Char('.') + it.key(), item))
            return error;
        out.insert(it.key(), std::move(item));
    }
    return std::nullopt;
}

Error readLevelsMap(const QJsonValue &json, const QString &path, QMap<QString, AmbianceSpec::Levels> &out)
{
    return readMap(json, path, out, readLevels);
}

// A present key is read with `read`; a missing or null one leaves `field` absent.
template <typename T, typename Reader>
Error field(const QJsonObject &object, const char *key, std::optional<T> &out, Reader read)
{
    const auto name = QString::fromLatin1(key);
    const auto json = object.value(name);
    if (json.isUndefined() || json.isNull())
        return std::nullopt;
    // Read into a local first: a list that fails halfway has already filled part of it, and `out`
    // must stay absent then.
    T value{};
    if (auto error = read(json, name, value))
        return error;
    out = std::move(value);
    return std::nullopt;
}

} // namespace

Decoded<AmbianceSpec> AmbianceSpec::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return Decoded<AmbianceSpec>::failure(QStringLiteral("ambiance : objet attendu"));
    const auto object = json.toObject();
    AmbianceSpec recipe;
    // Three levels deep: season, then position, then the list of levels. The outer readMap walks
    // the seasons and readLevelsMap the positions within each.
    const auto seasonsReader = [](const QJsonValue &value, const QString &path, QMap<QString, QMap<QString, Levels>> &out) {
        return readMap(value, path, out, readLevelsMap);
    };
    // A braced list is evaluated from left to right, so the fields are all read in this order,
    // even after one has failed. The type of each field must match what its reader fills.
    const Error errors[] = {
        field(object, "style", recipe.style, readText),
        field(object, "lead", recipe.lead, readText),
        field(object, "sounds", recipe.sounds, readLevels),
        field(object, "night", recipe.night, readLevels),
        field(object, "nightLead", recipe.nightLead, readText),
        field(object, "dawn", recipe.dawn, readLevels),
        field(object, "evening", recipe.evening, readLevels),
        field(object, "weather", recipe.weather, readLevelsMap),
        field(object, "indoor", recipe.indoor, readBool),
        field(object, "music", recipe.music,
              [](const QJsonValue &value, const QString &path, QMap<QString, QList<QString>> &out) {
                  return readMap(value, path, out, readTexts);
              }),
        field(object, "positions", recipe.positions, readLevelsMap),
        field(object, "seasons", recipe.seasons, seasonsReader),
        field(object, "imageSeason", recipe.imageSeason, readText),
    };
    // Only the first error in the order above is reported; the recipe is then dropped as a whole.
    // Keys not listed there are ignored.
    for (const auto &error : errors) {
        if (error)
            return Decoded<AmbianceSpec>::failure(QStringLiteral("ambiance ") + *error);
    }
    return recipe;
}

namespace {

QList<SoundLevel> soundLevels(const AmbianceSpec::Levels &levels)
{
    QList<SoundLevel> out;
    out.reserve(levels.size());
    for (const auto &level : levels)
        out.append({level.id, level.volume});
    return out;
}

} // namespace

std::optional<QList<SoundLevel>> AmbianceSpec::levels(DayMoment moment) const
{
    // The base list is required: without `sounds` there is no answer, even for a night that has a
    // list of its own.
    if (!sounds)
        return std::nullopt;
    // The return type is spelled out so that the lambda hands back a reference to the member
    // instead of a copy of the whole list.
    const auto &chosen = [&]() -> const std::optional<Levels> & {
        switch (moment) {
        case DayMoment::aube: return dawn;
        case DayMoment::crepuscule: return evening;
        case DayMoment::nuit: return night;
        case DayMoment::jour: break;
        }
        return sounds;
    }();
    // Only an absent list falls back to `sounds`. One that is present but empty is taken as it is:
    // with "night": [] the night gets no sounds, while without "night" it gets the base list.
    return soundLevels(chosen ? *chosen : *sounds);
}

std::optional<QList<SoundLevel>> AmbianceSpec::levels(const QString &position, DayMoment moment,
                                                      std::optional<Season> season) const
{
    // The most specific list comes first: the position within the season, then the position alone,
    // then the moment. A season that lacks this position falls through to the next step instead of
    // ending the search.
    if (season && seasons) {
        if (const auto bySeason = seasons->constFind(toRaw(*season)); bySeason != seasons->cend()) {
            if (const auto list = bySeason->constFind(position); list != bySeason->cend())
                return soundLevels(*list);
        }
    }
    // A list found by position, here or under a season, answers for every moment of the day and
    // does not need `sounds`; an empty one counts as found.
    if (positions) {
        if (const auto list = positions->constFind(position); list != positions->cend())
            return soundLevels(*list);
    }
    return levels(moment);
}

QList<QString> AmbianceSpec::tracks(DayMoment moment) const
{
    if (!music)
        return {};
    // Only the night has its own tracks; dawn and dusk share those under "jour". A key that is
    // missing gives an empty list, with no fallback from one to the other.
    return music->value(moment == DayMoment::nuit ? QStringLiteral("nuit") : QStringLiteral("jour"));
}
