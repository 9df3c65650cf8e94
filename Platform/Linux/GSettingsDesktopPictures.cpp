/*
 * Reads and sets the desktop picture of GNOME, Cinnamon or MATE by running the gsettings program.
 * The desktop has one picture setting for all displays, so giving one display its own picture
 * means composing a single image across them all, and remembering which file each display was
 * given. setPicture plans this on the calling thread, has a worker make the file, writes the
 * settings, then records the result; currentPicture trusts that record only while the setting
 * still holds the recorded value. Both take a turn from the same queue first, so neither sees the
 * other's half-finished change.
 */
#include "GSettingsDesktopPictures.h"

#include "DesktopPictureSupport.h"
#include "PictureFile.h"
#include "PoolRun.h"
#include "ProgramSpawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtConcurrent>

#include <algorithm>
#include <memory>

namespace Platform {

using DesktopPictureSupport::deviceArea;
using DesktopPictureSupport::displayKey;

namespace {
const QString kOptions = QStringLiteral("picture-options");

// GNOME's timed slideshows are XML files the desktop reads itself.
bool isSlideshow(const QString &path)
{
    // Goes by the name alone, without opening the file: "Night.XML" counts, a slideshow under
    // another extension does not.
    return path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

// Reads no further than the root element, so a file that breaks off later still passes;
// slideshowStill copes with that by returning an empty path.
bool slideshowReadable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    return xml.readNextStartElement() && xml.name() == QLatin1String("background");
}

// The picture a slideshow shows first: the file of its first still, the
// largest where it offers several sizes. Empty when it names none.
QString slideshowStill(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("background"))
        return {};
    QString still;
    // readNextStartElement enters the current element's children and returns false at its end.
    // Elements of no interest must therefore be skipped whole, or the next call would descend into
    // them instead of moving on to their sibling.
    while (still.isEmpty() && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("static")) {
            xml.skipCurrentElement();
            continue;
        }
        while (still.isEmpty() && xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("file")) {
                xml.skipCurrentElement();
                continue;
            }
            // a file name, or one file name per size
            qint64 largest = -1;
            // readElementText also consumes the end tag of the size it reads, so the end tag that
            // stops this loop is the one of the file element itself. The atEnd test stops it on
            // malformed or truncated XML.
            while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
                // Plain text counts only until a sized name has been taken.
                if (xml.isCharacters() && !xml.isWhitespace() && largest < 0) {
                    still = xml.text().trimmed().toString();
                } else if (xml.isStartElement()) {
                    const auto attributes = xml.attributes();
                    // Missing attributes give an area of 0, which still beats the initial -1, so a
                    // name without a size is used if nothing larger follows. With 1920x1080
                    // (2073600) and 3840x2160 (8294400) the second wins in either order.
                    const auto area = attributes.value(QStringLiteral("width")).toLongLong()
                        * attributes.value(QStringLiteral("height")).toLongLong();
                    const auto name = xml.readElementText().trimmed();
                    if (area > largest && !name.isEmpty()) {
                        largest = area;
                        still = name;
                    }
                }
            }
        }
    }
    if (still.isEmpty())
        return {};
    // A relative name is resolved against the slideshow's own folder; an absolute one is kept.
    return QFileInfo(QFileInfo(path).absoluteDir(), still).absoluteFilePath();
}

// The output is filled only when ok is true, the error only when it is false.
struct Run
{
    bool ok = false;
    QByteArray output;
    QString error; // the program's own complaint, or why it did not run
};

// Runs `gsettings` with the arguments without waiting for it: one that has
// not ended within the time-out is killed and fails.
QCoro::Task<Run> runGSettings(QStringList arguments, std::chrono::milliseconds timeout)
{
    const auto program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty())
        co_return Run{false, {}, QCoreApplication::translate("DesktopPictures", "programme gsettings introuvable")};
    const auto run = co_await runProgram(program, arguments, timeout);
    // one that could not even be started does not answer either
    if (!run.started || run.timedOut)
        co_return Run{false, {}, QCoreApplication::translate("DesktopPictures", "gsettings ne répond pas")};
    // The program ran but reported failure: its standard error becomes the message the user gets
    // to see.
    if (!run.ok())
        co_return Run{false, {}, QString::fromUtf8(run.err).trimmed()};
    co_return Run{true, run.out, {}};
}

// What the displays are to show, decided on the main thread and made on a worker.
struct Plan
{
    QString source;
    bool slideshow = false;
    // True when each display is assigned the very file being set, so that nothing has to be
    // composed.
    bool allSame = false;
    // Empty when the setting could not be read or names no local file.
    QString shownPath;
    QString folder;
    QList<DisplayInfo> displays;
    // Runs parallel to the displays: the same index belongs to the same display.
    QList<QUrl> assigned;
    QString target; // the key of the display being set
};

// The file the setting is to name: the picture (or slideshow) itself where
// every display shows it, else one picture composed across the displays.
Platform::DesktopPictureSupport::Prepared makeFile(const Plan &plan)
{
    using Platform::DesktopPictureSupport::deviceArea;
    using Platform::DesktopPictureSupport::displayKey;
    Platform::DesktopPictureSupport::Prepared result;
    if (plan.allSame && plan.slideshow) {
        // A slideshow the desktop is not showing yet is used where it lies. If the setting names
        // it already, writing the same value would change nothing, so a copy under another path is
        // named instead.
        if (QFileInfo(plan.source).absoluteFilePath() != QFileInfo(plan.shownPath).absoluteFilePath()) {
            result.path = plan.source;
            return result;
        }
        const auto path = Platform::DesktopPictureSupport::freshPath(plan.folder, QFileInfo(plan.source).completeBaseName(),
                                                                     QStringLiteral("xml"));
        if (QFile::copy(plan.source, path))
            result.path = path;
        else
            result.error = QCoreApplication::translate("DesktopPictures", "copie impossible");
        return result;
    }
    if (plan.allSame) {
        result.path = Platform::DesktopPictureSupport::fileForDesktop(plan.source, plan.shownPath, plan.folder, &result.error);
        return result;
    }
    // Displays at (0, 0) with 1920x1080 and at (1920, 0) with 2560x1440 give a canvas of
    // 4480x1440. What no display covers, such as the strip below the smaller one, stays black.
    QRect bounds;
    for (const auto &d : plan.displays)
        bounds = bounds.united(deviceArea(d));
    QImage canvas(bounds.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The inner block ends the painter before the canvas is encoded.
        QPainter painter(&canvas);
        for (qsizetype i = 0; i < plan.displays.size(); ++i) {
            const auto area = deviceArea(plan.displays.at(i));
            const bool target = displayKey(plan.displays.at(i)) == plan.target;
            // a slideshow takes part with its still
            auto drawn = plan.assigned.at(i).toLocalFile();
            // Preset for a slideshow without a usable still, where readFilled is not called and
            // cannot give a reason.
            QString pictureError = QCoreApplication::translate("DesktopPictures", "diaporama illisible");
            if (isSlideshow(drawn))
                drawn = slideshowStill(drawn);
            const auto picture = drawn.isEmpty() ? QImage()
                                                 : Platform::PictureFile::readFilled(drawn, area.size(), &pictureError);
            if (picture.isNull() && target) {
                result.error = pictureError;
                return result;
            }
            // another display's picture that cannot be read any more stays black
            if (!picture.isNull())
                painter.drawImage(area.topLeft() - bounds.topLeft(), picture);
        }
    }
    const auto path = Platform::DesktopPictureSupport::freshPath(plan.folder, QStringLiteral("span"), QStringLiteral("jpg"));
    if (Platform::PictureFile::writeJpeg(canvas, path, &result.error))
        result.path = path;
    return result;
}
} // namespace

GSettingsDesktopPictures::GSettingsDesktopPictures(Flavor flavor, Layout layout)
    : m_flavor(flavor)
    , m_profile(profile(flavor))
    , m_layout(std::move(layout))
    , m_memory(flavor == Flavor::Gnome      ? QStringLiteral("gnome")
                   : flavor == Flavor::Mate ? QStringLiteral("mate")
                                            : QStringLiteral("cinnamon"))
{
}

// What differs between the desktops. An empty dark key or lock schema makes setPicture leave out
// the writes that go there, and the flag tells whether the picture key holds a plain path or a
// file URL.
GSettingsDesktopPictures::Profile GSettingsDesktopPictures::profile(Flavor flavor)
{
    switch (flavor) {
    case Flavor::Gnome:
        return {QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), false,
                QStringLiteral("picture-uri-dark"), QStringLiteral("org.gnome.desktop.screensaver"), QStringLiteral("gnome")};
    case Flavor::Cinnamon:
        // Cinnamon's lock screen shows the desktop's picture by itself
        return {QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), false, {}, {}, {}};
    case Flavor::Mate:
        return {QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), true, {}, {},
                QStringLiteral("mate/desktop")};
    }
    return {};
}

QString GSettingsDesktopPictures::gvariantString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

// Undoes the quoting of a printed string. Values of other types, such as true, have no quotes and
// give none, as do broken escapes.
std::optional<QString> GSettingsDesktopPictures::parseGVariantString(const QString &printed)
{
    const auto text = printed.trimmed();
    if (text.size() < 2)
        return std::nullopt;
    const QChar quote = text.front();
    if ((quote != QLatin1Char('\'') && quote != QLatin1Char('"')) || text.back() != quote)
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape.
        if (++i >= text.size() - 1)
            return std::nullopt;
        const QChar e = text.at(i);
        const auto hex = [&](int digits) -> std::optional<char32_t> {
            bool ok = false;
            const auto value = text.mid(i + 1, digits).toUInt(&ok, 16);
            if (!ok || i + digits > text.size() - 2)
                return std::nullopt;
            i += digits;
            return char32_t(value);
        };
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'v': out += QLatin1Char('\v'); break;
        case 'u':
        case 'U': {
            const auto code = hex(e == QLatin1Char('u') ? 4 : 8);
            if (!code)
                return std::nullopt;
            // Going through UCS-4 turns a code point above 0xFFFF into a surrogate pair.
            out += QString::fromUcs4(&*code, 1);
            break;
        }
        // Covers the escaped quotes and the backslash, which stand for themselves.
        default: out += e; break;
        }
    }
    return out;
}

// None both when gsettings fails and when the value is not a string. The parameters are taken by
// value because a coroutine may outlive its caller's temporaries while suspended.
QCoro::Task<std::optional<QString>> GSettingsDesktopPictures::get(QString schema, QString key) const
{
    const QStringList arguments{QStringLiteral("get"), schema, key};
    const auto run = co_await runGSettings(arguments, m_timeout);
    if (!run.ok)
        co_return std::nullopt;
    co_return parseGVariantString(QString::fromUtf8(run.output));
}

// The result is the reason for a refusal; none means the value was written.
QCoro::Task<std::optional<QString>> GSettingsDesktopPictures::set(QString schema, QString key, QString value) const
{
    // the value is one argument in GVariant text form: a quoted string, never an option
    const QStringList arguments{QStringLiteral("set"), schema, key, gvariantString(value)};
    const auto run = co_await runGSettings(arguments, m_timeout);
    if (run.ok)
        co_return std::nullopt;
    co_return QCoreApplication::translate("DesktopPictures", "réglage %1 refusé (%2)").arg(key, run.error);
}

QCoro::Task<std::optional<QString>> GSettingsDesktopPictures::shownValue() const
{
    // The key whose picture is on screen now. If the colour scheme cannot be read, the comparison
    // fails and the ordinary key is used.
    auto key = m_profile.pictureKey;
    if (!m_profile.darkKey.isEmpty()) {
        const auto scheme = co_await get(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"));
        if (scheme == QStringLiteral("prefer-dark"))
            key = m_profile.darkKey;
    }
    co_return co_await get(m_profile.schema, key);
}

QString GSettingsDesktopPictures::valueFor(const QString &path) const
{
    return m_profile.pictureKeyIsPath ? path : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// The inverse of valueFor. A value that names no local file, such as an empty one or a web
// address, gives none.
std::optional<QUrl> GSettingsDesktopPictures::urlFor(const QString &value) const
{
    if (m_profile.pictureKeyIsPath) {
        if (!value.startsWith(QLatin1Char('/')))
            return std::nullopt;
        return QUrl::fromLocalFile(value);
    }
    const QUrl url(value);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return url;
}

// The current layout, with the given display appended if the layout lacks it or there is no layout
// function. The list is thus never empty.
QList<DisplayInfo> GSettingsDesktopPictures::displaysWith(const DisplayInfo &display) const
{
    auto displays = m_layout ? m_layout() : QList<DisplayInfo>();
    const auto key = displayKey(display);
    if (std::none_of(displays.cbegin(), displays.cend(), [&](const DisplayInfo &d) { return displayKey(d) == key; }))
        displays.append(display);
    return displays;
}

// Both checks are needed: the count notices a display that has gone since the picture was
// composed, the comparison one that was added, moved or resized.
bool GSettingsDesktopPictures::spanStillFits(const QList<DisplayInfo> &displays, const QString &value) const
{
    int shownHere = 0;
    for (const auto &key : m_memory.displays()) {
        if (m_memory.entry(key)->shown == value)
            ++shownHere;
    }
    if (shownHere != displays.size())
        return false;
    return std::all_of(displays.cbegin(), displays.cend(), [&](const DisplayInfo &d) {
        const auto entry = m_memory.entry(displayKey(d));
        return entry && entry->shown == value && entry->area == deviceArea(d);
    });
}

QCoro::Task<std::optional<QUrl>> GSettingsDesktopPictures::currentPicture(DisplayInfo display)
{
    // The turn is taken before the first suspension, so calls queue in the order they were made,
    // and it is held until the coroutine ends.
    const auto turn = m_calls.take();
    co_await turn.previous;
    const auto value = co_await shownValue();
    if (!value)
        co_return std::nullopt;
    if (const auto entry = m_memory.entry(displayKey(display)); entry && entry->shown == *value) {
        // A null area marks a file shown whole on every display, which stays right however they
        // are arranged.
        if (entry->area.isNull())
            co_return entry->file;
        // a composed picture is only right while the displays sit where they did
        if (spanStillFits(displaysWith(display), *value))
            co_return entry->file;
        // The setting names the composed file, which is no single display's picture, so the answer
        // is unknown rather than that file.
        co_return std::nullopt;
    }
    // The setting was changed elsewhere, or nothing was recorded for this display: report what it
    // names.
    co_return urlFor(*value);
}

QCoro::Task<DesktopPictures::SetResult> GSettingsDesktopPictures::setPicture(QUrl file, DisplayInfo display)
{
    const auto turn = m_calls.take();
    co_await turn.previous;
    QString reason;
    if (!DesktopPictureSupport::isLocalFile(file, &reason))
        co_return SetResult::refused(reason);
    Plan plan;
    plan.source = file.toLocalFile();
    plan.slideshow = isSlideshow(plan.source);
    // Slideshows are checked here because makeFile may hand one on without ever opening it.
    if (plan.slideshow && !QFileInfo::exists(plan.source))
        co_return SetResult::refused(QCoreApplication::translate("DesktopPictures", "fichier introuvable"));
    if (plan.slideshow && !slideshowReadable(plan.source))
        co_return SetResult::refused(QCoreApplication::translate("DesktopPictures", "diaporama illisible"));

    const auto shown = co_await shownValue();
    const auto shownUrl = shown ? urlFor(*shown) : std::nullopt;
    plan.shownPath = shownUrl ? shownUrl->toLocalFile() : QString();

    // what every display is to show, as far as we know what the others show
    plan.displays = displaysWith(display);
    plan.target = displayKey(display);
    plan.allSame = true;
    // A remembered file counts only while the setting still holds the value written with it;
    // otherwise the display is taken to show what the setting names.
    for (const auto &d : plan.displays) {
        QUrl url;
        if (displayKey(d) == plan.target)
            url = file;
        else if (const auto entry = m_memory.entry(displayKey(d)); entry && shown && entry->shown == *shown)
            url = entry->file;
        else if (shownUrl)
            url = *shownUrl;
        // a display whose picture is unknown simply takes the new one
        if (!url.isEmpty() && url != file)
            plan.allSame = false;
        plan.assigned.append(url.isEmpty() ? file : url);
    }
    plan.folder = m_memory.pictureFolder();
    const auto folder = plan.folder;
    // One picture is zoomed to fill each display; a composed one is laid across all of them.
    const QString options = plan.allSame ? QStringLiteral("zoom") : QStringLiteral("spanned");

    const auto making = Platform::runOn(DesktopPictureSupport::workers(), [plan] { return makeFile(plan); });
    const auto made = co_await making;
    if (!made.path)
        co_return SetResult::refused(made.error);
    const auto path = *made.path;

    const auto value = valueFor(path);
    // Read before the first write, so that a refusal further on can put it back.
    const auto previousOptions = co_await get(m_profile.schema, kOptions);
    auto refusal = co_await set(m_profile.schema, kOptions, options);
    if (!refusal && !m_profile.darkKey.isEmpty())
        refusal = co_await set(m_profile.schema, m_profile.darkKey, value);
    // The picture key comes after the options and the dark key, so a refusal of either leaves it
    // untouched.
    if (!refusal)
        refusal = co_await set(m_profile.schema, m_profile.pictureKey, value);
    if (refusal) {
        if (previousOptions && previousOptions != options)
            co_await set(m_profile.schema, kOptions, *previousOptions);
        // Limits the deletion to the picture folder; a picture used from elsewhere stays.
        if (path.startsWith(folder + QLatin1Char('/')))
            QFile::remove(path);
        co_return SetResult::refused(*refusal);
    }
    if (!m_profile.lockSchema.isEmpty()) {
        // the lock screen follows; it failing does not undo the desktop
        co_await set(m_profile.lockSchema, kOptions, options);
        co_await set(m_profile.lockSchema, QStringLiteral("picture-uri"), valueFor(path));
    }

    // Forgetting everything first drops displays that are no longer there. Their entries would
    // otherwise linger beside the new ones.
    m_memory.forgetAll();
    for (qsizetype i = 0; i < plan.displays.size(); ++i) {
        // The null area is what currentPicture recognises as a picture that does not depend on the
        // layout.
        const auto area = plan.allSame ? QRect() : deviceArea(plan.displays.at(i));
        m_memory.setEntry(displayKey(plan.displays.at(i)), {plan.assigned.at(i), value, area});
    }
    const auto saving = DesktopPictureSupport::saveOffThread(m_memory, true);
    // Waiting here keeps the turn until the save has ended, so the next call starts after it.
    co_await saving;
    co_return SetResult::done();
}

QStringList GSettingsDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders(m_profile.picturesFolder);
}

} // namespace Platform
