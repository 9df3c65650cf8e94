/*
 * Builds, edits, stores and hashes a mix of sounds. The sounds sit in a plain list searched from
 * the front, so order is kept and lookups are linear. toJson and fromJson mirror each other: what
 * one leaves out, the other reads as absent. Reading stops at the first required part that does
 * not fit and returns an error text instead of a partly filled ambiance.
 */
#include "Model/Ambiance.h"

#include "Model/Hashing.h"
#include "Model/ReferenceDate.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

Ambiance Ambiance::make(QString name, std::optional<MusicStyle> style, QList<SoundLevel> sounds, QDateTime created)
{
    // The values are given by position and must follow the order of the struct's fields. `tracks`
    // is not given and starts empty.
    return {QUuid::createUuid(), std::move(name), style, std::move(sounds), std::move(created)};
}

bool Ambiance::contains(QStringView soundID) const
{
    return std::any_of(sounds.cbegin(), sounds.cend(), [&](const SoundLevel &level) { return level.soundID == soundID; });
}

std::optional<double> Ambiance::volume(QStringView soundID) const
{
    for (const auto &level : sounds) {
        if (level.soundID == soundID)
            return level.volume;
    }
    return std::nullopt;
}

void Ambiance::set(const QString &soundID, double volume)
{
    // Not-a-number is handled first because std::clamp would let it through, every comparison with
    // it being false. Otherwise 1.3 becomes 1 and -0.2 becomes 0.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    for (auto &level : sounds) {
        if (level.soundID == soundID) {
            level.volume = clamped;
            return;
        }
    }
    sounds.append({soundID, clamped});
}

void Ambiance::remove(QStringView soundID)
{
    sounds.removeIf([&](const SoundLevel &level) { return level.soundID == soundID; });
}

QJsonObject Ambiance::toJson() const
{
    QJsonArray levels;
    for (const auto &level : sounds)
        levels.append(QJsonObject{{QStringLiteral("soundID"), level.soundID}, {QStringLiteral("volume"), level.volume}});
    // Without braces the id takes 36 characters, the length that fromJson demands.
    QJsonObject json{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("name"), name},
        {QStringLiteral("sounds"), levels},
        {QStringLiteral("created"), ReferenceDate::seconds(created)},
    };
    if (style)
        json.insert(QStringLiteral("style"), toRaw(*style));
    if (!tracks.isEmpty())
        json.insert(QStringLiteral("tracks"), QJsonArray::fromStringList(tracks));
    return json;
}

Decoded<Ambiance> Ambiance::fromJson(const QJsonValue &json)
{
    const auto fail = [](const char *what) {
        return Decoded<Ambiance>::failure(QStringLiteral("ambiance illisible : ") + QString::fromUtf8(what));
    };
    if (!json.isObject())
        return fail("objet attendu");
    const auto object = json.toObject();
    const auto id = object.value(QStringLiteral("id"));
    const auto name = object.value(QStringLiteral("name"));
    const auto sounds = object.value(QStringLiteral("sounds"));
    const auto created = object.value(QStringLiteral("created"));
    const auto style = object.value(QStringLiteral("style"));
    // 8-4-4-4-12 hexadecimal digits, nothing around them
    const auto uuid = QUuid::fromString(id.toString());
    // The length test turns away the braced form, 38 characters long, which QUuid would also
    // parse. A null result means either a text that does not parse or the all-zero UUID, so it is
    // accepted only when the text is exactly that UUID.
    if (!id.isString() || id.toString().size() != 36 || (uuid.isNull() && id.toString() != QUuid().toString(QUuid::WithoutBraces)))
        return fail("« id » n'est pas un UUID");
    if (!name.isString())
        return fail("« name » manque");
    if (!sounds.isArray())
        return fail("« sounds » manque");
    // A number alone is not enough: it must also convert to a valid date.
    if (!created.isDouble() || !ReferenceDate::dateTime(created.toDouble()).isValid())
        return fail("« created » n'est pas une date");
    Ambiance ambiance{uuid, name.toString(), std::nullopt, {}, ReferenceDate::dateTime(created.toDouble())};
    for (const auto &item : sounds.toArray()) {
        // An item that is not an object gives an empty one here; the test below then refuses the
        // whole ambiance, not just that level.
        const auto level = item.toObject();
        const auto soundID = level.value(QStringLiteral("soundID"));
        const auto volume = level.value(QStringLiteral("volume"));
        if (!item.isObject() || !soundID.isString() || !volume.isDouble())
            return fail("niveau sans « soundID » ou « volume »");
        // Entries keep their stored order, and a sound listed twice stays listed twice; lookups
        // then answer with the first.
        ambiance.sounds.append({soundID.toString(), volume.toDouble()});
    }
    if (!style.isUndefined() && !style.isNull()) {
        if (!style.isString())
            return fail("« style » n'est pas un texte");
        auto family = MusicStyles::read(style.toString());
        // The error from reading the family is passed on as it stands, without the prefix that
        // `fail` adds.
        if (!family)
            return Decoded<Ambiance>::failure(family.error());
        ambiance.style = *family;
    }
    // an addition of later versions: what an older one wrote has none, and a
    // list that does not read costs the music its tracks, not the ambiance
    if (const auto tracks = object.value(QStringLiteral("tracks")); tracks.isArray()) {
        // All entries are checked before one is added, so the list is taken whole or not at all:
        // ["a", 3] leaves `tracks` empty rather than holding "a".
        const auto list = tracks.toArray();
        if (std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isString(); }))
            for (const auto &id : list)
                ambiance.tracks.append(id.toString());
    }
    return ambiance;
}

size_t qHash(const Ambiance &ambiance, size_t seed) noexcept
{
    // The date goes in as milliseconds since the epoch, the instant that QDateTime's equality
    // compares, so one instant written in two time zones hashes alike.
    size_t hash = qHashMulti(seed, ambiance.id, ambiance.name);
    hash = Hashing::value(ambiance.style, hash);
    return qHashMulti(hash, ambiance.sounds, ambiance.created.toMSecsSinceEpoch(), ambiance.tracks);
}
