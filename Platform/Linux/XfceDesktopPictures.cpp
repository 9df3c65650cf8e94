#include "XfceDesktopPictures.h"

#include "DesktopPictureSupport.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Platform {

using DesktopPictureSupport::displayKey;
using DesktopPictureSupport::refuse;
using DesktopPictureSupport::replyError;
using DesktopPictureSupport::tr;

namespace {
const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");
const QString kChannel = QStringLiteral("xfce4-desktop");
constexpr int kTimeoutMs = 15000;
constexpr int kZoomed = 5; // image-style: scaled to fill, cropped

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

std::optional<QVariant> XfceDesktopPictures::property(const QString &channel, const QString &name) const
{
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetProperty"));
    call << channel << name;
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    auto value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool XfceDesktopPictures::setProperty(const QString &name, const QVariant &value, QString *error) const
{
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SetProperty"));
    call << kChannel << name << QVariant::fromValue(QDBusVariant(value));
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error)
        *error = tr("xfconf a refusé le réglage %1 (%2)").arg(name, replyError(reply));
    return false;
}

QList<int> XfceDesktopPictures::workspaces(const QString &monitorBase) const
{
    int count = 1;
    if (const auto configured = property(QStringLiteral("xfwm4"), QStringLiteral("/general/workspace_count"));
        configured && configured->toInt() > 0)
        count = configured->toInt();

    // workspaces the desktop already has settings for count too
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetAllProperties"));
    call << kChannel << monitorBase;
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        QVariantMap all;
        const auto argument = reply.arguments().constFirst();
        if (argument.canConvert<QDBusArgument>())
            argument.value<QDBusArgument>() >> all;
        static const QRegularExpression workspace(QStringLiteral("/workspace(\\d+)/"));
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const auto match = workspace.match(it.key());
            if (match.hasMatch())
                count = std::max(count, match.captured(1).toInt() + 1);
        }
    }
    QList<int> result;
    for (int i = 0; i < std::min(count, 64); ++i)
        result.append(i);
    return result;
}

int XfceDesktopPictures::shownWorkspace() const
{
    const auto single = property(kChannel, QStringLiteral("/backdrop/single-workspace-mode"));
    if (single && single->toBool()) {
        const auto number = property(kChannel, QStringLiteral("/backdrop/single-workspace-number"));
        return number ? std::max(0, number->toInt()) : 0;
    }
    return 0;
}

std::optional<QUrl> XfceDesktopPictures::currentPicture(const DisplayInfo &display)
{
    QMutexLocker lock(&m_mutex);
    const auto name = QStringLiteral("%1/workspace%2/last-image").arg(monitorBase(display)).arg(shownWorkspace());
    const auto value = property(kChannel, name);
    if (!value || value->toString().isEmpty())
        return std::nullopt;
    const auto shown = value->toString();
    if (const auto entry = m_memory.entry(displayKey(display)); entry && entry->shown == shown)
        return entry->file;
    if (!shown.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QUrl::fromLocalFile(shown);
}

bool XfceDesktopPictures::setPicture(const QUrl &file, const DisplayInfo &display, QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (!DesktopPictureSupport::isLocalFile(file, error))
        return false;

    const auto base = monitorBase(display);
    const auto shown = property(kChannel, QStringLiteral("%1/workspace%2/last-image").arg(base).arg(shownWorkspace()));
    QString reason;
    const auto folder = m_memory.pictureFolder();
    const auto path = DesktopPictureSupport::fileForDesktop(file.toLocalFile(), shown ? shown->toString() : QString(),
                                                            folder, &reason);
    if (!path)
        return refuse(error, reason);

    int done = 0;
    for (const int workspace : workspaces(base)) {
        const auto prefix = QStringLiteral("%1/workspace%2/").arg(base).arg(workspace);
        // the style first, so that the desktop draws the new picture once, filled
        if (!setProperty(prefix + QStringLiteral("image-style"), kZoomed, &reason)
            || !setProperty(prefix + QStringLiteral("last-image"), *path, &reason)) {
            // a picture made for the desktop goes only when no workspace shows it
            if (done == 0 && path->startsWith(folder + QLatin1Char('/')))
                QFile::remove(*path);
            return refuse(error, reason);
        }
        ++done;
    }
    m_memory.setEntry(displayKey(display), {file, *path, {}});
    m_memory.save();
    m_memory.removeUnusedPictures();
    return true;
}

QStringList XfceDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders(QStringLiteral("xfce"));
}

} // namespace Platform
