#pragma once

#include "Model/Piece.h"
#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Catalog;
class HomeModel;
class SkyContext;
class WallpaperService;
namespace Platform {
class ClockTimer;
}

// Brings in the background the stills of the shelf neighbours of the scene
// the hero shows (next, previous, two after, two before), so that stepping
// along the shelf finds them on disk. A prefetch waits a quarter of a second
// first, so that one replaced by a quick step downloads nothing.
class NeighborPrefetcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_MOC_INCLUDE("UI/Home/HomeModel.h")
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(HomeModel *home READ home WRITE setHome NOTIFY servicesChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY servicesChanged)

public:
    static constexpr std::chrono::milliseconds wait{250};

    using QObject::QObject;
    ~NeighborPrefetcher() override;

    // The stills to fetch around `id`, each once: those not on disk whose
    // remote twin `isRemote` knows.
    static QList<QUrl> files(const QList<Piece> &shelf, const QString &id, const SkyContext &sky, const QDateTime &now,
                             const std::function<bool(const QUrl &)> &isRemote);

    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    HomeModel *home() const;
    void setHome(HomeModel *home);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);

    // Replaces the waiting prefetch when there is something to fetch;
    // otherwise leaves a running one alone.
    void schedule(const QList<Piece> &shelf, const Piece &piece);
    Q_INVOKABLE void scheduleAround(const QVariant &piece);
    // The page went away: a prefetch still waiting downloads nothing.
    Q_INVOKABLE void cancel();
    bool isWaiting() const;

Q_SIGNALS:
    void servicesChanged();

private:
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<HomeModel> m_home;
    QPointer<InterfaceClock> m_clock;
    QPointer<Platform::ClockTimer> m_timer;
    QList<QUrl> m_pending;
};
