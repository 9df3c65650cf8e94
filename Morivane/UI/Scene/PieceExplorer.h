#pragma once

#include "Model/Piece.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class WeatherService;

namespace Platform {
class Clock;
}

// The scene page's state: the scene's variant being explored (weather,
// moment or position, season) apart from the real sky, following the sky
// component by component until the user chooses that component; stepping
// the moments of a series; pinning the explored variant on the desktop and
// going back to the real sky; and loading the explored variant's still, loop
// and download text. The page sets `wallpaper`, `catalog`, `mixer` and the
// scene, calls `appear` and `disappear`, and draws what it reads here.
class PieceExplorer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // the scene, by its identifier in the catalogue
    Q_PROPERTY(QString pieceID READ pieceID WRITE setPieceID NOTIFY pieceChanged)
    Q_PROPERTY(QString initialPosition READ initialPositionText WRITE setInitialPositionText NOTIFY pieceChanged)
    Q_PROPERTY(QString title READ title NOTIFY pieceChanged)
    Q_PROPERTY(bool hasPiece READ hasPiece NOTIFY pieceChanged)

    Q_PROPERTY(QImage preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(QUrl stateLoop READ stateLoopValue NOTIFY changed)
    Q_PROPERTY(bool loopPaused READ loopPaused WRITE setLoopPaused NOTIFY changed)
    Q_PROPERTY(QString previewWeather READ previewWeatherWord NOTIFY changed)
    Q_PROPERTY(QString previewPosition READ previewPosition NOTIFY changed)
    Q_PROPERTY(QString previewSeason READ previewSeasonWord NOTIFY changed)
    Q_PROPERTY(QString hoveredPosition READ hoveredPositionText WRITE setHoveredPositionText NOTIFY changed)
    Q_PROPERTY(QString hoveredWeather READ hoveredWeatherWord WRITE setHoveredWeatherWord NOTIFY changed)
    Q_PROPERTY(bool forceOnDesktop READ forceOnDesktop NOTIFY changed)
    Q_PROPERTY(bool isDownloadingPreview READ isDownloadingPreview NOTIFY changed)
    Q_PROPERTY(bool isManualWeather READ isManualWeather NOTIFY changed)
    Q_PROPERTY(bool isManualPosition READ isManualPosition NOTIFY changed)
    Q_PROPERTY(bool isManualSeason READ isManualSeason NOTIFY changed)
    Q_PROPERTY(bool isExploringManualState READ isExploringManualState NOTIFY changed)
    Q_PROPERTY(QString factsMissing READ factsMissingText NOTIFY changed)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY changed)
    Q_PROPERTY(bool isPlainLoop READ isPlainLoop NOTIFY pieceChanged)
    Q_PROPERTY(bool isAnimated READ isAnimated NOTIFY pieceChanged)
    Q_PROPERTY(bool hasSceneCard READ hasSceneCard NOTIFY pieceChanged)
    Q_PROPERTY(QString previewKey READ previewKey NOTIFY changed)
    Q_PROPERTY(bool hasPreviousMoment READ hasPreviousMoment NOTIFY changed)
    Q_PROPERTY(bool hasNextMoment READ hasNextMoment NOTIFY changed)
    // "Moment précédent : aurore (←)" and the like; empty without a neighbour
    Q_PROPERTY(QString previousMomentTip READ previousMomentTip NOTIFY changed)
    Q_PROPERTY(QString nextMomentTip READ nextMomentTip NOTIFY changed)
    Q_PROPERTY(QString previousMomentLabel READ previousMomentLabel NOTIFY changed)
    Q_PROPERTY(QString nextMomentLabel READ nextMomentLabel NOTIFY changed)
    // The series of the explored season: name, title and the still of each
    // moment in the explored weather.
    Q_PROPERTY(QVariantList momentChoices READ momentChoices NOTIFY changed)
    Q_PROPERTY(qreal captionMaxWidth READ captionMaxWidth CONSTANT)
    // The variant panel's note row and pin control.
    Q_PROPERTY(QString stateNote READ stateNote NOTIFY changed)
    // "none", "pin" or "pinned"
    Q_PROPERTY(QString pinMode READ pinMode NOTIFY changed)
    Q_PROPERTY(bool isLiving READ isLiving NOTIFY pieceChanged)
    Q_PROPERTY(bool hasSeries READ hasSeries NOTIFY pieceChanged)
    Q_PROPERTY(QString pinTitle READ pinTitle NOTIFY changed)
    Q_PROPERTY(QVariantList seasonPills READ seasonPills NOTIFY changed)
    Q_PROPERTY(QVariantList weatherPills READ weatherPills NOTIFY changed)
    Q_PROPERTY(bool showsRealSkyReset READ showsRealSkyReset NOTIFY changed)

public:
    // What the note row offers: nothing, pinning the explored state, or
    // leaving the pinned state.
    enum class PinControl { none, pin, pinned };

    struct Facts
    {
        std::optional<QString> missing;
        friend bool operator==(const Facts &, const Facts &) = default;
    };

    // For the interface: the application's clock.
    explicit PieceExplorer(QObject *parent = nullptr);
    explicit PieceExplorer(Platform::Clock &clock, QObject *parent = nullptr);
    ~PieceExplorer() override;

    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    const std::optional<Piece> &piece() const { return m_piece; }
    void setPiece(std::optional<Piece> piece, std::optional<QString> initialPosition = std::nullopt);
    QString pieceID() const { return m_piece ? m_piece->id : m_pieceID; }
    void setPieceID(const QString &id);
    std::optional<QString> initialPosition() const { return m_initialPosition; }
    QString initialPositionText() const { return m_initialPosition.value_or(QString()); }
    void setInitialPositionText(const QString &position);
    QString title() const { return m_piece ? m_piece->title : QString(); }
    bool hasPiece() const { return m_piece.has_value(); }

    // State
    QImage preview() const { return m_preview.value_or(QImage()); }
    bool hasPreview() const { return m_preview.has_value() && !m_preview->isNull(); }
    std::optional<QUrl> readyLoopURL() const { return m_readyLoopURL; }
    Facts facts() const { return m_facts; }
    QString factsMissingText() const { return m_facts.missing.value_or(QString()); }
    Weather previewWeather() const { return m_previewWeather; }
    QString previewWeatherWord() const;
    QString previewPosition() const { return m_previewPosition; }
    Season previewSeason() const { return m_previewSeason; }
    QString previewSeasonWord() const;
    std::optional<QString> hoveredPosition() const { return m_hoveredPosition; }
    QString hoveredPositionText() const { return m_hoveredPosition.value_or(QString()); }
    void setHoveredPosition(std::optional<QString> position);
    void setHoveredPositionText(const QString &position);
    std::optional<Weather> hoveredWeather() const { return m_hoveredWeather; }
    QString hoveredWeatherWord() const;
    void setHoveredWeather(std::optional<Weather> weather);
    void setHoveredWeatherWord(const QString &word);
    bool forceOnDesktop() const { return m_forceOnDesktop; }
    bool isDownloadingPreview() const { return m_isDownloadingPreview; }
    bool isManualWeather() const { return m_isManualWeather; }
    bool isManualPosition() const { return m_isManualPosition; }
    bool isManualSeason() const { return m_isManualSeason; }
    bool loopPaused() const { return m_loopPaused; }
    void setLoopPaused(bool paused);

    // The choices of the variant panel: each sets its manual flag, then the
    // change rules keep the explored state one the scene has a still for and,
    // while pinned on the posted scene, force it on the sky at once.
    void chooseWeather(Weather weather);
    Q_INVOKABLE void choosePosition(const QString &position);
    void chooseSeason(Season season);
    Q_INVOKABLE void chooseWeatherWord(const QString &word);
    Q_INVOKABLE void chooseSeasonWord(const QString &word);

    // Variant panel
    // Whether the scene has a still for that weather at that position (clear
    // weather always has: the base still covers it).
    bool hasState(Weather weather, const QString &position) const;
    Q_INVOKABLE bool hasStateWord(const QString &weather, const QString &position) const;
    QString stateNote() const;
    std::optional<QString> dayOnlyNote() const;
    QString seriesNote() const;
    PinControl pinControl() const;
    QString pinMode() const;
    bool isLiving() const { return m_piece && m_piece->isLiving(); }
    bool hasSeries() const { return m_piece && m_piece->hasSeries(); }
    // "Figer « pluie · coucher de soleil »"
    QString pinTitle() const;
    bool showsRealSkyReset() const { return isExploringManualState() || m_forceOnDesktop; }
    // {season, title, chosen, shown (the season the scene shows today)} per choice
    QVariantList seasonPills() const;
    // {weather, title, symbol, chosen} for clair and each weather the scene shows
    QVariantList weatherPills() const;
    // The weather pill's hover: a preview only where the scene has a still.
    Q_INVOKABLE void hoverWeather(const QString &word, bool entered);

    // Derived values
    bool isCurrent() const;
    bool isPlainLoop() const;
    bool isAnimated() const { return m_piece && m_piece->isAnimated(); }
    bool hasSceneCard() const { return m_piece && (m_piece->hasSeries() || m_piece->isLiving()); }
    Weather effectiveWeather() const { return m_hoveredWeather.value_or(m_previewWeather); }
    QString effectivePosition() const { return m_hoveredPosition.value_or(m_previewPosition); }
    DayMoment previewMoment() const { return dayMomentFromPosition(effectivePosition()); }
    bool isExploringManualState() const { return m_isManualWeather || m_isManualPosition || m_isManualSeason; }
    QList<Piece::Moment> seriesMoments() const;
    QString currentSeriesMoment() const;
    std::optional<Piece::Moment> neighborMoment(int step) const;
    std::optional<Piece::Moment> previousMoment() const { return neighborMoment(-1); }
    std::optional<Piece::Moment> nextMoment() const { return neighborMoment(1); }
    bool hasPreviousMoment() const { return previousMoment().has_value(); }
    bool hasNextMoment() const { return nextMoment().has_value(); }
    QString previousMomentTip() const;
    QString nextMomentTip() const;
    QString previousMomentLabel() const;
    QString nextMomentLabel() const;
    QList<Season> seasonChoices() const;
    QVariantList momentChoices() const;
    std::optional<QUrl> candidateLoopURL() const;
    std::optional<QUrl> stateLoop() const;
    QUrl stateLoopValue() const { return stateLoop().value_or(QUrl()); }
    QString previewKey() const;
    std::optional<QUrl> previewURL() const;
    QString prefetchKey() const;

    // The following rules.
    Weather followedWeather(Weather sky) const;
    Season followedSeason(Season sky) const;
    QString followedPosition() const;

    // Operations
    Q_INVOKABLE void stepMoment(int offset);
    Q_INVOKABLE void resetToRealSky();
    QCoro::Task<> pinCurrentExploredStateOnDesktop();
    Q_INVOKABLE void pin();
    // The page came into view (the start-up task and the loading start) and went away.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_shown; }

    // Loading
    QCoro::Task<> loadPreview();
    QCoro::Task<> loadFacts();
    QCoro::Task<> prefetchSeries();
    // The start-up task's run, for the tests to await.
    QCoro::Task<> start();

    // The panel's arrangement: caption and scene card side by side when both
    // fit the panel's inner width, else the card under the caption.
    Q_INVOKABLE static bool sideBySide(qreal innerWidth, qreal captionWidth, qreal cardWidth, bool hasCard);
    static constexpr qreal kCaptionMaxWidth = 720;
    qreal captionMaxWidth() const { return kCaptionMaxWidth; }

    // The text about the bytes still to download.
    static QString missingText(qint64 bytes);

Q_SIGNALS:
    void servicesChanged();
    void reduceMotionChanged();
    void pieceChanged();
    void previewChanged();
    void changed();

private:
    WeatherService *sky() const;
    QDateTime now() const;
    void stateChanged();
    void restartTasks(bool force);
    void onSkyChanged();
    void setPreview(std::optional<QImage> image);
    void setDownloading(bool downloading);
    bool onDisk(const QUrl &file) const;
    bool isRemote(const QUrl &file) const;
    void postInfo(const QString &text);
    void postError(const QString &text);
    void resolvePiece();
    // The rules after the explored values changed, in the order the user's
    // change ran them.
    void runChangeRules(bool seasonChanged, bool weatherChanged, bool positionChanged);
    void forceExploredState();

    Platform::Clock &m_clock;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QPointer<AudioMixer> m_mixer;
    bool m_reduceMotion = false;

    QString m_pieceID;
    std::optional<Piece> m_piece;
    std::optional<QString> m_initialPosition;

    std::optional<QImage> m_preview;
    std::optional<QUrl> m_readyLoopURL;
    Facts m_facts;
    Weather m_previewWeather = Weather::clair;
    QString m_previewPosition = QStringLiteral("jour");
    Season m_previewSeason = Season::ete;
    std::optional<QString> m_hoveredPosition;
    std::optional<Weather> m_hoveredWeather;
    bool m_forceOnDesktop = false;
    bool m_isDownloadingPreview = false;
    bool m_isManualWeather = false;
    bool m_isManualPosition = false;
    bool m_isManualSeason = false;
    bool m_loopPaused = false;
    bool m_pinning = false;

    bool m_shown = false;
    quint64 m_startGeneration = 0;
    quint64 m_previewGeneration = 0;
    quint64 m_prefetchGeneration = 0;
    QString m_runningPreviewKey;
    QString m_runningPrefetchKey;
    // the sky values last seen, so that the handlers run on changes only
    Weather m_seenWeather = Weather::clair;
    QString m_seenPosition;
    Season m_seenSeason = Season::ete;
    QMetaObject::Connection m_skyConnection;
};
