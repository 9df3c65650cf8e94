/*
 * Turns the latest key into a picture: a new URL or size, or becoming active, goes through
 * restart() into load(), which fetches a remote file that is absent, decodes it on a worker pool
 * and publishes the image. Loads can overlap, so each takes a new m_generation number. One that
 * finds another number after a wait drops its result.
 */
#include "MomentThumbLoader.h"

#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

void MomentThumbLoader::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT keyChanged();
    restart();
}

void MomentThumbLoader::setMaxPixels(int pixels)
{
    if (pixels == m_maxPixels)
        return;
    m_maxPixels = pixels;
    Q_EMIT keyChanged();
    restart();
}

void MomentThumbLoader::setCatalog(Catalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    Q_EMIT catalogChanged();
}

void MomentThumbLoader::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active)
        restart();
    else
        ++m_generation; // leaving the screen ends the load
}

void MomentThumbLoader::restart()
{
    if (m_active && !m_url.isEmpty())
        load(); // runs on by itself
}

void MomentThumbLoader::setImage(const QImage &image)
{
    m_image = image;
    Q_EMIT imageChanged();
}

QCoro::Task<> MomentThumbLoader::load()
{
    // The loader can be destroyed while the coroutine is suspended, so after each wait self is
    // tested before any member is read.
    QPointer<MomentThumbLoader> self(this);
    const quint64 generation = ++m_generation;
    const QUrl url = m_url;
    const int maxPixels = m_maxPixels;
    const auto present = [&url] { return QFileInfo(url.toLocalFile()).isFile(); };
    if (!present()) {
        // Without a local file the old picture is cleared at once, even if the fetch then fails.
        setImage(QImage());
        if (m_catalog && m_catalog->downloader().isRemote(url)) {
            auto fetching = m_catalog->downloader().ensure({url});
            co_await std::move(fetching); // a failure is not reported: the file check decides
            if (!self)
                co_return;
        }
    }
    // Checks the disk again, since a fetch may have ended without the file.
    if (generation != m_generation || !present())
        co_return;
    auto decoding = Platform::runOn(WorkerPool::images(), [url, maxPixels] { return Thumbnails::image(url, maxPixels); });
    const auto image = co_await std::move(decoding);
    if (!self || generation != m_generation || !image)
        co_return;
    setImage(*image);
}
