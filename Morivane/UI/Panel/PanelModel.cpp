/*
 * Turns the state of the catalogue, wallpaper, rotation, mixer, sound library and updater into the
 * texts, flags and rows of a small panel, and turns its clicks into calls on them. The getters
 * compute their answer afresh from the services, so a service signal only has to pass through
 * notify() for bindings to read them again. Most scene getters start from posted(), while the
 * audio texts go through audioStateView() and AudioWords. The naming form runs from startNaming()
 * to save() or cancelNaming(), and a failed save leaves it open.
 */
#include "UI/Panel/PanelModel.h"

#include "Model/AudioWords.h"
#include "Model/Notice.h"
#include "Model/SleepTimer.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioMixerStateView.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/System/UpdaterService.h"
#include "Services/Wallpaper/AppliedWallpaper.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/KeyText.h"
#include "UI/Design/Plural.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

// Services holds references, so copying it into m_services copies no service: all six, and the
// host and coordinator, must outlive this model. The timer gets this object as its parent.
PanelModel::PanelModel(Services services, SceneHost &host, WindowCoordinator &coordinator, Platform::Clock &clock,
                       Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_host(host)
    , m_coordinator(coordinator)
    , m_hooks(std::move(hooks))
    , m_bounceTimer(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    // One slot serves every service signal below. A getter that starts reading a new piece of
    // service state needs that state's signal connected here too, or its binding keeps showing the
    // old value.
    const auto changed = [this] { notify(); };
    auto &engine = services.wallpaper;
    connect(&services.catalog, &Catalog::piecesChanged, this, changed);
    connect(&services.catalog, &Catalog::favoritesChanged, this, changed);
    connect(&engine, &WallpaperService::currentPieceIDChanged, this, changed);
    connect(&engine, &WallpaperService::currentPieceChanged, this, changed);
    connect(&engine, &WallpaperService::statesChanged, this, changed);
    connect(&engine, &WallpaperService::applyingPieceIDChanged, this, changed);
    connect(&engine, &WallpaperService::animateLoopsChanged, this, changed);
    connect(&engine, &WallpaperService::bareDesktopChanged, this, changed);
    connect(&engine, &WallpaperService::noticeChanged, this, changed);
    connect(&engine, &WallpaperService::summaryChanged, this, changed);
    // The engine may have no weather service, hence the null check, which sceneNote() repeats
    // before asking for the temperature.
    if (auto *weather = engine.weather())
        connect(weather, &WeatherService::celsiusChanged, this, changed);
    connect(&services.rotation, &RotationService::poolChanged, this, changed);
    connect(&services.updater, &UpdaterService::availableVersionChanged, this, changed);
    connect(&services.mixer, &AudioMixer::changed, this, changed);
    connect(&services.mixer, &AudioMixer::isPlayingChanged, this, changed);
    connect(&services.library, &AudioLibrary::soundsChanged, this, changed);
    connect(&services.library, &AudioLibrary::musicChanged, this, changed);
    connect(m_bounceTimer, &Platform::ClockTimer::timeout, this, [this] { setFavBounce(false); });
}

PanelModel::~PanelModel() = default;

void PanelModel::notify()
{
    Q_EMIT changed();
    // the "Enregistrer" button reads the mix too
    Q_EMIT saveNameChanged();
}

// ---- scene section

std::optional<Piece> PanelModel::posted() const
{
    // Looked up on each call and returned by value, so a caller's piece stays usable even if the
    // catalogue changes during the action that follows.
    return m_services.wallpaper.postedPiece(m_services.catalog);
}

QVariant PanelModel::pieceValue() const
{
    const auto piece = posted();
    // Without a posted piece this is an invalid QVariant, which QML sees as undefined rather than
    // as an empty piece.
    return piece ? QVariant::fromValue(*piece) : QVariant();
}

Catalog *PanelModel::catalog() const
{
    return &m_services.catalog;
}

QString PanelModel::title() const
{
    // The catalogue piece wins; a wallpaper that matches no piece falls back to its file name, and
    // the fixed text comes last.
    if (const auto piece = posted())
        return piece->title;
    if (const auto name = AppliedWallpaper::fileName(m_services.wallpaper))
        return *name;
    return tr("Aucun fond posé");
}

QString PanelModel::sceneNote() const
{
    auto &engine = m_services.wallpaper;
    // Only the parts that exist are collected, so the separator never stands at an end or twice in
    // a row: a category and a temperature give one dot, and no parts give an empty string.
    QStringList parts;
    const auto piece = posted();
    if (piece && !piece->category.title.isEmpty())
        parts.append(piece->category.title);
    if (const auto living = engine.livingStateLabel())
        parts.append(*living);
    if (auto *weather = engine.weather()) {
        if (const auto temperature = weather->temperatureText())
            parts.append(*temperature);
    }
    // A wallpaper is applied but posted() found no piece for it, so the note explains why the
    // title is a bare file name.
    if (!piece && AppliedWallpaper::exists(engine))
        parts.append(tr("fond d'un autre catalogue"));
    return parts.join(QStringLiteral(" · "));
}

bool PanelModel::bareDesktop() const
{
    return m_services.wallpaper.bareDesktop();
}

bool PanelModel::bareDesktopEnabled() const
{
    return AppliedWallpaper::exists(m_services.wallpaper);
}

bool PanelModel::nextEnabled() const
{
    // Needs at least one rotation candidate and no wallpaper being applied; applyingPieceIDChanged
    // and poolChanged make the binding follow both.
    return !m_services.rotation.candidates().isEmpty() && !m_services.wallpaper.isApplying();
}

bool PanelModel::randomEnabled() const
{
    return !m_services.catalog.pieces().isEmpty() && !m_services.wallpaper.isApplying();
}

bool PanelModel::isFavorite() const
{
    const auto piece = posted();
    return piece && m_services.catalog.favorites().contains(piece->id);
}

void PanelModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void PanelModel::setFavBounce(bool bounce)
{
    if (m_favBounce == bounce)
        return;
    m_favBounce = bounce;
    Q_EMIT favBounceChanged();
}

bool PanelModel::animated() const
{
    const auto piece = posted();
    return piece && piece->isAnimated();
}

QString PanelModel::animationTitle() const
{
    // The text names what a click will do, not the present state: while loops are animated it
    // offers the pause.
    return m_services.wallpaper.animateLoops() ? tr("Mettre l'animation en pause") : tr("Reprendre l'animation");
}

void PanelModel::next()
{
    // The slot can be invoked whatever the button shows, so the condition is tested again here.
    if (!nextEnabled())
        return;
    m_services.rotation.rotate(tr("à la demande"), true);
}

void PanelModel::random()
{
    if (!randomEnabled())
        return;
    m_services.wallpaper.applyRandom();
}

void PanelModel::toggleFavorite()
{
    const auto piece = posted();
    if (!piece)
        return;
    // Reduce motion suppresses only the visual bounce; the favourite itself is toggled either way.
    if (!m_reduceMotion)
        setFavBounce(true);
    m_services.catalog.toggleFavorite(*piece);
    // the bounce ends on the clock, also after a toggle with reduce motion on
    m_bounceTimer->start(kBounce);
}

void PanelModel::toggleBareDesktop()
{
    if (bareDesktopEnabled())
        m_services.wallpaper.toggleBareDesktop();
}

void PanelModel::toggleAnimation()
{
    auto &engine = m_services.wallpaper;
    engine.setAnimateLoops(!engine.animateLoops());
}

// ---- ambiance section

bool PanelModel::showTitleLine() const
{
    const auto piece = posted();
    // Hidden when the mix carries the same title as the posted scene, so the panel doesn't print
    // that title twice. With no scene it is shown.
    return !piece || piece->title != m_services.mixer.title();
}

QString PanelModel::titleLine() const
{
    return m_services.mixer.title();
}

QString PanelModel::musicLine() const
{
    const auto music = AudioWords::music(audioStateView(m_services.mixer));
    // A missing music text and an empty one both end in the same fallback.
    return music && !music->isEmpty() ? *music : tr("Aucune musique");
}

QString PanelModel::soundsLine() const
{
    QString text = AudioWords::sounds(audioStateView(m_services.mixer));
    // Writing to the first character needs a non-empty string. Only that character changes, so
    // "pluie, vent" becomes "Pluie, vent".
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

bool PanelModel::showNote() const
{
    const auto piece = posted();
    // This is a substring test: the note is hidden as soon as the scene's title appears anywhere
    // in it.
    return !piece || !note().contains(piece->title);
}

QString PanelModel::note() const
{
    return AudioWords::note(audioStateView(m_services.mixer));
}

bool PanelModel::isPlaying() const
{
    return m_services.mixer.isPlaying();
}

QString PanelModel::sourceValue() const
{
    return AudioWords::sourceName(audioStateView(m_services.mixer));
}

QString PanelModel::soundsValue() const
{
    return Plural::sounds(m_services.mixer.current().sounds.size());
}

QString PanelModel::timerValue() const
{
    // No minutes means no timer is set. With 25 minutes the result is "Focus · 25 min" for a focus
    // timer and "25 min" for another one.
    const auto minutes = m_services.mixer.timerMinutes();
    if (!minutes)
        return tr("Désactivé");
    if (SleepTimers::isFocus(m_services.mixer.timer()))
        return tr("Focus · %1 min").arg(*minutes);
    return tr("%1 min").arg(*minutes);
}

QVariantList PanelModel::sourceItems() const
{
    // The rows are regrouped, unsaved sources first and saved ones after a divider, yet each keeps
    // its index in choices. With saved A, unsaved B and saved C, the rows are B (1), divider, A
    // (0), C (2).
    const auto choices = AudioWords::choices(audioStateView(m_services.mixer));
    QVariantList items;
    const auto add = [&](const AudioWords::Choice &choice, int index) {
        items.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("item")},
                                 {QStringLiteral("name"), choice.name},
                                 {QStringLiteral("on"), choice.on},
                                 {QStringLiteral("index"), index}});
    };
    for (int i = 0; i < choices.size(); ++i) {
        if (!choices.at(i).source.isSaved())
            add(choices.at(i), i);
    }
    // The divider row has no name, on or index, so a reader must look at kind first. It appears
    // only when saved ambiances exist.
    if (!m_services.mixer.saved().isEmpty())
        items.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("divider")}});
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).source.isSaved())
            add(choices.at(i), i);
    }
    return items;
}

void PanelModel::selectSource(int index)
{
    // The index refers to this choices list, not to a row's place in sourceItems(), so callers
    // must pass the row's own index value. Anything out of range is ignored.
    const auto choices = AudioWords::choices(audioStateView(m_services.mixer));
    if (index < 0 || index >= choices.size())
        return;
    m_services.mixer.select(choices.at(index).source);
}

QVariantList PanelModel::soundItems() const
{
    const auto current = m_services.mixer.current();
    QVariantList items;
    // The shelf is told which sounds are in the current mix and decides which rows come back and
    // in what order; the same test then fills each row's on flag.
    const auto shelf = m_services.library.shelf([&current](const QString &id) { return current.contains(id); });
    for (const auto &sound : shelf) {
        items.append(QVariantMap{{QStringLiteral("id"), sound.id},
                                 {QStringLiteral("title"), sound.title},
                                 {QStringLiteral("on"), current.contains(sound.id)}});
    }
    return items;
}

void PanelModel::toggleSound(const QString &soundID)
{
    m_services.mixer.toggleSound(soundID, kSoundVolume, false);
}

// ---- save row

QString PanelModel::trimmed(const QString &name)
{
    // Two cursors close in from both ends. For a tab, a space, "Pluie douce" and a space, 14
    // characters in all, start stops at 2 and end at 13, leaving the 11 in between. Inner spaces
    // stay.
    qsizetype start = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(name.at(start)))
        ++start;
    // The end > start bound matters for an all-blank name: start has already reached end, so the
    // result is empty.
    while (end > start && blank(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

void PanelModel::setSaveName(const QString &name)
{
    // The name is stored as typed, since trimming here would eat a space typed between two words.
    // The equality check also keeps a two-way binding from looping.
    if (m_saveName == name)
        return;
    m_saveName = name;
    Q_EMIT saveNameChanged();
}

void PanelModel::setNaming(bool naming)
{
    if (m_naming == naming)
        return;
    m_naming = naming;
    Q_EMIT namingChanged();
}

bool PanelModel::canStartSaving() const
{
    return m_services.mixer.canSave();
}

// Bound to saveNameChanged rather than changed, which is why notify() emits both signals.
bool PanelModel::canSave() const
{
    // an empty mix saves nothing: the button says so before the user tries
    return !trimmed(m_saveName).isEmpty() && m_services.mixer.canSave();
}

void PanelModel::startNaming()
{
    if (!canStartSaving())
        return;
    // The suggestion is set before the form opens, so the field is already filled when it appears,
    // and it replaces any name left from an earlier cancelled attempt.
    setSaveName(AudioWords::suggestedName(audioStateView(m_services.mixer)));
    setNaming(true);
}

void PanelModel::cancelNaming()
{
    setNaming(false);
}

bool PanelModel::save()
{
    const QString name = trimmed(m_saveName);
    if (name.isEmpty())
        return false;
    auto &mixer = m_services.mixer;
    // Success is judged by the saved list growing: from 3 to 4 is a save, still 3 is reported as
    // an error and the typed name stays in the form.
    const auto before = mixer.saved().size();
    mixer.saveCurrent(name);
    if (mixer.saved().size() <= before) {
        // the mix became empty while the form was open: nothing was saved
        m_services.wallpaper.post(Notice::Kind::error, tr("Rien à enregistrer : l'ambiance est vide."));
        return false;
    }
    m_services.wallpaper.post(Notice::Kind::info, tr("Ambiance « %1 » enregistrée.").arg(name));
    setNaming(false);
    return true;
}

// ---- footer

QString PanelModel::noticeText() const
{
    const auto notice = m_services.wallpaper.notice();
    return notice ? notice->text : QString();
}

bool PanelModel::noticeIsError() const
{
    const auto notice = m_services.wallpaper.notice();
    return notice && notice->isError();
}

QString PanelModel::updateTitle() const
{
    const QString version = m_services.updater.availableVersion();
    // An empty version must give an empty title, because that is what hides the row.
    return version.isEmpty() ? QString() : tr("Mise à jour %1 disponible…").arg(version);
}

QString PanelModel::openKeys()
{
    return KeyText::display(QStringLiteral("Ctrl+0"));
}

QString PanelModel::settingsKeys()
{
    return KeyText::display(QStringLiteral("Ctrl+,"));
}

QString PanelModel::quitKeys()
{
    return KeyText::display(QStringLiteral("Ctrl+Q"));
}

void PanelModel::update()
{
    // The panel is asked to close before the application is activated and the check starts. The
    // hook is tested first because calling an empty std::function throws.
    Q_EMIT dismissRequested();
    if (m_hooks.activate)
        m_hooks.activate();
    m_services.updater.check();
}

void PanelModel::openGallery()
{
    Q_EMIT dismissRequested();
    // No destination is passed here, whereas openSettings() names "settings" in the same call.
    m_coordinator.openGalleryWindow(std::nullopt, true);
}

void PanelModel::openSettings()
{
    Q_EMIT dismissRequested();
    m_coordinator.openGalleryWindow(QStringLiteral("settings"), true);
}

// An open gallery sheet takes priority and the terminate hook is then not called; without a sheet,
// an unset hook makes this a no-op.
void PanelModel::quit()
{
    // with a sheet open in the gallery, the host's own request closes it first
    if (m_host.gallerySheetOpen())
        m_host.requestQuit();
    else if (m_hooks.terminate)
        m_hooks.terminate();
}
