/*
 * Makes one program known to the screen-saver hosts. The command line is checked and built first,
 * because both written files embed it. The desktop entry is then rewritten on every call, while
 * the settings file changes only when it has a list that does not yet name the program. Only
 * registerProgram reads or writes files; the other functions work on text.
 */
#include "Services/Companion/SaverHostRegistration.h"

#include "Model/Texts.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"

#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace SaverHostRegistration {

namespace {

constexpr qint64 maxSettingsBytes = 4 * 1024 * 1024;

// Characters neither file can carry inside a quoted path without escapes of
// its own, which the hosts do not all read alike.
bool writable(const QString &path)
{
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'"' || c == u'\'' || c == u'\\' || c == u'`'
            || c == u'$')
            return false;
    }
    return QFileInfo(path).isAbsolute();
}

bool plain(const QString &path)
{
    for (const QChar c : path) {
        // The ASCII test is needed because isLetterOrNumber also accepts letters such as “é”; a
        // path holding one gets quoted.
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'/' && c != u'.' && c != u'_' && c != u'-'
            && c != u'+')
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> command(const QString &program)
{
    if (!writable(program))
        return std::nullopt;
    // /opt/saver stays bare, while /opt/my apps/saver is put in double quotes. Nothing inside
    // needs escaping, since writable has refused paths that hold quotes.
    const auto quoted = plain(program) ? program : QLatin1Char('"') + program + QLatin1Char('"');
    return quoted + QStringLiteral(" -root");
}

std::optional<QByteArray> withProgram(const QByteArray &file, const QString &program, const QString &command)
{
    QList<QByteArray> lines = file.split('\n');
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith("programs:")) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return std::nullopt;

    // the list runs on while a line ends with a backslash
    const QByteArray programBytes = program.toUtf8();
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (lines[i].contains(programBytes))
            return std::nullopt;
        if (!lines[i].trimmed().endsWith('\\'))
            break;
    }

    const auto &first = lines[start];
    const QByteArray rest = first.mid(first.indexOf("programs:") + qsizetype(qstrlen("programs:"))).trimmed();
    // Ends with a backslash and the letter n, two characters of the list's own text and not a line
    // break. The backslash that continues the list is a separate one, added below only when
    // something follows.
    QByteArray entry = "\t\t\t\t  \"Morivane\"  " + command.toUtf8() + "\t\t\t\t    \\n";
    QList<QByteArray> replacement{"programs:\t\t\t\t\t\t\t      \\"};
    if (rest.isEmpty()) {
        replacement << entry;
    } else if (rest == "\\") {
        replacement << entry + '\\';
    } else {
        // An entry that stood on the “programs:” line moves to a line of its own under ours. It
        // keeps its own ending, so a list that ran on still does.
        replacement << entry + '\\' << "\t\t\t\t  " + rest;
    }
    lines.remove(start);
    for (qsizetype i = 0; i < replacement.size(); ++i)
        lines.insert(start + i, replacement[i]);
    return lines.join('\n');
}

QByteArray desktopEntry(const QString &program, const QString &command)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Morivane\n"
           "TryExec=" + program.toUtf8() + "\n"
           "Exec=" + command.toUtf8() + "\n"
           "Categories=Screensaver;\n"
           "NoDisplay=true\n";
}

std::optional<QString> registerProgram(const QString &home, const QString &dataHome, const QString &program)
{
    const auto line = command(program);
    if (!line)
        return Texts::tr("Chemin impossible à inscrire pour l’économiseur d’écran : %1").arg(program);

    const auto entries = dataHome + QStringLiteral("/applications/screensavers");
    if (auto error = SharedPaths::ensurePrivateFolder(entries))
        return error;
    if (auto error = SharedFiles::writeAtomically(entries + QStringLiteral("/morivane-saver.desktop"),
                                                  desktopEntry(program, *line)))
        return error;

    // the file may be a link into the user's own set of settings files: its
    // target is replaced, keeping its mode
    const auto settings = QFileInfo(home + QStringLiteral("/.xscreensaver")).canonicalFilePath();
    // Empty when the file does not exist, or is a link to nothing. That is a success: the desktop
    // entry is in place, and no settings file is created.
    if (settings.isEmpty())
        return std::nullopt;
    const auto current = SharedFiles::readRegular(settings, maxSettingsBytes);
    if (!current)
        return Texts::tr("Impossible de lire %1").arg(settings);
    const auto updated = withProgram(current->bytes, program, *line);
    if (!updated)
        return std::nullopt;
    // The target is replaced only at commit, so a short write or a failed open leaves the user's
    // settings as they were.
    QSaveFile file(settings);
    if (!file.open(QIODevice::WriteOnly) || file.write(*updated) != updated->size() || !file.commit())
        return Texts::tr("Impossible d’écrire %1 : %2").arg(settings, file.errorString());
    return std::nullopt;
}

} // namespace SaverHostRegistration
