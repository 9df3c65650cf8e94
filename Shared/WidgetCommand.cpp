#include "Shared/WidgetCommand.h"

#include "Shared/JsonFieldReader.h"
#include "Shared/JsonFieldWriter.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A command is a few dozen bytes; anything much larger is not one.
constexpr qint64 maxCommandBytes = 64 * 1024;
constexpr double largestStamp = 999999999999999.0;

constexpr std::array<std::pair<WidgetCommand::Action, const char16_t *>, 6> actionWords{{
    {WidgetCommand::Action::Toggle, u"toggle"},
    {WidgetCommand::Action::Next, u"next"},
    {WidgetCommand::Action::Previous, u"previous"},
    {WidgetCommand::Action::ToggleSound, u"toggleSound"},
    {WidgetCommand::Action::Timer, u"timer"},
    {WidgetCommand::Action::ToggleMusic, u"toggleMusic"},
}};

// A command file's name: not hidden, ending in ".json" exactly.
bool isCommandFileName(const char *name)
{
    const size_t length = std::strlen(name);
    return name[0] != '.' && length > 5 && std::strcmp(name + length - 5, ".json") == 0;
}

} // namespace

QString WidgetCommand::toRaw(Action action)
{
    for (const auto &[value, word] : actionWords) {
        if (value == action)
            return QString::fromUtf16(word);
    }
    return {};
}

std::optional<WidgetCommand::Action> WidgetCommand::actionFromRaw(QStringView word)
{
    for (const auto &[value, raw] : actionWords) {
        if (word == QStringView(raw))
            return value;
    }
    return std::nullopt;
}

std::optional<qint64> WidgetCommand::decimalInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // accumulated as a negative number, whose range holds the smallest integer
    qint64 result = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (result < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        result = result * 10 - digit;
    }
    if (negative)
        return result;
    if (result == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -result;
}

std::optional<QUrl> WidgetCommand::queueURL()
{
    const auto container = WidgetSnapshot::container();
    if (!container)
        return std::nullopt;
    return QUrl::fromLocalFile(*container + QStringLiteral("/widget-commands"));
}

QString WidgetCommand::fileName() const
{
    double stamp = at.millisecondsSince1970();
    if (!(stamp >= 0)) // also a time that is not a number
        stamp = 0;
    stamp = std::min(stamp, largestStamp);
    return QString::asprintf("%013.0f", stamp) + QLatin1Char('-')
           + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json");
}

QByteArray WidgetCommand::encode() const
{
    JsonFieldWriter writer;
    writer.text(u"action", toRaw(action));
    writer.optionalText(u"value", value);
    writer.date(u"at", at);
    return writer.bytes();
}

std::optional<WidgetCommand> WidgetCommand::decode(const QByteArray &bytes)
{
    auto reader = JsonFieldReader::fromDocument(bytes);
    const auto word = reader.text(u"action");
    WidgetCommand command;
    command.value = reader.optionalText(u"value");
    command.at = reader.date(u"at");
    if (reader.failed())
        return std::nullopt;
    const auto action = actionFromRaw(word);
    if (!action)
        return std::nullopt;
    command.action = *action;
    if (command.action == Action::Timer && !(command.value && decimalInteger(*command.value)))
        return std::nullopt;
    return command;
}

void WidgetCommand::send() const
{
    if (const auto folder = queueURL())
        send(folder->toLocalFile());
}

void WidgetCommand::send(const QString &folder) const
{
    // written only into a real folder of this user, never through a link
    if (SharedPaths::ensurePrivateFolder(folder))
        return;
    (void)SharedFiles::writeAtomically(folder + QLatin1Char('/') + fileName(), encode());
}

QCoro::Task<> WidgetCommand::sendAndWait(Wait wait) const
{
    // Everything that reads this command happens before the first wait, while
    // the caller's statement still runs: a temporary command is safe.
    const auto snapshotFile = WidgetSnapshot::fileURL();
    const QString snapshotPath = snapshotFile ? snapshotFile->toLocalFile() : QString();
    const auto before = snapshotFile ? SharedFiles::stamp(snapshotPath) : std::nullopt;
    send();
    for (int check = 0; check < answerChecks; ++check) {
        auto pause = wait(answerCheckInterval);
        co_await std::move(pause);
        const auto now = snapshotFile ? SharedFiles::stamp(snapshotPath) : std::nullopt;
        if (now && (!before || *now != *before))
            co_return;
    }
}

QList<WidgetCommand> WidgetCommand::drain()
{
    const auto folder = queueURL();
    if (!folder)
        return {};
    return drain(folder->toLocalFile());
}

QList<WidgetCommand> WidgetCommand::drain(const QString &folder)
{
    // The folder is opened once, without following a link, and every file is
    // read and deleted through it: a link in place of the folder or of a file
    // never leads anywhere else.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return {};
    QList<QByteArray> names;
    if (const int listingFd = ::dup(folderFd); listingFd >= 0) {
        if (DIR *listing = ::fdopendir(listingFd)) {
            while (const dirent *entry = ::readdir(listing)) {
                if (isCommandFileName(entry->d_name))
                    names.append(QByteArray(entry->d_name));
            }
            ::closedir(listing);
        } else {
            ::close(listingFd);
        }
    }
    // byte order of UTF-8 names is the order of their character codes
    std::sort(names.begin(), names.end());

    QList<WidgetCommand> commands;
    for (const auto &name : names) {
        const auto contents = SharedFiles::readRegular(folderFd, name, maxCommandBytes);
        ::unlinkat(folderFd, name.constData(), 0);
        if (!contents)
            continue;
        if (auto command = decode(contents->bytes))
            commands.append(std::move(*command));
    }
    ::close(folderFd);
    std::stable_sort(commands.begin(), commands.end(),
                     [](const WidgetCommand &a, const WidgetCommand &b) { return a.at.seconds < b.at.seconds; });
    return commands;
}
