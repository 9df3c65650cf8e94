#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace Platform {

// What a desktop-picture backend set on each display, kept in a small JSON
// file under $XDG_DATA_HOME/Morivane, so that it can answer what a display
// shows where the desktop cannot be asked, and so that a file it made for
// the desktop (a composed or converted picture) is answered as the file it
// was asked to show.
class DesktopPictureMemory
{
public:
    struct Entry
    {
        QUrl file;      // the picture the caller asked for
        QString shown;  // what the desktop was given for it (a file, a URI, a pixmap)
        QRect area;     // where the display was, in device pixels, when it was set
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // `desktop` names the backend; each has its own file and picture folder,
    // so that a session on another desktop never removes what this one shows.
    explicit DesktopPictureMemory(QString desktop);

    // The folder for the pictures this backend makes for the desktop.
    QString pictureFolder() const;

    std::optional<Entry> entry(const QString &display) const;
    void setEntry(const QString &display, Entry entry);
    void forgetAll();
    QList<QString> displays() const { return m_entries.keys(); }

    // Gives this copy entries of its own, shared with no other copy: a copy
    // handed to another thread then never shares the data the owner's next
    // change writes into.
    void detach() { m_entries.detach(); }

    // Rewrites the file atomically; false when it could not be written.
    bool save() const;

    // Deletes the pictures of the picture folder that no display shows any more.
    void removeUnusedPictures() const;

private:
    void load();
    QString filePath() const;

    QString m_desktop;
    QHash<QString, Entry> m_entries;
};

} // namespace Platform
