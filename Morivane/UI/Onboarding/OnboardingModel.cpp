/*
 * Drives the welcome steps: their texts, the permission and setting cards, the first scene with
 * its sound preview, and the pictures behind them. Services arrive through setters and may be
 * null, so the methods check them before use, and their signals are passed on as a few grouped
 * change signals. primary(), back() and skip() move through the steps and silence the sound first;
 * the last primary() and skip() both pose a scene and ask for dismissal. appeared() starts the
 * picture loading, which piecesArrived() starts again when the catalogue's count changes. Work
 * started without being awaited holds the model through a QPointer, because the model may be gone
 * when it resumes.
 */
#include "UI/Onboarding/OnboardingModel.h"

#include "Model/ClockText.h"
#include "Model/MomentNames.h"
#include "Model/PauseReason.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/WeatherService.h"
#include "Services/System/Appearance.h"
#include "Services/System/NotificationService.h"
#include "Services/System/StartupService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"
#include "Services/Catalog/Thumbnails.h"
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Design/InterfaceClock.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

// The third value is a fallback title, shown by openingTiles() while the catalogue does not know
// the id. The ids also head the list of pictures that loadImages() fetches.
QList<OnboardingModel::OpeningChoice> OnboardingModel::openingChoices()
{
    return {
        {kDefaultOpening, tr("Animée 4K · 120 états"), tr("Maison de thé, jardin aux koïs")},
        {kSecondOpening, tr("Vivante 5K · 6 moments"), tr("Miyajima, torii dans la mer")},
        {QStringLiteral("montagnes/cervin-riffelsee-aube"), tr("Vivante 5K · Saisons"), tr("Cervin, reflet au lac Riffelsee")},
    };
}

QStringList OnboardingModel::stepArtworks()
{
    return {kSecondOpening, QStringLiteral("japon/kyoto-gion-heure-bleue"), QStringLiteral("japon/fuji-pagode-chureito"),
            kDefaultOpening};
}

QString OnboardingModel::dateWithoutYear(const QDateTime &when, const QLocale &locale)
{
    // the year, with the separator that leads or follows it
    static const QRegularExpression year(QStringLiteral("[\\s,./-]*y+[.年]?"));
    // The pattern works on the format's letters, not on the written date, so it cannot touch the
    // digits of the day. "dddd, MMMM d, yyyy" loses ", yyyy" and becomes "dddd, MMMM d"; with a
    // leading year, "yyyy年M月d日" becomes "M月d日".
    auto format = locale.dateFormat(QLocale::LongFormat).remove(year).trimmed();
    while (format.endsWith(QLatin1Char(',')))
        format.chop(1);
    return locale.toString(when.date(), format);
}

QString OnboardingModel::shortTime(const QDateTime &when, const QLocale &locale)
{
    return hourMinute(when.time(), locale);
}

OnboardingModel::OnboardingModel(QObject *parent)
    : QObject(parent)
{
}

OnboardingModel::~OnboardingModel()
{
    // These addresses came from SceneImageProvider::store() in loadImages(), and this model is the
    // one that hands them back.
    for (const auto &address : std::as_const(m_images))
        SceneImageProvider::release(address);
}

void OnboardingModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    if (m_catalog)
        m_catalog->disconnect(this);
    m_catalog = catalog;
    if (catalog) {
        connect(catalog, &Catalog::piecesChanged, this, &OnboardingModel::tilesChanged);
        connect(catalog, &Catalog::piecesChanged, this, &OnboardingModel::piecesArrived);
        connect(catalog, &Catalog::isLoadingChanged, this, &OnboardingModel::artworkChanged);
        connect(catalog, &Catalog::lastErrorChanged, this, &OnboardingModel::artworkChanged);
    }
    // -1 stands for no catalogue and so differs from an empty one, whose count is 0.
    // piecesArrived() compares against this value.
    m_pieceCount = catalog ? catalog->pieces().size() : -1;
    Q_EMIT servicesChanged();
    Q_EMIT tilesChanged();
    Q_EMIT artworkChanged();
}

void OnboardingModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // The connections are made on the weather service, not on the wallpaper service, so that is
    // the object to disconnect.
    if (m_wallpaper && m_wallpaper->weather())
        m_wallpaper->weather()->disconnect(this);
    m_wallpaper = wallpaper;
    if (wallpaper) {
        // A snapshot: the saver texts read this field, which is refreshed by appeared() and by a
        // successful install.
        m_saverInstalled = wallpaper->isSaverInstalled();
        if (auto *weather = wallpaper->weather()) {
            connect(weather, &WeatherService::authorizationChanged, this, &OnboardingModel::cardsChanged);
            connect(weather, &WeatherService::skyChanged, this, &OnboardingModel::cardsChanged);
        }
    }
    Q_EMIT servicesChanged();
    Q_EMIT cardsChanged();
    Q_EMIT changed();
}

void OnboardingModel::setStartup(StartupService *startup)
{
    if (m_startup == startup)
        return;
    // Nothing is connected here: the login setting is read in appeared() and written back in
    // primary().
    m_startup = startup;
    Q_EMIT servicesChanged();
}

void OnboardingModel::setNotifications(NotificationService *notifications)
{
    if (m_notifications == notifications)
        return;
    if (m_notifications)
        m_notifications->disconnect(this);
    m_notifications = notifications;
    if (notifications)
        connect(notifications, &NotificationService::authorizationChanged, this, &OnboardingModel::cardsChanged);
    Q_EMIT servicesChanged();
    Q_EMIT cardsChanged();
}

void OnboardingModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    if (m_mixer) {
        m_mixer->disconnect(this);
        // The library is a separate sender, so disconnecting the mixer alone would leave its two
        // connections in place.
        m_mixer->library().disconnect(this);
    }
    m_mixer = mixer;
    if (mixer) {
        connect(mixer, &AudioMixer::isPlayingChanged, this, &OnboardingModel::soundChanged);
        connect(mixer, &AudioMixer::changed, this, &OnboardingModel::soundChanged);
        connect(&mixer->library(), &AudioLibrary::soundsChanged, this, &OnboardingModel::soundChanged);
        connect(&mixer->library(), &AudioLibrary::musicChanged, this, &OnboardingModel::soundChanged);
    }
    Q_EMIT servicesChanged();
    Q_EMIT soundChanged();
}

void OnboardingModel::setAppearanceService(Appearance *appearance)
{
    if (m_appearance == appearance)
        return;
    if (m_appearance)
        m_appearance->disconnect(this);
    m_appearance = appearance;
    if (appearance)
        connect(appearance, &Appearance::settingChanged, this, &OnboardingModel::appearanceChanged);
    Q_EMIT servicesChanged();
    Q_EMIT appearanceChanged();
}

QObject *OnboardingModel::clockObject() const
{
    return m_clock;
}

void OnboardingModel::setClockObject(QObject *clock)
{
    // An object of another type becomes null here and is handled like a cleared clock.
    auto *typed = qobject_cast<InterfaceClock *>(clock);
    if (typed == m_clock)
        return;
    m_clock = typed;
    // The timer was created by the previous clock, so it cannot serve the new one and is replaced
    // with it.
    delete m_minuteTimer;
    m_minuteTimer = nullptr;
    if (typed) {
        // A single shot armed again after each timeout: every delay is worked out from the current
        // time, so lateness does not add up from minute to minute.
        m_minuteTimer = typed->clock().createTimer(Platform::ClockTimer::Kind::SingleShot, this);
        connect(m_minuteTimer, &Platform::ClockTimer::timeout, this, [this] {
            refreshClock();
            scheduleClock();
        });
    }
    refreshClock();
    scheduleClock();
    Q_EMIT servicesChanged();
}

void OnboardingModel::refreshClock()
{
    if (!m_clock)
        return;
    const auto now = m_clock->clock().now().toLocalTime();
    const QLocale locale;
    auto date = dateWithoutYear(now, locale);
    auto time = shortTime(now, locale);
    if (date == m_dateText && time == m_timeText)
        return;
    m_dateText = std::move(date);
    m_timeText = std::move(time);
    Q_EMIT clockTextsChanged();
}

void OnboardingModel::scheduleClock()
{
    if (!m_minuteTimer)
        return;
    // the clock is drawn on the welcome step only
    if (m_step != 0) {
        // setStep() calls this method again, so a return to the welcome step starts the timer
        // anew.
        m_minuteTimer->stop();
        return;
    }
    const auto now = m_clock->clock().now();
    // Aims at the next full minute: at 15.250 seconds past, intoMinute is 15250 and the timer gets
    // 44750 ms. The delay stays between 1 and 60000 ms, the latter exactly on the minute.
    const auto intoMinute = now.time().second() * 1000 + now.time().msec();
    m_minuteTimer->start(std::chrono::milliseconds(60000 - intoMinute));
}

// ---- steps

QString OnboardingModel::kicker() const
{
    switch (m_step) {
    case 0:
        return QStringLiteral("MORIVANE · CORVALIS STUDIO");
    case 1:
        return tr("AUTORISATIONS SYSTÈME · ZÉRO PISTAGE");
    case 2:
        return tr("INTÉGRATION SYSTÈME & APPARENCE");
    default:
        return tr("PREMIÈRE POSE & AMBIANCE -21 LUFS");
    }
}

QString OnboardingModel::title() const
{
    switch (m_step) {
    case 0:
        return tr("Des fonds d'écran qui vivent.");
    case 1:
        return tr("Le soleil et la météo d'ici.");
    case 2:
        return tr("Sombre, clair et écran verrouillé.");
    default:
        return tr("Choisis ta première œuvre.");
    }
}

QString OnboardingModel::subtitle() const
{
    switch (m_step) {
    case 0:
        return tr("Morivane pose une œuvre 5K ou une boucle vidéo 4K HEVC 10 bits sur ton bureau et ton écran "
                  "verrouillé, rythmée par les 4 saisons, les 5 météos et les 6 moments du soleil.");
    case 1:
        return tr("Active en un clic la météo locale pour que tes scènes suivent l'heure solaire et le ciel réel "
                  "dehors, sans jamais quitter ton ordinateur.");
    case 2:
        return tr("Adapte le verre brossé à ton ordinateur, installe le module économiseur d'écran du système "
                  "(morivane-saver) et garde la lanterne prête à la connexion.");
    default:
        return tr("Sélectionne la scène qui habillera ton bureau dès la fermeture de cette fenêtre, et écoute un "
                  "aperçu de son ambiance sonore.");
    }
}

QString OnboardingModel::primaryTitle() const
{
    return isLastStep() ? tr("Poser sur mon bureau & Commencer") : tr("Continuer");
}

QString OnboardingModel::progressLabel() const
{
    return tr("Étape %1 sur %2").arg(m_step + 1).arg(steps());
}

void OnboardingModel::setStep(int step)
{
    // A step out of range lands on the nearest end, and if that is the current step nothing is
    // emitted.
    step = std::clamp(step, 0, steps() - 1);
    if (step == m_step)
        return;
    m_step = step;
    // The timer rests away from the welcome step, so the texts may be stale on return: they are
    // refreshed before the next minute is scheduled.
    refreshClock();
    scheduleClock();
    Q_EMIT changed();
    Q_EMIT artworkChanged();
}

void OnboardingModel::appeared()
{
    // The switch starts from the real login setting each time the view appears, which replaces a
    // choice not yet applied by primary().
    if (m_startup)
        m_launchAtLogin = m_startup->isEnabled();
    if (m_wallpaper)
        m_saverInstalled = m_wallpaper->isSaverInstalled();
    // Set before loading, because piecesArrived() loads nothing while this is false. If the
    // catalogue is still empty, loadImages() returns at once and the arrival of pieces starts it
    // again.
    m_shown = true;
    Q_EMIT changed();
    auto loading = loadImages();
    // Dropping the task does not cancel it: the coroutine runs on by itself.
    Q_UNUSED(loading)
}

void OnboardingModel::disappeared()
{
    m_shown = false;
    stopOnboardingAudio();
}

void OnboardingModel::primary()
{
    stopOnboardingAudio();
    if (!isLastStep()) {
        setStep(m_step + 1);
        return;
    }
    // The login choice reaches the system only here, on the last step, and only when it differs
    // from the current setting.
    if (m_startup && m_launchAtLogin != m_startup->isEnabled())
        m_startup->set(m_launchAtLogin);
    poseChosenScene();
    Q_EMIT dismissRequested();
}

void OnboardingModel::back()
{
    if (m_step == 0)
        return;
    stopOnboardingAudio();
    setStep(m_step - 1);
}

// Leaving early still poses a scene, the selected one if it can be found, but the login choice is
// not written.
void OnboardingModel::skip()
{
    stopOnboardingAudio();
    poseChosenScene();
    Q_EMIT dismissRequested();
}

// The result tells the caller whether the key was used. Return and Enter are separate keys in Qt,
// the second being the keypad's.
bool OnboardingModel::pressKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        primary();
        return true;
    case Qt::Key_Escape:
        skip();
        return true;
    default:
        return false;
    }
}

void OnboardingModel::stopOnboardingAudio()
{
    if (!m_mixer)
        return;
    // The preview is tested first because isPlaying() can be true during one as well, as
    // pressPreview() relies on. Ending it and pausing ordinary playback are different calls.
    if (m_mixer->isPreviewing())
        m_mixer->endPreview();
    else if (m_mixer->isPlaying())
        m_mixer->pause(PauseReason::user);
}

// Falls back in order: the selected scene, then kSecondOpening, then the catalogue's first piece.
// Nothing is returned only without a catalogue or with an empty one, and the emptiness test has to
// precede constFirst().
std::optional<Piece> OnboardingModel::chosenOpeningPiece() const
{
    if (!m_catalog)
        return std::nullopt;
    if (auto piece = m_catalog->piece(m_selectedOpeningID))
        return piece;
    if (auto piece = m_catalog->piece(kSecondOpening))
        return piece;
    if (!m_catalog->pieces().isEmpty())
        return m_catalog->pieces().constFirst();
    return std::nullopt;
}

void OnboardingModel::poseChosenScene()
{
    if (!m_wallpaper || !m_catalog)
        return;
    const auto piece = chosenOpeningPiece();
    // The chosen scene is applied only while the wallpaper service reports no states. With states
    // present, or with no piece to pose, the decision goes to requestInitialPose().
    if (piece && m_wallpaper->states().isEmpty()) {
        // not awaited: the engine queues it behind any change under way
        auto posing = m_wallpaper->apply(*piece, m_wallpaper->connectedDisplays(), &m_catalog->downloader(), true);
        Q_UNUSED(posing)
        return;
    }
    m_wallpaper->requestInitialPose(*m_catalog);
}

// ---- permissions

bool OnboardingModel::locationGranted() const
{
    const auto *weather = m_wallpaper ? m_wallpaper->weather() : nullptr;
    if (!weather)
        return false;
    const auto status = weather->authorization();
    return status == Platform::LocationAuthorization::AuthorizedAlways
        || status == Platform::LocationAuthorization::AuthorizedWhenInUse;
}

QString OnboardingModel::locationIcon() const
{
    return locationGranted() ? QStringLiteral("location.fill") : QStringLiteral("sun.max.trianglebadge.exclamationmark");
}

QString OnboardingModel::locationSubtitle() const
{
    // A granted status implies that both the wallpaper and its weather service exist, so this
    // branch can follow the pointers without another check.
    if (locationGranted())
        return tr("Autorisée · Éphémérides et ciel local synchronisés (%1)").arg(m_wallpaper->weather()->skyLine());
    // Where the desktop has no prompt, pressing "Autoriser" may change no
    // status at all: the card says what was found.
    if (const auto *weather = m_wallpaper ? m_wallpaper->weather() : nullptr; weather && m_askedLocation) {
        // Reached only after the button has been pressed; before that, even a denied status shows
        // the general text below. A status other than these two reads as a search still under way.
        switch (weather->authorization()) {
        case Platform::LocationAuthorization::Denied:
            return tr("Refusée · Autorise la localisation dans les réglages du système pour suivre le soleil d'ici.");
        case Platform::LocationAuthorization::Restricted:
            return tr("Indisponible · Aucun service de localisation ne répond : heures du soleil sans position.");
        default:
            return tr("Recherche du service de localisation…");
        }
    }
    return tr("Calcul solaire local et météo Open-Meteo. Jamais stockée.");
}

bool OnboardingModel::notificationsOn() const
{
    if (!m_notifications)
        return false;
    const auto status = m_notifications->authorization();
    // A provisional authorization counts as on, so the card shows its badge instead of asking
    // again.
    return status == NotificationService::Authorization::Authorized
        || status == NotificationService::Authorization::Provisional;
}

QString OnboardingModel::notificationIcon() const
{
    return notificationsOn() ? QStringLiteral("bell.badge.fill") : QStringLiteral("bell");
}

QString OnboardingModel::notificationSubtitle() const
{
    return notificationsOn() ? tr("Activées · Un mot discret quand tes scènes changent d'elles-mêmes.")
                             : tr("Un mot discret te prévient quand tes scènes changent d'elles-mêmes.");
}

OnboardingModel::CardControl OnboardingModel::notificationControl() const
{
    if (notificationsOn())
        return CardControl::Badge;
    // Activation is offered only while the status is undetermined. A refusal leads to the system
    // settings instead, and so does a missing service.
    if (m_notifications && m_notifications->authorization() == NotificationService::Authorization::NotDetermined)
        return CardControl::Activate;
    return CardControl::Settings;
}

void OnboardingModel::authorizeLocation()
{
    if (!m_wallpaper || !m_wallpaper->weather() || locationGranted())
        return;
    m_wallpaper->weather()->requestAuthorization();
    // The flag changes what locationSubtitle() says, so the cards are told once, on the first
    // request. Later presses still repeat the request.
    if (!m_askedLocation) {
        m_askedLocation = true;
        Q_EMIT cardsChanged();
    }
}

void OnboardingModel::activateNotifications()
{
    // The status can stay undetermined while a request is pending, so the flag is what stops a
    // second press from starting another.
    if (!m_notifications || m_askingNotifications || notificationControl() != CardControl::Activate)
        return;
    auto asking = askNotifications();
    Q_UNUSED(asking)
}

QCoro::Task<> OnboardingModel::askNotifications()
{
    // The caller has checked that the service exists. The flag is set before the first suspension,
    // so it already holds when activateNotifications() returns; after the wait only `self` may be
    // used, since `this` may be deleted.
    QPointer<OnboardingModel> self(this);
    QPointer<NotificationService> service(m_notifications);
    m_askingNotifications = true;
    co_await service->requestIfNeeded();
    if (self)
        self->m_askingNotifications = false;
}

void OnboardingModel::openNotificationSettings()
{
    if (m_notifications)
        m_notifications->openSystemSettings();
}

// ---- appearance, saver, login

QString OnboardingModel::appearance() const
{
    return m_appearance ? m_appearance->setting() : QStringLiteral("system");
}

QVariantList OnboardingModel::appearanceTiles()
{
    return {
        QVariantMap{{QStringLiteral("tag"), QStringLiteral("system")}, {QStringLiteral("label"), tr("Comme le système")}},
        QVariantMap{{QStringLiteral("tag"), QStringLiteral("dark")}, {QStringLiteral("label"), tr("Sombre")}},
        QVariantMap{{QStringLiteral("tag"), QStringLiteral("light")}, {QStringLiteral("label"), tr("Clair")}},
    };
}

void OnboardingModel::chooseAppearance(const QString &tag)
{
    if (m_appearance)
        m_appearance->setSetting(tag);
}

QString OnboardingModel::saverDetail() const
{
    return m_saverInstalled ? tr("Programme morivane-saver installé dans ~/.local/share/Morivane/saver/")
                            : tr("Synchronise la scène 5K/4K active avec l'économiseur d'écran du système.");
}

QString OnboardingModel::saverButtonTitle() const
{
    return m_saverInstalled ? tr("✓ Installé") : tr("Installer en 1 clic");
}

void OnboardingModel::installSaver()
{
    if (!m_wallpaper)
        return;
    auto installing = runSaverInstall();
    Q_UNUSED(installing)
}

// installSaver() guarantees the wallpaper service. The test of m_saverInstalled after the wait
// avoids a second signal when appeared() or another press has already recorded the install.
QCoro::Task<> OnboardingModel::runSaverInstall()
{
    QPointer<OnboardingModel> self(this);
    QPointer<WallpaperService> wallpaper(m_wallpaper);
    const bool installed = co_await wallpaper->installCompanionSaver(false);
    // a failure is told by the engine's own notice; the row stays as it was
    if (self && installed && !self->m_saverInstalled) {
        self->m_saverInstalled = true;
        Q_EMIT self->changed();
    }
}

void OnboardingModel::setLaunchAtLogin(bool on)
{
    if (m_launchAtLogin == on)
        return;
    // Only remembers the choice; the system is left alone until primary() finishes the last step.
    m_launchAtLogin = on;
    Q_EMIT changed();
}

// ---- first scene and sound

QVariantList OnboardingModel::openingTiles() const
{
    QVariantList tiles;
    for (const auto &choice : openingChoices()) {
        // Until the catalogue knows the id, the tile carries the fallback title and an invalid
        // `piece`. Its `image` stays an empty string until loadImages() has stored one.
        const auto piece = m_catalog ? m_catalog->piece(choice.id) : std::nullopt;
        tiles.append(QVariantMap{
            {QStringLiteral("id"), choice.id},
            {QStringLiteral("badge"), choice.badge},
            {QStringLiteral("caption"), piece ? piece->title : choice.fallbackTitle},
            {QStringLiteral("piece"), piece ? QVariant::fromValue(*piece) : QVariant()},
            {QStringLiteral("image"), m_images.value(choice.id)},
            {QStringLiteral("selected"), choice.id == m_selectedOpeningID},
        });
    }
    return tiles;
}

void OnboardingModel::chooseOpening(const QString &id)
{
    if (m_selectedOpeningID != id) {
        // The id is kept as given, even if the catalogue lacks it, since chosenOpeningPiece() has
        // its own fallbacks. The artwork is signalled too because the last step shows the selected
        // scene.
        m_selectedOpeningID = id;
        Q_EMIT changed();
        Q_EMIT tilesChanged();
        Q_EMIT artworkChanged();
    }
    // with sound playing the ambiance moves to the new scene; silence stays
    if (m_mixer && m_mixer->isPlaying())
        m_mixer->startPreview(m_catalog ? m_catalog->piece(id) : std::nullopt);
}

bool OnboardingModel::isPlaying() const
{
    return m_mixer && m_mixer->isPlaying();
}

QString OnboardingModel::previewTitle() const
{
    return isPlaying() ? tr("Arrêter l'aperçu sonore") : tr("Écouter l'ambiance (-21 LUFS)");
}

QString OnboardingModel::previewIcon() const
{
    return isPlaying() ? QStringLiteral("ic-pause") : QStringLiteral("ic-lecture");
}

bool OnboardingModel::previewEnabled() const
{
    // One kind is enough: a library with music and no sounds still enables the button. Passing
    // this test also proves that the mixer exists, which pressPreview() relies on.
    return m_mixer && !(m_mixer->library().sounds().isEmpty() && m_mixer->library().music().isEmpty());
}

void OnboardingModel::pressPreview()
{
    if (!previewEnabled())
        return;
    if (m_mixer->isPlaying())
        stopOnboardingAudio();
    else
        m_mixer->startPreview(chosenOpeningPiece());
}

// ---- artwork

QString OnboardingModel::artworkKey() const
{
    if (isLastStep())
        return m_selectedOpeningID;
    // The list holds four entries, so the index is capped at 3; beyond it value() would give an
    // empty key that matches no picture.
    return stepArtworks().value(std::min(m_step, 3));
}

// The order is shared: momentTitles() follows it and highlightedMoment() returns a place in it, so
// a reordering moves titles and highlight together.
QStringList OnboardingModel::momentNames()
{
    return {QStringLiteral("aube"), QStringLiteral("matin"),  QStringLiteral("jour"),
            QStringLiteral("apresmidi"), QStringLiteral("soir"), QStringLiteral("nuit")};
}

QStringList OnboardingModel::momentTitles()
{
    QStringList titles;
    for (const auto &name : momentNames())
        titles.append(MomentNames::title(name));
    return titles;
}

int OnboardingModel::highlightedMoment() const
{
    const auto *weather = m_wallpaper ? m_wallpaper->weather() : nullptr;
    // "jour" gives 2. A name missing from the list gives -1, the same as having no weather
    // service, and so highlights nothing.
    return weather ? static_cast<int>(momentNames().indexOf(weather->positionName())) : -1;
}

OnboardingModel::ArtworkLayer OnboardingModel::artworkLayer() const
{
    // A picture already loaded wins over a later catalogue error. The lantern needs an error and
    // no loading under way, so a retry goes back to the shimmer.
    if (m_images.contains(artworkKey()))
        return ArtworkLayer::Picture;
    if (m_catalog && !m_catalog->isLoading() && m_catalog->lastError())
        return ArtworkLayer::Lantern;
    return ArtworkLayer::Shimmer;
}

void OnboardingModel::setDecodePixels(int pixels)
{
    pixels = std::max(pixels, 1);
    if (pixels == m_decodePixels)
        return;
    // Applies to pictures not yet started: loadImages() reads it once for each, and those already
    // stored keep their size.
    m_decodePixels = pixels;
    Q_EMIT servicesChanged();
}

void OnboardingModel::piecesArrived()
{
    const auto count = m_catalog ? m_catalog->pieces().size() : -1;
    // The signal can come without a change in number, and then no new pass is started. Before the
    // view appears the count is only recorded, because appeared() starts its own pass.
    if (count == m_pieceCount)
        return;
    m_pieceCount = count;
    if (!m_shown)
        return;
    auto loading = loadImages();
    Q_UNUSED(loading)
}

QCoro::Task<> OnboardingModel::loadImages()
{
    if (!m_catalog || m_catalog->pieces().isEmpty())
        co_return;
    QStringList ids;
    for (const auto &choice : openingChoices())
        ids.append(choice.id);
    // The opening tiles come first and so get their pictures first. kSecondOpening and
    // kDefaultOpening are in both lists and are fetched once.
    for (const auto &id : stepArtworks()) {
        if (!ids.contains(id))
            ids.append(id);
    }
    QPointer<OnboardingModel> self(this);
    for (const auto &id : std::as_const(ids)) {
        // Checked on every round, since the model or its catalogue may have gone during the waits
        // of the previous one.
        if (!self || !self->m_catalog)
            co_return;
        // a pass that overlaps another leaves it the pictures it is fetching
        if (self->m_images.contains(id) || self->m_loading.contains(id))
            continue;
        auto piece = self->m_catalog->piece(id);
        // An id the catalogue lacks borrows its first piece. The picture is stored under the
        // requested id, so later passes count that id as done.
        if (!piece && !self->m_catalog->pieces().isEmpty())
            piece = self->m_catalog->pieces().constFirst();
        if (!piece)
            continue;
        // Marked before the first wait; otherwise an overlapping pass could fetch the same picture
        // and store it twice.
        self->m_loading.insert(id);
        // Copied now because the decoding lambda runs on a worker thread and must not read the
        // model.
        const int pixels = self->m_decodePixels;
        auto fetching = Thumbnails::url(*piece, std::nullopt, &self->m_catalog->downloader());
        const auto file = co_await std::move(fetching);
        if (!self)
            co_return;
        if (!file) {
            // Clearing the mark lets a later pass try this picture again.
            self->m_loading.remove(id);
            continue;
        }
        auto decoding = Platform::runOn(WorkerPool::images(), [file = *file, pixels] { return Thumbnails::image(file, pixels); });
        const auto image = co_await std::move(decoding);
        if (!self)
            co_return;
        // Cleared before the result is examined, so a failed decode can be retried too.
        self->m_loading.remove(id);
        if (!image || image->isNull())
            continue;
        self->m_images.insert(id, SceneImageProvider::store(*image));
        // Signalled after each picture, so tiles and artwork fill in one by one instead of waiting
        // for the whole pass.
        Q_EMIT self->tilesChanged();
        Q_EMIT self->artworkChanged();
    }
}
