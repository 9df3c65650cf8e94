#pragma once

#include "Model/Piece.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/System/Appearance.h"
#include "Services/System/NotificationService.h"
#include "Services/System/StartupService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/InterfaceClock.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {
class ClockTimer;
}

// The first-run sheet: four steps (welcome, permissions, appearance and
// login, first scene and sound), what its buttons and keys do, and the
// scene it poses when it closes. Built anew for every showing, so each one
// starts at the welcome step with the default opening scene.
class OnboardingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(StartupService *startup READ startup WRITE setStartup NOTIFY servicesChanged)
    Q_PROPERTY(NotificationService *notifications READ notifications WRITE setNotifications NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(Appearance *appearanceService READ appearanceService WRITE setAppearanceService NOTIFY servicesChanged)
    Q_PROPERTY(QObject *clock READ clockObject WRITE setClockObject NOTIFY servicesChanged)

    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(int steps READ steps CONSTANT)
    // The welcome step shows the brand line and "Passer"; the others the
    // back button.
    Q_PROPERTY(bool showsBrand READ showsBrand NOTIFY changed)
    Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY changed)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)
    Q_PROPERTY(QString kicker READ kicker NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)

    Q_PROPERTY(bool locationGranted READ locationGranted NOTIFY cardsChanged)
    Q_PROPERTY(QString locationIcon READ locationIcon NOTIFY cardsChanged)
    Q_PROPERTY(QString locationSubtitle READ locationSubtitle NOTIFY cardsChanged)
    Q_PROPERTY(bool notificationsOn READ notificationsOn NOTIFY cardsChanged)
    Q_PROPERTY(QString notificationIcon READ notificationIcon NOTIFY cardsChanged)
    Q_PROPERTY(QString notificationSubtitle READ notificationSubtitle NOTIFY cardsChanged)
    Q_PROPERTY(CardControl notificationControl READ notificationControl NOTIFY cardsChanged)

    Q_PROPERTY(QString appearance READ appearance WRITE chooseAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList appearanceTiles READ appearanceTiles CONSTANT)
    Q_PROPERTY(bool saverInstalled READ saverInstalled NOTIFY changed)
    Q_PROPERTY(QString saverDetail READ saverDetail NOTIFY changed)
    Q_PROPERTY(QString saverButtonTitle READ saverButtonTitle NOTIFY changed)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY changed)

    Q_PROPERTY(QString selectedOpeningID READ selectedOpeningID NOTIFY changed)
    Q_PROPERTY(QVariantList openingTiles READ openingTiles NOTIFY tilesChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY soundChanged)
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY soundChanged)
    Q_PROPERTY(QString previewIcon READ previewIcon NOTIFY soundChanged)
    Q_PROPERTY(bool previewEnabled READ previewEnabled NOTIFY soundChanged)

    Q_PROPERTY(QString artworkKey READ artworkKey NOTIFY changed)
    Q_PROPERTY(ArtworkLayer artworkLayer READ artworkLayer NOTIFY artworkChanged)
    Q_PROPERTY(QUrl artworkSource READ artworkSource NOTIFY artworkChanged)
    // The longer side, in pixels, at which pictures are decoded: the size
    // the column shows them at.
    Q_PROPERTY(int decodePixels READ decodePixels WRITE setDecodePixels NOTIFY servicesChanged)
    Q_PROPERTY(QStringList momentNames READ momentNames CONSTANT)
    Q_PROPERTY(QStringList momentTitles READ momentTitles CONSTANT)
    Q_PROPERTY(int highlightedMoment READ highlightedMoment NOTIFY cardsChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockTextsChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY clockTextsChanged)

public:
    enum class CardControl { Badge, Authorize, Settings, Activate };
    Q_ENUM(CardControl)
    // What the artwork column shows: the scene's picture, the lantern over
    // its gradient after a failed catalogue, or the shimmer while waiting.
    enum class ArtworkLayer { Picture, Lantern, Shimmer };
    Q_ENUM(ArtworkLayer)

    struct OpeningChoice
    {
        QString id;
        QString badge;
        QString fallbackTitle;
    };
    static QList<OpeningChoice> openingChoices();
    static QStringList stepArtworks();
    static inline const QString kDefaultOpening = QStringLiteral("anime/maison-de-the-jardin-koi");
    static inline const QString kSecondOpening = QStringLiteral("japon/miyajima-torii-mer");

    // The locale's long date without its year: "jeudi 17 décembre".
    static QString dateWithoutYear(const QDateTime &when, const QLocale &locale);
    // The locale's short time, hours and minutes only: "09:41", "9:41 AM".
    static QString shortTime(const QDateTime &when, const QLocale &locale);

    explicit OnboardingModel(QObject *parent = nullptr);
    ~OnboardingModel() override;

    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    StartupService *startup() const { return m_startup; }
    void setStartup(StartupService *startup);
    NotificationService *notifications() const { return m_notifications; }
    void setNotifications(NotificationService *notifications);
    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    Appearance *appearanceService() const { return m_appearance; }
    void setAppearanceService(Appearance *appearance);
    QObject *clockObject() const;
    void setClockObject(QObject *clock);

    int step() const { return m_step; }
    static constexpr int steps() { return 4; }
    bool showsBrand() const { return m_step == 0; }
    bool showsSkip() const { return m_step == 0; }
    bool showsBack() const { return m_step > 0; }
    bool isLastStep() const { return m_step + 1 == steps(); }
    QString kicker() const;
    QString title() const;
    QString subtitle() const;
    QString primaryTitle() const;
    QString progressLabel() const;

    bool locationGranted() const;
    QString locationIcon() const;
    QString locationSubtitle() const;
    bool notificationsOn() const;
    QString notificationIcon() const;
    QString notificationSubtitle() const;
    CardControl notificationControl() const;

    QString appearance() const;
    static QVariantList appearanceTiles();
    bool saverInstalled() const { return m_saverInstalled; }
    QString saverDetail() const;
    QString saverButtonTitle() const;
    bool launchAtLogin() const { return m_launchAtLogin; }
    void setLaunchAtLogin(bool on);

    QString selectedOpeningID() const { return m_selectedOpeningID; }
    QVariantList openingTiles() const;
    bool isPlaying() const;
    QString previewTitle() const;
    QString previewIcon() const;
    bool previewEnabled() const;

    QString artworkKey() const;
    ArtworkLayer artworkLayer() const;
    QUrl artworkSource() const { return m_images.value(artworkKey()); }
    int decodePixels() const { return m_decodePixels; }
    void setDecodePixels(int pixels);
    // The decoded picture of a scene of the column or of an opening tile.
    Q_INVOKABLE QUrl imageFor(const QString &id) const { return m_images.value(id); }
    bool hasImage(const QString &id) const { return m_images.contains(id); }
    // One pass over the opening scenes and the steps' scenes: each picture
    // not yet held is fetched (its thumbnail) and decoded off the main
    // thread. Runs when the sheet shows and whenever the catalogue's piece
    // count changes while it shows.
    QCoro::Task<> loadImages();
    static QStringList momentNames();
    static QStringList momentTitles();
    int highlightedMoment() const;
    QString dateText() const { return m_dateText; }
    QString timeText() const { return m_timeText; }

    // The scene posed when the sheet closes: the selected one, else the
    // second opening scene, else the catalogue's first; none only with an
    // empty catalogue.
    std::optional<Piece> chosenOpeningPiece() const;

    // The sheet is shown: the login switch and the saver row take the
    // services' states.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    Q_INVOKABLE void primary();
    Q_INVOKABLE void back();
    Q_INVOKABLE void skip();
    // Return is the primary button and Escape skips, on every step.
    Q_INVOKABLE bool pressKey(int key);

    Q_INVOKABLE void authorizeLocation();
    Q_INVOKABLE void activateNotifications();
    Q_INVOKABLE void openNotificationSettings();
    Q_INVOKABLE void chooseAppearance(const QString &tag);
    Q_INVOKABLE void installSaver();
    Q_INVOKABLE void chooseOpening(const QString &id);
    Q_INVOKABLE void pressPreview();

    void stopOnboardingAudio();
    void poseChosenScene();

Q_SIGNALS:
    void servicesChanged();
    void changed();
    void cardsChanged();
    void appearanceChanged();
    void tilesChanged();
    void soundChanged();
    void clockTextsChanged();
    void artworkChanged();
    // The sheet asks to be closed: finished or skipped.
    void dismissRequested();

private:
    void setStep(int step);
    void refreshClock();
    void scheduleClock();
    QCoro::Task<> askNotifications();
    QCoro::Task<> runSaverInstall();
    void piecesArrived();

    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<StartupService> m_startup;
    QPointer<NotificationService> m_notifications;
    QPointer<AudioMixer> m_mixer;
    QPointer<Appearance> m_appearance;
    QPointer<InterfaceClock> m_clock;
    Platform::ClockTimer *m_minuteTimer = nullptr;
    QList<QMetaObject::Connection> m_serviceConnections;

    int m_step = 0;
    bool m_launchAtLogin = false;
    bool m_saverInstalled = false;
    bool m_askingNotifications = false;
    // "Autoriser" was pressed: the card then tells what came of it
    bool m_askedLocation = false;
    QString m_selectedOpeningID = kDefaultOpening;
    bool m_shown = false;
    qsizetype m_pieceCount = -1;
    int m_decodePixels = 1024;
    QHash<QString, QUrl> m_images;
    QSet<QString> m_loading;
    QString m_dateText;
    QString m_timeText;
};
