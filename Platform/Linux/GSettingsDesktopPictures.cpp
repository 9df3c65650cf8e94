#include "GSettingsDesktopPictures.h"

#include "DesktopPictureSupport.h"
#include "PictureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>

namespace Platform {

using DesktopPictureSupport::deviceArea;
using DesktopPictureSupport::displayKey;
using DesktopPictureSupport::refuse;
using DesktopPictureSupport::tr;

namespace {
constexpr int kTimeoutMs = 15000;
const QString kOptions = QStringLiteral("picture-options");

// GNOME's timed slideshows are XML files the desktop reads itself.
bool isSlideshow(const QString &path)
{
    return path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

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
            while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
                if (xml.isCharacters() && !xml.isWhitespace() && largest < 0) {
                    still = xml.text().trimmed().toString();
                } else if (xml.isStartElement()) {
                    const auto attributes = xml.attributes();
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
    return QFileInfo(QFileInfo(path).absoluteDir(), still).absoluteFilePath();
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
            out += QString::fromUcs4(&*code, 1);
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

std::optional<QString> GSettingsDesktopPictures::get(const QString &schema, const QString &key, QString *error) const
{
    const auto program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) {
        if (error)
            *error = tr("programme gsettings introuvable");
        return std::nullopt;
    }
    QProcess process;
    process.start(program, {QStringLiteral("get"), schema, key});
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        if (error)
            *error = tr("lecture du réglage %1 impossible (%2)")
                         .arg(key, QString::fromUtf8(process.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return parseGVariantString(QString::fromUtf8(process.readAllStandardOutput()));
}

bool GSettingsDesktopPictures::set(const QString &schema, const QString &key, const QString &value, QString *error) const
{
    const auto program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) {
        if (error)
            *error = tr("programme gsettings introuvable");
        return false;
    }
    QProcess process;
    // the value is one argument in GVariant text form: a quoted string, never an option
    process.start(program, {QStringLiteral("set"), schema, key, gvariantString(value)});
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        if (error)
            *error = tr("réglage %1 refusé (%2)").arg(key, QString::fromUtf8(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

std::optional<QString> GSettingsDesktopPictures::shownValue() const
{
    auto key = m_profile.pictureKey;
    if (!m_profile.darkKey.isEmpty()) {
        const auto scheme = get(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), nullptr);
        if (scheme == QStringLiteral("prefer-dark"))
            key = m_profile.darkKey;
    }
    return get(m_profile.schema, key, nullptr);
}

QString GSettingsDesktopPictures::valueFor(const QString &path) const
{
    return m_profile.pictureKeyIsPath ? path : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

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

QList<DisplayInfo> GSettingsDesktopPictures::displaysWith(const DisplayInfo &display) const
{
    auto displays = m_layout ? m_layout() : QList<DisplayInfo>();
    const auto key = displayKey(display);
    if (std::none_of(displays.cbegin(), displays.cend(), [&](const DisplayInfo &d) { return displayKey(d) == key; }))
        displays.append(display);
    return displays;
}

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

std::optional<QUrl> GSettingsDesktopPictures::currentPicture(const DisplayInfo &display)
{
    QMutexLocker lock(&m_mutex);
    const auto value = shownValue();
    if (!value)
        return std::nullopt;
    if (const auto entry = m_memory.entry(displayKey(display)); entry && entry->shown == *value) {
        if (entry->area.isNull())
            return entry->file;
        // a composed picture is only right while the displays sit where they did
        if (spanStillFits(displaysWith(display), *value))
            return entry->file;
        return std::nullopt;
    }
    return urlFor(*value);
}

bool GSettingsDesktopPictures::setPicture(const QUrl &file, const DisplayInfo &display, QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (!DesktopPictureSupport::isLocalFile(file, error))
        return false;
    const auto source = file.toLocalFile();
    const bool slideshow = isSlideshow(source);
    if (slideshow && !QFileInfo::exists(source))
        return refuse(error, tr("fichier introuvable"));
    if (slideshow && !slideshowReadable(source))
        return refuse(error, tr("diaporama illisible"));

    QString reason;
    const auto shown = shownValue();
    const auto shownUrl = shown ? urlFor(*shown) : std::nullopt;
    const auto shownPath = shownUrl ? shownUrl->toLocalFile() : QString();

    // what every display is to show, as far as we know what the others show
    const auto displays = displaysWith(display);
    const auto key = displayKey(display);
    QList<QUrl> assigned;
    bool allSame = true;
    for (const auto &d : displays) {
        QUrl url;
        if (displayKey(d) == key)
            url = file;
        else if (const auto entry = m_memory.entry(displayKey(d)); entry && shown && entry->shown == *shown)
            url = entry->file;
        else if (shownUrl)
            url = *shownUrl;
        // a display whose picture is unknown simply takes the new one
        if (!url.isEmpty() && url != file)
            allSame = false;
        assigned.append(url.isEmpty() ? file : url);
    }

    const auto folder = m_memory.pictureFolder();
    QString path;
    QString options;
    if (allSame) {
        options = QStringLiteral("zoom");
        if (slideshow) {
            path = source;
            if (QFileInfo(source).absoluteFilePath() == QFileInfo(shownPath).absoluteFilePath()) {
                path = DesktopPictureSupport::freshPath(folder, QFileInfo(source).completeBaseName(), QStringLiteral("xml"));
                if (!QFile::copy(source, path))
                    return refuse(error, tr("copie impossible"));
            }
        } else {
            const auto prepared = DesktopPictureSupport::fileForDesktop(source, shownPath, folder, &reason);
            if (!prepared)
                return refuse(error, reason);
            path = *prepared;
        }
    } else {
        options = QStringLiteral("spanned");
        QRect bounds;
        for (const auto &d : displays)
            bounds = bounds.united(deviceArea(d));
        QImage canvas(bounds.size(), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            for (qsizetype i = 0; i < displays.size(); ++i) {
                const auto area = deviceArea(displays.at(i));
                const bool target = displayKey(displays.at(i)) == key;
                // a slideshow takes part with its still
                auto drawn = assigned.at(i).toLocalFile();
                QString pictureError = tr("diaporama illisible");
                if (isSlideshow(drawn))
                    drawn = slideshowStill(drawn);
                const auto picture = drawn.isEmpty() ? QImage() : PictureFile::readFilled(drawn, area.size(), &pictureError);
                if (picture.isNull() && target)
                    return refuse(error, pictureError);
                // another display's picture that cannot be read any more stays black
                if (!picture.isNull())
                    painter.drawImage(area.topLeft() - bounds.topLeft(), picture);
            }
        }
        path = DesktopPictureSupport::freshPath(folder, QStringLiteral("span"), QStringLiteral("jpg"));
        if (!PictureFile::writeJpeg(canvas, path, &reason))
            return refuse(error, reason);
    }

    const auto value = valueFor(path);
    const auto previousOptions = get(m_profile.schema, kOptions, nullptr);
    const bool ok = set(m_profile.schema, kOptions, options, &reason)
        && (m_profile.darkKey.isEmpty() || set(m_profile.schema, m_profile.darkKey, value, &reason))
        && set(m_profile.schema, m_profile.pictureKey, value, &reason);
    if (!ok) {
        if (previousOptions && previousOptions != options)
            set(m_profile.schema, kOptions, *previousOptions, nullptr);
        if (path.startsWith(folder + QLatin1Char('/')))
            QFile::remove(path);
        return refuse(error, reason);
    }
    if (!m_profile.lockSchema.isEmpty()) {
        // the lock screen follows; it failing does not undo the desktop
        set(m_profile.lockSchema, kOptions, options, nullptr);
        set(m_profile.lockSchema, QStringLiteral("picture-uri"), valueFor(path), nullptr);
    }

    m_memory.forgetAll();
    for (qsizetype i = 0; i < displays.size(); ++i) {
        const auto area = allSame ? QRect() : deviceArea(displays.at(i));
        m_memory.setEntry(displayKey(displays.at(i)), {assigned.at(i), value, area});
    }
    m_memory.save();
    m_memory.removeUnusedPictures();
    return true;
}

QStringList GSettingsDesktopPictures::systemPictureFolders() const
{
    return DesktopPictureSupport::pictureFolders(m_profile.picturesFolder);
}

} // namespace Platform
