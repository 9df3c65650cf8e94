#pragma once

#include "Model/Coordinate.h"
#include "Model/Piece.h"
#include "Model/Season.h"
#include "Model/Weather.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class WeatherService;

namespace Platform {
class Clock;
class ClockTimer;
} // namespace Platform

// The "Ta journée" page's state: which layout, the hero's texts, the day's
// ruler for the width it is drawn at, the posted series' stops with the one in
// force, and the natural-evolution column. Every five minutes it reads the
// clock again, so that the marker, the moment in force and the day's sun move
// on a page left open (past midnight too). The page sets the services and the
// ruler's width and draws what it reads here.
class ScheduleModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(qreal rulerWidth READ rulerWidth WRITE setRulerWidth NOTIFY rulerChanged)

    // page and hero
    Q_PROPERTY(bool hasBackdrop READ hasBackdrop NOTIFY changed)
    Q_PROPERTY(bool hasPosted READ hasPosted NOTIFY changed)
    Q_PROPERTY(QString postedID READ postedID NOTIFY changed)
    Q_PROPERTY(QString kicker READ kicker NOTIFY changed)
    Q_PROPERTY(QString posedTitle READ posedTitle NOTIFY changed)
    Q_PROPERTY(bool hasSeries READ hasSeries NOTIFY changed)
    Q_PROPERTY(QString seriesID READ seriesID NOTIFY changed)
    Q_PROPERTY(QString exploreTitle READ exploreTitle NOTIFY changed)
    Q_PROPERTY(QString exploreTip READ exploreTip NOTIFY changed)
    Q_PROPERTY(QString placeLine READ placeLine NOTIFY changed)
    Q_PROPERTY(QString subtitleLine READ subtitleLine NOTIFY changed)

    // ruler
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(double nowFraction READ nowFraction NOTIFY changed)
    Q_PROPERTY(qreal markerX READ markerX NOTIFY rulerChanged)
    Q_PROPERTY(QString markerTime READ markerTime NOTIFY changed)
    Q_PROPERTY(QString markerSymbol READ markerSymbol NOTIFY changed)
    Q_PROPERTY(QString markerName READ markerName NOTIFY changed)
    Q_PROPERTY(bool hasSunDots READ hasSunDots NOTIFY changed)
    Q_PROPERTY(qreal sunriseX READ sunriseX NOTIFY rulerChanged)
    Q_PROPERTY(qreal sunsetX READ sunsetX NOTIFY rulerChanged)
    // {x, label} of the hour ticks 0, 6, 12, 18 and 24
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY rulerChanged)

    // stops
    // {name, title, time, url, current, accessibleName, tip, page}
    Q_PROPERTY(QVariantList stops READ stopList NOTIFY changed)
    Q_PROPERTY(QString currentMomentName READ currentMomentText NOTIFY changed)
    Q_PROPERTY(QString noSeriesText READ noSeriesText NOTIFY changed)

    // natural evolution
    Q_PROPERTY(bool hasCoordinate READ hasCoordinate NOTIFY changed)
    Q_PROPERTY(bool isSkyForced READ isSkyForced NOTIFY changed)
    Q_PROPERTY(QString evolutionStatus READ evolutionStatus NOTIFY changed)
    Q_PROPERTY(QString weatherSeasonLine READ weatherSeasonLine NOTIFY changed)

public:
    struct Stop
    {
        QString name;
        QString time;
        QUrl url;
        friend bool operator==(const Stop &, const Stop &) = default;
    };

    static constexpr std::chrono::seconds kTick{300};

    // For the interface: the application's clock.
    explicit ScheduleModel(QObject *parent = nullptr);
    explicit ScheduleModel(Platform::Clock &clock, const QTimeZone &zone = QTimeZone::systemTimeZone(),
                           QObject *parent = nullptr);
    ~ScheduleModel() override;

    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    qreal rulerWidth() const { return m_rulerWidth; }
    void setRulerWidth(qreal width);

    // Derived values
    bool hasBackdrop() const;
    std::optional<Piece> currentPiece() const;
    std::optional<Piece> seriesPiece() const;
    bool hasPosted() const { return currentPiece().has_value(); }
    QString postedID() const;
    QString kicker() const;
    QString posedTitle() const;
    bool hasSeries() const { return seriesPiece().has_value(); }
    QString seriesID() const;
    QString exploreTitle() const;
    QString exploreTip() const;
    std::optional<Coordinate> coordinate() const;
    QString placeLine() const;
    QString subtitleLine() const;

    QDateTime now() const { return m_now; }
    double nowFraction() const { return fraction(m_now, m_zone); }
    qreal markerX() const { return markerX(nowFraction(), m_rulerWidth); }
    QString markerTime() const { return clockText(m_now, m_zone); }
    QString markerSymbol() const;
    QString markerName() const;
    bool hasSunDots() const { return sunTimes().has_value(); }
    qreal sunriseX() const;
    qreal sunsetX() const;
    QVariantList ticks() const;

    QList<Piece::Moment> momentList() const;
    QList<Stop> stops() const;
    QVariantList stopList() const;
    std::optional<QString> currentMomentName() const;
    QString currentMomentText() const { return currentMomentName().value_or(QString()); }
    QString noSeriesText() const;

    bool hasCoordinate() const { return coordinate().has_value(); }
    bool isSkyForced() const;
    QString evolutionStatus() const;
    QString weatherSeasonLine() const;

    // Operations
    Q_INVOKABLE void requestLocation();
    // Back to the live weather, moment, season and position in one change.
    Q_INVOKABLE void useRealSky();
    // The clock read again, as the five-minute tick does.
    Q_INVOKABLE void tick();

    // Rules
    // (date − start of its day) / 24 h, unclamped: a long daylight-saving day passes 1.
    static double fraction(const QDateTime &date, const QTimeZone &zone);
    static QString rulerHourLabel(int hour, bool french);
    // The tick of an hour: 0 at the leading edge, 24 at the trailing one, the others centred.
    static qreal tickX(int hour, qreal width);
    static qreal markerX(double fraction, qreal width);
    // Hour and minute in the user's locale, with AM/PM where it uses them.
    static QString clockText(const QDateTime &at, const QTimeZone &zone);
    static QString placeLine(std::optional<Coordinate> place, const QDateTime &now, const QTimeZone &zone);
    static QString subtitleLine(std::optional<Coordinate> place, const QDateTime &now, const QTimeZone &zone,
                                Weather weather, std::optional<QString> temperature, Season season);
    static QList<Stop> stops(const Piece &series, const QList<Piece::Moment> &moments, Weather weather,
                             Season season);
    static std::optional<QString> currentMomentName(const QList<Piece::Moment> &moments, const QDateTime &at,
                                                    const QTimeZone &zone);

Q_SIGNALS:
    void servicesChanged();
    void changed();
    void rulerChanged();

private:
    WeatherService *weather() const;
    std::optional<std::pair<QDateTime, QDateTime>> sunTimes() const;
    void watch(QObject *service);
    void announce();

    Platform::Clock &m_clock;
    QTimeZone m_zone;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    qreal m_rulerWidth = 0;
    QDateTime m_now;
    Platform::ClockTimer *m_timer = nullptr;
};
