#pragma once

#include "Model/ApplyPhase.h"
#include "Model/Notice.h"
#include "Model/Piece.h"
#include "Model/ScreenState.h"
#include "Services/Catalog/DynamicHEIC.h"
#include "Foundation/SerialQueue.h"

#include "Platform/Clock.h"
#include "Platform/Displays.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class Catalog;
class Defaults;
class DesktopArtworkOverlayWindow;
class DesktopTryOn;
class DesktopVideoService;
class Downloader;
class NotificationService;
class SaverHandOff;
class WeatherService;

namespace Platform {
class ClockTimer;
class DesktopPictures;
class DesktopWindows;
class DisplaySleep;
class HeicWriter;
class LocationProvider;
class MotionPreference;
class PowerSource;
class SleepMonitor;
class VideoLoopers;
}

// The wallpaper engine: poses scenes on the displays as desktop pictures,
// generated time-of-day images and desktop video loops, remembers per display
// what it posed and what the display showed before, and keeps that in the
// settings ("appliedStates", "previousDesktop", "currentPiece"). Every change
// of the desktop runs on one serial chain, one after another. It owns the sky
// context and the desktop video layer. Lives on the main thread.
class WallpaperService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap states READ statesValue NOTIFY statesChanged)
    Q_PROPERTY(QString currentPieceID READ currentPieceIDText NOTIFY currentPieceIDChanged)
    Q_PROPERTY(QVariant currentPiece READ currentPieceValue NOTIFY currentPieceChanged)
    Q_PROPERTY(QVariant notice READ noticeValue NOTIFY noticeChanged)
    Q_PROPERTY(QString applyingPieceID READ applyingPieceIDText NOTIFY applyingPieceIDChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY applyingPieceIDChanged)
    Q_PROPERTY(QVariant applyPhase READ applyPhaseValue NOTIFY applyPhaseChanged)
    Q_PROPERTY(bool animateLoops READ animateLoops WRITE setAnimateLoops NOTIFY animateLoopsChanged)
    Q_PROPERTY(bool bareDesktop READ bareDesktop WRITE setBareDesktop NOTIFY bareDesktopChanged)
    Q_PROPERTY(int userApplies READ userApplies NOTIFY userAppliesChanged)
    Q_PROPERTY(bool needsInitialPose READ needsInitialPose WRITE setNeedsInitialPose NOTIFY needsInitialPoseChanged)
    Q_PROPERTY(bool wakeReapplySuppressed READ wakeReapplySuppressed WRITE setWakeReapplySuppressed
                   NOTIFY wakeReapplySuppressedChanged)
    Q_PROPERTY(QString livingStateLabel READ livingStateLabelText NOTIFY summaryChanged)
    Q_PROPERTY(int appliedScreenCount READ appliedScreenCount NOTIFY summaryChanged)
    Q_PROPERTY(bool currentPieceIsOrphan READ currentPieceIsOrphan NOTIFY summaryChanged)
    Q_PROPERTY(bool isSaverInstalled READ isSaverInstalled NOTIFY saverInstalledChanged)
    Q_MOC_INCLUDE("Services/Wallpaper/DesktopVideoService.h")
    Q_MOC_INCLUDE("Services/Sky/WeatherService.h")
    Q_PROPERTY(DesktopVideoService *video READ video CONSTANT)
    Q_PROPERTY(WeatherService *weather READ weather CONSTANT)

public:
    using ApplyPhase = ::ApplyPhase;

    // A picture refused by the desktop on some displays: "Pose impossible sur "
    // then "<display> : <reason>" per display, joined by " ; ".
    struct SetError
    {
        QString message;
        friend bool operator==(const SetError &, const SetError &) = default;
    };

    // The engine's scene at one moment, which a try-on takes before it poses
    // and hands back to `restore(Snapshot)`.
    struct Snapshot
    {
        QHash<QString, ScreenState> states;
        std::optional<QString> currentPieceID;
        QHash<QString, Piece> pieces; // the posted pieces
        friend bool operator==(const Snapshot &, const Snapshot &) = default;
    };

    // The platform facilities the engine, its video layer and its sky context
    // use; each must outlive the engine.
    struct Facilities
    {
        Platform::Displays &displays;
        Platform::DesktopPictures &pictures;
        Platform::DesktopWindows &windows;
        Platform::VideoLoopers &loopers;
        Platform::MotionPreference &motion;
        Platform::PowerSource &power;
        Platform::DisplaySleep &displaySleep;
        Platform::SleepMonitor &sleep;
        Platform::LocationProvider *location; // none: the sky follows no place
        const Platform::HeicWriter &heic;
    };

    static constexpr std::chrono::milliseconds kInfoNoticeTime{4200};
    static constexpr std::chrono::milliseconds kErrorNoticeTime{9000};
    static constexpr std::chrono::milliseconds kPictureCrossfade{1200};
    // More missing bytes than this at the start of an apply bring a notification at its end.
    static constexpr qint64 kLongDownloadBytes = 200'000'000;
    static constexpr double kSeriesPurgeAgeSeconds = 259200;
    // A re-posing that is not forced runs only when more than this has passed since the last one.
    static constexpr std::chrono::milliseconds kReapplyThrottle{1000};
    // The displays are looked at again this long after their last change.
    static constexpr std::chrono::milliseconds kDisplayChangeWait{250};
    // The scenes posed when nothing ever was.
    static const QStringList fallbackSceneIDs;

    // Builds the video layer and the sky context, reads the saved state (and
    // migrates older forms, saving again when they changed) and starts the
    // sky context. `notifications`, `tryOn` and `saver` may be none; `tryOn`
    // and `saver` must outlive the engine.
    WallpaperService(Facilities facilities, Defaults &defaults, Platform::Clock &clock, Catalog &catalog,
                     NotificationService *notifications, DesktopTryOn *tryOn, SaverHandOff *saver,
                     QObject *parent = nullptr);
    // Releases what it holds; saves nothing and leaves the desktop as it is.
    ~WallpaperService() override;

    // Display identity: the display's UUID, else "screen-" and its number,
    // else its name. The forms without `displays` read the installed facility.
    static QString id(const Platform::DisplayInfo &display, const Platform::Displays &displays);
    static QString id(const Platform::DisplayInfo &display);
    // The UUID of the display with that number, when the system gives one.
    static std::optional<QString> displayUUID(quint32 number, const Platform::Displays &displays);
    static std::optional<QString> displayUUID(quint32 number);
    // The first connected display, in the system's order, with that identifier.
    static std::optional<Platform::DisplayInfo> screen(const QString &identifier, const Platform::Displays &displays);
    static std::optional<Platform::DisplayInfo> screen(const QString &identifier);

    // The distribution's desktop picture for a display with no usable earlier picture.
    static std::optional<QUrl> defaultDesktopPicture(const Platform::DesktopPictures &pictures);
    static std::optional<QUrl> defaultDesktopPicture();

    // Re-keys stored states saved under "screen-<number>" to the UUID of the
    // display connected with that number (`numbers`: "screen-N" → UUID); the
    // entry already under the UUID wins, other "screen-<digits>" keys are dropped.
    static QHash<QString, ScreenState> migrateScreenKeys(const QHash<QString, ScreenState> &stored,
                                                         const QHash<QString, QString> &numbers);
    // The loop artwork mode treats as playing and the displays that show it:
    // `preferred`, else the loop whose path sorts first; none when no display shows it.
    static std::optional<std::pair<QUrl, QSet<QString>>> loopChoice(const QHash<QString, ScreenState> &states,
                                                                    const std::optional<QUrl> &preferred);

    // State
    const QHash<QString, ScreenState> &states() const { return m_states; }
    std::optional<QString> currentPieceID() const { return m_currentPieceID; }
    std::optional<Piece> currentPiece() const { return m_currentPiece; }
    std::optional<Notice> notice() const { return m_notice; }
    std::optional<QString> applyingPieceID() const { return m_applyingPieceID; }
    // An apply of any piece runs.
    bool isApplying() const { return m_applyingPieceID.has_value(); }
    std::optional<ApplyPhase> applyPhase() const { return m_applyPhase; }
    bool animateLoops() const { return m_animateLoops; }
    // Stores the setting, hands the loops to the video layer again and tells the screen saver.
    void setAnimateLoops(bool animate);
    bool bareDesktop() const { return m_bareDesktop; }
    // Stores the setting and rebuilds the artwork overlays.
    void setBareDesktop(bool bare);
    int userApplies() const { return m_userApplies; }
    bool needsInitialPose() const { return m_needsInitialPose; }
    void setNeedsInitialPose(bool needs);
    bool wakeReapplySuppressed() const { return m_wakeReapplySuppressed; }
    void setWakeReapplySuppressed(bool suppressed);
    // The revision of the screen saver's last hand-off in this run.
    qint64 saverRevision() const;
    // The earlier picture of each display, by display identifier.
    const QHash<QString, QUrl> &previousDesktop() const { return m_previousDesktop; }
    DesktopVideoService *video() const { return m_video.get(); }
    WeatherService *weather() const { return m_weather.get(); }
    // The piece posed on that display, as it was posed.
    std::optional<Piece> postedPiece(const QString &screenID) const;

    // Notices: replaces the shown one; cleared after 4.2 s (info) or 9.0 s
    // (error) unless a newer one came meanwhile.
    void post(Notice::Kind kind, const QString &text);
    // Withdraws the notice at once; its pending clearing then leaves a
    // later notice alone.
    Q_INVOKABLE void clearNotice();

    // Poses `piece` on `screens` after every change already asked for, and
    // answers whether it was posed. Never fails: problems become the notice.
    QCoro::Task<bool> apply(Piece piece, QList<Platform::DisplayInfo> screens, Downloader *downloader, bool byUser);
    // The scene a random pose chose and whether it was posed.
    struct RandomPose
    {
        Piece piece;
        bool posed = false;
    };
    // Poses a random scene of the catalogue other than the current one on
    // every display; none when there is no other scene.
    QCoro::Task<std::optional<RandomPose>> applyRandom();
    // Takes the scene off every display and puts the earlier pictures back,
    // after every change already asked for.
    QCoro::Task<> remove();

    // Sets the picture on each listed display that does not already show it,
    // one after another, each with a crossfade from its old picture.
    QCoro::Task<std::optional<SetError>> set(QUrl url, QList<Platform::DisplayInfo> screens);
    // Records each display's current picture, unless one is recorded already
    // or the picture is the engine's own.
    QCoro::Task<> rememberPreviousDesktop(QList<Platform::DisplayInfo> screens);
    // Whether the engine posted or made that picture.
    bool isOurs(const QUrl &url) const;
    // Artwork mode on or off, when something is posted, with a notice.
    Q_INVOKABLE void toggleBareDesktop();
    // Rebuilds the artwork overlays; `videoScreens` are the displays showing
    // a loop (worked out when not given).
    void refreshBareDesktop(const std::optional<QSet<QString>> &videoScreens = std::nullopt);
    // Hands the loop of each connected display to the video layer, then
    // rebuilds the overlays.
    void refreshVideo();

    // The generated time-of-day image of a series piece for the sky in force.
    QCoro::Task<DynamicHEIC::Result> seriesHEIC(Piece piece);

    // Launch restore and first pose
    // Poses again what each connected display showed when the application
    // last ran, one group of displays per scene, the current scene last; a
    // scene the catalogue no longer lists is looked for among `extra` (the
    // user's imports), then as the closest catalogue scene.
    QCoro::Task<> restore(Catalog &catalog, QList<Piece> extra);
    // Poses a first scene on every display when nothing is posed or being
    // posed; with an empty catalogue the pose stays owed (`needsInitialPose`).
    void requestInitialPose(Catalog &catalog);
    // The catalogue scene that best stands for one no longer listed under
    // `pieceID`: the one owning a file its displays were given, else one of
    // the same category with the same key or the same key without its
    // "-s<digits>" ending (only when a single one has it).
    static std::optional<Piece> closestPiece(const QString &pieceID, const QHash<QString, ScreenState> &states,
                                             const QList<Piece> &pieces);

    // Following the sky and the displays
    // Sets each display's file again (after renewing the time-of-day images
    // with `refreshSeries`); unless `force`, at most once a second.
    void reapply(bool refreshSeries, bool force);
    // Gives the current scene to the connected displays that have no state.
    void coverNewScreens();

    // Queries
    // The current scene as the pages see it: the catalogue's piece, else the one posed in this run.
    std::optional<Piece> postedPiece(const Catalog &catalog) const;
    // "<weather> · <moment>", with " (forcé)" while the user forces the sky;
    // none unless the current piece is living.
    std::optional<QString> livingStateLabel() const;
    // The connected displays that show the current scene (all posted ones when there is none).
    int appliedScreenCount() const;
    // A scene stays posed for which the engine holds no piece.
    bool currentPieceIsOrphan() const;
    // The displays connected now, in the system's order: where a pose from the pages goes.
    QList<Platform::DisplayInfo> connectedDisplays() const;
    // The scene behind the pages: the posted one, else a fallback scene, else the catalogue's first.
    std::optional<Piece> backdropPiece(const Catalog &catalog) const;
    Snapshot snapshot() const;
    // Puts a snapshot's scene back with the very files it names, after every
    // change already asked for; a snapshot of an empty desktop removes the scene.
    QCoro::Task<> restore(Snapshot snapshot);
    // A try-on ended without putting the desktop back: what the displays
    // show now is the user's own and is stored.
    void storeTriedScene();

    // Screen saver
    bool isSaverInstalled() const;
    // Installs the saver for the user; unless `silent`, says how it went.
    QCoro::Task<bool> installCompanionSaver(bool silent);
    // At start-up: replaces an installed saver older than the application's.
    QCoro::Task<> updateCompanionSaverIfNeeded();
    // Hands the first display's scene over to the screen saver.
    void syncSaverSnapshot();

Q_SIGNALS:
    void statesChanged();
    void currentPieceIDChanged();
    void currentPieceChanged();
    void noticeChanged();
    void applyingPieceIDChanged();
    void applyPhaseChanged();
    void animateLoopsChanged();
    void bareDesktopChanged();
    void userAppliesChanged();
    void needsInitialPoseChanged();
    void wakeReapplySuppressedChanged();
    // The screen saver's copy of the current scene is due (after each save,
    // a change of "animateLoops" or of the video layer's settings).
    void saverSyncRequested();
    // The label, the display count or the orphan flag may have changed.
    void summaryChanged();
    void saverInstalledChanged();

private:
    using FileChoice = std::variant<QUrl, QString>; // the file, or why there is none

    // State and persistence
    void loadPersisted();
    void persist();
    void connectSaver();
    void setStates(QHash<QString, ScreenState> states);
    void setState(const QString &screenID, const ScreenState &state);
    void setCurrentPieceID(std::optional<QString> id);
    void setCurrentPiece(std::optional<Piece> piece);
    void setNotice(std::optional<Notice> notice);
    void setApplyingPieceID(std::optional<QString> id);
    void setApplyPhase(std::optional<ApplyPhase> phase);
    void setUserApplies(int count);

    // Serial chain and loop choice
    QCoro::Task<> enqueue(SerialQueue::Job job);
    std::optional<QUrl> effectiveLoop(const Piece &piece) const;

    // Desktop pictures
    void remember(const Piece &piece);
    QCoro::Task<> buildOverlays(quint64 generation, QSet<QString> videoScreens);
    QCoro::Task<> performRemove();
    void displaysChanged();
    QCoro::Task<> restoreReturningDisplays(QStringList screenIDs);
    QString identifier(const Platform::DisplayInfo &display) const { return id(display, m_platform.displays); }

    // Following the sky and the displays
    void follow();
    void purgeOldSeriesImages();
    QCoro::Task<> performReapply(bool refreshSeries);
    void livingStateChanged();
    void livingStateChanged(const Piece &piece);
    QCoro::Task<> followSky(Piece piece);
    QList<Piece> livingPosted() const;
    void displaysSettled();

    // Launch restore and first pose
    QCoro::Task<> performRollBack(Snapshot snapshot);

    // Apply pipeline
    QCoro::Task<bool> performApply(Piece piece, QList<Platform::DisplayInfo> screens, QPointer<Downloader> downloader,
                                   bool byUser);
    QCoro::Task<FileChoice> desktopFile(Piece piece);
    static QCoro::Task<> prefetch(QPointer<Downloader> downloader, QList<QUrl> files);
    bool galleryWindowShown() const;
    bool applyFailed(const QString &message);
    // The files a pose of the scene needs before its picture is set: what
    // the sky in force asks for, its loop aside.
    QList<QUrl> filesBeforePicture(const Piece &piece) const;

    QString currentPieceIDText() const { return m_currentPieceID.value_or(QString()); }
    QString applyingPieceIDText() const { return m_applyingPieceID.value_or(QString()); }
    QVariantMap statesValue() const;
    QVariant currentPieceValue() const;
    QVariant noticeValue() const;
    QVariant applyPhaseValue() const;
    QString livingStateLabelText() const { return livingStateLabel().value_or(QString()); }

    Facilities m_platform;
    Defaults &m_defaults;
    Platform::Clock &m_clock;
    Catalog &m_catalog;
    QPointer<NotificationService> m_notifications;
    DesktopTryOn *m_tryOn;
    SaverHandOff *m_saver; // outlives the engine

    QHash<QString, ScreenState> m_states;
    std::optional<QString> m_currentPieceID;
    std::optional<Notice> m_notice;
    std::optional<QString> m_applyingPieceID;
    std::optional<ApplyPhase> m_applyPhase;
    QHash<QString, QUrl> m_previousDesktop;
    std::unique_ptr<DesktopVideoService> m_video;
    std::unique_ptr<WeatherService> m_weather;
    std::optional<Piece> m_currentPiece;
    bool m_animateLoops = true;
    bool m_bareDesktop = false;
    std::vector<std::unique_ptr<DesktopArtworkOverlayWindow>> m_artworkOverlays;
    bool m_wakeReapplySuppressed = false;
    quint64 m_overlayGeneration = 0; // a newer generation stops overlays still being made
    QPointer<Downloader> m_downloader;
    SerialQueue m_queue;
    QDateTime m_lastReapply; // invalid: long ago
    Platform::ClockTimer *m_displayChangeTimer = nullptr;
    bool m_needsInitialPose = false;
    QHash<QString, Piece> m_postedPieces;
    int m_userApplies = 0;
    int m_noticeToken = 0;
    QSet<QString> m_connected; // identifiers of the displays connected at the last look
};
