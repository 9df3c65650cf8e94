/*
 * Declares an object for QML whose properties are grouped by the signal that announces them: the
 * injected services, the page's stored settings, the view state, and the values worked out for the
 * hero and the columns. QML hands in the services and reads texts, switches and sizes back; user
 * actions come in through the invokable functions, and longer work is declared as coroutines that
 * C++ callers can await. The texts and gauge widths that follow fixed rules are static functions
 * over plain values, so they can be run without any service. The sizes and the saver state are
 * cached in fields and change through private setters.
 */
#pragma once

#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"
#include "Services/System/MiniPlayerControl.h"
#include "Services/System/NotificationService.h"
#include "Services/System/PageNavigation.h"
#include "Services/System/StartupService.h"
#include "Services/System/UpdaterService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// Declared without its header because the class only holds a reference to it. The services need
// their whole types: the inline getters turn a QPointer into a typed pointer, a cast from QObject
// that does not compile on an incomplete class.
class Defaults;

// The settings page's state and rules: the hero's texts, the three columns'
// labels, hints and enabled states, the storage gauge, what the three
// confirmation dialogs run, restoring the defaults, and the work done when
// the page is shown and when the application comes back to the front. The
// page's own settings live in `Defaults` under their keys.
class SettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(RotationService *rotation READ rotation WRITE setRotation NOTIFY servicesChanged)
    Q_PROPERTY(UpdaterService *updater READ updater WRITE setUpdater NOTIFY servicesChanged)
    Q_PROPERTY(StartupService *startup READ startup WRITE setStartup NOTIFY servicesChanged)
    Q_PROPERTY(NotificationService *notifications READ notifications WRITE setNotifications NOTIFY servicesChanged)
    Q_PROPERTY(CacheManager *cache READ cache WRITE setCache NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(PageNavigation *navigator READ navigator WRITE setNavigator NOTIFY servicesChanged)
    Q_PROPERTY(MiniPlayerControl *mini READ mini WRITE setMini NOTIFY servicesChanged)
    // The page is on screen: coming back to the application refreshes it.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

    // settings of the page
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY settingsChanged)
    Q_PROPERTY(bool restoreOnLaunch READ restoreOnLaunch WRITE setRestoreOnLaunch NOTIFY settingsChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool hideDockIcon READ hideDockIcon WRITE setHideDockIcon NOTIFY settingsChanged)
    Q_PROPERTY(bool globalShortcuts READ globalShortcuts WRITE setGlobalShortcuts NOTIFY settingsChanged)
    Q_PROPERTY(bool pauseWhenMicInUse READ pauseWhenMicInUse WRITE setPauseWhenMicInUse NOTIFY settingsChanged)
    Q_PROPERTY(bool miniPlayerAutomatic READ miniPlayerAutomatic WRITE setMiniPlayerAutomatic NOTIFY settingsChanged)

    // view state
    Q_PROPERTY(bool showShortcutsAndCredits MEMBER m_showShortcutsAndCredits NOTIFY viewChanged)
    Q_PROPERTY(bool confirmPurgeSounds MEMBER m_confirmPurgeSounds NOTIFY viewChanged)
    Q_PROPERTY(bool confirmReset MEMBER m_confirmReset NOTIFY viewChanged)
    Q_PROPERTY(bool confirmPurge MEMBER m_confirmPurge NOTIFY viewChanged)
    Q_PROPERTY(bool showSaverPopover MEMBER m_showSaverPopover NOTIFY viewChanged)
    Q_PROPERTY(bool showStorageDrawer MEMBER m_showStorageDrawer NOTIFY viewChanged)
    Q_PROPERTY(bool saverInstalled READ saverInstalled NOTIFY viewChanged)
    Q_PROPERTY(qint64 soundCacheBytes READ soundCacheBytes NOTIFY viewChanged)

    // hero
    Q_PROPERTY(bool kickerIsPiece READ kickerIsPiece NOTIFY changed)
    Q_PROPERTY(QString kicker READ kicker NOTIFY changed)
    Q_PROPERTY(QString kickerHelp READ kickerHelp NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool canCheckUpdates READ canCheckUpdates NOTIFY changed)

    // column 1
    Q_PROPERTY(bool loginEnabled READ loginEnabled WRITE setLoginEnabled NOTIFY changed)
    Q_PROPERTY(bool updatesAutomatic READ updatesAutomatic WRITE setUpdatesAutomatic NOTIFY changed)
    Q_PROPERTY(bool notificationsDenied READ notificationsDenied NOTIFY changed)
    Q_PROPERTY(QString rotationAlertLabel READ rotationAlertLabel NOTIFY changed)
    Q_PROPERTY(bool rotationAlert READ rotationAlert WRITE setRotationAlert NOTIFY changed)

    // column 2
    Q_PROPERTY(bool animateLoops READ animateLoops WRITE setAnimateLoops NOTIFY changed)
    Q_PROPERTY(bool pauseOnBattery READ pauseOnBattery WRITE setPauseOnBattery NOTIFY changed)
    Q_PROPERTY(QString batteryHint READ batteryHint CONSTANT)
    Q_PROPERTY(bool bareDesktop READ bareDesktop WRITE setBareDesktop NOTIFY changed)
    Q_PROPERTY(bool bareDesktopEnabled READ bareDesktopEnabled NOTIFY changed)
    Q_PROPERTY(QString saverButtonText READ saverButtonText NOTIFY viewChanged)
    Q_PROPERTY(bool saverButtonQuiet READ saverInstalled NOTIFY viewChanged)
    Q_PROPERTY(QString weatherHint READ weatherHint NOTIFY changed)
    Q_PROPERTY(QString weatherButtonText READ weatherButtonText NOTIFY changed)
    Q_PROPERTY(bool weatherButtonQuiet READ weatherAuthorized NOTIFY changed)
    Q_PROPERTY(bool canOpenSaverSettings READ canOpenSaverSettings CONSTANT)

    // column 3
    Q_PROPERTY(QString audioMeta READ audioMeta NOTIFY changed)
    Q_PROPERTY(bool timerChime READ timerChime WRITE setTimerChime NOTIFY changed)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY changed)
    Q_PROPERTY(qint64 keptBytes READ keptBytes NOTIFY changed)
    Q_PROPERTY(qint64 reclaimableBytes READ reclaimableBytes NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString keptText READ keptText NOTIFY changed)
    Q_PROPERTY(QString drawerButtonText READ drawerButtonText NOTIFY viewChanged)
    Q_PROPERTY(QString soundCacheText READ soundCacheText NOTIFY viewChanged)
    Q_PROPERTY(bool purgeSoundsEnabled READ purgeSoundsEnabled NOTIFY viewChanged)
    Q_PROPERTY(QString freeButtonText READ freeButtonText NOTIFY changed)
    Q_PROPERTY(bool freeEnabled READ freeEnabled NOTIFY changed)
    Q_PROPERTY(QString purgeScenesTitle READ purgeScenesTitle NOTIFY changed)
    Q_PROPERTY(QString resetMessage READ resetMessage CONSTANT)

public:
    // The screen-saver host's settings program: how one is found and started.
    struct Programs
    {
        // Has the same signature as the parameter of saverSettingsProgram, so it can be passed
        // there as it is.
        std::function<QString(const QString &)> find; // full path, or empty
        // Calling an empty std::function throws std::bad_function_call, so a Programs built by
        // hand should fill in both members.
        std::function<bool(const QString &)> start;   // started without arguments
    };

    // The gauge's segments over a width.
    struct Gauge
    {
        bool track = false; // nothing stored: one faint shape over the whole width
        qreal kept = 0;
        qreal reclaimable = 0;
        // Compares the widths exactly, with no tolerance: a segment computed as 0.1 + 0.2 does not
        // equal one written as 0.3. Expected values in a comparison need the same arithmetic or
        // numbers that are exact in binary, such as 50 or 12.5.
        friend bool operator==(const Gauge &, const Gauge &) = default;
    };

    // The keys restoring the defaults removes before writing them back.
    static const QStringList kResetKeys;
    // Like the list above, it is built at run time in the source file that defines it, so code run
    // by another file's static initialisation may reach it before it exists.
    static const QStringList kSaverSettingsPrograms;

    // For the interface: the user's settings and the system's programs.
    explicit SettingsModel(QObject *parent = nullptr);
    // Keeps the reference to `defaults` for its whole life, so that object must outlive the model;
    // `programs` is taken by value. QML creates the type through the other constructor, since an
    // element made in QML can be given no C++ arguments.
    SettingsModel(Defaults &defaults, Programs programs, QObject *parent = nullptr);
    // Destroying the QPointer members leaves the services alone, as a QPointer does not own its
    // target.
    ~SettingsModel() override;

    // Null until a catalogue is set, and null again once that catalogue is destroyed, because the
    // QPointer clears itself. The clearing emits no signal of its own. The other ten service
    // getters work the same way.
    Catalog *catalog() const { return m_catalog; }
    // The eleven service properties share servicesChanged, so one emission makes QML read all
    // eleven again, whichever of them was replaced.
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    RotationService *rotation() const { return m_rotation; }
    void setRotation(RotationService *rotation);
    UpdaterService *updater() const { return m_updater; }
    void setUpdater(UpdaterService *updater);
    StartupService *startup() const { return m_startup; }
    void setStartup(StartupService *startup);
    NotificationService *notifications() const { return m_notifications; }
    void setNotifications(NotificationService *notifications);
    CacheManager *cache() const { return m_cache; }
    void setCache(CacheManager *cache);
    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    AudioLibrary *library() const { return m_library; }
    void setLibrary(AudioLibrary *library);
    PageNavigation *navigator() const { return m_navigator; }
    void setNavigator(PageNavigation *navigator);
    MiniPlayerControl *mini() const { return m_mini; }
    void setMini(MiniPlayerControl *mini);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // Neither this value nor the six settings after it has a field in the class. A written value
    // therefore has to reach `Defaults` before settingsChanged goes out, or QML would read the old
    // one back.
    QString appearance() const;
    void setAppearance(const QString &tag);
    bool restoreOnLaunch() const;
    void setRestoreOnLaunch(bool on);
    bool autoplay() const;
    void setAutoplay(bool on);
    bool hideDockIcon() const;
    void setHideDockIcon(bool on);
    bool globalShortcuts() const;
    void setGlobalShortcuts(bool on);
    bool pauseWhenMicInUse() const;
    void setPauseWhenMicInUse(bool on);
    bool miniPlayerAutomatic() const;
    void setMiniPlayerAutomatic(bool on);

    // Returns the last recorded state without looking at the system, and false until one is
    // recorded. It also backs saverButtonQuiet, so an installed saver is what makes its button
    // quiet.
    bool saverInstalled() const { return m_saverInstalled; }
    // A cached figure, 0 until a size is recorded. Measuring walks a folder tree, which is too
    // slow for a getter that bindings may call often.
    qint64 soundCacheBytes() const { return m_soundCacheBytes; }

    bool kickerIsPiece() const;
    QString kicker() const;
    QString kickerHelp() const;
    QString summary() const;
    bool canCheckUpdates() const;

    bool loginEnabled() const;
    // This switch and the six others in the columns announce themselves through `changed`, while
    // the seven page settings above use settingsChanged. A handler attached to the wrong one of
    // the two would miss the change.
    void setLoginEnabled(bool on);
    bool updatesAutomatic() const;
    void setUpdatesAutomatic(bool on);
    bool notificationsDenied() const;
    QString rotationAlertLabel() const;
    bool rotationAlert() const;
    // A property's write function cannot give its caller anything to await. C++ code that must
    // know when the permission request is over uses the coroutine below.
    void setRotationAlert(bool on);
    // Stores the switch and, when it turns on, asks for the permission if it was never asked.
    QCoro::Task<> changeRotationAlert(bool on);

    bool animateLoops() const;
    void setAnimateLoops(bool on);
    bool pauseOnBattery() const;
    void setPauseOnBattery(bool on);
    // Declared CONSTANT, so a QML binding does not read it a second time; the text must not depend
    // on anything that can change while the model lives.
    QString batteryHint() const;
    bool bareDesktop() const;
    void setBareDesktop(bool on);
    bool bareDesktopEnabled() const;
    // Read again on viewChanged, the signal that also announces saverInstalled, so the label and
    // the state it goes with are refreshed together.
    QString saverButtonText() const;
    QString weatherHint() const;
    // Also backs weatherButtonQuiet: the button turns quiet once the weather is authorised.
    bool weatherAuthorized() const;
    QString weatherButtonText() const;
    // CONSTANT for QML as well: a binding keeps its first answer even if a settings program is
    // installed while the page is open.
    bool canOpenSaverSettings() const;

    QString audioMeta() const;
    bool timerChime() const;
    void setTimerChime(bool on);
    qint64 totalBytes() const;
    qint64 keptBytes() const;
    qint64 reclaimableBytes() const;
    QString totalText() const;
    QString keptText() const;
    QString drawerButtonText() const;
    QString soundCacheText() const;
    // Follows the cached size, so the button stays off until a size above zero is recorded: 0
    // disables it and a single byte enables it.
    bool purgeSoundsEnabled() const { return m_soundCacheBytes > 0; }
    QString freeButtonText() const;
    bool freeEnabled() const;
    QString purgeScenesTitle() const;
    QString resetMessage() const;

    // Operations
    Q_INVOKABLE QString backdropHint(bool contemplation) const;
    // The match is exact and case-sensitive, and an unknown tag simply gives false. A QML binding
    // does not track what a C++ method reads, so one that calls this must also read `appearance`
    // to be evaluated again on settingsChanged.
    Q_INVOKABLE bool isAppearance(const QString &tag) const { return appearance() == tag; }
    Q_INVOKABLE void openKickerPiece();
    Q_INVOKABLE void checkUpdates();
    Q_INVOKABLE void openNotificationSettings();
    Q_INVOKABLE void pressSaverButton();
    Q_INVOKABLE void reinstallSaver();
    Q_INVOKABLE void openSaverSettings();
    Q_INVOKABLE void pressWeatherButton();
    Q_INVOKABLE void revealInFileManager();
    Q_INVOKABLE void openHelp();
    // {track, kept, reclaimable} for a gauge `width` wide.
    Q_INVOKABLE QVariantMap gauge(qreal width) const;
    Q_INVOKABLE void acceptPurgeSounds();
    Q_INVOKABLE void acceptPurgeScenes();
    // Runs to its end before QML gets control back, because resetSettings is a plain function and
    // not a coroutine.
    Q_INVOKABLE void acceptReset() { resetSettings(); }
    // The work of showing the page: the saver's state, the cache usage, the
    // notification status, the sound cache's size, in that order.
    Q_INVOKABLE void appear();

    // A QCoro task starts when it is called, not when it is awaited, and dropping the returned
    // task does not cancel it. Two calls in a row can therefore overlap wherever the first one is
    // suspended.
    QCoro::Task<> appearing();
    QCoro::Task<> saverButton();
    QCoro::Task<> reinstalling();
    QCoro::Task<> purgingSounds();
    QCoro::Task<> purgingScenes();
    void resetSettings();
    // Coming back to the application: the saver's state at once, then the notification status.
    QCoro::Task<> becameActive();

    // Rules
    static Gauge gauge(qreal width, qint64 total, qint64 kept, qint64 reclaimable);
    // Shares its name with the member that takes no arguments; the parameters pick the overload.
    // An absent temperature and an empty text are different inputs here.
    static QString summary(Weather weather, const std::optional<QString> &temperature, const QString &version);
    static QString weatherHint(Weather weather, const std::optional<QString> &temperature);
    // Two bools compile in either order, so keep to it: authorised first, already asked second.
    static QString weatherButtonText(bool authorized, bool asked);
    // Takes the lookup as a parameter instead of using m_programs, so a caller can pass a lambda
    // that answers from a fixed list and never touches the disk.
    static QString saverSettingsProgram(const std::function<QString(const QString &)> &find);

Q_SIGNALS:
    void servicesChanged();
    void shownChanged();
    void settingsChanged();
    // Covers the dialog and popover flags, the saver state and the sound cache size. Texts
    // declared with it, such as drawerButtonText, go stale if they come to depend on a value
    // announced elsewhere.
    void viewChanged();
    // One emission makes QML read again every bound property declared with it, across the hero and
    // the three columns, so their getters should stay cheap.
    void changed();

private Q_SLOTS:
    // Being listed under Q_SLOTS gives it an entry in the meta-object. Connections made by name or
    // through a QMetaMethod need that entry, and would fail at run time, not at compile time, if
    // it moved to the plain private section.
    void announce();

private:
    // Takes the base class so that one function serves services of unrelated types; what it can
    // learn about one comes through QObject and its meta-object.
    void watch(QObject *service);
    void setSaverInstalled(bool installed);
    // purgeSoundsEnabled depends on this value too: going from 0 to 4096 bytes turns the button
    // on, which QML only sees if viewChanged follows the write.
    void setSoundCacheBytes(qint64 bytes);
    // The class has no field for the weather service, so the pointer is looked up at each call and
    // has to be tested for null before use.
    WeatherService *weather() const;
    // The fallback comes with each call and not with the key, so callers that read the same key
    // must agree on it.
    bool setting(const QString &key, bool fallback) const;

    Defaults &m_defaults;
    Programs m_programs;
    // The event loop can run while a coroutine is suspended, and a service may be destroyed in
    // that time. A null check made before a co_await has to be made again after it.
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<RotationService> m_rotation;
    QPointer<UpdaterService> m_updater;
    QPointer<StartupService> m_startup;
    QPointer<NotificationService> m_notifications;
    QPointer<CacheManager> m_cache;
    QPointer<AudioMixer> m_mixer;
    QPointer<AudioLibrary> m_library;
    QPointer<PageNavigation> m_navigator;
    QPointer<MiniPlayerControl> m_mini;
    bool m_shown = false;

    // This flag and the five below are MEMBER properties: a write from QML emits viewChanged when
    // the value differs, but a direct assignment in C++ emits nothing, so code here must emit it
    // itself.
    bool m_showShortcutsAndCredits = false;
    bool m_confirmPurgeSounds = false;
    bool m_confirmReset = false;
    bool m_confirmPurge = false;
    bool m_showSaverPopover = false;
    bool m_showStorageDrawer = false;
    bool m_saverInstalled = false;
    qint64 m_soundCacheBytes = 0;
    quint64 m_appearGeneration = 0;
};
