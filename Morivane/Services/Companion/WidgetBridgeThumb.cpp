/*
 * Keeps the widget's picture file in step with the scene to show. considerThumb works out a key
 * for the wanted picture and leaves the job in m_thumbWanted; runThumbs, which m_thumbRunning
 * limits to one at a time, finds the source picture, encodes it on the image pool and writes it.
 * Since a wait lets considerThumb replace or clear the wanted job, the loop compares keys after
 * it. Old sound pictures are removed from the shared folder separately.
 */
#include "Services/Companion/WidgetBridge.h"

#include "Foundation/Log.h"
#include "Platform/Clock.h"
#include "Platform/WidgetCenter.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Foundation/WorkerPool.h"
#include "Shared/SharedFiles.h"
#include "Platform/PoolRun.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPointer>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

std::optional<QByteArray> WidgetBridge::encodeJPEG(const QString &source, int width)
{
    const auto picture = Thumbnails::image(QUrl::fromLocalFile(source), width);
    if (!picture)
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(thumbQuality);
    if (!writer.write(*picture))
        return std::nullopt;
    return bytes;
}

QCoro::Task<bool> WidgetBridge::writeJPEG(QString source, QString destination, int width)
{
    auto writing = Platform::runOn(WorkerPool::images(), [source, destination, width] {
        const auto bytes = encodeJPEG(source, width);
        // writeAtomically gives back something that tests true on failure, hence the negation:
        // true here means encoded and in place.
        return bytes && !SharedFiles::writeAtomically(destination, *bytes);
    });
    co_return co_await std::move(writing);
}

void WidgetBridge::purgeLegacySoundImages()
{
    const auto container = WidgetSnapshot::container();
    if (!container)
        return;
    const QDir folder(*container);
    const auto names = folder.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto &name : names) {
        // Matches widget-sounds.json and, for example, widget-sound-rain.jpg; widget-thumb.jpg
        // stays.
        if (name == u"widget-sounds.json"
            || (name.startsWith(u"widget-sound-") && name.endsWith(u".jpg")))
            QFile::remove(folder.filePath(name));
    }
}

// The picture the widget should show: the posted scene's, else the backdrop
// scene's, as its still looks now.
void WidgetBridge::considerThumb(const std::optional<Piece> &posted)
{
    const auto piece = posted ? posted : m_wallpaper.backdropPiece(m_catalog);
    const auto sky = m_wallpaper.weather();
    if (!piece || !sky)
        return;
    const QUrl still = piece->activeStillURL(*sky, std::nullopt, m_clock.now());
    // The still's path is part of the key because one scene may have another still under another
    // sky or at another hour, which needs a new picture.
    const QString key = piece->id + QLatin1Char('#') + still.toLocalFile();
    // The file already shows this picture, so a job pending for another one is withdrawn;
    // otherwise runThumbs would overwrite it.
    if (key == m_lastThumbKey) {
        m_thumbWanted.reset();
        m_thumbRetry = false;
        return;
    }
    if (m_thumbWanted && m_thumbWanted->key == key)
        return;
    m_thumbWanted = ThumbJob{key, *piece, still};
    // A running loop sees the replaced job after its current wait and turns to it, so no second
    // one is started.
    if (m_thumbRunning)
        return;
    m_thumbRunning = true;
    runThumbs();
}

// One picture at a time; a picture made for a scene that is no longer the
// one wanted is dropped, and the key is recorded only once its picture is
// in place, so that one that could not be made is tried again.
QCoro::Task<> WidgetBridge::runThumbs()
{
    QPointer<WidgetBridge> self(this);
    while (m_thumbWanted) {
        const ThumbJob job = *m_thumbWanted;
        auto finding = Thumbnails::url(job.piece, job.still, &m_catalog.downloader());
        const auto cached = co_await std::move(finding);
        if (!self)
            co_return;
        if (!m_thumbWanted || m_thumbWanted->key != job.key)
            continue;
        const auto destination = WidgetSnapshot::thumbURL();
        // m_lastThumbKey stays as it was, so a later considerThumb for the same key queues it
        // again; break, unlike co_return, still clears m_thumbRunning.
        if (!cached || !destination) {
            m_thumbWanted.reset();
            m_thumbRetry = true;
            break;
        }
        const QString source = cached->toLocalFile();
        auto encoding = Platform::runOn(WorkerPool::images(),
                                          [source] { return encodeJPEG(source, thumbPixels); });
        const auto bytes = co_await std::move(encoding);
        if (!self)
            co_return;
        if (!m_thumbWanted || m_thumbWanted->key != job.key)
            continue;
        // Cleared before the signal: a job queued by a listener of thumbWritten is then kept, and
        // the loop goes round for it.
        m_thumbWanted.reset();
        const bool written = bytes && !SharedFiles::writeAtomically(destination->toLocalFile(), *bytes);
        m_thumbRetry = !written;
        if (written) {
            m_lastThumbKey = job.key;
            Q_EMIT thumbWritten();
        } else {
            qCDebug(lcBridge) << "widget-thumb.jpg non écrit pour" << job.key;
        }
        m_center.reloadAllTimelines();
    }
    m_thumbRunning = false;
}
