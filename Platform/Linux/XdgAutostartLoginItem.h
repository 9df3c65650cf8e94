#pragma once

#include "LoginItem.h"

#include <QString>
#include <QStringList>

namespace Platform {

// The login item as an XDG autostart entry, "<folder>/<application id>.desktop",
// which starts the running program with a flag that tells a login launch.
// An entry that the desktop or another tool switched off (Hidden=true, or
// GNOME's X-GNOME-Autostart-enabled=false) counts as off and is left as it is.
class XdgAutostartLoginItem : public LoginItem
{
public:
    struct Entry
    {
        QString applicationId; // the file's name without ".desktop"
        QString name;          // shown by the desktop's list of startup programs
        QString program;       // absolute path of the program to start
        QStringList arguments; // passed after the program
    };

    // `folder` is "$XDG_CONFIG_HOME/autostart" unless given.
    explicit XdgAutostartLoginItem(Entry entry, QString folder = defaultFolder());

    static QString defaultFolder();

    QString filePath() const;

    Status status() const override;
    std::optional<QString> enable() override;
    std::optional<QString> disable() override;

    // The text of the entry; none when the program cannot be written in an
    // Exec line (a relative path, a line break).
    static std::optional<QByteArray> contents(const Entry &entry);
    // One argument of an Exec line, quoted and escaped as the desktop entry
    // format wants it; `execArgument` leaves a plain word as it is.
    static QString quoted(const QString &argument);
    static QString execArgument(const QString &argument);

private:
    Entry m_entry;
    QString m_folder;
};

} // namespace Platform
