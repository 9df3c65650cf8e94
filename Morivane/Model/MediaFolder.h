#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A cache folder that media paths read from a catalogue file lead into: the
// one rule that confines such a path to its folder. A path is refused when
// it is absolute, names a folder (its last segment empty, "." or ".."),
// holds a control character, does not resolve to a file inside the folder,
// or names a file that the folder keeps for itself: anywhere, a download's
// part file; at the top of the catalogue cache folder, the copies of the
// scene and sound catalogues with the temporary files of their atomic saves
// ("<name>.XXXXXX") and the sound media folder "audio".
class MediaFolder
{
public:
    enum class Kind {
        Catalogue, // the catalogue cache folder, which keeps its own files at its top
        Media,     // a folder of media files only
    };

    MediaFolder(const QString &folder, Kind kind);

    // The absolute local path of `relative` inside the folder, or nothing
    // when the path is refused.
    std::optional<QString> file(const QString &relative) const;
    // The folder, standardised, and "/".
    const QString &prefix() const { return m_prefix; }

private:
    enum class Shape {
        Plain,   // a run of names, none of them reserved: the path as it stands
        Unclean, // empty, "." or ".." segments: judged once cleaned
        Refused,
    };

    Shape shapeOf(QStringView path) const;
    bool isReserved(QStringView relative) const;

    QString m_prefix;
    Kind m_kind;
};
