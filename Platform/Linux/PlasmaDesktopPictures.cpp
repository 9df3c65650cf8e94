#include "PlasmaDesktopPictures.h"

#include "DesktopPictureSupport.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace Platform {

using DesktopPictureSupport::displayKey;
using DesktopPictureSupport::refuse;
using DesktopPictureSupport::replyError;
using DesktopPictureSupport::tr;

namespace {
const QString kService = QStringLiteral("org.kde.plasmashell");
const QString kPath = QStringLiteral("/PlasmaShell");
const QString kInterface = QStringLiteral("org.kde.PlasmaShell");
const QString kImagePlugin = QStringLiteral("org.kde.image");
constexpr int kTimeoutMs = 15000;
constexpr int kPreserveAspectCrop = 2; // the image wallpaper's fill mode: scaled to fill, cropped

// Each screen's number and geometry, as Plasma numbers them.
const QString kScreensScript = QStringLiteral(
    "var r = []; for (var i = 0; i < screenCount; ++i) { var g = screenGeometry(i); "
    "r.push([i, g.x, g.y, g.width, g.height]); } print(JSON.stringify(r));");

QVariantMap toMap(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>()) {
        QVariantMap map;
        value.value<QDBusArgument>() >> map;
        return map;
    }
    if (value.typeId() == QMetaType::QString)
        return QJsonDocument::fromJson(value.toString().toUtf8()).object().toVariantMap();
    return value.toMap();
}

QString plainValue(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant().toString();
    return value.toString();
}

QUrl imageUrl(const QString &text)
{
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(text);
    return QUrl(text);
}
} // namespace

PlasmaDesktopPictures::PlasmaDesktopPictures(QDBusConnection bus)
    : m_bus(std::move(bus))
    , m_memory(QStringLiteral("plasma"))
{
}

std::optional<PlasmaDesktopPictures::Api> PlasmaDesktopPictures::introspect(QString *error) const
{
    auto call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                               QStringLiteral("Introspect"));
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = tr("Plasma ne répond pas (%1)").arg(replyError(reply));
        return std::nullopt;
    }
    Api api;
    QXmlStreamReader xml(reply.arguments().constFirst().toString());
    bool inInterface = false;
    QString method;
    QStringList inTypes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.attributes().value(QStringLiteral("name")).toString();
            if (xml.name() == QLatin1String("interface"))
                inInterface = name == kInterface;
            else if (inInterface && xml.name() == QLatin1String("method")) {
                method = name;
                inTypes.clear();
            } else if (inInterface && xml.name() == QLatin1String("arg")
                       && xml.attributes().value(QStringLiteral("direction")) != QLatin1String("out"))
                inTypes.append(xml.attributes().value(QStringLiteral("type")).toString());
        } else if (xml.isEndElement() && inInterface && xml.name() == QLatin1String("method")) {
            if (method == QLatin1String("setWallpaper") && inTypes.size() == 3 && inTypes.at(0) == QLatin1String("s")
                && inTypes.at(2) == QLatin1String("u")) {
                api.setWallpaper = inTypes.at(1) == QLatin1String("a{sv}") || inTypes.at(1) == QLatin1String("s");
                api.setWallpaperJson = inTypes.at(1) == QLatin1String("s");
            } else if (method == QLatin1String("wallpaper") && inTypes == QStringList{QStringLiteral("u")}) {
                api.wallpaper = true;
            }
            method.clear();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("interface")) {
            inInterface = false;
        }
    }
    if (!api.setWallpaper) {
        if (error)
            *error = tr("cette version de Plasma ne permet pas de choisir l'image d'un écran");
        return std::nullopt;
    }
    return api;
}

std::optional<uint> PlasmaDesktopPictures::plasmaScreen(const DisplayInfo &display, QString *error) const
{
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("evaluateScript"));
    call << kScreensScript;
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = tr("Plasma ne répond pas (%1)").arg(replyError(reply));
        return std::nullopt;
    }
    const auto output = reply.arguments().constFirst().toString();
    const auto start = output.indexOf(QLatin1Char('['));
    const auto end = output.lastIndexOf(QLatin1Char(']'));
    const auto screens = start >= 0 && end > start
        ? QJsonDocument::fromJson(output.mid(start, end - start + 1).toUtf8()).array()
        : QJsonArray();

    // the screen that sits where the display sits (Plasma counts in logical
    // pixels on Wayland, in device pixels on X11), else the one it overlaps most
    const auto logical = display.geometry;
    const auto device = DesktopPictureSupport::deviceArea(display);
    std::optional<uint> best;
    qint64 bestOverlap = 0;
    for (const auto &value : screens) {
        const auto s = value.toArray();
        if (s.size() != 5)
            continue;
        const QRect rect(s.at(1).toInt(), s.at(2).toInt(), s.at(3).toInt(), s.at(4).toInt());
        const auto number = uint(s.at(0).toInt());
        if (rect == logical || rect == device)
            return number;
        const auto overlap = rect.intersected(logical);
        const auto area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            best = number;
        }
    }
    if (!best && screens.size() == 1)
        best = uint(screens.at(0).toArray().at(0).toInt());
    if (!best && error)
        *error = tr("écran inconnu de Plasma");
    return best;
}

std::optional<QString> PlasmaDesktopPictures::image(const Api &api, uint screen) const
{
    if (!api.wallpaper)
        return std::nullopt;
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("wallpaper"));
    call << screen;
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto map = toMap(reply.arguments().constFirst());
    if (plainValue(map.value(QStringLiteral("wallpaperPlugin"))) != kImagePlugin)
        return std::nullopt;
    const auto image = plainValue(map.value(QStringLiteral("Image")));
    if (image.isEmpty())
        return std::nullopt;
    return image;
}

std::optional<QUrl> PlasmaDesktopPictures::currentPicture(const DisplayInfo &display)
{
    QMutexLocker lock(&m_mutex);
    const auto api = introspect(nullptr);
    if (!api)
        return std::nullopt;
    const auto screen = plasmaScreen(display, nullptr);
    if (!screen)
        return std::nullopt;
    const auto shown = image(*api, *screen);
    if (!shown)
        return std::nullopt;
    if (const auto entry = m_memory.entry(displayKey(display)); entry && imageUrl(entry->shown) == imageUrl(*shown))
        return entry->file;
    const auto url = imageUrl(*shown);
    if (!url.isLocalFile())
        return std::nullopt;
    return url;
}

bool PlasmaDesktopPictures::setPicture(const QUrl &file, const DisplayInfo &display, QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (!DesktopPictureSupport::isLocalFile(file, error))
        return false;
    QString reason;
    const auto api = introspect(&reason);
    if (!api)
        return refuse(error, reason);
    const auto screen = plasmaScreen(display, &reason);
    if (!screen)
        return refuse(error, reason);
    const auto shown = image(*api, *screen);
    const auto shownPath = shown ? imageUrl(*shown).toLocalFile() : QString();
    const auto folder = m_memory.pictureFolder();
    const auto path = DesktopPictureSupport::fileForDesktop(file.toLocalFile(), shownPath, folder, &reason);
    if (!path)
        return refuse(error, reason);

    const auto imageText = QUrl::fromLocalFile(*path).toString(QUrl::FullyEncoded);
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("setWallpaper"));
    const QVariantMap parameters{{QStringLiteral("Image"), imageText}, {QStringLiteral("FillMode"), kPreserveAspectCrop}};
    if (api->setWallpaperJson)
        call << kImagePlugin << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact)) << *screen;
    else
        call << kImagePlugin << parameters << *screen;
    const auto reply = m_bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (path->startsWith(folder + QLatin1Char('/')))
            QFile::remove(*path);
        return refuse(error, tr("Plasma a refusé l'image (%1)").arg(replyError(reply)));
    }
    m_memory.setEntry(displayKey(display), {file, imageText, {}});
    m_memory.save();
    m_memory.removeUnusedPictures();
    return true;
}

QStringList PlasmaDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders();
}

} // namespace Platform
