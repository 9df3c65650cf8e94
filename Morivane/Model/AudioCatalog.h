#pragma once

#include "Model/Decoded.h"
#include "Model/ManifestEntry.h"
#include "Model/MusicTrack.h"
#include "Model/Sound.h"
#include "Model/SoundCredit.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QJsonValue;

// The sound catalogue file, "audio.json": its records, their strict
// decoding, and the sounds, tracks and credits they make. Fetching it and
// keeping its copy live with the services (AudioLibrary.h). Safe on any
// thread.
namespace AudioCatalog {

// A text by language code; a plain JSON string is the French text.
struct Localized
{
    QMap<QString, QString> values;

    static Decoded<Localized> fromJson(const QJsonValue &json);
    // The text in `language`, else in English, else in French, else any
    // one; nothing only when there is no text at all.
    std::optional<QString> text(const QString &language) const;

    friend bool operator==(const Localized &, const Localized &) = default;
};

// One element of "sounds".
struct SoundEntry
{
    QString id;
    QMap<QString, QString> titles;
    QString kind;
    QString file;
    qint64 bytes = 0;
    QString sha256;
    double seconds = 0;
    QList<double> interval; // as given; used only when it holds two numbers
    bool scene = false;

    // The sound of this entry, its file at `url`, titled in `language`.
    Sound sound(const QUrl &url, const QString &language) const;
};

// One element of "music"; its title is resolved while it is read.
struct MusicEntry
{
    QString id;
    QString title;
    std::optional<QString> style;
    QStringList moods;
    QString file;
    qint64 bytes = 0;
    QString sha256;
    double seconds = 0;

    MusicTrack track(const QUrl &url) const;
};

// The whole file.
struct Root
{
    qint64 version = 0;
    QList<SoundEntry> sounds;
    QList<MusicEntry> music;
    QList<SoundCredit> credits;
};

// What a file gives once its media paths are placed.
struct Library
{
    QList<Sound> sounds; // in the sound display order
    QList<MusicTrack> music;
    QList<SoundCredit> credits;
    MediaManifest manifest; // local file → remote twin
};

// "audio.json": the name of the file under the sound root and of its copy
// in the catalogue cache folder.
QString fileName();

// Reads the file strictly, texts in `language` ("fr", "en") first: a
// missing required key or a value of another type anywhere fails the whole
// file; unknown keys are ignored and null stands for an absent value.
Decoded<Root> decode(const QByteArray &bytes, const QString &language);

// Places the media of `root`. With a `mediaFolder`, each file is the entry's
// path inside that folder and its remote twin that path under `soundRoot`;
// without one (a sound root on disk), each file is the path inside the sound
// root's own folder and nothing is registered. An entry whose path the
// folder refuses (leaving it, naming a folder, a control character…) is left
// out, so nothing can fetch or play it.
Library build(const Root &root, const QUrl &soundRoot, const std::optional<QString> &mediaFolder,
              const QString &language);

// The index of a sound identifier in the sound display order; 16 for one
// outside it.
int rank(QStringView id);
// Sorts sounds by rank, then by title (code points after canonical
// composition), keeping the file order of equals.
void sortForDisplay(QList<Sound> &sounds);

} // namespace AudioCatalog
