#pragma once

#include "Model/Piece.h"
#include "UI/Design/InterfaceClock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SkyContext;
class WallpaperService;

// The line under a shelf card's title: which weather, season, moment or
// position the scene shows right now, "Animée" for a plain loop, nothing
// otherwise; and the card's accessible name.
class ShelfSubtitle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY wallpaperChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    // changes whenever the subtitles may read differently
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using QObject::QObject;

    static std::optional<QString> subtitle(const Piece &piece, const SkyContext &sky, const QDateTime &now);
    static QString accessibleName(const QString &title, bool isCurrent);

    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    int revision() const { return m_revision; }

    // Empty when the card has no subtitle.
    Q_INVOKABLE QString text(const QVariant &piece) const;
    Q_INVOKABLE QString accessibleText(const QString &title, bool isCurrent) const
    {
        return accessibleName(title, isCurrent);
    }

Q_SIGNALS:
    void wallpaperChanged();
    void clockChanged();
    void revisionChanged();

private:
    static std::optional<QString> subtitleLine(const Piece &piece, const SkyContext &sky, const QDateTime &now);
    void bump();

    QPointer<WallpaperService> m_wallpaper;
    QPointer<InterfaceClock> m_clock;
    int m_revision = 0;
    QList<QMetaObject::Connection> m_watch;
};
