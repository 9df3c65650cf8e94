#pragma once

#include "Model/ScreenState.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Catalog;
class WallpaperService;

// What the home page shows when it has no scene: a skeleton while the first
// catalogue is read, the unavailable view when that failed, a card for a
// wallpaper of another catalogue, or the welcome card.
class EmptyPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    // "loading", "unavailable", "orphan" or "welcome"
    Q_PROPERTY(QString kind READ kindName NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString orphanTitle READ orphanTitle NOTIFY changed)
    Q_PROPERTY(bool randomEnabled READ randomEnabled NOTIFY changed)

public:
    enum class Kind { loading, unavailable, orphan, welcome };
    Q_ENUM(Kind)

    using QObject::QObject;

    static Kind kind(bool isLoading, bool hasPieces, const std::optional<QString> &lastError, bool orphan,
                     const std::optional<QString> &appliedFileName);
    // The recorded still of the first display by identifier, without its
    // extension and with every "-5k" taken out.
    static std::optional<QString> appliedFileName(const QHash<QString, ScreenState> &states);
    static QString orphanTitle(const QString &fileName);

    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);

    Kind kind() const;
    QString kindName() const;
    QString error() const;
    QString orphanTitle() const;
    // Only with scenes to choose from, on both cards.
    bool randomEnabled() const;

    // Poses a random scene other than the posted one; not awaited.
    Q_INVOKABLE void random();

Q_SIGNALS:
    void servicesChanged();
    void changed();

private:
    void watch();

    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QList<QMetaObject::Connection> m_watch;
};
