/*
 * Reads and sets the wallpaper of one screen by talking to the Plasma shell over D-Bus. Both
 * operations go the same way: wait for a turn from m_calls, ask the shell which wallpaper methods
 * it has, match the display to a screen number, then read or write the image of that number. The
 * methods and the number are asked for anew in each operation. What is kept is m_memory, which
 * ties a display to the file the caller asked for and to the text sent to the shell, because the
 * file shown may be a prepared one.
 */
#include "PlasmaDesktopPictures.h"

#include "DesktopPictureSupport.h"

#include <QCoreApplication>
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
using DesktopPictureSupport::replyError;

namespace {
const QString kService = QStringLiteral("org.kde.plasmashell");
const QString kPath = QStringLiteral("/PlasmaShell");
const QString kInterface = QStringLiteral("org.kde.PlasmaShell");
const QString kImagePlugin = QStringLiteral("org.kde.image");
constexpr int kPreserveAspectCrop = 2; // the image wallpaper's fill mode: scaled to fill, cropped

// Each screen's number and geometry, as Plasma numbers them.
const QString kScreensScript = QStringLiteral(
    "var r = []; for (var i = 0; i < screenCount; ++i) { var g = screenGeometry(i); "
    "r.push([i, g.x, g.y, g.width, g.height]); } print(JSON.stringify(r));");

// Brings the possible forms of a wallpaper description to one map: a D-Bus map not yet
// demarshalled, JSON text, or a map already decoded. Text that is not a JSON object gives an empty
// map, so callers find their keys missing rather than get an error.
QVariantMap toMap(const QVariant &value)
{
    // A QDBusArgument has to be streamed out; toMap() on it would just give an empty map.
    if (value.canConvert<QDBusArgument>()) {
        QVariantMap map;
        value.value<QDBusArgument>() >> map;
        return map;
    }
    if (value.typeId() == QMetaType::QString)
        return QJsonDocument::fromJson(value.toString().toUtf8()).object().toVariantMap();
    return value.toMap();
}

// Takes off one D-Bus variant wrapper, if there is one, since toString() on the wrapper itself
// gives an empty string. A key missing from the map arrives here as an invalid QVariant and also
// ends as an empty string.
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

// Streams through the introspection XML, gathers the input types of one method at a time and
// judges them at its end tag. It fails unless setWallpaper has a form setPicture() can send; a
// missing wallpaper method is only left false, and image() then gives nothing.
QCoro::Task<std::pair<std::optional<PlasmaDesktopPictures::Api>, QString>> PlasmaDesktopPictures::introspect() const
{
    const auto message = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                        QStringLiteral("Introspect"));
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::pair{std::nullopt, QCoreApplication::translate("DesktopPictures", "Plasma ne répond pas (%1)").arg(replyError(reply))};
    Api api;
    QXmlStreamReader xml(reply.arguments().constFirst().toString());
    bool inInterface = false;
    QString method;
    QStringList inTypes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.attributes().value(QStringLiteral("name")).toString();
            // Only methods inside the shell's own interface count. An argument with no direction
            // is an input, the default for methods in introspection data, hence the test for "not
            // out" below.
            if (xml.name() == QLatin1String("interface"))
                inInterface = name == kInterface;
            else if (inInterface && xml.name() == QLatin1String("method")) {
                method = name;
                inTypes.clear();
            } else if (inInterface && xml.name() == QLatin1String("arg")
                       && xml.attributes().value(QStringLiteral("direction")) != QLatin1String("out"))
                inTypes.append(xml.attributes().value(QStringLiteral("type")).toString());
        } else if (xml.isEndElement() && inInterface && xml.name() == QLatin1String("method")) {
            // The middle type tells how parameters are passed: s, a{sv}, u sets setWallpaper
            // alone, while s, s, u sets setWallpaperJson too. Any other middle type leaves both
            // false.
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
    // A parse error makes atEnd() true, so a reply that breaks off before setWallpaper was read is
    // refused here as well.
    if (!api.setWallpaper)
        co_return std::pair{std::nullopt, QCoreApplication::translate("DesktopPictures", "cette version de Plasma ne permet pas de choisir l'image d'un écran")};
    co_return std::pair{api, QString()};
}

// Has the shell run kScreensScript and matches the printed list with the display by geometry. An
// exact match returns at once, otherwise the whole list is searched for the largest overlap.
QCoro::Task<std::pair<std::optional<uint>, QString>> PlasmaDesktopPictures::plasmaScreen(DisplayInfo display) const
{
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("evaluateScript"));
    message << kScreensScript;
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::pair{std::nullopt, QCoreApplication::translate("DesktopPictures", "Plasma ne répond pas (%1)").arg(replyError(reply))};
    const auto output = reply.arguments().constFirst().toString();
    // Cutting from the first '[' to the last ']' drops whatever surrounds the JSON, such as a
    // final newline. Output without brackets gives an empty list and so ends as an unknown screen.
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
            co_return std::pair{number, QString()};
        // The overlap is measured against the logical geometry only. A display of 1920x1080 and a
        // screen of 1280x1024, both at 0,0, share 1280 * 1024 = 1310720 pixels. Rectangles that do
        // not meet give 0, which never beats bestOverlap, and on a tie the earlier screen stays.
        // Widening before the multiplication keeps large areas from overflowing int.
        const auto overlap = rect.intersected(logical);
        const auto area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            best = number;
        }
    }
    // A lone screen is taken even when it does not overlap the display at all.
    if (!best && screens.size() == 1)
        best = uint(screens.at(0).toArray().at(0).toInt());
    co_return std::pair{best, best ? QString() : QCoreApplication::translate("DesktopPictures", "écran inconnu de Plasma")};
}

// Gives the image as the shell words it, a path or a URL, so callers pass it through imageUrl().
// Nothing comes back when the shell cannot be asked, the call fails, another wallpaper plugin is
// active or no image is set.
QCoro::Task<std::optional<QString>> PlasmaDesktopPictures::image(Api api, uint screen) const
{
    if (!api.wallpaper)
        co_return std::nullopt;
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("wallpaper"));
    message << screen;
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    const auto map = toMap(reply.arguments().constFirst());
    if (plainValue(map.value(QStringLiteral("wallpaperPlugin"))) != kImagePlugin)
        co_return std::nullopt;
    const auto image = plainValue(map.value(QStringLiteral("Image")));
    if (image.isEmpty())
        co_return std::nullopt;
    co_return image;
}

QCoro::Task<std::optional<QUrl>> PlasmaDesktopPictures::currentPicture(DisplayInfo display)
{
    // The wait comes before the first request to the shell and the first use of m_memory, and the
    // turn lives until the coroutine ends.
    const auto turn = m_calls.take();
    co_await turn.previous;
    const auto [api, apiError] = co_await introspect();
    if (!api)
        co_return std::nullopt;
    const auto [screen, screenError] = co_await plasmaScreen(display);
    if (!screen)
        co_return std::nullopt;
    const auto shown = co_await image(*api, *screen);
    if (!shown)
        co_return std::nullopt;
    // While the shell still shows what setPicture() sent, the caller gets back the file it chose,
    // not the one prepared from it. A wallpaper changed elsewhere no longer equals the remembered
    // text, and the entry is passed over.
    if (const auto entry = m_memory.entry(displayKey(display)); entry && imageUrl(entry->shown) == imageUrl(*shown))
        co_return entry->file;
    const auto url = imageUrl(*shown);
    if (!url.isLocalFile())
        co_return std::nullopt;
    co_return url;
}

QCoro::Task<DesktopPictures::SetResult> PlasmaDesktopPictures::setPicture(QUrl file, DisplayInfo display)
{
    const auto turn = m_calls.take();
    co_await turn.previous;
    QString reason;
    if (!DesktopPictureSupport::isLocalFile(file, &reason))
        co_return SetResult::refused(reason);
    const auto [api, apiError] = co_await introspect();
    if (!api)
        co_return SetResult::refused(apiError);
    const auto [screen, screenError] = co_await plasmaScreen(display);
    if (!screen)
        co_return SetResult::refused(screenError);
    // Not being able to read the present image does not stop the change; the preparation then gets
    // an empty path.
    const auto shown = co_await image(*api, *screen);
    const auto shownPath = shown ? imageUrl(*shown).toLocalFile() : QString();
    const auto folder = m_memory.pictureFolder();
    const auto preparing = DesktopPictureSupport::fileForDesktopOffThread(file.toLocalFile(), shownPath, folder);
    const auto prepared = co_await preparing;
    if (!prepared.path)
        co_return SetResult::refused(prepared.error);
    const auto path = *prepared.path;

    // Full encoding keeps characters such as a space or '#' in the file name from changing the
    // URL: they travel as %20 and %23. The same text goes into m_memory for later comparison.
    const auto imageText = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("setWallpaper"));
    const QVariantMap parameters{{QStringLiteral("Image"), imageText}, {QStringLiteral("FillMode"), kPreserveAspectCrop}};
    // Both forms keep the order plugin, parameters, screen that introspect() checked. The screen
    // must stay a uint to be marshalled as "u".
    if (api->setWallpaperJson)
        message << kImagePlugin << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact)) << *screen;
    else
        message << kImagePlugin << parameters << *screen;
    const auto reply = co_await DesktopPictureSupport::call(m_bus, message, m_timeout);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Only a file inside the memory's own folder may be deleted, as the path may also be the
        // user's own picture. The added '/' keeps a sibling such as "folder2" from passing for
        // "folder".
        if (path.startsWith(folder + QLatin1Char('/')))
            QFile::remove(path);
        co_return SetResult::refused(QCoreApplication::translate("DesktopPictures", "Plasma a refusé l'image (%1)").arg(replyError(reply)));
    }
    // Written only after the shell accepted the image, so a refusal leaves the former entry in
    // place.
    m_memory.setEntry(displayKey(display), {file, imageText, {}});
    const auto saving = DesktopPictureSupport::saveOffThread(m_memory, true);
    co_await saving;
    co_return SetResult::done();
}

QStringList PlasmaDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders();
}

} // namespace Platform
