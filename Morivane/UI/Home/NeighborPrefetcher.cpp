/*
 * Picks the stills around one piece of the shelf and hands them to the catalogue's downloader
 * after a delay. Scheduling fills m_pending and starts a single timer; when it fires, the list is
 * moved out and fetched, so a list replaced or cleared in the meantime is never requested. The
 * catalogue, the service and the home model are held weakly and checked again before use.
 */
#include "UI/Home/NeighborPrefetcher.h"

#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Home/HomeModel.h"

#include <QFileInfo>

#include <utility>

NeighborPrefetcher::~NeighborPrefetcher() = default;

QList<QUrl> NeighborPrefetcher::files(const QList<Piece> &shelf, const QString &id, const SkyContext &sky,
                                      const QDateTime &now, const std::function<bool(const QUrl &)> &isRemote)
{
    const auto n = int(shelf.size());
    const auto at = std::find_if(shelf.begin(), shelf.end(), [&](const Piece &p) { return p.id == id; });
    if (n < 2 || at == shelf.end())
        return {};
    const int i = int(at - shelf.begin());
    QList<QUrl> list;
    // The order is the download priority. In a shelf of 5 at index 0 the places are 1, 4, 2 and 3;
    // in a shelf of 3 they are 1, 2, 2 and 1, and the list check drops the repeats.
    for (const int offset : {1, -1, 2, -2}) {
        // The remainder keeps the sign in C++, hence the second one: for -2 in 5, -2 + 5 gives 3.
        const int j = ((i + offset) % n + n) % n;
        const auto url = shelf.at(j).activeStillURL(sky, std::nullopt, now);
        if (QFileInfo::exists(url.toLocalFile()) || !isRemote(url) || list.contains(url))
            continue;
        list << url;
    }
    return list;
}

Catalog *NeighborPrefetcher::catalog() const
{
    return m_catalog;
}

void NeighborPrefetcher::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT servicesChanged();
}

WallpaperService *NeighborPrefetcher::wallpaper() const
{
    return m_wallpaper;
}

void NeighborPrefetcher::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    Q_EMIT servicesChanged();
}

HomeModel *NeighborPrefetcher::home() const
{
    return m_home;
}

void NeighborPrefetcher::setHome(HomeModel *home)
{
    if (m_home == home)
        return;
    m_home = home;
    Q_EMIT servicesChanged();
}

void NeighborPrefetcher::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    // The timer belongs to the former clock. Deleting it stops the wait and empties the QPointer,
    // so the next schedule creates one from the new clock.
    delete m_timer;
    Q_EMIT servicesChanged();
}

void NeighborPrefetcher::schedule(const QList<Piece> &shelf, const Piece &piece)
{
    if (!m_catalog || !m_wallpaper || !m_wallpaper->weather())
        return;
    auto &clock = m_clock ? m_clock->clock() : Platform::Clock::current();
    QPointer<Downloader> downloader = &m_catalog->downloader();
    const auto list = files(shelf, piece.id, *m_wallpaper->weather(), clock.now(),
                            [&](const QUrl &url) { return downloader->isRemote(url); });
    if (list.isEmpty())
        return;
    m_pending = list;
    if (!m_timer) {
        m_timer = clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
        // The callback reads m_pending when it fires, not when it is connected, so the one timer
        // serves every later list.
        connect(m_timer, &Platform::ClockTimer::timeout, this, [this] {
            if (!m_catalog || m_pending.isEmpty())
                return;
            // a failure is ignored: the hero fetches what it needs itself
            auto ensuring = m_catalog->downloader().ensure(std::exchange(m_pending, {}));
            Q_UNUSED(ensuring)
        });
    }
    m_timer->start(wait);
}

void NeighborPrefetcher::scheduleAround(const QVariant &piece)
{
    if (m_home && piece.canConvert<Piece>())
        schedule(m_home->shelfPieces(), piece.value<Piece>());
}

void NeighborPrefetcher::cancel()
{
    if (m_timer)
        m_timer->stop();
    // isWaiting depends on the timer alone; the list is emptied too so that no stale one remains.
    m_pending.clear();
}

bool NeighborPrefetcher::isWaiting() const
{
    return m_timer && m_timer->isActive();
}
