/*
 * Backs a settings page: it turns the stored preferences and the state of a set of optional
 * services into the texts, switches and figures the page shows, and sends the user's changes back
 * to them. Service setters hook a service's notify signals to announce(), so a change made
 * elsewhere makes the page read its values again. With a service absent, getters fall back to a
 * default and actions do nothing or write the stored key instead. Slow work runs in coroutines
 * started by plain methods that drop the task; after a wait they check through QPointer that the
 * objects they need still exist.
 */
#include "SettingsModel.h"

#include "SettingsStorage.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Model/CapitalizedFirst.h"
#include "Model/Notice.h"
#include "Model/SleepTimer.h"
#include "Model/Weather.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "UI/Shell/MenuModel.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Keys in Defaults. kResetKeys spells its keys out again as literals, so a renamed key that
// appears there has to be changed in both places.
const QString kAppearance = QStringLiteral("appearance");
const QString kRestoreOnLaunch = QStringLiteral("restoreOnLaunch");
const QString kAutoplay = QStringLiteral("autoplay");
const QString kHideDockIcon = QStringLiteral("hideDockIcon");
const QString kGlobalShortcuts = QStringLiteral("globalShortcuts");
const QString kPauseWhenMicInUse = QStringLiteral("audio.pauseWhenMicInUse");
const QString kMiniAutomatic = QStringLiteral("miniPlayer.automatic");
const QString kMiniSize = QStringLiteral("miniPlayer.size");

constexpr auto kRotationKind = NotificationService::Kind::Rotation;

// The real lookup and launch, passed in as functions so that the model can run with others.
// findExecutable() gives an empty string for a program that is not in the path, which is what
// saverSettingsProgram() tests; startDetached() leaves the program running when the application
// quits.
SettingsModel::Programs systemPrograms()
{
    return {[](const QString &name) { return QStandardPaths::findExecutable(name); },
            [](const QString &program) { return QProcess::startDetached(program, {}); }};
}

} // namespace

// resetSettings() removes these first and then sets most values again through setters. Keys such
// as thumbSecond and loopSpeed get no value afterwards, so being listed here is the whole of their
// reset.
const QStringList SettingsModel::kResetKeys = {
    QStringLiteral("appearance"),         QStringLiteral("rotationMode"),
    QStringLiteral("rotationPool"),       QStringLiteral("rotationHours"),
    QStringLiteral("animateLoops"),       QStringLiteral("pauseOnBattery"),
    QStringLiteral("bareDesktop"),        QStringLiteral("thumbSecond"),
    QStringLiteral("miniPlayer.size"),    QStringLiteral("miniPlayer.automatic"),
    QStringLiteral("audio.musicOn"),      QStringLiteral("audio.soundsOn"),
    QStringLiteral("audio.musicVolume"),  QStringLiteral("audio.soundsVolume"),
    QStringLiteral("audio.timerChime"),   QStringLiteral("audio.pauseWhenMicInUse"),
    QStringLiteral("audio.pauseOnLowBattery"), QStringLiteral("loopSpeed"),
    QStringLiteral("globalShortcuts"),    QStringLiteral("restoreOnLaunch"),
    QStringLiteral("hideDockIcon")};

// In the order they are looked for: the host that is present opens its own settings.
const QStringList SettingsModel::kSaverSettingsPrograms = {
    QStringLiteral("xscreensaver-settings"), QStringLiteral("xscreensaver-demo"),
    QStringLiteral("xfce4-screensaver-preferences"), QStringLiteral("mate-screensaver-preferences")};

SettingsModel::SettingsModel(QObject *parent)
    : SettingsModel(Defaults::standard(), systemPrograms(), parent)
{
}

SettingsModel::SettingsModel(Defaults &defaults, Programs programs, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_programs(std::move(programs))
{
    // Setters such as setAppearance() only write the key and emit nothing themselves; the page
    // learns of the new value here, in the same way as for a write made elsewhere.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        // Built once, at the first change. A new setting read straight from Defaults must join
        // this set, or the page keeps showing its old value.
        static const QSet<QString> page = {kAppearance, kRestoreOnLaunch, kAutoplay, kHideDockIcon,
                                           kGlobalShortcuts, kPauseWhenMicInUse, kMiniAutomatic};
        if (page.contains(key))
            Q_EMIT settingsChanged();
        // Keys with this prefix are told through changed(), the signal announce() emits, and not
        // through settingsChanged().
        if (key.startsWith(QLatin1String("notify.")))
            announce();
    });
    // Null when no application object exists; the model then works without following activation.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The user may have been in the system's settings meanwhile, so what can change there is
        // read again, but only while the page is on show.
        if (m_shown && state == Qt::ApplicationActive) {
            // A QCoro task starts at once and runs on after its handle is dropped. The named
            // variable and Q_UNUSED only say that nobody waits for it; the same pattern returns in
            // the methods below that start a coroutine.
            auto refreshing = becameActive();
            Q_UNUSED(refreshing)
        }
    });
}

SettingsModel::~SettingsModel() = default;

// Every change a service announces may change a text of the page.
void SettingsModel::watch(QObject *service)
{
    // Null is an accepted argument: a setter may clear its service, and a wallpaper service may
    // hand over no video or weather service.
    if (!service)
        return;
    const auto *meta = service->metaObject();
    // Found by its text signature, so announce() must stay visible to the meta-object system and
    // keep this exact name and empty parameter list. Otherwise indexOfMethod() gives -1, and the
    // connections below fail at run time and not when compiling.
    const auto slot = metaObject()->method(metaObject()->indexOfMethod("announce()"));
    // Starts after QObject's own properties, so a change of objectName does not refresh the page.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const auto property = meta->property(i);
        // Several properties often share one notify signal. UniqueConnection refuses the repeats:
        // three properties on the same signal give one connection, and one emission calls
        // announce() once and not three times.
        if (property.hasNotifySignal())
            connect(service, property.notifySignal(), this, slot, Qt::UniqueConnection);
    }
    // The texts that relied on a deleted service must fall back too, so its end counts as a
    // change.
    connect(service, &QObject::destroyed, this, &SettingsModel::announce);
}

void SettingsModel::announce()
{
    Q_EMIT changed();
}

// Writes one setter per service. The old service is disconnected first, or it would go on
// refreshing the page; the member is replaced before the signals go out, so that whoever reads
// back during them sees the new service. Setting the same service again does nothing.
#define SETTINGS_SERVICE(Type, member, setter)                                                                         \
    void SettingsModel::setter(Type *service)                                                                          \
    {                                                                                                                  \
        if (member == service)                                                                                         \
            return;                                                                                                    \
        if (member)                                                                                                    \
            disconnect(member, nullptr, this, nullptr);                                                                \
        member = service;                                                                                              \
        watch(service);                                                                                                \
        Q_EMIT servicesChanged();                                                                                      \
        announce();                                                                                                    \
    }

SETTINGS_SERVICE(Catalog, m_catalog, setCatalog)
SETTINGS_SERVICE(RotationService, m_rotation, setRotation)
SETTINGS_SERVICE(UpdaterService, m_updater, setUpdater)
SETTINGS_SERVICE(StartupService, m_startup, setStartup)
SETTINGS_SERVICE(NotificationService, m_notifications, setNotifications)
SETTINGS_SERVICE(CacheManager, m_cache, setCache)
SETTINGS_SERVICE(AudioMixer, m_mixer, setMixer)
SETTINGS_SERVICE(AudioLibrary, m_library, setLibrary)
SETTINGS_SERVICE(PageNavigation, m_navigator, setNavigator)
SETTINGS_SERVICE(MiniPlayerControl, m_mini, setMini)
#undef SETTINGS_SERVICE

void SettingsModel::setWallpaper(WallpaperService *wallpaper)
{
    // Written by hand and not with the macro, because this service brings two more to watch: its
    // video and its weather.
    if (m_wallpaper == wallpaper)
        return;
    // Must come before m_wallpaper changes, since the old video and weather services are reached
    // through it.
    if (m_wallpaper) {
        disconnect(m_wallpaper, nullptr, this, nullptr);
        if (auto *video = m_wallpaper->video())
            disconnect(video, nullptr, this, nullptr);
        if (auto *sky = m_wallpaper->weather())
            disconnect(sky, nullptr, this, nullptr);
    }
    m_wallpaper = wallpaper;
    if (wallpaper) {
        watch(wallpaper);
        watch(wallpaper->video());
        watch(wallpaper->weather());
    }
    Q_EMIT servicesChanged();
    announce();
}

// Both showing and hiding raise the generation, which makes an appearing() still waiting stop at
// its next check. For the same reason the page has to be marked as shown before appear() is
// called: the other way round, this call would cancel the work just begun.
void SettingsModel::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // a page that goes away drops its appear work
    ++m_appearGeneration;
    Q_EMIT shownChanged();
}

// Null without a wallpaper service, so callers test the result before using it.
WeatherService *SettingsModel::weather() const
{
    return m_wallpaper ? m_wallpaper->weather() : nullptr;
}

// The fallback stands for a key that was never stored or has been removed. Where resetSettings()
// writes the same key, the two values must agree, or a reset would differ from a first start.
bool SettingsModel::setting(const QString &key, bool fallback) const
{
    return m_defaults.boolean(key).value_or(fallback);
}

// Settings of the page

QString SettingsModel::appearance() const
{
    return m_defaults.string(kAppearance).value_or(QStringLiteral("system"));
}
void SettingsModel::setAppearance(const QString &tag)
{
    m_defaults.set(kAppearance, tag);
}
bool SettingsModel::restoreOnLaunch() const
{
    return setting(kRestoreOnLaunch, true);
}
void SettingsModel::setRestoreOnLaunch(bool on)
{
    m_defaults.set(kRestoreOnLaunch, on);
}
bool SettingsModel::autoplay() const
{
    return setting(kAutoplay, true);
}
void SettingsModel::setAutoplay(bool on)
{
    m_defaults.set(kAutoplay, on);
}
bool SettingsModel::hideDockIcon() const
{
    return setting(kHideDockIcon, false);
}
void SettingsModel::setHideDockIcon(bool on)
{
    m_defaults.set(kHideDockIcon, on);
}
bool SettingsModel::globalShortcuts() const
{
    return setting(kGlobalShortcuts, true);
}
void SettingsModel::setGlobalShortcuts(bool on)
{
    m_defaults.set(kGlobalShortcuts, on);
}
bool SettingsModel::pauseWhenMicInUse() const
{
    return setting(kPauseWhenMicInUse, true);
}
void SettingsModel::setPauseWhenMicInUse(bool on)
{
    m_defaults.set(kPauseWhenMicInUse, on);
}
// The running mini player's own state wins over the stored key, which counts only when there is
// none.
bool SettingsModel::miniPlayerAutomatic() const
{
    return m_mini ? m_mini->automatic() : setting(kMiniAutomatic, true);
}
// The running mini player holds the switch: writing the key alone would
// change it only at the next start.
void SettingsModel::setMiniPlayerAutomatic(bool on)
{
    if (m_mini)
        m_mini->setAutomatic(on);
    else
        m_defaults.set(kMiniAutomatic, on);
}

void SettingsModel::setSaverInstalled(bool installed)
{
    if (m_saverInstalled == installed)
        return;
    m_saverInstalled = installed;
    Q_EMIT viewChanged();
}

// totalBytes() adds this count, so the storage texts are announced along with the value itself.
void SettingsModel::setSoundCacheBytes(qint64 bytes)
{
    if (m_soundCacheBytes == bytes)
        return;
    m_soundCacheBytes = bytes;
    Q_EMIT viewChanged();
    announce();
}

// Hero

bool SettingsModel::kickerIsPiece() const
{
    // The same condition under which kicker() names a piece and openKickerPiece() has somewhere to
    // go: both services present and a posted piece found in the catalog.
    return m_wallpaper && m_catalog && m_wallpaper->postedPiece(*m_catalog).has_value();
}

QString SettingsModel::kicker() const
{
    const auto piece = m_wallpaper && m_catalog ? m_wallpaper->postedPiece(*m_catalog) : std::nullopt;
    if (!piece)
        return QStringLiteral("MORIVANE · CORVALIS STUDIO");
    return tr("SUR TON BUREAU · ") + piece->title.toUpper();
}

QString SettingsModel::kickerHelp() const
{
    const auto piece = m_wallpaper && m_catalog ? m_wallpaper->postedPiece(*m_catalog) : std::nullopt;
    return piece ? tr("Ouvrir la fiche de « %1 »").arg(piece->title) : QString();
}

void SettingsModel::openKickerPiece()
{
    // Looked up again at the click and not remembered from the text, so the page that opens is
    // that of the piece posted now.
    const auto piece = m_wallpaper && m_catalog ? m_wallpaper->postedPiece(*m_catalog) : std::nullopt;
    if (piece && m_navigator)
        m_navigator->go(QStringLiteral("piece:") + piece->id);
}

// With a weather title "pluie", temperature "12°" and version "1.4" this gives "Pluie 12° ·
// Version 1.4". A missing or empty temperature is left out of the list, so no stray space remains.
// Both values go into one arg() call, which keeps a "%2" inside the first from being replaced.
QString SettingsModel::summary(Weather weather, const std::optional<QString> &temperature, const QString &version)
{
    QStringList parts{capitalizedFirst(title(weather))};
    if (temperature && !temperature->isEmpty())
        parts << *temperature;
    return tr("%1 · Version %2").arg(parts.join(QLatin1Char(' ')), version);
}

// Without a weather service the line shows the clair weather and no temperature.
QString SettingsModel::summary() const
{
    const auto *sky = weather();
    return summary(sky ? sky->weather() : Weather::clair, sky ? sky->temperatureText() : std::nullopt,
                   UpdaterService::version());
}

bool SettingsModel::canCheckUpdates() const
{
    return m_updater && m_updater->canCheck();
}

// canCheckUpdates() also covers the missing updater, so the pointer can be used after it.
void SettingsModel::checkUpdates()
{
    if (canCheckUpdates())
        m_updater->check();
}

// Tells what the next click will do, not the present state: during contemplation it offers the way
// back to the settings.
QString SettingsModel::backdropHint(bool contemplation) const
{
    return contemplation ? tr("Cliquer pour réafficher les réglages")
                         : tr("Cliquer pour admirer la scène entière sans interface");
}

// Column 1

bool SettingsModel::loginEnabled() const
{
    return m_startup && m_startup->isEnabled();
}

// Without a startup service the call still announces, so a switch the user has just moved returns
// to off, the value loginEnabled() gives.
void SettingsModel::setLoginEnabled(bool on)
{
    if (m_startup)
        m_startup->set(on);
    // the switch shows the real state, also when the change failed
    announce();
}

bool SettingsModel::updatesAutomatic() const
{
    return m_updater && m_updater->automatic();
}

void SettingsModel::setUpdatesAutomatic(bool on)
{
    if (m_updater)
        m_updater->setAutomatic(on);
}

// Without the service nothing counts as denied.
bool SettingsModel::notificationsDenied() const
{
    return m_notifications && m_notifications->authorization() == NotificationService::Authorization::Denied;
}

QString SettingsModel::rotationAlertLabel() const
{
    return notificationsDenied() ? tr("Alertes de rotation") : tr("Alerte de rotation");
}

// Reads as on without the service, the same value resetSettings() gives this alert.
bool SettingsModel::rotationAlert() const
{
    return m_notifications ? m_notifications->isEnabled(kRotationKind) : true;
}

void SettingsModel::setRotationAlert(bool on)
{
    auto changing = changeRotationAlert(on);
    Q_UNUSED(changing)
}

// The switch is set before the permission is asked for, so it does not wait for the answer or
// depend on it. Turning the alert off asks nothing.
QCoro::Task<> SettingsModel::changeRotationAlert(bool on)
{
    QPointer<NotificationService> notifications = m_notifications;
    if (!notifications)
        co_return;
    notifications->setEnabled(kRotationKind, on);
    if (!on)
        co_return;
    auto asking = notifications->requestIfNeeded();
    co_await std::move(asking);
}

void SettingsModel::openNotificationSettings()
{
    if (m_notifications)
        m_notifications->openSystemSettings();
}

// Column 2

bool SettingsModel::animateLoops() const
{
    // On when there is no wallpaper service, as after a reset.
    return !m_wallpaper || m_wallpaper->animateLoops();
}
void SettingsModel::setAnimateLoops(bool on)
{
    if (m_wallpaper)
        m_wallpaper->setAnimateLoops(on);
}
// Falls back to on at either missing link, the wallpaper service or its video service.
bool SettingsModel::pauseOnBattery() const
{
    return !m_wallpaper || !m_wallpaper->video() || m_wallpaper->video()->pauseOnBattery();
}
void SettingsModel::setPauseOnBattery(bool on)
{
    if (m_wallpaper && m_wallpaper->video())
        m_wallpaper->video()->setPauseOnBattery(on);
}

// French typography puts a space before the percent sign.
QString SettingsModel::batteryHint() const
{
    return AppLanguage::isFrench() ? QStringLiteral("(< 20 %)") : QStringLiteral("(< 20%)");
}

bool SettingsModel::bareDesktop() const
{
    return m_wallpaper && m_wallpaper->bareDesktop();
}

// The service call used here flips the state, so the comparison is what makes this a setter:
// without it, asking for the value already in force would switch to the opposite one.
void SettingsModel::setBareDesktop(bool on)
{
    if (!m_wallpaper || m_wallpaper->bareDesktop() == on)
        return;
    m_wallpaper->toggleBareDesktop();
}

// Only offered when the wallpaper service has at least one entry in states().
bool SettingsModel::bareDesktopEnabled() const
{
    return m_wallpaper && !m_wallpaper->states().isEmpty();
}

QString SettingsModel::saverButtonText() const
{
    return m_saverInstalled ? tr("✓ Actif ›") : tr("Installer");
}

void SettingsModel::pressSaverButton()
{
    auto pressing = saverButton();
    Q_UNUSED(pressing)
}

// One button, two roles. With the saver installed it opens the popover at once; otherwise it
// installs first and opens the popover only on success. A failed install, or no wallpaper service,
// leaves the view as it was.
QCoro::Task<> SettingsModel::saverButton()
{
    // The model may be deleted while the install is awaited. Its members may be touched after the
    // wait only once this pointer has been tested.
    QPointer<SettingsModel> self(this);
    if (!m_saverInstalled) {
        if (!m_wallpaper)
            co_return;
        auto installing = m_wallpaper->installCompanionSaver(false);
        const bool installed = co_await std::move(installing);
        if (!self || !installed)
            co_return;
        setSaverInstalled(true);
    }
    m_showSaverPopover = true;
    Q_EMIT viewChanged();
}

void SettingsModel::reinstallSaver()
{
    auto installing = reinstalling();
    Q_UNUSED(installing)
}

// The install's own result is not used: the state is asked of the service afterwards, so a failed
// reinstall over a working saver still shows as installed if the service says so. Both model and
// service may have gone during the wait, hence the double test.
QCoro::Task<> SettingsModel::reinstalling()
{
    QPointer<SettingsModel> self(this);
    QPointer<WallpaperService> wallpaper = m_wallpaper;
    if (!wallpaper)
        co_return;
    auto installing = wallpaper->installCompanionSaver(false);
    co_await std::move(installing);
    if (self && wallpaper)
        setSaverInstalled(wallpaper->isSaverInstalled());
}

// Gives the path of the first program found, in list order, or an empty string. If only the fourth
// is present, three empty answers are passed over before its path is returned.
QString SettingsModel::saverSettingsProgram(const std::function<QString(const QString &)> &find)
{
    for (const auto &name : kSaverSettingsPrograms) {
        const auto path = find(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Searches again on each call and keeps no result, so a program installed meanwhile is found at
// the next read.
bool SettingsModel::canOpenSaverSettings() const
{
    return !saverSettingsProgram(m_programs.find).isEmpty();
}

// The popover closes first, whether or not a program is then found to start.
void SettingsModel::openSaverSettings()
{
    m_showSaverPopover = false;
    Q_EMIT viewChanged();
    const auto program = saverSettingsProgram(m_programs.find);
    if (!program.isEmpty())
        m_programs.start(program);
}

// Gives "(Pluie · 12°)" for a title "pluie" and temperature "12°", and "(Pluie)" when the
// temperature is missing or empty.
QString SettingsModel::weatherHint(Weather weather, const std::optional<QString> &temperature)
{
    QStringList parts{capitalizedFirst(title(weather))};
    if (temperature && !temperature->isEmpty())
        parts << *temperature;
    return QLatin1Char('(') + parts.join(QStringLiteral(" · ")) + QLatin1Char(')');
}

QString SettingsModel::weatherHint() const
{
    const auto *sky = weather();
    return weatherHint(sky ? sky->weather() : Weather::clair, sky ? sky->temperatureText() : std::nullopt);
}

bool SettingsModel::weatherAuthorized() const
{
    return weather() && weather()->isAuthorized();
}

// Being authorized decides first, whatever was asked before. Only without it does an earlier
// request change the text from "Autoriser" to "Réglages…".
QString SettingsModel::weatherButtonText(bool authorized, bool asked)
{
    if (authorized)
        return tr("Autorisé ›");
    return asked ? tr("Réglages…") : tr("Autoriser");
}

QString SettingsModel::weatherButtonText() const
{
    const auto *sky = weather();
    return weatherButtonText(sky && sky->isAuthorized(), sky && sky->authorizationAsked());
}

void SettingsModel::pressWeatherButton()
{
    auto *sky = weather();
    if (!sky)
        return;
    if (sky->isAuthorized())
        sky->openLocationSettings();
    else
        sky->requestAuthorization();
}

// Column 3

QString SettingsModel::audioMeta() const
{
    const auto music = m_library ? m_library->music().size() : 0;
    const auto sounds = m_library ? m_library->sounds().size() : 0;
    return tr("%1 titres · %2 sons").arg(music).arg(sounds);
}

bool SettingsModel::timerChime() const
{
    return !m_mixer || m_mixer->timerChime();
}

void SettingsModel::setTimerChime(bool on)
{
    if (m_mixer)
        m_mixer->setTimerChime(on);
}

// The sound cache is measured apart, through SettingsStorage, and added to the cache manager's
// figure. Until appearing() or a purge has measured it, the sum holds whatever count was last set.
qint64 SettingsModel::totalBytes() const
{
    return (m_cache ? m_cache->usage().bytes : 0) + m_soundCacheBytes;
}

qint64 SettingsModel::reclaimableBytes() const
{
    return m_cache ? m_cache->usage().reclaimable : 0;
}

// Sounds count as kept, since only the cache manager reports reclaimable bytes. With 300 used, 120
// of them reclaimable, and 50 of sounds, the total is 350 and 230 are kept. A negative difference
// is shown as 0.
qint64 SettingsModel::keptBytes() const
{
    const auto kept = totalBytes() - reclaimableBytes();
    return kept < 1 ? 0 : kept;
}

// The figures are in motion while the cache manager works, so dots stand in for them.
QString SettingsModel::totalText() const
{
    if (m_cache && m_cache->isWorking())
        return QStringLiteral("…");
    return CacheManager::format(totalBytes());
}

QString SettingsModel::keptText() const
{
    return tr("Gardé : %1").arg(CacheManager::format(keptBytes()));
}

QString SettingsModel::drawerButtonText() const
{
    return m_showStorageDrawer ? tr("Masquer ▴") : tr("Détail ▾");
}

QString SettingsModel::soundCacheText() const
{
    return tr("Sons en cache : %1").arg(CacheManager::format(m_soundCacheBytes));
}

QString SettingsModel::freeButtonText() const
{
    return tr("Libérer %1").arg(CacheManager::format(reclaimableBytes()));
}

// Closed while the cache manager is working, so that a second purge is not started from here on
// top of the first.
bool SettingsModel::freeEnabled() const
{
    return reclaimableBytes() > 0 && !(m_cache && m_cache->isWorking());
}

QString SettingsModel::purgeScenesTitle() const
{
    return tr("Libérer %1 ?").arg(CacheManager::format(reclaimableBytes()));
}

QString SettingsModel::resetMessage() const
{
    return tr("Apparence, changement de fond, animation, son, raccourcis et notifications reviennent à leur "
              "valeur d'origine. Tes favoris, la scène posée et l'ouverture à la connexion restent tels quels.");
}

// Splits the bar's width between kept and reclaimable bytes. For width 102, total 400, kept 300
// and reclaimable 100, the share is 0.25 and 100 units are available, giving 25 reclaimable and 75
// kept; with the 2 set aside they fill the bar.
SettingsModel::Gauge SettingsModel::gauge(qreal width, qint64 total, qint64 kept, qint64 reclaimable)
{
    // Nothing to divide: only the empty track is drawn, and the division below is not reached with
    // a zero total.
    if (total <= 0)
        return {true, 0, 0};
    const double f = double(reclaimable) / double(std::max<qint64>(total, 1));
    // The 2 units are set aside only when there is a kept part; otherwise the reclaimable part may
    // take the full width. The outer max keeps a width under 2, as before the first layout, from
    // going negative.
    const qreal available = std::max<qreal>(kept > 0 ? width - 2 : width, 0);
    // A part that exists gets at least 6 units so that it stays visible: 1 byte of 1000 over 100
    // units would be 0.1 and becomes 6, leaving 94 for the kept part. A part of zero bytes gets no
    // width at all.
    const qreal r = reclaimable > 0 ? std::max<qreal>(f * available, 6) : 0;
    const qreal k = kept > 0 ? std::max<qreal>(available - r, 6) : 0;
    return {false, k, r};
}

QVariantMap SettingsModel::gauge(qreal width) const
{
    const auto g = gauge(width, totalBytes(), keptBytes(), reclaimableBytes());
    return {{QStringLiteral("track"), g.track}, {QStringLiteral("kept"), g.kept}, {QStringLiteral("reclaimable"), g.reclaimable}};
}

void SettingsModel::revealInFileManager()
{
    if (!m_cache)
        return;
    auto revealing = m_cache->revealInFileManager();
    Q_UNUSED(revealing)
}

void SettingsModel::openHelp()
{
    QDesktopServices::openUrl(MenuModel::helpUrl(AppLanguage::isFrench()));
}

// Dialogs

void SettingsModel::acceptPurgeSounds()
{
    auto purging = purgingSounds();
    Q_UNUSED(purging)
}

QCoro::Task<> SettingsModel::purgingSounds()
{
    // finishes and tells even when the page has gone meanwhile
    QPointer<SettingsModel> self(this);
    // Held apart from the model, so the notice can still be posted after the model has gone.
    QPointer<WallpaperService> wallpaper = m_wallpaper;
    // Playback stops before the files it may be reading are removed.
    if (m_mixer)
        m_mixer->stop();
    const bool removed = co_await SettingsStorage::purgeSoundCache();
    // Measured after the purge and not assumed to be zero, so a partial removal shows what really
    // remains.
    const auto left = co_await SettingsStorage::soundCacheSize();
    if (self)
        setSoundCacheBytes(left);
    if (!wallpaper)
        co_return;
    // Success needs both a good result and an empty cache: a purge that reports success with 4096
    // bytes left still posts the error.
    if (removed && left == 0)
        wallpaper->post(Notice::Kind::info, tr("Sons téléchargés supprimés du cache local."));
    else
        wallpaper->post(Notice::Kind::error, tr("Des sons n'ont pas pu être supprimés du cache local."));
}

void SettingsModel::acceptPurgeScenes()
{
    auto purging = purgingScenes();
    Q_UNUSED(purging)
}

QCoro::Task<> SettingsModel::purgingScenes()
{
    QPointer<CacheManager> cache = m_cache;
    QPointer<WallpaperService> wallpaper = m_wallpaper;
    if (!cache)
        co_return;
    // Built before the wait, while the model's members can still be read. appearing() builds its
    // list for refresh() in the same way; the two have to stay alike for the announced figure and
    // the purge to rest on the same files.
    const auto keep = m_catalog && m_wallpaper ? SettingsStorage::keepFiles(*m_catalog, *m_wallpaper) : QList<QUrl>();
    auto purging = cache->purge(keep);
    co_await std::move(purging);
    // Both services are tested again after the wait, and a notice is posted only if the cache
    // manager left a message.
    if (cache && wallpaper && cache->lastMessage())
        wallpaper->post(Notice::Kind::info, *cache->lastMessage());
}

// Works in two passes: stored keys are removed, then the default values are set through the
// setters and services. Removing keys alone would leave running services with the values they
// already hold.
void SettingsModel::resetSettings()
{
    for (const auto &key : kResetKeys)
        m_defaults.remove(key);
    const NotificationService::Kind kinds[] = {NotificationService::Kind::Rotation,
                                               NotificationService::Kind::UpdateInstalled,
                                               NotificationService::Kind::DownloadDone};
    for (const auto kind : kinds)
        m_defaults.remove(NotificationService::switchKey(kind));
    // The service is told when there is one; otherwise the key is written directly, so the alerts
    // end up on in both cases.
    for (const auto kind : kinds) {
        if (m_notifications)
            m_notifications->setEnabled(kind, true);
        else
            m_defaults.set(NotificationService::switchKey(kind), true);
    }

    // The same values as the getters' fallbacks above; a default that changes must change in both
    // places.
    setAppearance(QStringLiteral("system"));
    setRestoreOnLaunch(true);
    setHideDockIcon(false);
    setGlobalShortcuts(true);

    if (m_rotation) {
        m_rotation->setMode(RotationService::Mode::off);
        m_rotation->setPool(RotationService::Pool::all());
        m_rotation->setIntervalHours(3);
    }
    if (m_wallpaper) {
        m_wallpaper->setAnimateLoops(true);
        if (auto *video = m_wallpaper->video())
            video->setPauseOnBattery(true);
        if (m_wallpaper->bareDesktop())
            m_wallpaper->setBareDesktop(false);
        // No value for all three leaves nothing forced on the sky.
        if (auto *sky = m_wallpaper->weather())
            sky->force(std::nullopt, std::nullopt, std::nullopt);
    }
    if (m_mixer) {
        m_mixer->setMusicOn(true);
        m_mixer->setSoundsOn(true);
        m_mixer->setMusicVolume(0.5);
        m_mixer->setSoundsVolume(0.7);
        m_mixer->setTimerChime(true);
        // Also ends a sleep timer under way, which removing keys would not do.
        m_mixer->setTimer(SleepTimer::off);
    }
    setMiniPlayerAutomatic(true);
    if (m_mini)
        m_mini->setSize(MiniPlayerControl::Size::normal);
    // written even when the mini player already had that size
    m_defaults.set(kMiniSize, MiniPlayerControl::rawValue(MiniPlayerControl::Size::normal));

    setPauseWhenMicInUse(true);
    if (m_wallpaper)
        m_wallpaper->post(Notice::Kind::info, tr("Les réglages d'origine ont été rétablis."));
}

// Showing the page and coming back to it

void SettingsModel::appear()
{
    auto appearing_ = appearing();
    Q_UNUSED(appearing_)
}

// Reads the state the page shows on arrival, one slow step after another: cache usage,
// notification permission, then the size of the sound cache. A missing service only skips its own
// step.
QCoro::Task<> SettingsModel::appearing()
{
    QPointer<SettingsModel> self(this);
    // Each run takes a newer number, so the latest one wins. If runs 4 and 5 overlap, the first
    // wakes up, finds 5 where it expects 4, and stops without writing anything.
    const auto generation = ++m_appearGeneration;
    // The pointer is tested before the generation, because the number lives in the model and
    // cannot be read once that is gone. This check has to follow each wait before any member is
    // used.
    const auto current = [&] { return self && self->m_appearGeneration == generation; };
    // Needs no waiting, so the saver button is right before the slow steps begin.
    if (m_wallpaper)
        setSaverInstalled(m_wallpaper->isSaverInstalled());
    if (m_cache) {
        const auto keep = m_catalog && m_wallpaper ? SettingsStorage::keepFiles(*m_catalog, *m_wallpaper)
                                                   : QList<QUrl>();
        auto refreshing = m_cache->refresh(keep);
        co_await std::move(refreshing);
        if (!current())
            co_return;
    }
    if (m_notifications) {
        auto reading = m_notifications->refreshAuthorization();
        co_await std::move(reading);
        if (!current())
            co_return;
    }
    const auto bytes = co_await SettingsStorage::soundCacheSize();
    if (current())
        setSoundCacheBytes(bytes);
}

// A lighter round than appearing(): saver and permission can change while the user is in another
// application, and the caches are not measured again. Nothing is read from the service after the
// wait; a new permission reaches the page through the signals connected in watch().
QCoro::Task<> SettingsModel::becameActive()
{
    if (m_wallpaper)
        setSaverInstalled(m_wallpaper->isSaverInstalled());
    QPointer<NotificationService> notifications = m_notifications;
    if (!notifications)
        co_return;
    auto reading = notifications->refreshAuthorization();
    co_await std::move(reading);
}
