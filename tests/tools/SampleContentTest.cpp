/*
 * Runs the sample content generator and the sample server as child processes and judges them from
 * outside, by what they write, serve, print and return. Reader walks the two JSON catalogues
 * strictly, gathering complaints in `errors` and file descriptions in `files`; audio() has to run
 * before catalogue(), because it fills the identifier sets that the scenes are checked against.
 * The longest test fetches the described files, compares sizes and digests, inspects the media,
 * and then damages copies of the catalogue to show that Reader objects. The remaining tests
 * compare two generator runs and try the server's address line, port, signals and refusal.
 */
#include "TestEnvironment.h"

#include "Foundation/Defaults.h"
#include "Services/System/NotificationService.h"
#include "Services/System/UpdaterService.h"
#include "Services/Audio/SoundVault.h"
#include "Services/Catalog/ContentAddress.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestNotifications.h"

#include "Await.h"
#include "LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace {

// The build folder comes from the environment. With the variable unset the path starts at /tools,
// and the process fails to start instead of picking up a program from PATH.
QString program(const char *name)
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/tools/sample-content/") + QLatin1String(name);
}

// Runs the generator; returns its output on failure, nothing on success.
std::optional<QString> generate(const QString &outdir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program("morivane-sample-content"), {outdir});
    // This is also false when the program could not be started, in which case errorString() tells
    // why.
    if (!p.waitForFinished(240000))
        return QStringLiteral("the generator did not finish: ") + p.errorString();
    const auto output = QString::fromUtf8(p.readAll());
    // The exit code counts only after a normal exit, so a crash is tested for separately.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(output);
    return std::nullopt;
}

// A status of 0 means that no HTTP response came. An HTTP error is an ordinary result here, which
// lets a test expect a 404.
struct Fetched
{
    int status = 0;
    QByteArray body;
};

Fetched fetch(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    // The bytes must come from the server under test, not from a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = network.get(request);
    // The wait's result is not looked at: callers notice a failed request by its status, or by a
    // body of the wrong size or digest.
    waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(30));
    Fetched f;
    f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    f.body = reply->readAll();
    // The body has been copied out by now. The reply is released from the event loop, as Qt asks
    // for replies, and not deleted on the spot.
    reply->deleteLater();
    return f;
}

// The digits come out in lower case, the one form that hexDigest() accepts, so digests can be
// compared as plain text.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// ffprobe's verdict on one stream property and the container duration
QJsonObject probe(const QString &file)
{
    // Without ffprobe on the PATH the result is an empty object. The callers then compare an empty
    // codec name with the expected one and fail, so a machine lacking the tool does not skip the
    // checks unnoticed.
    const auto ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        return {};
    QProcess p;
    p.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                      QStringLiteral("stream=codec_name,codec_tag_string,width,height:format=duration"),
                      QStringLiteral("-of"), QStringLiteral("json"), file});
    p.waitForFinished(30000);
    const auto doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Only the first stream is described. When ffprobe could not read the file there is none, and
    // the object holds just a duration of 0.
    QJsonObject out = doc.value(QStringLiteral("streams")).toArray().first().toObject();
    out.insert(QStringLiteral("duration"), doc.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble());
    return out;
}

// --- strict reading of the two catalogues ------------------------------------------------

const QStringList kCategories = {"japon", "montagnes", "villes", "cotes", "forets", "ciel",
                                 "espace", "deserts", "cosy", "abstrait", "anime"};
// Used as the optional first word of a state key and as the key of the seasonal tables.
const QStringList kSeasons = {"printemps", "ete", "automne", "hiver"};
const QStringList kWeathers = {"clair", "pluie", "brume", "neige", "orage"};
// DayMoment raw values and the moment and position names
const QStringList kPositions = {"aube", "jour", "crepuscule", "nuit", "matin", "midi", "apresmidi", "soir", "pluie", "brume"};
// One vocabulary for both documents: the style of a scene's ambiance and the style of a music
// track.
const QStringList kStyles = {"lofi", "ambient", "japon", "guitare", "orchestral", "piano", "cordes", "jazz", "synthwave",
                             "cafe", "etude", "melancolie", "calme", "chillwave", "citypop", "violon", "epique"};
// Reader tests membership only; the order in which audio.json lists its sounds is not compared
// with this one.
const QStringList kDisplayOrder = {"pluie", "pluie-vitre", "ruisseau", "torrent", "vagues", "vent", "neige", "orage",
                                   "foret", "oiseaux", "nuit-ete", "feu", "brasier", "ville-nuit", "cafe", "marche"};

struct MomentRow
{
    double day;
    bool dark;
};
// The moment names that moments() knows, with the darkness each must state: "nuit" is the one dark
// name. "crepuscule" is missing here although it is a valid position, so it can stand in a state
// key but not name a moment.
const QHash<QString, MomentRow> kMomentTable = {
    {"aube", {0.23, false}},  {"matin", {0.35, false}}, {"jour", {0.5, false}},  {"midi", {0.5, false}},
    {"apresmidi", {0.65, false}}, {"soir", {0.78, false}}, {"nuit", {0.9, true}}, {"pluie", {0.55, false}},
    {"brume", {0.3, false}},
};

// JSON has a single number type. Integer is the narrower demand, for values that are read with
// toInteger().
enum class Type { String, Integer, Number, Bool, Array, Object };

bool hasType(const QJsonValue &v, Type t)
{
    switch (t) {
    case Type::String: return v.isString();
    // Qt keeps a parsed whole number as a 64-bit integer and turns it into a LongLong variant,
    // while a fraction becomes a double. So 12 passes as Integer, and 12.5 passes as Number but
    // not as Integer.
    case Type::Integer: return v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong;
    case Type::Number: return v.isDouble();
    case Type::Bool: return v.isBool();
    case Type::Array: return v.isArray();
    case Type::Object: return v.isObject();
    }
    return false;
}

// Filled by position in file() and in audio(), so a change in the order of the fields has to be
// made in both places.
struct FileRef
{
    QString path;
    qint64 bytes;
    QString sha256;
    QString role; // still, thumb, loop, moment, state, loopState, sound, music
};

// Collects every departure from the formats, with where it was found.
struct Reader
{
    // Reading goes on after a complaint, so one run lists many faults; an empty list means the
    // document was accepted. Nothing resets the two lists, hence a fresh Reader for each damaged
    // catalogue.
    QStringList errors;
    QList<FileRef> files;

    void fail(const QString &where, const QString &what) { errors << where + QStringLiteral(": ") + what; }

    // A missing key is reported here and a wrong type by maybe(), so a fault gives one message. A
    // key whose value is null counts as present and fails on its type.
    std::optional<QJsonValue> need(const QJsonObject &o, const QString &key, Type t, const QString &where)
    {
        if (!o.contains(key)) {
            fail(where, QStringLiteral("missing \"%1\"").arg(key));
            return std::nullopt;
        }
        return maybe(o, key, t, where);
    }

    // Returns nothing both for an absent key and for a wrong type, but records only the latter.
    // Callers can therefore skip their further checks on an empty result without losing a fault.
    std::optional<QJsonValue> maybe(const QJsonObject &o, const QString &key, Type t, const QString &where)
    {
        if (!o.contains(key))
            return std::nullopt;
        const auto v = o.value(key);
        if (!hasType(v, t)) {
            fail(where, QStringLiteral("\"%1\" has the wrong JSON type").arg(key));
            return std::nullopt;
        }
        return v;
    }

    // cleanPath() must leave the path unchanged, which refuses "a//b", "./a" and "a/../b". It
    // keeps a leading ".." as it is, so "../a" would pass that test, and the look at the separate
    // words catches it. "scenes/../../etc/passwd" already fails the first test, since it cleans to
    // "../etc/passwd".
    bool relativeInside(const QString &path)
    {
        return !path.isEmpty() && !path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path
            && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    }

    // 32 bytes make 64 digits. Upper case is refused because the digests are later compared as
    // text with the lower-case output of sha256().
    bool hexDigest(const QString &s) { return QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(s).hasMatch(); }

    void file(const QJsonValue &value, const QString &role, const QString &where)
    {
        if (!value.isObject()) {
            fail(where, QStringLiteral("a file must be an object"));
            return;
        }
        const auto o = value.toObject();
        // The three lookups run before the return below, so an object that lacks two of them gets
        // two messages.
        const auto path = need(o, QStringLiteral("path"), Type::String, where);
        const auto bytes = need(o, QStringLiteral("bytes"), Type::Integer, where);
        const auto digest = need(o, QStringLiteral("sha256"), Type::String, where);
        if (!path || !bytes || !digest)
            return;
        if (!relativeInside(path->toString()))
            fail(where, QStringLiteral("path leaves the folder: ") + path->toString());
        if (!hexDigest(digest->toString()))
            fail(where, QStringLiteral("not a lower-case SHA-256: ") + digest->toString());
        if (bytes->toInteger() <= 0)
            fail(where, QStringLiteral("no byte count"));
        // Recorded even when the path, the digest or the size drew a complaint, since `errors`
        // already condemns the document. A file named under two roles is listed twice.
        files << FileRef{path->toString(), bytes->toInteger(), digest->toString(), role};
    }

    // [season-]weather-position; clear loops may leave out the weather
    bool stateKey(const QString &key, bool loop)
    {
        // "hiver-neige-nuit" loses its season and leaves a weather and a position, which is valid.
        // "nuit-pluie" starts with no season, and "nuit" is no weather, so it fails. For loops
        // "hiver-nuit" shrinks to "nuit" and passes. A lone word is not stripped: "hiver" by
        // itself stays, and fails because it is no position.
        auto words = key.split(QLatin1Char('-'));
        if (words.size() > 1 && kSeasons.contains(words.first()))
            words.removeFirst();
        if (words.size() == 2)
            return kWeathers.contains(words[0]) && kPositions.contains(words[1]);
        return loop && words.size() == 1 && kPositions.contains(words[0]);
    }

    // returns the names of the frames
    QStringList moments(const QJsonValue &value, const QString &where)
    {
        QStringList names;
        // Below the allowed range, so that a first moment at 0 still counts as rising.
        double last = -1;
        const auto list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const auto at = where + QStringLiteral("[%1]").arg(i);
            if (!list[i].isObject()) {
                fail(at, QStringLiteral("a moment must be an object"));
                continue;
            }
            const auto m = list[i].toObject();
            const auto name = need(m, QStringLiteral("name"), Type::String, at);
            const auto day = need(m, QStringLiteral("dayFraction"), Type::Number, at);
            const auto dark = need(m, QStringLiteral("dark"), Type::Bool, at);
            // The file is examined even if the name, the fraction or the darkness is missing, so
            // its own faults are reported as well.
            if (const auto f = need(m, QStringLiteral("file"), Type::Object, at))
                file(*f, QStringLiteral("moment"), at);
            // An incomplete moment takes no part in the checks of order and name: `last` stays
            // where it was, and the name is not returned.
            if (!name || !day || !dark)
                continue;
            // Added ahead of the checks below, so a frame with a bad fraction still counts as
            // present and does not also bring a "lacks the frame" message.
            names << name->toString();
            const double d = day->toDouble();
            // Strictly rising: after 0.23 and 0.35, another 0.35 is refused. Two moments therefore
            // cannot share a fraction within one series.
            if (d < 0 || d > 1 || d <= last)
                fail(at, QStringLiteral("day fractions must rise within 0…1"));
            // Moves on even after a refusal, so the next moment is measured against its direct
            // neighbour.
            last = d;
            // A name from the table must agree with it on darkness. The one other name let through
            // is "cle", which may be dark or not.
            if (const auto row = kMomentTable.constFind(name->toString()); row != kMomentTable.cend()) {
                if (row->dark != dark->toBool())
                    fail(at, QStringLiteral("darkness disagrees with the moment name"));
            } else if (name->toString() != QLatin1String("cle")) {
                fail(at, QStringLiteral("unknown moment name ") + name->toString());
            }
        }
        return names;
    }

    void levels(const QJsonValue &value, const QSet<QString> &soundIds, const QString &where)
    {
        if (!value.isArray()) {
            fail(where, QStringLiteral("levels must be an array"));
            return;
        }
        // An element that is no object turns into an empty one here and is reported through its
        // missing id and volume.
        for (const auto &level : value.toArray()) {
            const auto o = level.toObject();
            const auto id = need(o, QStringLiteral("id"), Type::String, where);
            const auto volume = need(o, QStringLiteral("volume"), Type::Number, where);
            if (id && !soundIds.contains(id->toString()))
                fail(where, QStringLiteral("no sound ") + id->toString());
            if (volume && (volume->toDouble() < 0 || volume->toDouble() > 1))
                fail(where, QStringLiteral("volume outside 0…1"));
        }
    }

    // Each part is optional, so an empty ambiance passes. What is present must have the right type
    // and may refer only to sounds and tracks collected by audio().
    void ambiance(const QJsonObject &a, const QSet<QString> &soundIds, const QSet<QString> &trackIds, const QString &where)
    {
        if (const auto style = maybe(a, QStringLiteral("style"), Type::String, where); style && !kStyles.contains(style->toString()))
            fail(where, QStringLiteral("style names no family: ") + style->toString());
        for (const auto key : {"lead", "nightLead"}) {
            if (const auto id = maybe(a, QLatin1String(key), Type::String, where); id && !trackIds.contains(id->toString()))
                fail(where, QStringLiteral("no track ") + id->toString());
        }
        for (const auto key : {"sounds", "night", "dawn", "evening"}) {
            if (const auto list = maybe(a, QLatin1String(key), Type::Array, where))
                levels(*list, soundIds, where + QLatin1Char('.') + QLatin1String(key));
        }
        if (const auto weather = maybe(a, QStringLiteral("weather"), Type::Object, where)) {
            const auto o = weather->toObject();
            // The weather words are the keys, each with its own list of levels. An unknown word is
            // reported and its list is still read, so faults inside it come out too.
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!kWeathers.contains(it.key()))
                    fail(where, QStringLiteral("weather ") + it.key());
                levels(it.value(), soundIds, where + QStringLiteral(".weather.") + it.key());
            }
        }
        // Called for the type check alone: a value of another type is recorded, and the result is
        // not needed.
        maybe(a, QStringLiteral("indoor"), Type::Bool, where);
        if (const auto music = maybe(a, QStringLiteral("music"), Type::Object, where)) {
            const auto o = music->toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (it.key() != QLatin1String("jour") && it.key() != QLatin1String("nuit"))
                    fail(where, QStringLiteral("music pool ") + it.key());
                // A pool that is no array is reported once; toArray() then yields nothing, and the
                // loop below has no more to add.
                if (!it.value().isArray())
                    fail(where, QStringLiteral("a music pool must be an array"));
                for (const auto &id : it.value().toArray()) {
                    if (!id.isString() || !trackIds.contains(id.toString()))
                        fail(where, QStringLiteral("music pool names no track"));
                }
            }
        }
        if (const auto positions = maybe(a, QStringLiteral("positions"), Type::Object, where)) {
            const auto o = positions->toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                levels(it.value(), soundIds, where + QStringLiteral(".positions.") + it.key());
        }
        // Two levels deep: the season, then the position, then the list of levels, so a fault is
        // reported under a name such as ambiance.seasons.hiver.nuit.
        if (const auto seasons = maybe(a, QStringLiteral("seasons"), Type::Object, where)) {
            const auto o = seasons->toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!kSeasons.contains(it.key()) || !it.value().isObject()) {
                    fail(where, QStringLiteral("seasons.") + it.key());
                    // With an unknown season or a value that is no object, there is no table of
                    // positions worth reading.
                    continue;
                }
                const auto byPosition = it.value().toObject();
                for (auto p = byPosition.begin(); p != byPosition.end(); ++p)
                    levels(p.value(), soundIds, where + QStringLiteral(".seasons.") + it.key() + QLatin1Char('.') + p.key());
            }
        }
        if (const auto season = maybe(a, QStringLiteral("imageSeason"), Type::String, where); season && !kSeasons.contains(season->toString()))
            fail(where, QStringLiteral("imageSeason ") + season->toString());
    }

    // The identifier sets must be those of the audio document that goes with this catalogue; with
    // empty sets, each sound or track that a scene names would be reported as unknown.
    void catalogue(const QByteArray &json, const QSet<QString> &soundIds, const QSet<QString> &trackIds)
    {
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(json, &error);
        // Covers unreadable JSON as well as a readable document whose outermost value is an array.
        if (!doc.isObject()) {
            fail(QStringLiteral("catalog.json"), error.errorString());
            return;
        }
        const auto root = doc.object();
        need(root, QStringLiteral("version"), Type::Integer, QStringLiteral("root"));
        maybe(root, QStringLiteral("minAppVersion"), Type::String, QStringLiteral("root"));
        const auto pieces = need(root, QStringLiteral("pieces"), Type::Array, QStringLiteral("root"));
        // need() has already reported the missing list, and without it no scene can be examined.
        if (!pieces)
            return;
        QSet<QString> ids;
        for (const auto &value : pieces->toArray()) {
            const auto e = value.toObject();
            const auto id = need(e, QStringLiteral("id"), Type::String, QStringLiteral("piece"));
            // The label that the messages about this scene carry. A scene without an identifier
            // goes by "piece".
            const QString where = id ? id->toString() : QStringLiteral("piece");
            if (id && (ids.contains(id->toString()) || id->toString().isEmpty()))
                fail(where, QStringLiteral("duplicate or empty identifier"));
            ids << where;
            // A missing or mistyped category has been reported by need(), so only a present one is
            // held against the list. The same form, a lookup and then a condition, recurs
            // throughout Reader.
            if (const auto c = need(e, QStringLiteral("category"), Type::String, where); c && !kCategories.contains(c->toString()))
                fail(where, QStringLiteral("unknown category ") + c->toString());
            need(e, QStringLiteral("key"), Type::String, where);
            need(e, QStringLiteral("kind"), Type::String, where);
            if (const auto title = need(e, QStringLiteral("title"), Type::Object, where)) {
                const auto t = title->toObject();
                if (!t.value(QStringLiteral("fr")).isString() || !t.value(QStringLiteral("en")).isString())
                    fail(where, QStringLiteral("title needs \"fr\" and \"en\" texts"));
            }
            if (const auto files = need(e, QStringLiteral("files"), Type::Object, where)) {
                const auto f = files->toObject();
                // These two are required. Further keys such as "loop" are optional, and the loop
                // below checks them as files in the same way.
                for (const auto role : {"still", "thumb"}) {
                    if (!f.contains(QLatin1String(role)))
                        fail(where, QStringLiteral("no ") + QLatin1String(role));
                }
                // The JSON key becomes the role of the file, which the test later uses to pick out
                // stills and thumbnails.
                for (auto it = f.begin(); it != f.end(); ++it)
                    file(it.value(), it.key(), where + QStringLiteral(".files.") + it.key());
            }
            // Names of the frames in the scene's main series. They are needed for the comparison
            // with the seasonal series, so "moments" is read before "seasonMoments"; without a
            // main series there is nothing to compare.
            QStringList base;
            // The local variable hides the method of the same name, which is why the call goes
            // through `this`.
            if (const auto moments = maybe(e, QStringLiteral("moments"), Type::Array, where))
                base = this->moments(*moments, where + QStringLiteral(".moments"));
            // The two tables share one shape and differ in the key rule: stateKey() lets loops
            // leave out the weather. The flag also chooses the role given to the file.
            for (const auto &[key, loop] : {std::pair{"states", false}, std::pair{"loopStates", true}}) {
                if (const auto states = maybe(e, QLatin1String(key), Type::Object, where)) {
                    const auto o = states->toObject();
                    for (auto it = o.begin(); it != o.end(); ++it) {
                        if (!stateKey(it.key(), loop))
                            fail(where, QStringLiteral("malformed state key ") + it.key());
                        // Checked even under a malformed key, so a fault in the file is not masked
                        // by one in its name.
                        file(it.value(), loop ? QStringLiteral("loopState") : QStringLiteral("state"),
                             where + QLatin1Char('.') + QLatin1String(key) + QLatin1Char('.') + it.key());
                    }
                }
            }
            if (const auto seasons = maybe(e, QStringLiteral("seasonMoments"), Type::Object, where)) {
                const auto o = seasons->toObject();
                for (auto it = o.begin(); it != o.end(); ++it) {
                    const auto at = where + QStringLiteral(".seasonMoments.") + it.key();
                    if (!kSeasons.contains(it.key()))
                        fail(at, QStringLiteral("not a season word"));
                    if (!it.value().isArray()) {
                        fail(at, QStringLiteral("must be an array"));
                        continue;
                    }
                    // A seasonal series obeys the same rules as the main one, including rising
                    // fractions counted from its own start.
                    const auto names = this->moments(it.value(), at);
                    // a season series that lacks a frame of the base series is never shown
                    for (const auto &name : base) {
                        // With a main series of aube, jour and cle, a winter series holding just
                        // aube lacks one frame, jour: "cle" is not demanded. Frames that exist
                        // only in the seasonal series are accepted.
                        if (name != QLatin1String("cle") && !names.contains(name))
                            fail(at, QStringLiteral("lacks the frame ") + name);
                    }
                }
            }
            if (const auto a = maybe(e, QStringLiteral("ambiance"), Type::Object, where))
                ambiance(a->toObject(), soundIds, trackIds, where + QStringLiteral(".ambiance"));
        }
    }

    // Accepts an object whose values are texts, whatever its language keys, and a bare text where
    // the caller allows one. An empty object passes, and other JSON types are refused.
    bool localised(const QJsonValue &v, bool stringAllowed)
    {
        if (v.isString())
            return stringAllowed;
        if (!v.isObject())
            return false;
        const auto o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString())
                return false;
        }
        return true;
    }

    // fills the sound and track identifiers
    void audio(const QByteArray &json, QSet<QString> &soundIds, QSet<QString> &trackIds)
    {
        // A document that cannot be read leaves both identifier sets as they were, so the scenes
        // checked afterwards would be reported for the sounds they name.
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(json, &error);
        if (!doc.isObject()) {
            fail(QStringLiteral("audio.json"), error.errorString());
            return;
        }
        const auto root = doc.object();
        const QString here = QStringLiteral("audio");
        need(root, QStringLiteral("version"), Type::Integer, here);
        // The part that sounds and tracks have in common. Unlike scene files, the file is a plain
        // text relative to the audio folder, so "audio/" is put in front for the list, whose paths
        // start at /v2: "x.m4a" becomes "audio/x.m4a".
        const auto entry = [&](const QJsonObject &o, const QString &where, const QString &role) {
            const auto file = need(o, QStringLiteral("file"), Type::String, where);
            const auto bytes = need(o, QStringLiteral("bytes"), Type::Integer, where);
            const auto digest = need(o, QStringLiteral("sha256"), Type::String, where);
            const auto seconds = need(o, QStringLiteral("seconds"), Type::Number, where);
            if (seconds && seconds->toDouble() <= 0)
                fail(where, QStringLiteral("no duration"));
            if (file && !relativeInside(file->toString()))
                fail(where, QStringLiteral("file leaves the folder"));
            if (digest && !hexDigest(digest->toString()))
                fail(where, QStringLiteral("not a lower-case SHA-256"));
            if (file && bytes && digest)
                files << FileRef{QStringLiteral("audio/") + file->toString(), bytes->toInteger(), digest->toString(), role};
        };
        if (const auto sounds = need(root, QStringLiteral("sounds"), Type::Array, here)) {
            for (const auto &value : sounds->toArray()) {
                const auto o = value.toObject();
                const auto id = need(o, QStringLiteral("id"), Type::String, here);
                const QString where = here + QLatin1Char('.') + (id ? id->toString() : QStringLiteral("?"));
                // Entered before the other checks, so a sound with a faulty entry is still known
                // to the scenes and does not cause a second wave of messages there.
                if (id)
                    soundIds << id->toString();
                if (id && !kDisplayOrder.contains(id->toString()))
                    fail(where, QStringLiteral("not in the display order"));
                // A sound's title must be an object of texts; a track's title, further down, may
                // also be a bare text.
                if (const auto title = need(o, QStringLiteral("title"), Type::Object, where); title && !localised(*title, false))
                    fail(where, QStringLiteral("title must be an object of texts"));
                const auto kind = need(o, QStringLiteral("kind"), Type::String, where);
                // An absent kind was reported by need() and is not tested again.
                if (kind && kind->toString() != QLatin1String("loop") && kind->toString() != QLatin1String("event"))
                    fail(where, QStringLiteral("kind ") + kind->toString());
                if (const auto interval = maybe(o, QStringLiteral("interval"), Type::Array, where)) {
                    const auto a = interval->toArray();
                    // The size is tested first, so the two elements exist when they are read. [20,
                    // 60] passes, as does [20, 20]; [60, 20] and a negative start do not.
                    if (a.size() != 2 || !a[0].isDouble() || !a[1].isDouble() || a[0].toDouble() < 0 || a[0].toDouble() > a[1].toDouble())
                        fail(where, QStringLiteral("interval must be two rising numbers"));
                }
                maybe(o, QStringLiteral("scene"), Type::Bool, where);
                entry(o, where, QStringLiteral("sound"));
            }
        }
        if (const auto music = need(root, QStringLiteral("music"), Type::Array, here)) {
            for (const auto &value : music->toArray()) {
                const auto o = value.toObject();
                const auto id = need(o, QStringLiteral("id"), Type::String, here);
                const QString where = here + QLatin1Char('.') + (id ? id->toString() : QStringLiteral("?"));
                // Filled before the scenes are read, because their "lead", "nightLead" and music
                // pools name tracks by these identifiers.
                if (id)
                    trackIds << id->toString();
                // Two JSON types are allowed here, which need() cannot express with its single
                // type, so presence and shape are tested by hand.
                if (!o.contains(QStringLiteral("title")) || !localised(o.value(QStringLiteral("title")), true))
                    fail(where, QStringLiteral("title must be a text or an object of texts"));
                if (const auto style = maybe(o, QStringLiteral("style"), Type::String, where); style && !kStyles.contains(style->toString()))
                    fail(where, QStringLiteral("style names no family"));
                if (const auto moods = maybe(o, QStringLiteral("moods"), Type::Array, where)) {
                    for (const auto &m : moods->toArray()) {
                        if (!m.isString())
                            fail(where, QStringLiteral("moods must be texts"));
                    }
                }
                entry(o, where, QStringLiteral("music"));
            }
        }
        // The list may be absent, but an entry in it must name title, author, licence and address.
        if (const auto credits = maybe(root, QStringLiteral("credits"), Type::Array, here)) {
            for (const auto &value : credits->toArray()) {
                const auto o = value.toObject();
                const QString where = here + QStringLiteral(".credits");
                if (!o.contains(QStringLiteral("sound")) || !localised(o.value(QStringLiteral("sound")), true))
                    fail(where, QStringLiteral("sound must be a localised text"));
                need(o, QStringLiteral("title"), Type::String, where);
                need(o, QStringLiteral("author"), Type::String, where);
                need(o, QStringLiteral("license"), Type::String, where);
                // Strict mode refuses malformed text that Qt's default, tolerant parsing would
                // repair.
                if (const auto url = need(o, QStringLiteral("url"), Type::String, where); url && !QUrl(url->toString(), QUrl::StrictMode).isValid())
                    fail(where, QStringLiteral("url is no URL"));
                if (o.contains(QStringLiteral("changes")) && !localised(o.value(QStringLiteral("changes")), true))
                    fail(where, QStringLiteral("changes must be a localised text"));
                maybe(o, QStringLiteral("kind"), Type::String, where);
            }
        }
    }
};

// The keys are relative to the root, so trees in different folders can be compared, and QMap sorts
// them, so the order of the directory walk does not matter. Hidden files are included, which
// brings leftovers with a leading dot to light.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const auto path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return files;
}

// Parses the text afresh on each call, so an edit works on its own copy and the damage of one case
// does not reach the next.
QJsonObject edited(const QByteArray &json, const std::function<void(QJsonObject &)> &edit)
{
    auto root = QJsonDocument::fromJson(json).object();
    edit(root);
    return root;
}

} // namespace

TEST(SampleContent, EveryFileTheCataloguesNameIsServedWithItsStatedSizeAndDigest)
{
    const auto outdir = TestEnvironment::path(QStringLiteral("content"));
    const auto failure = generate(outdir);
    ASSERT_FALSE(failure) << failure->toStdString();

    LoopbackHttpServer server;
    server.serveFolder(outdir);
    ASSERT_TRUE(server.start());
    const QString base = server.baseUrl().toString() + QStringLiteral("/v2/");
    QNetworkAccessManager network;

    // Both documents are read over HTTP, so their own delivery is tested along with the files they
    // name.
    const auto audioJson = fetch(network, QUrl(base + QStringLiteral("audio/audio.json")));
    const auto catalogJson = fetch(network, QUrl(base + QStringLiteral("catalog.json")));
    ASSERT_EQ(audioJson.status, 200);
    ASSERT_EQ(catalogJson.status, 200);

    Reader reader;
    QSet<QString> soundIds, trackIds;
    // Fills the two sets that the next call checks the scenes against.
    reader.audio(audioJson.body, soundIds, trackIds);
    reader.catalogue(catalogJson.body, soundIds, trackIds);
    EXPECT_TRUE(reader.errors.isEmpty()) << reader.errors.join(QLatin1Char('\n')).toStdString();

    // what a development catalogue must show off
    const auto root = QJsonDocument::fromJson(catalogJson.body).object();
    const auto pieces = root.value(QStringLiteral("pieces")).toArray();
    QSet<QString> categories;
    int series = 0, seasonal = 0, withLoopStates = 0, withLoop = 0, withAmbiance = 0, seasonedStates = 0;
    for (const auto &value : pieces) {
        const auto e = value.toObject();
        categories << e.value(QStringLiteral("category")).toString();
        // Comparisons and contains() give true or false, which add 1 or 0, so each counter ends as
        // the number of scenes with that feature.
        series += e.value(QStringLiteral("moments")).toArray().size() >= 6;
        seasonal += e.contains(QStringLiteral("seasonMoments"));
        withLoopStates += e.contains(QStringLiteral("loopStates"));
        withLoop += e.value(QStringLiteral("files")).toObject().contains(QStringLiteral("loop"));
        withAmbiance += e.contains(QStringLiteral("ambiance"));
        // Two hyphens mean that all three words are there: "hiver-neige-nuit" counts and
        // "neige-nuit" does not.
        for (const auto &key : e.value(QStringLiteral("states")).toObject().keys())
            seasonedStates += key.count(QLatin1Char('-')) == 2;
    }
    // Lower bounds, so scenes can be added without touching the test, while losing the last
    // example of a feature fails it.
    EXPECT_GE(pieces.size(), 8);
    EXPECT_GE(categories.size(), 5);
    EXPECT_GE(series, 1);
    EXPECT_GE(seasonal, 1);
    EXPECT_GE(withLoopStates, 1);
    EXPECT_GE(withLoop, 1);
    EXPECT_GE(withAmbiance, 3);
    EXPECT_GE(seasonedStates, 1);
    const auto audioRoot = QJsonDocument::fromJson(audioJson.body).object();
    const auto soundList = audioRoot.value(QStringLiteral("sounds")).toArray();
    // The interval is optional to Reader, so the presence of at least one event that has it is
    // checked here.
    EXPECT_TRUE(std::any_of(soundList.begin(), soundList.end(), [](const QJsonValue &s) {
        return s[QStringLiteral("kind")] == QStringLiteral("event") && s.toObject().contains(QStringLiteral("interval"));
    }));
    EXPECT_TRUE(std::any_of(soundList.begin(), soundList.end(), [](const QJsonValue &s) { return s[QStringLiteral("scene")].toBool(); }));
    // two tracks of one style, so that a style has a next track
    EXPECT_EQ(audioRoot.value(QStringLiteral("music")).toArray().size(), 3);

    // every named file, fetched over HTTP, is exactly what the catalogue says
    ASSERT_GT(reader.files.size(), 40);
    // Keyed by path: a file that serves two roles is fetched twice but entered once, which the
    // search for repeated content further down relies on.
    QHash<QString, QString> digestOfPath;
    bool saw5K = false;
    for (const auto &f : reader.files) {
        SCOPED_TRACE(f.path.toStdString());
        const auto got = fetch(network, QUrl(base + f.path));
        ASSERT_EQ(got.status, 200);
        EXPECT_EQ(got.body.size(), f.bytes);
        EXPECT_EQ(sha256(got.body), f.sha256);
        digestOfPath.insert(f.path, f.sha256);

        // ffprobe is a separate program and needs a file to open, so it reads the copy in the
        // served folder, not the fetched body.
        const auto onDisk = outdir + QStringLiteral("/v2/") + f.path;
        if (f.path.endsWith(QLatin1String(".jpg"))) {
            QBuffer buffer;
            buffer.setData(got.body);
            // The format is fixed, so other image data under a .jpg name gives an invalid size.
            // size() reads the header and spares decoding a 5120×2880 picture.
            QImageReader image(&buffer, "jpeg");
            const QSize size = image.size();
            EXPECT_TRUE(size.isValid());
            // One still of this size is enough; the others may be smaller.
            saw5K = saw5K || (f.role == QLatin1String("still") && size == QSize(5120, 2880));
            if (f.role == QLatin1String("thumb")) {
                EXPECT_LE(size.width(), 640);
            }
        } else if (f.path.endsWith(QLatin1String(".mp4"))) {
            const auto stream = probe(onDisk);
            // Codec and tag are separate facts: HEVC in an MP4 can be tagged hev1 or hvc1, and
            // only the latter passes.
            EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("hevc"));
            EXPECT_EQ(stream.value(QStringLiteral("codec_tag_string")).toString(), QStringLiteral("hvc1"));
            EXPECT_GE(stream.value(QStringLiteral("duration")).toDouble(), 1.0);
        }
    }
    EXPECT_TRUE(saw5K) << "no 5120×2880 still";

    // variants must differ from one another: one file shared by two names is fine, two equal files are not
    QHash<QString, QString> pathOfDigest;
    // Turns the table round, from digest to path. The paths differ by construction, so a digest
    // met twice means two files with equal content, and the message names both.
    for (auto it = digestOfPath.cbegin(); it != digestOfPath.cend(); ++it) {
        EXPECT_FALSE(pathOfDigest.contains(it.value()))
            << it.key().toStdString() << " repeats " << pathOfDigest.value(it.value()).toStdString();
        pathOfDigest.insert(it.value(), it.key());
    }

    // the stated durations are the real ones; a protected sound is read
    // through the vault, as the application reads it
    Defaults settings(TestEnvironment::path(QStringLiteral("vault.json")));
    // The vault gets a settings file and a folder inside the test environment, apart from the
    // application's standard settings.
    const SoundVault vault(settings, TestEnvironment::path(QStringLiteral("vault")));
    int protectedSounds = 0;
    for (const auto &list : {QStringLiteral("sounds"), QStringLiteral("music")}) {
        for (const auto &value : audioRoot.value(list).toArray()) {
            const auto o = value.toObject();
            SCOPED_TRACE(o.value(QStringLiteral("id")).toString().toStdString());
            const QString file = outdir + QStringLiteral("/v2/audio/") + o.value(QStringLiteral("file")).toString();
            // Counted by extension. The exact count further down makes sure that reading through
            // the vault is exercised.
            protectedSounds += file.endsWith(QLatin1String(".mva"));
            // Called for plain and protected files alike, and ffprobe is given the path that comes
            // back, not the original one.
            const auto clear = vault.clearFile(file);
            ASSERT_TRUE(clear.ok()) << clear.error.toStdString();
            const auto stream = probe(clear.path);
            EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
            // The stated length may differ from the measured one by at most 10 milliseconds.
            EXPECT_NEAR(stream.value(QStringLiteral("duration")).toDouble(), o.value(QStringLiteral("seconds")).toDouble(), 0.01);
        }
    }
    EXPECT_EQ(protectedSounds, 1);

    // and the reader itself refuses what the app's decoder would refuse
    struct Breakage
    {
        // Names the case in the trace, since the check itself says no more than that no error was
        // found.
        const char *what;
        std::function<void(QJsonObject &)> edit;
    };
    // The JSON classes hand out copies, so a change has to be written back from the inside out:
    // the piece into the array, then the array into the root. Without those steps the edit would
    // be lost and the catalogue would stay intact.
    const auto firstPiece = [](QJsonObject &root, const std::function<void(QJsonObject &)> &edit) {
        auto pieces = root[QStringLiteral("pieces")].toArray();
        auto piece = pieces[0].toObject();
        edit(piece);
        pieces[0] = piece;
        root[QStringLiteral("pieces")] = pieces;
    };
    // The same writing back, two levels deeper: the value into the still, the still into the
    // files, the files into the piece.
    const auto stillOf = [&](QJsonObject &root, const QString &key, const QJsonValue &value) {
        firstPiece(root, [&](QJsonObject &p) {
            auto files = p[QStringLiteral("files")].toObject();
            auto still = files[QStringLiteral("still")].toObject();
            still[key] = value;
            files[QStringLiteral("still")] = still;
            p[QStringLiteral("files")] = files;
        });
    };
    // Each case makes one kind of change, so a case that draws no complaint points to the rule
    // that Reader no longer enforces.
    const Breakage breakages[] = {
        {"no kind", [&](QJsonObject &r) { firstPiece(r, [](QJsonObject &p) { p.remove(QStringLiteral("kind")); }); }},
        {"unknown category", [&](QJsonObject &r) { firstPiece(r, [](QJsonObject &p) { p[QStringLiteral("category")] = QStringLiteral("mes-fonds"); }); }},
        {"bytes as text", [&](QJsonObject &r) { stillOf(r, QStringLiteral("bytes"), QStringLiteral("12")); }},
        {"fractional bytes", [&](QJsonObject &r) { stillOf(r, QStringLiteral("bytes"), 12.5); }},
        {"upper-case digest", [&](QJsonObject &r) { stillOf(r, QStringLiteral("sha256"), QString(64, QLatin1Char('A'))); }},
        {"climbing path", [&](QJsonObject &r) { stillOf(r, QStringLiteral("path"), QStringLiteral("scenes/../../etc/passwd")); }},
        {"absolute path", [&](QJsonObject &r) { stillOf(r, QStringLiteral("path"), QStringLiteral("/etc/passwd")); }},
        {"bad state key", [&](QJsonObject &r) {
             firstPiece(r, [](QJsonObject &p) {
                 // The file under the key is the scene's own still, so the fault lies in the key
                 // alone: its words are in the wrong order, and "nuit" is no weather.
                 p[QStringLiteral("states")] = QJsonObject{{QStringLiteral("nuit-pluie"), p[QStringLiteral("files")][QStringLiteral("still")]}};
             });
         }},
        {"version as text", [](QJsonObject &r) { r[QStringLiteral("version")] = QStringLiteral("2"); }},
        {"ambiance level without volume", [&](QJsonObject &r) {
             firstPiece(r, [](QJsonObject &p) {
                 // Replaces the first scene's ambiance with a single level that has an id and no
                 // volume, which need() reports as missing.
                 p[QStringLiteral("ambiance")] = QJsonObject{{QStringLiteral("sounds"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("vent")}}}}};
             });
         }},
    };
    for (const auto &b : breakages) {
        SCOPED_TRACE(b.what);
        Reader broken;
        // The edited object is written out as text again, so it takes the same way through the
        // parser as the served catalogue. That one was expected to give no errors, so a complaint
        // here comes from the edit.
        broken.catalogue(QJsonDocument(edited(catalogJson.body, b.edit)).toJson(), soundIds, trackIds);
        EXPECT_FALSE(broken.errors.isEmpty());
    }

    // the update feed a development session reads: this very version
    ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + QStringLiteral("/v2")));
    // The clock and the notification centre are test doubles, while the network access is the real
    // one and reaches the loopback server.
    Platform::Testing::ManualClock clock(QDateTime::currentDateTimeUtc());
    Platform::Testing::TestNotifications center;
    NotificationService notifications(center, Defaults::standard());
    UpdaterService updater(Defaults::standard(), clock, network, notifications);
    const auto result = await(updater.checkQuietly());
    // The session address was set through a static call, so it is cleared as soon as the answer is
    // in and does not leak into later tests.
    ContentAddress::setSessionBase({});
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The feed names the running version, so the check must succeed without announcing an update.
    EXPECT_FALSE(result.newerVersion);
    EXPECT_TRUE(updater.lastCheck().isValid());
}

TEST(SampleContent, TwoRunsWriteByteIdenticalTrees)
{
    // Separate folders, so the second run cannot find and reuse what the first one wrote.
    const auto first = TestEnvironment::path(QStringLiteral("first"));
    const auto second = TestEnvironment::path(QStringLiteral("second"));
    for (const auto &outdir : {first, second}) {
        const auto failure = generate(outdir);
        ASSERT_FALSE(failure) << failure->toStdString();
    }
    const auto a = tree(first);
    const auto b = tree(second);
    // Two empty trees would be identical as well.
    EXPECT_GT(a.size(), 40);
    // Catches a file that exists in just one of the trees, which the loop below, going through the
    // first tree only, would miss for the second.
    EXPECT_EQ(a.keys(), b.keys());
    // The comparison is wrapped in EXPECT_TRUE, so a difference prints the path and not the bytes
    // of two whole media files.
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_TRUE(b.value(it.key()) == it.value()) << it.key().toStdString() << " differs";
    // nothing half-written is left behind
    for (const auto &path : a.keys())
        EXPECT_TRUE(path.startsWith(QLatin1String("v2/"))) << path.toStdString();
}

namespace {

// Owns the child process. When a test returns early on a failed assertion, the QProcess destructor
// kills a server that is still running. The pointer makes the struct movable, which a QProcess by
// itself is not.
struct Served
{
    std::unique_ptr<QProcess> process;
    QString line;
};

Served startServer(const QStringList &args)
{
    Served s;
    s.process = std::make_unique<QProcess>();
    s.process->start(program("morivane-sample-server"), args);
    // The line stays empty when the program cannot start, and the callers' checks of the address
    // then fail.
    if (!s.process->waitForStarted())
        return s;
    // A server that refuses its arguments ends without printing a line, so the end of the process
    // has to stop the wait too. canReadLine() turns true once the newline has arrived, which keeps
    // half an address from being read.
    waitUntil([&] { return s.process->canReadLine() || s.process->state() == QProcess::NotRunning; });
    // The newline stays in the text; the tests expect it as part of the output.
    s.line = QString::fromUtf8(s.process->readLine());
    return s;
}

} // namespace

TEST(SampleServer, PrintsItsAddressServesTheFolderAndStopsCleanlyOnSignals)
{
    const auto outdir = TestEnvironment::path(QStringLiteral("content"));
    QDir().mkpath(outdir + QStringLiteral("/v2"));
    // A tiny hand-written catalogue is enough here, since the server is judged by the bytes it
    // delivers, and it spares a generator run.
    const QByteArray catalogue = R"({"version": 2, "pieces": []})";
    QFile file(outdir + QStringLiteral("/v2/catalog.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalogue);
    // Closing writes out the buffered bytes, which the server, being another process, could not
    // see before.
    file.close();

    QNetworkAccessManager network;
    // A new server for each signal, with a port file named after the signal number, so the second
    // round cannot read the first one's port.
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const auto portFile = TestEnvironment::path(QStringLiteral("port-%1").arg(sig));
        auto s = startServer({outdir, QStringLiteral("--port-file"), portFile});
        // No port is asked for, so the number is taken from the output. The anchors leave no room
        // for other text on the line, and the newline is required.
        const auto match = QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:(\\d+)/v2\\n$")).match(s.line);
        ASSERT_TRUE(match.hasMatch()) << s.line.toStdString();
        QFile written(portFile);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The port file must name the port that was printed; white space around it is ignored.
        EXPECT_EQ(written.readAll().trimmed(), match.captured(1).toLatin1());

        // Without its newline the printed line is a usable base address, already ending in /v2.
        const QString url = s.line.trimmed();
        const auto got = fetch(network, QUrl(url + QStringLiteral("/catalog.json")));
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, catalogue);
        EXPECT_EQ(fetch(network, QUrl(url + QStringLiteral("/missing.json"))).status, 404);

        ::kill(pid_t(s.process->processId()), sig);
        ASSERT_TRUE(s.process->waitForFinished(10000));
        // A process that dies of an unhandled SIGTERM or SIGINT counts as crashed in Qt, so a
        // normal exit with code 0 shows that the server caught the signal and shut itself down.
        EXPECT_EQ(s.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(s.process->exitCode(), 0);
        // startServer() has already taken the address line, so whatever is left would be a second
        // line of output.
        EXPECT_TRUE(s.process->readAllStandardOutput().isEmpty()) << "one line only on stdout";
    }
}

TEST(SampleServer, ListensOnTheAskedPortAndRefusesAMissingFolder)
{
    quint16 port = 0;
    {
        // Port 0 lets the system choose a free port. The socket closes at the end of this block,
        // before the server starts, because the server could not listen on the port while it is
        // held.
        QTcpServer free;
        ASSERT_TRUE(free.listen(QHostAddress::LocalHost, 0));
        port = free.serverPort();
    }
    const auto outdir = TestEnvironment::path(QStringLiteral("content"));
    QDir().mkpath(outdir);
    auto s = startServer({outdir, QStringLiteral("--port"), QString::number(port)});
    // The whole line is compared, so the asked port, the /v2 ending and the newline have to match.
    EXPECT_EQ(s.line, QStringLiteral("http://127.0.0.1:%1/v2\n").arg(port));
    // On Unix this sends SIGTERM, the same way of stopping as in the signal test.
    s.process->terminate();
    ASSERT_TRUE(s.process->waitForFinished(10000));
    EXPECT_EQ(s.process->exitCode(), 0);

    auto missing = startServer({TestEnvironment::path(QStringLiteral("nowhere"))});
    // The state is asked first, because waitForFinished() returns false for a process that has
    // already ended.
    ASSERT_TRUE(missing.process->state() == QProcess::NotRunning || missing.process->waitForFinished(10000));
    // A normal exit with a code other than 0 is a deliberate refusal, which sets it apart from a
    // crash.
    EXPECT_EQ(missing.process->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(missing.process->exitCode(), 0);
    // A script that reads the address from the output must not receive one from a server that is
    // not running.
    EXPECT_TRUE(missing.line.isEmpty());
}
