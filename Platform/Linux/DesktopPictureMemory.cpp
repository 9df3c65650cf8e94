/*
 * Remembers, per display key, the picture asked for, what the desktop was given for it and where
 * the display was, in one JSON file per desktop name. The constructor loads that file, setEntry
 * and forgetAll change the hash in memory alone, and a change reaches the disk when save is
 * called. removeUnusedPictures then compares the picture folder with the hash, so it must run on a
 * memory that already holds the current entries.
 */
#include "DesktopPictureMemory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace Platform {

namespace {
QString dataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morivane");
}

QJsonArray rectToJson(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect rectFromJson(const QJsonValue &value)
{
    const auto a = value.toArray();
    // A missing or malformed area gives a null rectangle and the entry is kept; [0,0,1920,1080]
    // gives a rectangle at the origin, 1920 wide and 1080 high.
    if (a.size() != 4)
        return {};
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}
} // namespace

DesktopPictureMemory::DesktopPictureMemory(QString desktop)
    : m_desktop(std::move(desktop))
{
    load();
}

QString DesktopPictureMemory::filePath() const
{
    return dataRoot() + QStringLiteral("/desktop-pictures-%1.json").arg(m_desktop);
}

QString DesktopPictureMemory::pictureFolder() const
{
    const auto folder = dataRoot() + QStringLiteral("/desktop-pictures/") + m_desktop;
    QDir().mkpath(folder);
    return folder;
}

void DesktopPictureMemory::load()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto root = QJsonDocument::fromJson(file.readAll()).object();
    // JSON that does not parse ends up here as an empty object, whose missing name reads as an
    // empty string and so differs from a non-empty m_desktop; the memory then starts out empty.
    if (root.value(QStringLiteral("desktop")).toString() != m_desktop)
        return;
    const auto displays = root.value(QStringLiteral("displays")).toObject();
    for (auto it = displays.begin(); it != displays.end(); ++it) {
        const auto o = it.value().toObject();
        Entry entry{QUrl(o.value(QStringLiteral("file")).toString()), o.value(QStringLiteral("shown")).toString(),
                    rectFromJson(o.value(QStringLiteral("area")))};
        if (entry.file.isValid() && !entry.file.isEmpty())
            m_entries.insert(it.key(), entry);
    }
}

bool DesktopPictureMemory::save() const
{
    QJsonObject displays;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        displays.insert(it.key(), QJsonObject{{QStringLiteral("file"), it->file.toString(QUrl::FullyEncoded)},
                                              {QStringLiteral("shown"), it->shown},
                                              {QStringLiteral("area"), rectToJson(it->area)}});
    }
    const QJsonObject root{{QStringLiteral("desktop"), m_desktop}, {QStringLiteral("displays"), displays}};
    QDir().mkpath(dataRoot());
    // QSaveFile writes to a temporary file that commit() renames over the old one. A failed write
    // makes commit() return false, so the result of write() needs no test of its own.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    return file.commit();
}

std::optional<DesktopPictureMemory::Entry> DesktopPictureMemory::entry(const QString &display) const
{
    const auto it = m_entries.constFind(display);
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void DesktopPictureMemory::setEntry(const QString &display, Entry entry)
{
    m_entries.insert(display, std::move(entry));
}

void DesktopPictureMemory::forgetAll()
{
    m_entries.clear();
}

void DesktopPictureMemory::removeUnusedPictures() const
{
    const QDir folder(pictureFolder());
    QSet<QString> used;
    for (const auto &entry : m_entries) {
        const QUrl shown(entry.shown);
        // What was shown may be a file URI or a plain path; both become absolute paths, the form
        // the folder's entries are compared in below.
        used.insert(QFileInfo(shown.isLocalFile() ? shown.toLocalFile() : entry.shown).absoluteFilePath());
    }
    for (const auto &info : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!used.contains(info.absoluteFilePath()))
            QFile::remove(info.absoluteFilePath());
    }
}

} // namespace Platform
