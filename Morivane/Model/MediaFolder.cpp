/*
 * Confines relative media paths to one folder. shapeOf() sorts a path in a single scan, and file()
 * pays for cleaning only when the path has empty, "." or ".." segments. The reserved-name check
 * runs on the path in its final form in both cases.
 */
#include "Model/MediaFolder.h"

#include "Model/PartFile.h"

#include <QDir>

MediaFolder::MediaFolder(const QString &folder, Kind kind)
    : m_prefix(QDir::cleanPath(folder))
    , m_kind(kind)
{
    // The closing "/" makes the prefix test in file() exact: without it, "/cache/media2/x" would
    // pass as inside "/cache/media".
    if (!m_prefix.endsWith(QLatin1Char('/')))
        m_prefix += QLatin1Char('/');
}

std::optional<QString> MediaFolder::file(const QString &relative) const
{
    const auto shape = shapeOf(relative);
    if (shape == Shape::Refused)
        return std::nullopt;
    QString path = m_prefix + relative;
    if (shape == Shape::Unclean) {
        // "a/../b.jpg" resolves to "b.jpg" and is accepted; "../x.jpg" leaves the folder and is
        // refused. Reserved names are tested after cleaning, since "a/../catalog.json" hides its
        // true top name.
        path = QDir::cleanPath(path);
        // outside the folder, the folder itself, or one of its own files
        if (!path.startsWith(m_prefix) || isReserved(QStringView(path).sliced(m_prefix.size())))
            return std::nullopt;
    }
    return path;
}

// A U+0000 would cut the name short on disk; a path is judged segment by
// segment in one pass, as the catalogue names tens of thousands of them.
MediaFolder::Shape MediaFolder::shapeOf(QStringView path) const
{
    if (path.startsWith(QLatin1Char('/')))
        return Shape::Refused;
    auto shape = Shape::Plain;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end closes the last segment as a
    // "/" would. An empty path thus has one empty last segment and is refused.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != QLatin1Char('/')) {
            const auto c = path[i].unicode();
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
                return Shape::Refused;
            continue;
        }
        const auto segment = path.sliced(start, i - start);
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
            if (i == path.size())
                return Shape::Refused;
            shape = Shape::Unclean;
        }
        start = i + 1;
    }
    return shape == Shape::Plain && isReserved(path) ? Shape::Refused : shape;
}

bool MediaFolder::isReserved(QStringView relative) const
{
    if (m_kind == Kind::Catalogue) {
        // Without a "/", indexOf() gives -1 and left() returns the whole path.
        const auto top = relative.left(relative.indexOf(QLatin1Char('/')));
        const auto copyOrItsSave = [&](QStringView name) {
            // Matches "catalog.json" and "catalog.json.AbC123", but not "catalog.jsonx".
            return top.startsWith(name) && (top.size() == name.size() || top[name.size()] == QLatin1Char('.'));
        };
        if (copyOrItsSave(u"catalog.json") || copyOrItsSave(u"audio.json") || top == QLatin1String("audio"))
            return true;
    }
    qsizetype start = 0;
    while (start < relative.size()) {
        auto end = relative.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = relative.size();
        if (relative[start] == QLatin1Char('.') && PartFile::is(relative.sliced(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}
