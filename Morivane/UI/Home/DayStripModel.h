#pragma once

#include "Model/Piece.h"
#include "UI/Design/InterfaceClock.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class Catalog;
class SkyContext;
class WallpaperService;

// The day strip of the home caption: one segment per moment of the scene's
// series re-timed to the local sun, coloured by the sky of its hour, the
// moment in force and the time the next one starts, and the preview of a
// hovered moment: its still, downloaded first when it is missing, which the
// hero shows until the pointer leaves.
class DayStripModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY wallpaperChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(bool hasStrip READ hasStrip NOTIFY stripChanged)
    // each {color, now, hovered, name}
    Q_PROPERTY(QVariantList segments READ segments NOTIFY stripChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY stripChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY stripChanged)
    // the hovered moment's name, empty when none
    Q_PROPERTY(QString hoveredName READ hoveredName NOTIFY stripChanged)
    // the hovered moment's still ("image://scene/…"), empty when none has come
    Q_PROPERTY(QUrl preview READ preview NOTIFY previewChanged)

public:
    using QObject::QObject;
    ~DayStripModel() override;

    struct Segment
    {
        Piece::Moment moment;
        bool now = false;
        bool hovered = false;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    static QColor skyColor(double dayFraction);
    // The season's series re-timed from the sun at the place (untouched without one).
    static QList<Piece::Moment> shownMoments(const Piece &piece, const SkyContext &sky, const QDateTime &now);
    // "<Moment> jusqu'à <time of the next>", or the hovered moment's "· aperçu solaire".
    static QString caption(const std::optional<Piece::Frames> &frames, const std::optional<Piece::Moment> &hovered);

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);

    QList<Segment> segmentList() const;
    bool hasStrip() const;
    QVariantList segments() const;
    QString caption() const;
    bool hovering() const { return m_hovered.has_value(); }
    std::optional<Piece::Moment> hoveredMoment() const { return m_hovered; }
    QString hoveredName() const { return m_hovered ? m_hovered->name : QString(); }
    QUrl preview() const { return m_preview; }

    // The pointer entered or left the segment at `index`. A leave ends the
    // preview only when that segment is still the hovered one, so the late
    // leave of a neighbour never ends the new preview.
    Q_INVOKABLE void enter(int index);
    Q_INVOKABLE void leave(int index);
    Q_INVOKABLE void clearHoveredMoment();
    // Redraws with the time of now (the page's minute tick).
    Q_INVOKABLE void refresh() { Q_EMIT stripChanged(); }

Q_SIGNALS:
    void pieceChanged();
    void catalogChanged();
    void wallpaperChanged();
    void clockChanged();
    void stripChanged();
    void previewChanged();

private:
    QDateTime now() const;
    QCoro::Task<> load(quint64 generation, Piece::Moment moment);
    void showPreview(const QImage &image);

    std::optional<Piece> m_piece;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<InterfaceClock> m_clock;
    std::optional<Piece::Moment> m_hovered;
    int m_hoveredIndex = -1;
    QUrl m_preview;
    quint64 m_generation = 0;
    QMetaObject::Connection m_skyWatch;
};
