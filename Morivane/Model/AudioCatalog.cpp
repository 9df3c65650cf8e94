/*
 * Turns the bytes of the sound catalogue into ready-to-use sounds, tracks and credits in two
 * steps. First decode() walks the JSON with one Reader shared by the entry functions, which passes
 * a path such as "sounds[3].id" down so that an error names the exact member. The resulting Root
 * still holds file paths relative to the catalogue; build() then resolves them to local URLs,
 * drops entries without one and sorts the sounds. The language must be given to both steps,
 * because music titles and credits are resolved while decoding and sound titles only while
 * building.
 */
#include "Model/AudioCatalog.h"

#include "Model/MediaFolder.h"
#include "Model/Texts.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace AudioCatalog {

namespace {

// Reads the members of one object; the first fault is kept and ends the
// reading of the file.
class Reader
{
public:
    // Empty as long as the reading goes well; otherwise the user-facing message of the first
    // fault, which decode() returns as its failure.
    std::optional<QString> error;

    bool failed() const { return error.has_value(); }

    // A required member: null or missing fails.
    QJsonValue required(const QJsonObject &object, const QString &where, const char *key)
    {
        // value() gives Undefined for a missing key, which is distinct from an explicit null. Both
        // are refused here, and the caller still gets the value back, so its next typed read runs
        // on it harmlessly because the error is already set.
        const auto value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            fail(Texts::tr("fichier des sons illisible (« %1 » manque).").arg(at(where, key)));
        return value;
    }

    // An optional member: null counts as absent.
    std::optional<QJsonValue> optional(const QJsonObject &object, const char *key)
    {
        const auto value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }

    // The typed readers below return Qt's default for a wrong type (empty text, 0, false, empty
    // object or array) instead of stopping. Callers therefore need no check after each read,
    // provided the result is thrown away once failed() is true.
    QString text(const QJsonValue &value, const QString &where)
    {
        if (!failed() && !value.isString())
            wrongShape(where);
        return value.toString();
    }

    double number(const QJsonValue &value, const QString &where)
    {
        if (!failed() && !value.isDouble())
            wrongShape(where);
        return value.toDouble();
    }

    qint64 integer(const QJsonValue &value, const QString &where)
    {
        // JSON numbers arrive as doubles, so the type check is left to number() and only the
        // conversion to an integer is decided here.
        const double number = this->number(value, where);
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        if (failed())
            return 0;
        // Converting a double outside the qint64 range is undefined behaviour, so the range is
        // checked before the cast. The lower bound is inclusive because -2^63 fits, the upper one
        // exclusive because 2^63 does not. The trunc test refuses fractions: 12.0 passes, 12.5
        // fails.
        if (!std::isfinite(number) || number < -kLimit || number >= kLimit || std::trunc(number) != number) {
            wrongShape(where);
            return 0;
        }
        return qint64(number);
    }

    bool boolean(const QJsonValue &value, const QString &where)
    {
        if (!failed() && !value.isBool())
            wrongShape(where);
        return value.toBool();
    }

    QJsonObject object(const QJsonValue &value, const QString &where)
    {
        if (!failed() && !value.isObject())
            wrongShape(where);
        return value.toObject();
    }

    QJsonArray array(const QJsonValue &value, const QString &where)
    {
        if (!failed() && !value.isArray())
            wrongShape(where);
        return value.toArray();
    }

    Localized localized(const QJsonValue &value, const QString &where)
    {
        // Localized::fromJson has its own failure text, which is dropped here in favour of the
        // message carrying the path.
        auto decoded = Localized::fromJson(value);
        if (!decoded) {
            if (!failed())
                wrongShape(where);
            return {};
        }
        return std::move(decoded).value();
    }

    // Extends a path by a key: "sounds[3]" and "id" give "sounds[3].id", while an empty path, as
    // at the top level, gives just "version" with no leading dot.
    static QString at(const QString &where, const char *key)
    {
        const auto name = QString::fromLatin1(key);
        return where.isEmpty() ? name : where + QLatin1Char('.') + name;
    }

    // Extends a path by an array position counted from 0, so the first sound is "sounds[0]".
    static QString at(const QString &where, qsizetype index)
    {
        return where + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    }

    void wrongShape(const QString &where)
    {
        fail(Texts::tr("fichier des sons illisible (« %1 » n'a pas la forme attendue).").arg(where));
    }

private:
    void fail(QString text)
    {
        // Later faults are often consequences of the first, since a failed object reads as empty
        // and all its required keys then seem missing. Keeping the first message points at the
        // real cause.
        if (!error)
            error = std::move(text);
    }
};

// Reads straight through without testing for failure in between; after a fault the entry is only
// partly meaningful, and decode() discards it with the rest.
SoundEntry soundEntry(Reader &r, const QJsonValue &json, const QString &where)
{
    SoundEntry entry;
    const auto o = r.object(json, where);
    entry.id = r.text(r.required(o, where, "id"), Reader::at(where, "id"));
    const auto titles = r.object(r.required(o, where, "title"), Reader::at(where, "title"));
    // Keeps every language, since the title is chosen later in SoundEntry::sound(). The language
    // code becomes part of the path, as in "sounds[0].title.fr".
    for (auto it = titles.begin(); it != titles.end(); ++it)
        entry.titles.insert(it.key(), r.text(it.value(), Reader::at(where, "title") + QLatin1Char('.') + it.key()));
    entry.kind = r.text(r.required(o, where, "kind"), Reader::at(where, "kind"));
    entry.file = r.text(r.required(o, where, "file"), Reader::at(where, "file"));
    entry.bytes = r.integer(r.required(o, where, "bytes"), Reader::at(where, "bytes"));
    entry.sha256 = r.text(r.required(o, where, "sha256"), Reader::at(where, "sha256"));
    entry.seconds = r.number(r.required(o, where, "seconds"), Reader::at(where, "seconds"));
    // Any number of elements is accepted as long as each is a number; the length matters only in
    // SoundEntry::sound().
    if (const auto interval = r.optional(o, "interval")) {
        const auto array = r.array(*interval, Reader::at(where, "interval"));
        for (qsizetype i = 0; i < array.size(); ++i)
            entry.interval << r.number(array.at(i), Reader::at(Reader::at(where, "interval"), i));
    }
    if (const auto scene = r.optional(o, "scene"))
        entry.scene = r.boolean(*scene, Reader::at(where, "scene"));
    return entry;
}

MusicEntry musicEntry(Reader &r, const QJsonValue &json, const QString &where, const QString &language)
{
    MusicEntry entry;
    const auto o = r.object(json, where);
    entry.id = r.text(r.required(o, where, "id"), Reader::at(where, "id"));
    const auto title = r.localized(r.required(o, where, "title"), Reader::at(where, "title"));
    // text() finds nothing only for an empty title object, and the track is then shown under its
    // identifier.
    entry.title = title.text(language).value_or(entry.id);
    if (const auto style = r.optional(o, "style"))
        entry.style = r.text(*style, Reader::at(where, "style"));
    if (const auto moods = r.optional(o, "moods")) {
        const auto array = r.array(*moods, Reader::at(where, "moods"));
        for (qsizetype i = 0; i < array.size(); ++i)
            entry.moods << r.text(array.at(i), Reader::at(Reader::at(where, "moods"), i));
    }
    entry.file = r.text(r.required(o, where, "file"), Reader::at(where, "file"));
    entry.bytes = r.integer(r.required(o, where, "bytes"), Reader::at(where, "bytes"));
    entry.sha256 = r.text(r.required(o, where, "sha256"), Reader::at(where, "sha256"));
    entry.seconds = r.number(r.required(o, where, "seconds"), Reader::at(where, "seconds"));
    return entry;
}

SoundCredit credit(Reader &r, const QJsonValue &json, const QString &where, const QString &language)
{
    SoundCredit credit;
    const auto o = r.object(json, where);
    credit.sound = r.localized(r.required(o, where, "sound"), Reader::at(where, "sound")).text(language).value_or(QString());
    credit.title = r.text(r.required(o, where, "title"), Reader::at(where, "title"));
    credit.author = r.text(r.required(o, where, "author"), Reader::at(where, "author"));
    const auto url = r.text(r.required(o, where, "url"), Reader::at(where, "url"));
    // StrictMode makes QUrl reject malformed text instead of repairing it. An empty string is not
    // valid either, so a credit needs a real address.
    credit.url = QUrl(url, QUrl::StrictMode);
    if (!r.failed() && !credit.url.isValid())
        r.wrongShape(Reader::at(where, "url")); // text that is no address
    credit.license = r.text(r.required(o, where, "license"), Reader::at(where, "license"));
    if (const auto changes = r.optional(o, "changes")) {
        // The changes made to a work are shown with its licence in one text: "CC0" with the
        // changes "coupé" becomes "CC0 · coupé". An empty object adds nothing.
        if (const auto text = r.localized(*changes, Reader::at(where, "changes")).text(language))
            credit.license += QStringLiteral(" · ") + *text;
    }
    // Only the exact text "music" marks a music credit; another text is accepted and leaves it a
    // sound credit.
    if (const auto kind = r.optional(o, "kind"))
        credit.isMusic = r.text(*kind, Reader::at(where, "kind")) == u"music";
    return credit;
}

} // namespace

Decoded<Localized> Localized::fromJson(const QJsonValue &json)
{
    // Filed under "fr", so text("en") on a plain string finds no "en" entry and still reaches it
    // through the French fallback.
    if (json.isString())
        return Localized{{{QStringLiteral("fr"), json.toString()}}};
    if (!json.isObject())
        return Decoded<Localized>::failure(QStringLiteral("texte ou objet attendu"));
    Localized localized;
    const auto object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not text fails the whole object, even if the language wanted is
        // present.
        if (!it.value().isString())
            return Decoded<Localized>::failure(QStringLiteral("texte attendu"));
        localized.values.insert(it.key(), it.value().toString());
    }
    return localized;
}

std::optional<QString> Localized::text(const QString &language) const
{
    for (const auto &code : {language, QStringLiteral("en"), QStringLiteral("fr")}) {
        if (const auto it = values.constFind(code); it != values.cend())
            return *it;
    }
    if (values.isEmpty())
        return std::nullopt;
    // QMap is ordered by key, so this last resort is the alphabetically first code: with only "it"
    // and "de", the German text is returned.
    return values.first();
}

Sound SoundEntry::sound(const QUrl &url, const QString &language) const
{
    Sound sound;
    sound.id = id;
    sound.url = url;
    sound.bytes = bytes;
    sound.seconds = seconds;
    // The nested defaults are tried from the outside in: the language, English, French, then the
    // identifier. Unlike Localized::text(), no other language is used: a title only in "de" asked
    // for in "fr" gives the identifier.
    sound.title = titles.value(language, titles.value(QStringLiteral("en"), titles.value(QStringLiteral("fr"), id)));
    // A kind other than "event" becomes a loop, so an unknown word does not reject the entry.
    sound.kind = kind == u"event" ? Sound::Kind::event : Sound::Kind::loop;
    // The size test also guards the two index accesses; with another length the sound keeps its
    // default interval.
    if (interval.size() == 2)
        sound.interval = Sound::Interval::clamped(interval[0], interval[1]);
    sound.sceneOnly = scene;
    return sound;
}

MusicTrack MusicEntry::track(const QUrl &url) const
{
    // A missing style and one that MusicStyles does not recognise are treated alike: the family is
    // then derived from the moods and the identifier.
    const auto named = style ? MusicStyles::named(*style) : std::nullopt;
    return {id, title, url, bytes, seconds, named ? *named : MusicStyles::fromLegacy(moods, id)};
}

QString fileName()
{
    return QStringLiteral("audio.json");
}

Decoded<Root> decode(const QByteArray &bytes, const QString &language)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Decoded<Root>::failure(
            Texts::tr("fichier des sons illisible (JSON invalide à l'octet %1).").arg(parseError.offset));
    if (!document.isObject())
        return Decoded<Root>::failure(Texts::tr("fichier des sons illisible (objet attendu)."));
    const auto o = document.object();
    Reader r;
    Root root;
    const QString top;
    root.version = r.integer(r.required(o, top, "version"), QStringLiteral("version"));
    const auto sounds = r.array(r.required(o, top, "sounds"), QStringLiteral("sounds"));
    // The loops stop at the first fault, as nothing read after it would be kept.
    for (qsizetype i = 0; i < sounds.size() && !r.failed(); ++i)
        root.sounds << soundEntry(r, sounds.at(i), Reader::at(QStringLiteral("sounds"), i));
    const auto music = r.array(r.required(o, top, "music"), QStringLiteral("music"));
    for (qsizetype i = 0; i < music.size() && !r.failed(); ++i)
        root.music << musicEntry(r, music.at(i), Reader::at(QStringLiteral("music"), i), language);
    if (const auto credits = r.optional(o, "credits")) {
        const auto array = r.array(*credits, QStringLiteral("credits"));
        for (qsizetype i = 0; i < array.size() && !r.failed(); ++i)
            root.credits << credit(r, array.at(i), Reader::at(QStringLiteral("credits"), i), language);
    }
    // Tested once at the end, before the partly filled root can leave this function.
    if (r.error)
        return Decoded<Root>::failure(*r.error);
    return root;
}

Library build(const Root &root, const QUrl &soundRoot, const std::optional<QString> &mediaFolder,
              const QString &language)
{
    const bool remote = mediaFolder.has_value();
    // A sound root on disk keeps its media beside its file.
    const MediaFolder folder(remote ? *mediaFolder : QDir::cleanPath(soundRoot.toLocalFile()), MediaFolder::Kind::Media);
    Library library;
    // Resolves one entry's path to its local file URL and, when a media folder was given, records
    // the remote twin under that URL. Returning nothing makes the callers below skip the entry,
    // and it happens before the insert, so a refused path never reaches the manifest.
    const auto place = [&](const QString &path, qint64 bytes, const QString &sha256) -> std::optional<QUrl> {
        const auto local = folder.file(path);
        if (!local)
            return std::nullopt;
        const auto url = QUrl::fromLocalFile(*local);
        if (remote)
            library.manifest.insert(url, ManifestEntry(soundRoot, path, bytes, Sha256Digest::fromHex(sha256)));
        return url;
    };
    for (const auto &entry : root.sounds) {
        if (const auto url = place(entry.file, entry.bytes, entry.sha256))
            library.sounds << entry.sound(*url, language);
    }
    // Only the sounds are reordered; music and credits keep the order of the file.
    sortForDisplay(library.sounds);
    for (const auto &entry : root.music) {
        if (const auto url = place(entry.file, entry.bytes, entry.sha256))
            library.music << entry.track(*url);
    }
    library.credits = root.credits;
    return library;
}

int rank(QStringView id)
{
    static const QStringList order = {
        QStringLiteral("pluie"),   QStringLiteral("pluie-vitre"), QStringLiteral("ruisseau"), QStringLiteral("torrent"),
        QStringLiteral("vagues"),  QStringLiteral("vent"),        QStringLiteral("neige"),    QStringLiteral("orage"),
        QStringLiteral("foret"),   QStringLiteral("oiseaux"),     QStringLiteral("nuit-ete"), QStringLiteral("feu"),
        QStringLiteral("brasier"), QStringLiteral("ville-nuit"),  QStringLiteral("cafe"),     QStringLiteral("marche"),
    };
    // indexOf() gives -1 for an unknown identifier, which is turned into the list's size so that
    // it sorts after the known ones: "pluie" is 0, "marche" 15, anything else 16. Adding an
    // identifier shifts that last value.
    const auto index = order.indexOf(id);
    return index < 0 ? int(order.size()) : int(index);
}

void sortForDisplay(QList<Sound> &sounds)
{
    // A sound with its sort keys, worked out once per sound rather than at each comparison.
    struct Keyed
    {
        int rank;
        QList<uint> title;
        Sound sound;
    };
    QList<Keyed> keyed;
    keyed.reserve(sounds.size());
    // The order of the fields matters: a braced list is evaluated left to right, so the identifier
    // and title are read before the sound is moved away. Composition makes "é" typed as one
    // character or as "e" plus an accent compare equal, and UCS-4 compares whole code points
    // instead of UTF-16 halves.
    for (auto &sound : sounds)
        keyed.append({rank(sound.id), sound.title.normalized(QString::NormalizationForm_C).toUcs4(), std::move(sound)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.title < b.title;
    });
    // The elements left here have been moved from, so they are cleared before the sorted ones are
    // moved back.
    sounds.clear();
    for (auto &item : keyed)
        sounds.append(std::move(item.sound));
}

} // namespace AudioCatalog
