#pragma once

#include "Model/Piece.h"
#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SkyContext;
class WallpaperService;

// The line of small words above the home caption's title: whether the
// scene is the one on the desktop, its living state and the sky (a link to
// the day), an invitation to switch the sun and weather on while the place
// is unknown, and on how many displays the scene is posed.
class KickerRowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY wallpaperChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(QString place READ place NOTIFY rowChanged)
    Q_PROPERTY(QString line READ line NOTIFY rowChanged)
    Q_PROPERTY(bool showsLocationLink READ showsLocationLink NOTIFY rowChanged)
    // empty with one display or none
    Q_PROPERTY(QString screens READ screens NOTIFY rowChanged)

public:
    using QObject::QObject;

    // The engine's living-state label alone when it gives one; else the
    // moment in force of the base series (re-timed, not capitalised), or
    // "animée"/"immobile" for a loop, then the sky line, joined by " · ".
    static QString line(const Piece &piece, const std::optional<QString> &livingLabel, bool animateLoops,
                        const SkyContext &sky, const QString &skyLine, const QDateTime &now);
    static QString place(bool onDesktop);
    static QString screens(int count);

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);

    QString place() const;
    QString line() const;
    bool showsLocationLink() const;
    QString screens() const;

    // Asks for the location (the system's settings when it was refused).
    Q_INVOKABLE void requestLocation();
    Q_INVOKABLE void refresh() { Q_EMIT rowChanged(); }

Q_SIGNALS:
    void pieceChanged();
    void wallpaperChanged();
    void clockChanged();
    void rowChanged();

private:
    std::optional<Piece> m_piece;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<InterfaceClock> m_clock;
    QList<QMetaObject::Connection> m_watch;
};
