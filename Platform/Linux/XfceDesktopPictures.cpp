/*
 * Reads and sets one monitor's desktop picture through D-Bus calls to xfconf. currentPicture() and
 * setPicture() each take a turn from m_calls and wait for the one before, so that their steps do
 * not mix. setPicture() has a file prepared off the thread, writes style and path for each
 * workspace, then notes in m_memory which requested file stands behind that path. currentPicture()
 * uses the note to answer with the requested file instead of the prepared one.
 */
#include "XfceDesktopPictures.h"

#include "DesktopPictureSupport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Platform {

using DesktopPictureSupport::displayKey;
using DesktopPictureSupport::replyError;

namespace {
const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");
const QString kChannel = QStringLiteral("xfce4-desktop");
constexpr int kZoomed = 5; // image-style: scaled to fill, cropped

// For a display named HDMI-1 this gives /backdrop/screen0/monitorHDMI-1, to which callers append,
// for example, /workspace0/last-image.
QString monitorBase(const DisplayInfo &display)
{
    return QStringLiteral("/backdrop/screen0/monitor") + display.name;
}
} // namespace

XfceDesktopPictures::XfceDesktopPictures(QDBusConnection bus)
    : m_bus(std::move(bus))
    , m_memory(QStringLiteral("xfce"))
{
}

// The arguments are taken by value because a coroutine outlives the full expression that starts
// it, and a reference could dangle after the first co_await.
QCoro::Task<std::optional<QVariant>> XfceDesktopPictures::property(QString channel, QString name) const
{
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetProperty"));
    message << channel << name;
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    // An error reply and an empty one both give nothing, and callers then use their defaults.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    auto value = reply.arguments().constFirst();
    // The value comes wrapped in a D-Bus variant; unwrapped, it can be read with toInt() or
    // toString().
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    co_return value;
}

QCoro::Task<std::optional<QString>> XfceDesktopPictures::setProperty(QString name, QVariant value) const
{
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SetProperty"));
    // The wrapper makes the value travel as a D-Bus variant; a bare int or string would change the
    // signature of the call.
    message << kChannel << name << QVariant::fromValue(QDBusVariant(value));
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    // Here an empty result means success, the opposite of property().
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    co_return QCoreApplication::translate("DesktopPictures", "xfconf a refusé le réglage %1 (%2)").arg(name, replyError(reply));
}

QCoro::Task<QList<int>> XfceDesktopPictures::workspaces(QString monitorBase) const
{
    // One workspace is assumed when the window manager gives no positive count.
    int count = 1;
    if (const auto configured = co_await property(QStringLiteral("xfwm4"), QStringLiteral("/general/workspace_count"));
        configured && configured->toInt() > 0)
        count = configured->toInt();

    // workspaces the desktop already has settings for count too
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetAllProperties"));
    message << kChannel << monitorBase;
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        QVariantMap all;
        const auto argument = reply.arguments().constFirst();
        // A D-Bus dictionary arrives still packed and has to be extracted into the map.
        if (argument.canConvert<QDBusArgument>())
            argument.value<QDBusArgument>() >> all;
        // Numbers start at 0: with 4 workspaces configured, a key holding /workspace5/ raises the
        // count to 6. Digits too long for an int convert to 0 and so raise nothing.
        static const QRegularExpression workspace(QStringLiteral("/workspace(\\d+)/"));
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const auto match = workspace.match(it.key());
            if (match.hasMatch())
                count = std::max(count, match.captured(1).toInt() + 1);
        }
    }
    QList<int> result;
    // The cap bounds the work in setPicture(), which makes up to two calls per workspace: 128 at
    // most.
    for (int i = 0; i < std::min(count, 64); ++i)
        result.append(i);
    co_return result;
}

QCoro::Task<int> XfceDesktopPictures::shownWorkspace() const
{
    // In single-workspace mode the configured number decides, with a negative one taken as 0.
    // Otherwise workspace 0 stands for all, as setPicture() gives each workspace the same picture.
    const auto single = co_await property(kChannel, QStringLiteral("/backdrop/single-workspace-mode"));
    if (single && single->toBool()) {
        const auto number = co_await property(kChannel, QStringLiteral("/backdrop/single-workspace-number"));
        co_return number ? std::max(0, number->toInt()) : 0;
    }
    co_return 0;
}

QCoro::Task<std::optional<QUrl>> XfceDesktopPictures::currentPicture(DisplayInfo display)
{
    const auto turn = m_calls.take();
    co_await turn.previous;
    const auto workspace = co_await shownWorkspace();
    const auto name = QStringLiteral("%1/workspace%2/last-image").arg(monitorBase(display)).arg(workspace);
    const auto value = co_await property(kChannel, name);
    if (!value || value->toString().isEmpty())
        co_return std::nullopt;
    const auto shown = value->toString();
    // The note holds only while xfconf still has the path written with it. Once another program
    // sets a different picture, the comparison fails and that path itself is returned below.
    if (const auto entry = m_memory.entry(displayKey(display)); entry && entry->shown == shown)
        co_return entry->file;
    // Only an absolute path can be turned into a file URL here.
    if (!shown.startsWith(QLatin1Char('/')))
        co_return std::nullopt;
    co_return QUrl::fromLocalFile(shown);
}

QCoro::Task<DesktopPictures::SetResult> XfceDesktopPictures::setPicture(QUrl file, DisplayInfo display)
{
    const auto turn = m_calls.take();
    co_await turn.previous;
    QString reason;
    // Refused before any D-Bus call is made.
    if (!DesktopPictureSupport::isLocalFile(file, &reason))
        co_return SetResult::refused(reason);

    const auto base = monitorBase(display);
    const auto workspace = co_await shownWorkspace();
    const auto shown = co_await property(kChannel, QStringLiteral("%1/workspace%2/last-image").arg(base).arg(workspace));
    const auto folder = m_memory.pictureFolder();
    const auto preparing = DesktopPictureSupport::fileForDesktopOffThread(file.toLocalFile(),
                                                                          shown ? shown->toString() : QString(), folder);
    const auto prepared = co_await preparing;
    if (!prepared.path)
        co_return SetResult::refused(prepared.error);
    const auto path = *prepared.path;

    // Counts the workspaces that took both style and path. A refusal at the first leaves it at 0,
    // so a prepared file is shown nowhere; at the third it is 2, and the file has to stay.
    int done = 0;
    const auto all = co_await workspaces(base);
    for (const int number : all) {
        const auto prefix = QStringLiteral("%1/workspace%2/").arg(base).arg(number);
        // the style first, so that the desktop draws the new picture once, filled
        auto refusal = co_await setProperty(prefix + QStringLiteral("image-style"), kZoomed);
        if (!refusal)
            refusal = co_await setProperty(prefix + QStringLiteral("last-image"), path);
        if (refusal) {
            // a picture made for the desktop goes only when no workspace shows it
            if (done == 0 && path.startsWith(folder + QLatin1Char('/')))
                QFile::remove(path);
            co_return SetResult::refused(*refusal);
        }
        ++done;
    }
    // Noted only after every workspace accepted the path. The string has to be the one written to
    // last-image, since currentPicture() compares the two.
    m_memory.setEntry(displayKey(display), {file, path, {}});
    const auto saving = DesktopPictureSupport::saveOffThread(m_memory, true);
    co_await saving;
    co_return SetResult::done();
}

QStringList XfceDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders(QStringLiteral("xfce"));
}

} // namespace Platform
