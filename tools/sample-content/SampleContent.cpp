// morivane-sample-content <outdir>
//
// Writes a small, complete content tree for development and tests:
// <outdir>/v2/catalog.json with its scenes (stills, a 5K still, a time-of-day
// series, weather, season and moment variants, video loops, thumbnails, sound
// recipes), <outdir>/v2/audio/audio.json with its sounds and music, and
// <outdir>/v2/updates.json, the update feed, naming this build's version. Every
// byte is a function of this program and the installed Qt and ffmpeg: running
// it twice gives identical trees.

#include "Artwork.h"
#include "Encoder.h"
#include "Services/Audio/SoundProtection.h"
#include "Sounds.h"
#include "Version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Artwork::Look;
using Artwork::Motif;
using Artwork::Season;
using Artwork::Weather;

// Every size here is 16:9, as Artwork::paint expects, and the loop sizes are even on both sides,
// as Encoder::hevcLoop requires.
const QSize k5K(5120, 2880);
const QSize kQhd(2560, 1440);
const QSize kFullHd(1920, 1080);
const QSize kSmallStill(1280, 720);
const QSize kThumb(480, 270);
const QSize kMainLoop(1280, 720);
const QSize kSmallLoop(640, 360);
constexpr int kStillQuality = 90;
constexpr int kThumbQuality = 80;
// Loop lengths are written as multiples of this: 2 * kFps is 48 frames, or two seconds.
constexpr int kFps = 24;

// --- the published tree ------------------------------------------------------------

struct Published
{
    // Size and hash come from the bytes handed to publish(), so the catalogues can quote them
    // without reading the file again.
    qint64 bytes = 0;
    QString sha256;
    double seconds = 0; // sounds only
};

// Writes files into the tree and remembers each one's size, hash and length for the catalogues.
// All jobs share one instance and hold a reference to it, so it must outlive them. The lock covers
// the record only; hashing and disk writes run in parallel.
class Output
{
public:
    explicit Output(QString root)
        : m_root(std::move(root))
    {
    }

    QString root() const { return m_root; }

    // Writes `bytes` at `relative` (under the v2 folder) atomically.
    void publish(const QString &relative, const QByteArray &bytes, double seconds = 0)
    {
        // Comparing with cleanPath refuses forms such as "a//b", "a/../b" or "a/". A leading ".."
        // survives cleaning, hence its own tests. One file thus has one spelling, which matters
        // because the path is also the map key.
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || QDir::cleanPath(relative) != relative
            || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
            throw Encoder::Failure(("path outside the content folder: " + relative).toStdString());
        const QString path = m_root + QLatin1Char('/') + relative;
        // The result is not looked at: a folder that could not be made shows up as a failed open
        // just below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The bytes go to a temporary file that takes the final name only at commit(), so a failed
        // write leaves an earlier file of that name as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw Encoder::Failure((relative + QStringLiteral(": ") + file.errorString()).toStdString());
        Published p{bytes.size(), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
                    seconds};
        // Recorded only after the commit, so a path in the map stands for a file that was fully
        // written. Publishing a path again replaces its record.
        QMutexLocker lock(&m_mutex);
        m_files.insert(relative, p);
    }

    // Returns a copy, because the lock ends with the call. Throwing for an unknown path keeps a
    // catalogue from naming a file that no job made.
    Published file(const QString &relative) const
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_files.constFind(relative);
        if (it == m_files.cend())
            throw Encoder::Failure(("never written: " + relative).toStdString());
        return *it;
    }

    // {"path", "bytes", "sha256"} of a written file
    QJsonObject fileObject(const QString &relative) const
    {
        const auto p = file(relative);
        return {{QStringLiteral("path"), relative}, {QStringLiteral("bytes"), p.bytes}, {QStringLiteral("sha256"), p.sha256}};
    }

    // Adds up everything recorded so far, the JSON files included once they are published.
    qint64 totalBytes() const
    {
        QMutexLocker lock(&m_mutex);
        qint64 n = 0;
        for (const auto &p : m_files)
            n += p.bytes;
        return n;
    }

    // Counts distinct paths, as a path published twice has one record.
    qsizetype count() const
    {
        QMutexLocker lock(&m_mutex);
        return m_files.size();
    }

private:
    // Set once in the constructor and not changed afterwards, so worker threads read it without
    // the lock.
    QString m_root;
    // Mutable so that the const readers can lock it too.
    mutable QMutex m_mutex;
    QMap<QString, Published> m_files;
};

// The making of one output file. Jobs are built on the main thread, run on pool threads, and read
// again once all have ended.
struct Job
{
    QString name;
    int weight = 1; // rough cost, heavy jobs start first
    // Reports failure by throwing; main turns the exception into `error`.
    std::function<void()> work;
    // Empty means success. Each job writes only its own field, so no lock is needed.
    QString error;
};

// --- names of the sky ------------------------------------------------------------------

struct MomentWord
{
    const char *name;
    // Same scale as Look::day: 0 is midnight and 0.5 noon.
    double day;
    // Copied into the catalogue for moment frames; painting uses `day` alone.
    bool dark;
};

// place in the day of every moment and position name the scenes use
constexpr MomentWord kMoments[] = {
    {"aube", 0.23, false},  {"matin", 0.35, false}, {"jour", 0.5, false},       {"midi", 0.5, false},
    {"apresmidi", 0.65, false}, {"soir", 0.78, false}, {"crepuscule", 0.8, false}, {"nuit", 0.9, true},
};

// An unknown word gives nullopt instead of an exception, so that lookFor can name the whole key in
// its message.
std::optional<Weather> weatherNamed(const QString &w)
{
    if (w == QLatin1String("clair")) return Weather::Clear;
    if (w == QLatin1String("pluie")) return Weather::Rain;
    if (w == QLatin1String("brume")) return Weather::Fog;
    if (w == QLatin1String("neige")) return Weather::Snow;
    if (w == QLatin1String("orage")) return Weather::Storm;
    return std::nullopt;
}

// Here nullopt is an ordinary answer: it tells lookFor that the key's first word is not a season
// and may be the weather.
std::optional<Season> seasonNamed(const QString &s)
{
    if (s == QLatin1String("printemps")) return Season::Spring;
    if (s == QLatin1String("ete")) return Season::Summer;
    if (s == QLatin1String("automne")) return Season::Autumn;
    if (s == QLatin1String("hiver")) return Season::Winter;
    return std::nullopt;
}

// The reference points into the constant table and stays valid for the whole run. Two names may
// share a place in the day: "jour" and "midi" both give 0.5.
const MomentWord &momentNamed(const QString &name)
{
    for (const auto &m : kMoments) {
        if (name == QLatin1String(m.name))
            return m;
    }
    throw Encoder::Failure(("unknown moment name: " + name).toStdString());
}

// The look a state key asks for: [season-]weather-moment, or for clear loops
// [season-]moment.
Look lookFor(Look look, const QString &key)
{
    // "hiver-neige-nuit" splits into three words: the first sets winter, the second snow, and the
    // last sets day to 0.9. Words are taken from the front, so what remains at the end has to be
    // the moment.
    auto words = key.split(QLatin1Char('-'));
    // With a single word left there is no season to look for: that word is the moment.
    if (words.size() > 1) {
        if (const auto season = seasonNamed(words.first())) {
            look.season = *season;
            words.removeFirst();
        }
    }
    // Weather is reset but season is not: a key without a season keeps the scene's own, while a
    // key without weather means clear, even for a scene whose base look has snow.
    look.weather = Weather::Clear;
    // For "printemps-soir" the season is already gone and one word is left, so this step is
    // skipped and the weather stays clear. With two or more words left, the first must be a known
    // weather.
    if (words.size() > 1) {
        const auto weather = weatherNamed(words.first());
        if (!weather)
            throw Encoder::Failure(("bad state key: " + key).toStdString());
        look.weather = *weather;
        words.removeFirst();
    }
    // Catches surplus words: "neige-pluie-nuit" loses "neige" as its weather and still has two. An
    // empty key splits into one empty word, passes here and is refused by momentNamed.
    if (words.size() != 1)
        throw Encoder::Failure(("bad state key: " + key).toStdString());
    look.day = momentNamed(words.first()).day;
    return look;
}

// --- scenes -------------------------------------------------------------------------------

struct SceneSpec
{
    // Also the folder name below "files/". It may contain slashes, which give nested folders.
    QString id;
    QString category;
    // Only copied into the catalogue. Which files are made depends on the fields below, so the two
    // have to be kept in step by hand.
    QString kind;
    QString fr;
    QString en;
    Look look;           // the base still and thumbnail
    // Applies to the moment and season frames as well; the state pictures have a fixed size of
    // their own.
    QSize stillSize = kFullHd;
    // Needs "jour" in `moments`: otherwise stillPath() names a file no job writes, and building
    // the entry throws.
    bool stillIsSeriesFrame = false; // the still is the series' "jour" frame
    QStringList moments;             // time-of-day series, by name
    // Season name to moment names. The keys must be words seasonNamed knows, because schedule()
    // uses its result without a check.
    QMap<QString, QStringList> seasonMoments;
    // Full state keys in the form lookFor reads, one picture each; the key is also the file name.
    QStringList states;
    // The same kind of keys, but each one gives a short video.
    QStringList loopStates;
    std::optional<QSize> loop; // base loop of the base look
    int loopFrames = 2 * kFps;
    // Copied into the entry unchanged; when unset, the entry has no such key.
    std::optional<QJsonObject> ambiance;

    // under "files/", as the content host lays its scene media out: the
    // application keeps downloaded scene media under its own "catalog/files"
    QString dir() const { return QStringLiteral("files/") + id; }
    QString stillPath() const
    {
        return stillIsSeriesFrame ? dir() + QStringLiteral("/moments/jour.jpg") : dir() + QStringLiteral("/still.jpg");
    }
};

// Turns pairs into an array of {"id", "volume"} objects in the order given. The ids used below are
// those of sounds().
QJsonArray levels(std::initializer_list<std::pair<const char *, double>> list)
{
    QJsonArray out;
    for (const auto &[id, volume] : list)
        out.append(QJsonObject{{QStringLiteral("id"), QLatin1String(id)}, {QStringLiteral("volume"), volume}});
    return out;
}

// The table that drives both the painting and the catalogue: schedule() makes the files a spec
// asks for and entry() describes them, so a new scene needs only a new block here. The list's
// order is the order of the catalogue.
QList<SceneSpec> scenes()
{
    QList<SceneSpec> list;
    {
        SceneSpec s;
        s.id = QStringLiteral("lac-alpin");
        s.category = QStringLiteral("montagnes");
        s.kind = QStringLiteral("still");
        s.fr = QStringLiteral("Lac alpin au matin");
        s.en = QStringLiteral("Alpine lake in the morning");
        // Positional: motif, day, weather, season, phase. The phase stays 0 because addLoop sets
        // it for each frame.
        s.look = {Motif::Mountains, 0.3, Weather::Clear, Season::Summer, 0};
        s.stillSize = k5K;
        // "lead" names a track from tracks(), while the level lists name sounds. The entry nested
        // under "seasons" goes one step deeper, by season and then by moment.
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("ambient")},
            {QStringLiteral("lead"), QStringLiteral("ambient-aube")},
            {QStringLiteral("sounds"), levels({{"vent", 0.5}})},
            {QStringLiteral("night"), levels({{"vent", 0.35}})},
            {QStringLiteral("dawn"), levels({{"oiseaux", 0.3}, {"vent", 0.3}})},
            {QStringLiteral("seasons"), QJsonObject{{QStringLiteral("hiver"), QJsonObject{{QStringLiteral("nuit"), levels({{"vent", 0.6}})}}}}},
            {QStringLiteral("imageSeason"), QStringLiteral("ete")},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("ruelle-neon");
        s.category = QStringLiteral("villes");
        s.kind = QStringLiteral("living");
        s.fr = QStringLiteral("Ruelle aux néons");
        s.en = QStringLiteral("Neon alley");
        s.look = {Motif::City, 0.8, Weather::Clear, Season::None, 0};
        s.stillSize = kQhd;
        // None of these keys names a season, so all seven pictures keep the base look's
        // Season::None.
        s.states = {QStringLiteral("clair-jour"), QStringLiteral("clair-soir"), QStringLiteral("clair-nuit"),
                    QStringLiteral("pluie-soir"), QStringLiteral("pluie-nuit"), QStringLiteral("brume-aube"),
                    QStringLiteral("orage-nuit")};
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("jazz")},
            {QStringLiteral("sounds"), levels({{"ville-nuit", 0.45}})},
            {QStringLiteral("night"), levels({{"ville-nuit", 0.5}})},
            {QStringLiteral("weather"), QJsonObject{{QStringLiteral("pluie"), levels({{"pluie", 0.5}, {"ville-nuit", 0.3}})},
                                                    {QStringLiteral("orage"), levels({{"pluie", 0.6}})}}},
            {QStringLiteral("music"), QJsonObject{{QStringLiteral("jour"), QJsonArray{QStringLiteral("lofi-nuit-douce")}},
                                                  {QStringLiteral("nuit"), QJsonArray{QStringLiteral("lofi-nuit-douce"),
                                                                                      QStringLiteral("ambient-aube")}}}},
            {QStringLiteral("nightLead"), QStringLiteral("lofi-nuit-douce")},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("baie-vagues");
        s.category = QStringLiteral("cotes");
        s.kind = QStringLiteral("loop");
        s.fr = QStringLiteral("Baie du phare");
        s.en = QStringLiteral("Lighthouse bay");
        s.look = {Motif::Coast, 0.78, Weather::Clear, Season::None, 0};
        s.loop = kMainLoop;
        // 72 frames, three seconds; with the larger frame size this is the heaviest job of the
        // tree.
        s.loopFrames = 3 * kFps;
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("synthwave")},
            {QStringLiteral("lead"), QStringLiteral("ambient-aube")},
            {QStringLiteral("sounds"), levels({{"vagues", 0.55}, {"vent", 0.25}})},
            {QStringLiteral("evening"), levels({{"vagues", 0.5}, {"vent", 0.2}})},
            {QStringLiteral("positions"), QJsonObject{{QStringLiteral("soir"), levels({{"vagues", 0.5}, {"oiseaux", 0.1}})}}},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("clairiere");
        s.category = QStringLiteral("forets");
        s.kind = QStringLiteral("series");
        s.fr = QStringLiteral("Clairière au fil du jour");
        s.en = QStringLiteral("Glade through the day");
        s.look = {Motif::Forest, 0.5, Weather::Clear, Season::Summer, 0};
        // The still is the series' "jour" frame, so no still.jpg is made. The base look matches
        // that frame (0.5, clear, summer), and the thumbnail therefore shows the same picture.
        s.stillIsSeriesFrame = true;
        s.moments = {QStringLiteral("aube"), QStringLiteral("matin"), QStringLiteral("jour"),
                     QStringLiteral("apresmidi"), QStringLiteral("soir"), QStringLiteral("nuit")};
        // The list is copied here, so `moments` has to be filled first. Six names in two seasons
        // add twelve frames to the six of the plain series.
        s.seasonMoments.insert(QStringLiteral("hiver"), s.moments);
        s.seasonMoments.insert(QStringLiteral("automne"), s.moments);
        // "pluie-jour" keeps the base look's summer, while "hiver-neige-nuit" switches to winter.
        s.states = {QStringLiteral("pluie-jour"), QStringLiteral("neige-jour"), QStringLiteral("hiver-neige-nuit"),
                    QStringLiteral("brume-aube")};
        s.ambiance = QJsonObject{
            {QStringLiteral("sounds"), levels({{"oiseaux", 0.35}, {"vent", 0.2}})},
            {QStringLiteral("dawn"), levels({{"oiseaux", 0.5}, {"vent", 0.2}})},
            {QStringLiteral("night"), levels({{"vent", 0.2}})},
            {QStringLiteral("weather"), QJsonObject{{QStringLiteral("neige"), levels({{"vent", 0.4}})}}},
            {QStringLiteral("imageSeason"), QStringLiteral("ete")},
            {QStringLiteral("seasons"), QJsonObject{
                {QStringLiteral("hiver"), QJsonObject{{QStringLiteral("jour"), levels({{"vent", 0.45}})}}},
                {QStringLiteral("automne"), QJsonObject{{QStringLiteral("soir"), levels({{"vent", 0.35}, {"oiseaux", 0.1}})}}},
            }},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("temple-saisons");
        s.category = QStringLiteral("japon");
        s.kind = QStringLiteral("living");
        s.fr = QStringLiteral("Temple des quatre saisons");
        s.en = QStringLiteral("Temple of four seasons");
        s.look = {Motif::Temple, 0.5, Weather::Clear, Season::Spring, 0};
        s.stillSize = kQhd;
        // "hiver-neige-jour" and "neige-jour" are different pictures: the second names no season
        // and is painted as snow in the base look's spring.
        s.states = {QStringLiteral("printemps-clair-jour"), QStringLiteral("ete-clair-soir"),
                    QStringLiteral("automne-clair-jour"), QStringLiteral("hiver-neige-jour"),
                    QStringLiteral("hiver-neige-nuit"), QStringLiteral("neige-jour"), QStringLiteral("pluie-nuit"),
                    QStringLiteral("clair-soir")};
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("japon")},
            {QStringLiteral("sounds"), levels({{"vent", 0.3}, {"oiseaux", 0.25}})},
            {QStringLiteral("night"), levels({{"vent", 0.25}})},
            {QStringLiteral("indoor"), false},
            {QStringLiteral("imageSeason"), QStringLiteral("printemps")},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("dunes");
        s.category = QStringLiteral("deserts");
        // `loop` stays unset, so no loop.mp4 is made; this scene's videos are the four keyed ones
        // below.
        s.kind = QStringLiteral("loop");
        s.fr = QStringLiteral("Dunes sous le vent");
        s.en = QStringLiteral("Windswept dunes");
        s.look = {Motif::Dunes, 0.5, Weather::Clear, Season::None, 0};
        // clear loops may leave out the weather: "soir" stands for clair-soir
        s.loopStates = {QStringLiteral("clair-jour"), QStringLiteral("soir"), QStringLiteral("clair-nuit"),
                        QStringLiteral("brume-aube")};
        s.ambiance = QJsonObject{
            {QStringLiteral("sounds"), levels({{"vent", 0.5}})},
            {QStringLiteral("night"), levels({{"vent", 0.4}})},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("aurore-boreale");
        s.category = QStringLiteral("ciel");
        s.kind = QStringLiteral("still");
        s.fr = QStringLiteral("Aurore boréale");
        s.en = QStringLiteral("Northern lights");
        s.look = {Motif::Aurora, 0.95, Weather::Clear, Season::Winter, 0};
        s.stillSize = kQhd;
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("ambient")},
            {QStringLiteral("sounds"), levels({{"vent", 0.2}})},
            {QStringLiteral("music"), QJsonObject{{QStringLiteral("nuit"), QJsonArray{QStringLiteral("ambient-aube")}}}},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("nebuleuse");
        s.category = QStringLiteral("espace");
        s.kind = QStringLiteral("still");
        s.fr = QStringLiteral("Nébuleuse");
        s.en = QStringLiteral("Nebula");
        s.look = {Motif::Nebula, 0.5, Weather::Clear, Season::None, 0};
        s.stillSize = kQhd;
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("chalet-feu");
        s.category = QStringLiteral("cosy");
        s.kind = QStringLiteral("loop");
        s.fr = QStringLiteral("Chalet au coin du feu");
        s.en = QStringLiteral("Fireside chalet");
        // The snow belongs to the base look, which the still, the thumbnail and the loop use
        // directly, without passing through lookFor and its reset to clear.
        s.look = {Motif::Chalet, 0.9, Weather::Snow, Season::Winter, 0};
        s.loop = kSmallLoop;
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("lofi")},
            {QStringLiteral("lead"), QStringLiteral("lofi-nuit-douce")},
            {QStringLiteral("indoor"), true},
            {QStringLiteral("sounds"), levels({{"feu", 0.5}})},
            {QStringLiteral("weather"), QJsonObject{{QStringLiteral("pluie"), levels({{"pluie", 0.35}, {"feu", 0.45}})},
                                                    {QStringLiteral("neige"), levels({{"feu", 0.55}, {"vent", 0.15}})}}},
        };
        list << s;
    }
    // The scenes the interface names: the first-run sheet's three opening
    // choices and its step pictures, the engine's fallbacks and the music
    // styles' covers. Smaller than the product's, so that the tree stays quick
    // to make.
    {
        SceneSpec s;
        // The slash makes the folder files/anime/maison-de-the-jardin-koi. Scratch names replace
        // slashes, so no nested folders are needed there.
        s.id = QStringLiteral("anime/maison-de-the-jardin-koi");
        s.category = QStringLiteral("anime");
        s.kind = QStringLiteral("loop");
        s.fr = QStringLiteral("Maison de thé, jardin aux koïs");
        s.en = QStringLiteral("Tea house, koi garden");
        s.look = {Motif::KoiGarden, 0.45, Weather::Clear, Season::Spring, 0};
        s.loop = kSmallLoop;
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("japon")},
            {QStringLiteral("sounds"), levels({{"oiseaux", 0.3}, {"vent", 0.15}})},
            {QStringLiteral("night"), levels({{"vent", 0.2}})},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("japon/miyajima-torii-mer");
        s.category = QStringLiteral("japon");
        s.kind = QStringLiteral("series");
        s.fr = QStringLiteral("Miyajima, torii dans la mer");
        s.en = QStringLiteral("Miyajima, torii in the sea");
        s.look = {Motif::SeaTorii, 0.5, Weather::Clear, Season::Summer, 0};
        // As with the glade, the base look has the day and weather of "jour", so still and
        // thumbnail agree.
        s.stillIsSeriesFrame = true;
        s.moments = {QStringLiteral("aube"), QStringLiteral("matin"), QStringLiteral("jour"),
                     QStringLiteral("apresmidi"), QStringLiteral("soir"), QStringLiteral("nuit")};
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("japon")},
            {QStringLiteral("sounds"), levels({{"vagues", 0.45}, {"vent", 0.2}})},
            {QStringLiteral("night"), levels({{"vagues", 0.35}})},
        };
        list << s;
    }
    {
        SceneSpec s;
        s.id = QStringLiteral("montagnes/cervin-riffelsee-aube");
        s.category = QStringLiteral("montagnes");
        s.kind = QStringLiteral("living");
        s.fr = QStringLiteral("Cervin, reflet au lac Riffelsee");
        s.en = QStringLiteral("Matterhorn, Riffelsee reflection");
        s.look = {Motif::Matterhorn, 0.24, Weather::Clear, Season::Summer, 0};
        // Each key names its season, so the base look's summer matters only to the still and the
        // thumbnail. "aube" paints at 0.23, a touch earlier than the base still's 0.24.
        s.states = {QStringLiteral("printemps-clair-aube"), QStringLiteral("ete-clair-aube"),
                    QStringLiteral("automne-clair-aube"), QStringLiteral("hiver-neige-aube")};
        s.ambiance = QJsonObject{
            {QStringLiteral("style"), QStringLiteral("ambient")},
            {QStringLiteral("lead"), QStringLiteral("ambient-aube")},
            {QStringLiteral("sounds"), levels({{"vent", 0.4}})},
            {QStringLiteral("dawn"), levels({{"oiseaux", 0.3}, {"vent", 0.3}})},
        };
        list << s;
    }
    // Shorthand for scenes with just a still and a thumbnail: no series, states, loop or ambiance.
    // The texts are read as UTF-8 because the titles contain accents. It appends to `list`, so
    // call order is catalogue order.
    const auto still = [&list](const char *id, const char *category, const char *fr, const char *en, Look look,
                               QSize size = kSmallStill) {
        SceneSpec s;
        s.id = QString::fromUtf8(id);
        s.category = QString::fromUtf8(category);
        s.kind = QStringLiteral("still");
        s.fr = QString::fromUtf8(fr);
        s.en = QString::fromUtf8(en);
        s.look = look;
        s.stillSize = size;
        list << s;
    };
    // This scene and the next override the default size of 1280×720 with full HD.
    still("japon/kyoto-gion-heure-bleue", "japon", "Kyoto, Gion à l'heure bleue", "Kyoto, Gion at the blue hour",
          {Motif::Gion, 0.84, Weather::Clear, Season::None, 0}, kFullHd);
    still("japon/fuji-pagode-chureito", "japon", "Fuji et la pagode Chureito", "Mount Fuji and the Chureito pagoda",
          {Motif::FujiPagoda, 0.4, Weather::Clear, Season::Spring, 0}, kFullHd);
    still("anime/lofi-bureau-nuit", "anime", "Bureau lofi, la nuit", "Lofi desk at night",
          {Motif::LofiRoom, 0.92, Weather::Clear, Season::None, 0});
    still("ciel/voie-lactee-lac-alpin-reflet", "ciel", "Voie lactée sur le lac alpin", "Milky Way over the alpine lake",
          {Motif::MilkyWay, 0.0, Weather::Clear, Season::Summer, 0});
    still("japon/arashiyama-bambou", "japon", "Arashiyama, forêt de bambous", "Arashiyama bamboo grove",
          {Motif::Bamboo, 0.45, Weather::Clear, Season::Summer, 0});
    still("cosy/hamac-porche-ete-apres-midi", "cosy", "Hamac sous le porche, après-midi d'été",
          "Porch hammock, summer afternoon", {Motif::Porch, 0.62, Weather::Clear, Season::Summer, 0});
    still("montagnes/himalaya-ama-dablam", "montagnes", "Himalaya, Ama Dablam", "Himalaya, Ama Dablam",
          {Motif::Himalaya, 0.42, Weather::Clear, Season::None, 0});
    // Snow is set in the look itself, since no state key is involved.
    still("cosy/chalet-baie-vitree-neige-matin", "cosy", "Chalet, baie vitrée sous la neige",
          "Chalet bay window, snowy morning", {Motif::BayWindow, 0.36, Weather::Snow, Season::Winter, 0});
    still("montagnes/alpes-melezes-automne", "montagnes", "Alpes, mélèzes d'automne", "Alps, autumn larches",
          {Motif::Larches, 0.45, Weather::Clear, Season::Autumn, 0});
    still("villes/new-york-manhattan-depuis-brooklyn", "villes", "Manhattan depuis Brooklyn", "Manhattan from Brooklyn",
          {Motif::Skyline, 0.8, Weather::Clear, Season::None, 0});
    still("villes/dubai-skyline-desert-nuit", "villes", "Dubaï, tours et désert la nuit", "Dubai, skyline and desert at night",
          {Motif::DesertSkyline, 0.9, Weather::Clear, Season::None, 0});
    return list;
}

// Only queues the work; painting, encoding and writing happen later on a pool thread. The lambda
// copies path, look and size, because the caller's values may be temporaries, and keeps a
// reference to `out` alone.
void addStill(QList<Job> &jobs, Output &out, const QString &path, const Look &look, QSize size, int quality)
{
    // Pixels in whole full-HD units, plus one: a thumbnail gives 1, full HD 2, and 5120×2880 gives
    // 7 + 1 = 8.
    const int weight = size.width() * size.height() / (1920 * 1080) + 1;
    jobs << Job{path, weight, [&out, path, look, size, quality] { out.publish(path, Encoder::jpeg(Artwork::paint(look, size), quality)); }, {}};
}

void addLoop(QList<Job> &jobs, Output &out, const QString &scratch, const QString &path, const Look &look, QSize size,
             int frames)
{
    // The unit is 12 frames of 640×360: a small 48-frame loop weighs 4, and 72 frames of 1280×720
    // weigh 24. The product is taken in 64 bits so that larger sizes do not overflow before the
    // division.
    const int weight = int(qint64(size.width()) * size.height() * frames / (640 * 360 * 12));
    jobs << Job{path, weight,
                [&out, scratch, path, look, size, frames] {
                    Encoder::Video video;
                    video.size = size;
                    video.fps = kFps;
                    video.frames = frames;
                    // Called on the thread that runs the job, once for each frame. It holds its
                    // own copies and changes only the phase.
                    video.frame = [look, size, frames](int i) {
                        Look l = look;
                        // With 48 frames the phase runs from 0 to 47/48. It never reaches 1, which
                        // would repeat frame 0 and make the loop hesitate at the seam.
                        l.phase = double(i) / double(frames);
                        return Artwork::paint(l, size);
                    };
                    // The scratch folder is flat: "files/dunes/loops/soir.mp4" becomes
                    // "files_dunes_loops_soir.mp4". The encoder adds its own endings for output
                    // and log, and jobs running side by side must not share a name.
                    QString name = path;
                    name.replace(QLatin1Char('/'), QLatin1Char('_'));
                    out.publish(path, Encoder::hevcLoop(video, scratch, name));
                },
                {}};
}

// Queues every file a scene asks for. The paths built here must match those in entry(), which
// looks each one up and throws if it was not written.
void schedule(QList<Job> &jobs, Output &out, const QString &scratch, const SceneSpec &s)
{
    // For a series the "jour" moment job writes this path; a second job here would write the same
    // file at the same time.
    if (!s.stillIsSeriesFrame)
        addStill(jobs, out, s.stillPath(), s.look, s.stillSize, kStillQuality);
    // Painted anew at the small size rather than scaled down from the still, so it does not depend
    // on another job.
    addStill(jobs, out, s.dir() + QStringLiteral("/thumb.jpg"), s.look, kThumb, kThumbQuality);
    // A lone moment name changes the day and clears the weather; the season stays the scene's own.
    for (const auto &name : s.moments)
        addStill(jobs, out, s.dir() + QStringLiteral("/moments/") + name + QStringLiteral(".jpg"), lookFor(s.look, name),
                 s.stillSize, kStillQuality);
    for (auto it = s.seasonMoments.cbegin(); it != s.seasonMoments.cend(); ++it) {
        Look seasonal = s.look;
        // Dereferenced without a test, which relies on the map's keys being known season words.
        seasonal.season = *seasonNamed(it.key());
        for (const auto &name : it.value())
            addStill(jobs, out, s.dir() + QStringLiteral("/seasons/%1/%2.jpg").arg(it.key(), name),
                     lookFor(seasonal, name), s.stillSize, kStillQuality);
    }
    // Always full HD, whatever stillSize says: a scene with a 2560×1440 still gets 1920×1080 state
    // pictures.
    for (const auto &key : s.states)
        addStill(jobs, out, s.dir() + QStringLiteral("/states/") + key + QStringLiteral(".jpg"), lookFor(s.look, key),
                 kFullHd, kStillQuality);
    // Keyed loops have one fixed form, 640×360 and 48 frames; `loopFrames` applies to the base
    // loop only.
    for (const auto &key : s.loopStates)
        addLoop(jobs, out, scratch, s.dir() + QStringLiteral("/loops/") + key + QStringLiteral(".mp4"),
                lookFor(s.look, key), kSmallLoop, 2 * kFps);
    // Uses the base look as it is, weather included.
    if (s.loop)
        addLoop(jobs, out, scratch, s.dir() + QStringLiteral("/loop.mp4"), s.look, *s.loop, s.loopFrames);
}

// Gives the catalogue the same day value the frame was painted with, since both come from
// momentNamed.
QJsonObject momentObject(const Output &out, const QString &path, const QString &name)
{
    const auto &m = momentNamed(name);
    return {{QStringLiteral("name"), name}, {QStringLiteral("dayFraction"), m.day}, {QStringLiteral("dark"), m.dark},
            {QStringLiteral("file"), out.fileObject(path)}};
}

// Describes one scene from the records in `out`, so it can run only after the scene's jobs have
// succeeded. Parts the scene does not have are left out instead of written as empty values.
QJsonObject entry(const Output &out, const SceneSpec &s)
{
    QJsonObject files{{QStringLiteral("still"), out.fileObject(s.stillPath())},
                      {QStringLiteral("thumb"), out.fileObject(s.dir() + QStringLiteral("/thumb.jpg"))}};
    if (s.loop)
        files.insert(QStringLiteral("loop"), out.fileObject(s.dir() + QStringLiteral("/loop.mp4")));
    QJsonObject e{
        {QStringLiteral("id"), s.id},
        {QStringLiteral("category"), s.category},
        {QStringLiteral("key"), s.id},
        {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), s.fr}, {QStringLiteral("en"), s.en}}},
        {QStringLiteral("kind"), s.kind},
        {QStringLiteral("files"), files},
    };
    if (!s.moments.isEmpty()) {
        // An array, so the frames keep the order of the spec.
        QJsonArray moments;
        for (const auto &name : s.moments)
            moments.append(momentObject(out, s.dir() + QStringLiteral("/moments/") + name + QStringLiteral(".jpg"), name));
        e.insert(QStringLiteral("moments"), moments);
    }
    if (!s.seasonMoments.isEmpty()) {
        // A JSON object by season name, each holding an array in moment order. Both QMap and
        // QJsonObject sort their keys, so the text comes out the same on every run.
        QJsonObject seasons;
        for (auto it = s.seasonMoments.cbegin(); it != s.seasonMoments.cend(); ++it) {
            QJsonArray frames;
            for (const auto &name : it.value())
                frames.append(momentObject(out, s.dir() + QStringLiteral("/seasons/%1/%2.jpg").arg(it.key(), name), name));
            seasons.insert(it.key(), frames);
        }
        e.insert(QStringLiteral("seasonMoments"), seasons);
    }
    if (!s.states.isEmpty()) {
        // Keyed by the state key itself. Its order follows the sorted keys, not the list in the
        // spec.
        QJsonObject states;
        for (const auto &key : s.states)
            states.insert(key, out.fileObject(s.dir() + QStringLiteral("/states/") + key + QStringLiteral(".jpg")));
        e.insert(QStringLiteral("states"), states);
    }
    if (!s.loopStates.isEmpty()) {
        QJsonObject loops;
        for (const auto &key : s.loopStates)
            loops.insert(key, out.fileObject(s.dir() + QStringLiteral("/loops/") + key + QStringLiteral(".mp4")));
        e.insert(QStringLiteral("loopStates"), loops);
    }
    if (s.ambiance)
        e.insert(QStringLiteral("ambiance"), *s.ambiance);
    return e;
}

// --- sounds ---------------------------------------------------------------------------------

struct SoundSpec
{
    // Used as the file name and as the id that the scenes' level lists refer to.
    QString id;
    QString fr;
    QString en;
    // Picks the catalogue's "kind": "event" when true, "loop" otherwise.
    bool event = false;
    // Adds "scene": true to the catalogue entry; when false, the key is absent.
    bool sceneOnly = false;
    // The length asked of `make`. The catalogue quotes the length of the samples that came back.
    double seconds;
    std::function<Sounds::Pcm(double)> make;
    // Two numbers, written as an array; unset leaves the key out.
    std::optional<std::pair<double, double>> interval;
    // delivered protected, as the product's protected sounds are
    bool protect = false;

    // Relative to the audio folder, which is how audio.json names it. The ending tells protected
    // files from plain ones.
    QString file() const { return QStringLiteral("sounds/") + id + (protect ? QStringLiteral(".mva") : QStringLiteral(".m4a")); }
};

struct TrackSpec
{
    QString id;
    QJsonValue title; // a plain string is the French title
    QString style;
    QStringList moods;
    double seconds;
    std::function<Sounds::Pcm(double)> make;

    // Also relative to the audio folder; tracks have no protected form.
    QString file() const { return QStringLiteral("music/") + id + QStringLiteral(".m4a"); }
};

// Called once to queue the jobs and again to write the catalogue, so it must return the same list
// each time. The rows fill SoundSpec by position; those that stop before the last field are not
// protected.
QList<SoundSpec> sounds()
{
    return {
        {QStringLiteral("pluie"), QStringLiteral("Pluie"), QStringLiteral("Rain"), false, false, 6.0, Sounds::rain, {}},
        {QStringLiteral("vagues"), QStringLiteral("Vagues"), QStringLiteral("Waves"), false, false, 8.0, Sounds::waves, {}},
        {QStringLiteral("vent"), QStringLiteral("Vent"), QStringLiteral("Wind"), false, false, 6.0, Sounds::wind, {}},
        {QStringLiteral("oiseaux"), QStringLiteral("Oiseaux"), QStringLiteral("Birds"), true, false, 2.5, Sounds::birds,
         std::pair{20.0, 60.0}},
        {QStringLiteral("feu"), QStringLiteral("Feu de bois"), QStringLiteral("Wood fire"), false, false, 6.0,
         Sounds::fire, {}, true},
        {QStringLiteral("ville-nuit"), QStringLiteral("Ville la nuit"), QStringLiteral("City at night"), false, true,
         6.0, Sounds::cityNight, {}},
    };
}

// Read twice like sounds(), and filled by position too. Scenes refer to these ids in "lead",
// "nightLead" and "music".
QList<TrackSpec> tracks()
{
    return {
        {QStringLiteral("lofi-nuit-douce"),
         QJsonObject{{QStringLiteral("fr"), QStringLiteral("Nuit douce")}, {QStringLiteral("en"), QStringLiteral("Gentle night")}},
         QStringLiteral("lofi"), {QStringLiteral("nuit"), QStringLiteral("calme")}, 8.0, Sounds::lofiTrack},
        {QStringLiteral("ambient-aube"), QStringLiteral("Aube claire"), QStringLiteral("ambient"),
         {QStringLiteral("calme")}, 10.0, Sounds::ambientTrack},
        // a second track of the style, so that "next" has somewhere to go
        {QStringLiteral("ambient-brume"),
         QJsonObject{{QStringLiteral("fr"), QStringLiteral("Brume du lac")}, {QStringLiteral("en"), QStringLiteral("Lake mist")}},
         QStringLiteral("ambient"), {QStringLiteral("calme")}, 10.0, Sounds::lofiTrack},
    };
}

// Serves sounds and music alike: `file` is relative to the audio folder, and `protect` keeps its
// default for tracks.
void addSound(QList<Job> &jobs, Output &out, const QString &scratch, const QString &file, double seconds,
              const std::function<Sounds::Pcm(double)> &make, bool protect = false)
{
    const QString path = QStringLiteral("audio/") + file;
    // Half the seconds, rounded down, plus one: 2.5 s weighs 2 and 10 s weighs 6.
    jobs << Job{path, int(seconds / 2) + 1,
                [&out, scratch, path, seconds, make, protect] {
                    const auto pcm = make(seconds);
                    QString name = path;
                    name.replace(QLatin1Char('/'), QLatin1Char('_'));
                    QByteArray bytes = Encoder::aacM4a(pcm, scratch, name);
                    if (protect) {
                        // Taken from the hash of the unsealed file instead of a random source, so
                        // the nonce is the same on each run with the same sound, and changes when
                        // the sound does.
                        const QByteArray nonce = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                                                     .first(SoundProtection::kNonceBytes);
                        bytes = SoundProtection::seal(bytes, SoundProtection::shippedKey(), nonce);
                        // An empty result is treated as failure; otherwise an empty file would be
                        // published with a valid size and hash.
                        if (bytes.isEmpty())
                            throw Encoder::Failure("cannot protect " + path.toStdString());
                    }
                    // Size and hash describe the bytes as delivered, after any sealing, while the
                    // length comes from the samples.
                    out.publish(path, bytes, pcm.seconds());
                },
                {}};
}

// Builds audio.json from the two spec lists and the records in `out`. It throws if a listed file
// was not written, so it has to run after the jobs.
QJsonObject audioCatalogue(const Output &out)
{
    QJsonArray soundList;
    for (const auto &s : sounds()) {
        // Records are keyed from the v2 folder, hence the prefix; the "file" value below goes
        // without it because audio.json lies in that folder itself.
        const auto p = out.file(QStringLiteral("audio/") + s.file());
        QJsonObject o{
            {QStringLiteral("id"), s.id},
            {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), s.fr}, {QStringLiteral("en"), s.en}}},
            {QStringLiteral("kind"), s.event ? QStringLiteral("event") : QStringLiteral("loop")},
            {QStringLiteral("file"), s.file()},
            {QStringLiteral("bytes"), p.bytes},
            {QStringLiteral("sha256"), p.sha256},
            {QStringLiteral("seconds"), p.seconds},
        };
        if (s.interval)
            o.insert(QStringLiteral("interval"), QJsonArray{s.interval->first, s.interval->second});
        if (s.sceneOnly)
            o.insert(QStringLiteral("scene"), true);
        soundList.append(o);
    }
    QJsonArray musicList;
    for (const auto &t : tracks()) {
        const auto p = out.file(QStringLiteral("audio/") + t.file());
        musicList.append(QJsonObject{
            {QStringLiteral("id"), t.id},
            {QStringLiteral("title"), t.title},
            {QStringLiteral("style"), t.style},
            {QStringLiteral("moods"), QJsonArray::fromStringList(t.moods)},
            {QStringLiteral("file"), t.file()},
            {QStringLiteral("bytes"), p.bytes},
            {QStringLiteral("sha256"), p.sha256},
            {QStringLiteral("seconds"), p.seconds},
        });
    }
    const QString license = QStringLiteral("CC0 1.0");
    // The three rows differ in shape: the first has no "kind", and the second gives its sound as a
    // plain string and adds "changes". A reader of the file meets both forms of "sound".
    const QJsonArray credits{
        QJsonObject{{QStringLiteral("sound"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Pluie")}, {QStringLiteral("en"), QStringLiteral("Rain")}}},
                    {QStringLiteral("title"), QStringLiteral("Averse de synthèse")},
                    {QStringLiteral("author"), QStringLiteral("Morivane")},
                    {QStringLiteral("url"), QStringLiteral("https://example.org/morivane/sons/pluie")},
                    {QStringLiteral("license"), license}},
        QJsonObject{{QStringLiteral("sound"), QStringLiteral("Vagues")},
                    {QStringLiteral("title"), QStringLiteral("Houle de synthèse")},
                    {QStringLiteral("author"), QStringLiteral("Morivane")},
                    {QStringLiteral("url"), QStringLiteral("https://example.org/morivane/sons/vagues")},
                    {QStringLiteral("license"), QStringLiteral("CC BY 4.0")},
                    {QStringLiteral("changes"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("raccourci en boucle")},
                                                            {QStringLiteral("en"), QStringLiteral("shortened into a loop")}}},
                    {QStringLiteral("kind"), QStringLiteral("sound")}},
        QJsonObject{{QStringLiteral("sound"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Nuit douce")}, {QStringLiteral("en"), QStringLiteral("Gentle night")}}},
                    {QStringLiteral("title"), QStringLiteral("Nuit douce")},
                    {QStringLiteral("author"), QStringLiteral("Morivane")},
                    {QStringLiteral("url"), QStringLiteral("https://example.org/morivane/musique/nuit-douce")},
                    {QStringLiteral("license"), license},
                    {QStringLiteral("kind"), QStringLiteral("music")}},
    };
    return {{QStringLiteral("version"), 1},
            {QStringLiteral("sounds"), soundList},
            {QStringLiteral("music"), musicList},
            {QStringLiteral("credits"), credits}};
}

} // namespace

// Runs in phases: check the arguments and folders, queue all jobs, run them in parallel, and write
// the catalogues only if every job succeeded. Returns 2 for wrong usage, 1 for a failure and 0 on
// success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto args = app.arguments();
    // A leading dash is refused so that something like --help prints the usage line instead of
    // creating a folder of that name.
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: morivane-sample-content <outdir>\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    // A relative folder is taken from the current directory. An existing tree is not emptied:
    // files of the same name are replaced and others stay.
    const QString root = QDir(args[1]).absoluteFilePath(QStringLiteral("v2"));
    if (!QDir().mkpath(root)) {
        std::fprintf(stderr, "morivane-sample-content: cannot create %s\n", qPrintable(root));
        return 1;
    }
    // Holds ffmpeg's output and logs, and is removed with its contents when main returns. The jobs
    // have ended by then, as blockingMap waits for them.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/morivane-sample-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "morivane-sample-content: no scratch folder: %s\n", qPrintable(scratch.errorString()));
        return 1;
    }

    // Declared outside the try block because the jobs refer to it and the closing summary still
    // reads it.
    Output out(root);
    try {
        // Called only for its exception: without ffmpeg the run stops here with one message,
        // before any painting, rather than once per video and sound.
        Encoder::ffmpegProgram();
        // Kept for the whole run, since the same specs queue the jobs now and describe their files
        // later.
        const auto sceneList = scenes();
        QList<Job> jobs;
        for (const auto &s : sceneList)
            schedule(jobs, out, scratch.path(), s);
        for (const auto &s : sounds())
            addSound(jobs, out, scratch.path(), s.file(), s.seconds, s.make, s.protect);
        for (const auto &t : tracks())
            addSound(jobs, out, scratch.path(), t.file(), t.seconds, t.make);
        // Heaviest first, so that a long video does not start last and run on alone while the
        // other threads are idle. Jobs of equal weight keep their order.
        std::stable_sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.weight > b.weight; });

        // every job writes its own file: the order they finish in changes nothing
        QtConcurrent::blockingMap(jobs, [](Job &job) {
            // Caught inside the job, so one failure does not stop the others and all of them can
            // be listed together.
            try {
                job.work();
            } catch (const std::exception &e) {
                job.error = QString::fromUtf8(e.what());
            }
        });
        int failures = 0;
        // No lock is needed, because blockingMap has returned and no worker is left.
        for (const auto &job : jobs) {
            if (!job.error.isEmpty()) {
                std::fprintf(stderr, "morivane-sample-content: %s: %s\n", qPrintable(job.name), qPrintable(job.error));
                ++failures;
            }
        }
        // Leaving before the catalogues means that those of an earlier run stay as they were.
        if (failures)
            return 1;

        // the catalogues last, once every file they name is in place
        QJsonArray pieces;
        // Throws if a file named by a spec has no record, which would mean schedule() and entry()
        // disagree about a path.
        for (const auto &s : sceneList)
            pieces.append(entry(out, s));
        const QJsonObject catalogue{{QStringLiteral("version"), 2},
                                    {QStringLiteral("minAppVersion"), QStringLiteral("1.0")},
                                    {QStringLiteral("pieces"), pieces}};
        out.publish(QStringLiteral("audio/audio.json"), QJsonDocument(audioCatalogue(out)).toJson(QJsonDocument::Indented));
        out.publish(QStringLiteral("catalog.json"), QJsonDocument(catalogue).toJson(QJsonDocument::Indented));
        // the running version: a development session is up to date
        const QJsonObject updates{{QStringLiteral("version"), QString::fromLatin1(Morivane::kVersion)},
                                  {QStringLiteral("page"), QStringLiteral("https://morivane.app/nouveautes")}};
        out.publish(QStringLiteral("updates.json"), QJsonDocument(updates).toJson(QJsonDocument::Indented));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morivane-sample-content: %s\n", e.what());
        return 1;
    }
    // The three JSON files are counted too, and a megabyte is a million bytes here.
    std::printf("morivane-sample-content: %lld files, %.1f MB in %s, %.1f s\n", static_cast<long long>(out.count()),
                double(out.totalBytes()) / 1e6, qPrintable(root), double(clock.elapsed()) / 1000.0);
    return 0;
}
