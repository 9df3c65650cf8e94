/*
 * Registers a program for login by writing, reading and deleting one desktop file. That file is
 * the only record of the state, so status() reads it at every call. enable() has contents() build
 * the text, with quoted() and execArgument() escaping the command line, and then replaces the file
 * in one step. disable() deletes the file only when status() finds it enabled. Both return nothing
 * on success and a translated message on failure.
 */
#include "Platform/Linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace Platform {

namespace {

// The values of the [Desktop Entry] group that decide whether the entry runs.
bool switchedOff(const QByteArray &text)
{
    // Keys before the main group or in another group, such as an action's, have no say.
    bool inMainGroup = false;
    bool off = false;
    for (const auto &raw : text.split('\n')) {
        const auto line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const auto equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const auto key = line.left(equals).trimmed();
        const auto value = line.mid(equals + 1).trimmed();
        // Either key is enough to switch the entry off, and a later line cannot switch it on
        // again. The values are compared exactly, so "True" does not count as "true".
        if (key == "Hidden")
            off = off || value == "true";
        else if (key == "X-GNOME-Autostart-enabled")
            off = off || value == "false";
    }
    return off;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(Entry entry, QString folder)
    : m_entry(std::move(entry))
    , m_folder(std::move(folder))
{
}

QString XdgAutostartLoginItem::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostartLoginItem::filePath() const
{
    return m_folder + QLatin1Char('/') + m_entry.applicationId + QStringLiteral(".desktop");
}

LoginItem::Status XdgAutostartLoginItem::status() const
{
    QFile file(filePath());
    // An entry that cannot be opened counts the same as none.
    if (!file.open(QIODevice::ReadOnly))
        return Status::NotRegistered;
    return switchedOff(file.readAll()) ? Status::NotRegistered : Status::Enabled;
}

std::optional<QString> XdgAutostartLoginItem::enable()
{
    // Built before anything touches the disk, so a refused program leaves neither folder nor file
    // behind.
    const auto text = contents(m_entry);
    if (!text)
        return QCoreApplication::translate("LoginItem", "le chemin du programme ne peut pas figurer dans une entrée de démarrage");
    if (!QDir().mkpath(m_folder))
        return QCoreApplication::translate("LoginItem", "dossier des programmes de démarrage impossible à créer : %1").arg(m_folder);
    QSaveFile file(filePath());
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write leaves
    // an earlier entry whole. A successful one also replaces an entry that was switched off.
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit())
        return QCoreApplication::translate("LoginItem", "entrée de démarrage impossible à écrire : %1").arg(file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::disable()
{
    // an entry switched off by someone else stays, so that it keeps hiding
    // any entry of the same name that the system provides
    if (!QFileInfo::exists(filePath()) || status() != Status::Enabled)
        return std::nullopt;
    QFile file(filePath());
    if (!file.remove())
        return QCoreApplication::translate("LoginItem", "entrée de démarrage impossible à supprimer : %1").arg(file.errorString());
    return std::nullopt;
}

QString XdgAutostartLoginItem::quoted(const QString &argument)
{
    // Inside double quotes the Exec syntax escapes ", `, $ and \ with a
    // backslash; the string syntax of the file then doubles every backslash.
    // A literal % is written %%, as field codes start with it.
    QString text = QStringLiteral("\"");
    // In the file $ becomes \\$: the string syntax reads that as \$ and the Exec syntax as $. A
    // backslash becomes four, read as two and then as one. 100% becomes 100%%.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            text += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            text += QStringLiteral("%%");
        else
            text += c;
    }
    return text + QLatin1Char('"');
}

QString XdgAutostartLoginItem::execArgument(const QString &argument)
{
    // An empty argument has to be quoted, or it would vanish from the line. --login stays as it
    // is, while a word with a space, a % or a character outside this list goes through quoted().
    const bool plain = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("-_=./:+,@").contains(c);
    });
    return plain ? argument : quoted(argument);
}

std::optional<QByteArray> XdgAutostartLoginItem::contents(const Entry &entry)
{
    // A line break would end the value and start a new line of the entry; the other control
    // characters are refused with it.
    const auto unwritable = [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    if (!QFileInfo(entry.program).isAbsolute() || unwritable(entry.program) || unwritable(entry.name))
        return std::nullopt;
    // The program is quoted even when its path is plain.
    QString exec = quoted(entry.program);
    for (const auto &argument : entry.arguments) {
        if (unwritable(argument))
            return std::nullopt;
        exec += QLatin1Char(' ') + execArgument(argument);
    }
    QString name = entry.name;
    // Name follows only the string syntax, so one backslash becomes two here, not four.
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Both values go through a single arg() call: a name that contains "%2" is then kept as text,
    // where chained calls would put the command into it.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(name, exec);
    return text.toUtf8();
}

} // namespace Platform
