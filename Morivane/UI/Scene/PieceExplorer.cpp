/*
 * Keeps a previewed weather, season and moment for one scene, each either following the sky or
 * chosen by hand, and loads the matching still and loop. Setters, choices and sky signals edit the
 * preview fields and end in stateChanged, which notifies and restarts only the loads whose key
 * moved. The loads are coroutines that outlive the call starting them, so those that suspend hold
 * a QPointer and compare keys or generation counters before touching the page. Pictures load only
 * while the page is shown and a piece is resolved. Pinning sends the explored state to the shared
 * WeatherService, and later choices then follow it there.
 */
#include "PieceExplorer.h"

#include "Model/MomentNames.h"
#include "Platform/Clock.h"
#include "Platform/Displays.h"
#include "Platform/Facility.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Foundation/WorkerPool.h"
#include "UI/Design/InterfaceClock.h"
#include "Platform/PoolRun.h"

#include <QFileInfo>

#include <algorithm>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// Size limit handed to the decoder for full stills; the small thumbnails go through decodeWhole,
// which takes none.
constexpr int kStillPixels = 2800;

// Picked once, at construction: a clock provided later does not reach an explorer that already
// exists.
Platform::Clock &interfaceClock()
{
    auto *clock = InterfaceClock::provided();
    return clock ? clock->clock() : Platform::Clock::system();
}

// Gives nothing in three cases: no ambiance, no image season in it, or a raw word that fromRaw
// does not know.
std::optional<Season> imageSeasonOf(const Piece &piece)
{
    if (!piece.ambiance || !piece.ambiance->imageSeason)
        return std::nullopt;
    return fromRaw<Season>(*piece.ambiance->imageSeason);
}

// The position name of a forced moment.
QString positionOf(DayMoment moment)
{
    return positionName(moment);
}

QFuture<std::optional<QImage>> decode(const QUrl &file, int maxPixels)
{
    // The address is captured by value because the caller's reference may be gone by the time the
    // pool runs the job.
    return Platform::runOn(WorkerPool::images(), [file, maxPixels] { return Thumbnails::image(file, maxPixels); });
}

QFuture<std::optional<QImage>> decodeWhole(const QUrl &file)
{
    // The return type is spelled out because the two returns differ in type. A null image becomes
    // nullopt, so callers test a failed decode the same way as with decode.
    return Platform::runOn(WorkerPool::images(), [file]() -> std::optional<QImage> {
        QImage image(file.toLocalFile());
        if (image.isNull())
            return std::nullopt;
        return image;
    });
}

} // namespace

PieceExplorer::PieceExplorer(QObject *parent)
    : PieceExplorer(interfaceClock(), parent)
{
}

PieceExplorer::PieceExplorer(Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

PieceExplorer::~PieceExplorer()
{
    // Cut before the members are destroyed. QObject would drop the connection by itself, but only
    // in its own destructor, after the fields onSkyChanged reads are gone.
    QObject::disconnect(m_skyConnection);
}

void PieceExplorer::setWallpaper(WallpaperService *wallpaper)
{
    if (wallpaper == m_wallpaper)
        return;
    // The sender here is the weather service, not the wallpaper, so disconnecting the wallpaper
    // below would leave this link alive.
    QObject::disconnect(m_skyConnection);
    if (m_wallpaper)
        disconnect(m_wallpaper, nullptr, this, nullptr);
    m_wallpaper = wallpaper;
    if (wallpaper) {
        if (auto *weather = wallpaper->weather()) {
            // Baseline for onSkyChanged, which reacts to differences only. Without it the first
            // signal could pass for a change of weather, moment and season at once.
            m_seenWeather = weather->effective().weather;
            m_seenPosition = weather->positionName();
            m_seenSeason = weather->season();
            m_skyConnection = connect(weather, &WeatherService::skyChanged, this, &PieceExplorer::onSkyChanged);
        }
        connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &PieceExplorer::changed);
        connect(wallpaper, &WallpaperService::statesChanged, this, &PieceExplorer::changed);
        // a pose fetches what it shows: what is left to download is counted again
        connect(wallpaper, &WallpaperService::applyingPieceIDChanged, this, [this] {
            // Counted only when no pose is running, so the figure reflects the files the pose has
            // finished fetching.
            if (m_wallpaper && !m_wallpaper->isApplying())
                loadFacts(); // runs on by itself
        });
    }
    Q_EMIT servicesChanged();
    resolvePiece();
}

// The id and the catalog may arrive in either order, and piecesChanged tries again for an id that
// was not found yet. Once a piece is held, resolvePiece returns at once, so later catalog changes
// do not replace it.
void PieceExplorer::setCatalog(Catalog *catalog)
{
    if (catalog == m_catalog)
        return;
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog)
        connect(catalog, &Catalog::piecesChanged, this, &PieceExplorer::resolvePiece);
    Q_EMIT servicesChanged();
    resolvePiece();
}

void PieceExplorer::setMixer(AudioMixer *mixer)
{
    if (mixer == m_mixer)
        return;
    m_mixer = mixer;
    Q_EMIT servicesChanged();
}

void PieceExplorer::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void PieceExplorer::setPieceID(const QString &id)
{
    if (id == pieceID())
        return;
    m_pieceID = id;
    // Must be emptied before resolvePiece, which does nothing while a piece is held.
    m_piece.reset();
    resolvePiece();
    // setPiece has already announced a piece that was found; this covers an empty id, a missing
    // catalog or an unknown piece.
    if (!m_piece)
        Q_EMIT pieceChanged();
}

void PieceExplorer::resolvePiece()
{
    if (m_piece || m_pieceID.isEmpty() || !m_catalog)
        return;
    if (auto found = m_catalog->piece(m_pieceID))
        setPiece(std::move(found), m_initialPosition);
}

// An empty text means no initial moment. A new value on a shown page starts the scene over, which
// drops the choices made by hand.
void PieceExplorer::setInitialPositionText(const QString &position)
{
    std::optional<QString> given = position.isEmpty() ? std::nullopt : std::optional(position);
    if (given == m_initialPosition)
        return;
    m_initialPosition = given;
    Q_EMIT pieceChanged();
    // the start-up task's identity is the scene and its initial moment
    if (m_shown && m_piece)
        appear();
}

void PieceExplorer::setPiece(std::optional<Piece> piece, std::optional<QString> initialPosition)
{
    // Compared before the fields are overwritten. A fresh copy of the same piece with the same
    // initial moment is stored and announced, but the page keeps its choices and running loads.
    const bool same = piece && m_piece && piece->id == m_piece->id && initialPosition == m_initialPosition;
    m_piece = std::move(piece);
    if (m_piece)
        m_pieceID = m_piece->id;
    m_initialPosition = std::move(initialPosition);
    Q_EMIT pieceChanged();
    if (m_shown && !same) {
        // a sound preview belongs to the scene it was started for
        if (m_mixer && m_mixer->isPreviewing())
            m_mixer->endPreview();
        appear();
    }
}

// Null when there is no wallpaper service or it has no weather service; callers test the result,
// again after each wait, since the wallpaper can be replaced meanwhile.
WeatherService *PieceExplorer::sky() const
{
    return m_wallpaper ? m_wallpaper->weather() : nullptr;
}

QDateTime PieceExplorer::now() const
{
    return m_clock.now();
}

QString PieceExplorer::previewWeatherWord() const
{
    return toRaw(m_previewWeather);
}

QString PieceExplorer::previewSeasonWord() const
{
    return toRaw(m_previewSeason);
}

QString PieceExplorer::hoveredWeatherWord() const
{
    return m_hoveredWeather ? toRaw(*m_hoveredWeather) : QString();
}

// A hover leaves the chosen position alone. The prefetch key does not read the hover, so moving
// over the moments does not by itself start the series download again.
void PieceExplorer::setHoveredPosition(std::optional<QString> position)
{
    if (position == m_hoveredPosition)
        return;
    m_hoveredPosition = std::move(position);
    stateChanged();
}

void PieceExplorer::setHoveredPositionText(const QString &position)
{
    setHoveredPosition(position.isEmpty() ? std::nullopt : std::optional(position));
}

void PieceExplorer::setHoveredWeather(std::optional<Weather> weather)
{
    if (weather == m_hoveredWeather)
        return;
    m_hoveredWeather = weather;
    stateChanged();
}

// An unknown or empty word ends the hover, whereas chooseWeatherWord and chooseSeasonWord ignore
// such words.
void PieceExplorer::setHoveredWeatherWord(const QString &word)
{
    setHoveredWeather(fromRaw<Weather>(word));
}

void PieceExplorer::setLoopPaused(bool paused)
{
    if (paused == m_loopPaused)
        return;
    m_loopPaused = paused;
    Q_EMIT changed();
}

void PieceExplorer::chooseWeather(Weather weather)
{
    // Set even when the same weather is picked again: the choice then holds, and onSkyChanged no
    // longer moves it.
    m_isManualWeather = true;
    const bool changedWeather = weather != m_previewWeather;
    m_previewWeather = weather;
    // The rules run before stateChanged because they may also move the position, and both changes
    // should lead to a single reload.
    runChangeRules(false, changedWeather, false);
    stateChanged();
}

void PieceExplorer::choosePosition(const QString &position)
{
    m_isManualPosition = true;
    const bool changedPosition = position != m_previewPosition;
    m_previewPosition = position;
    runChangeRules(false, false, changedPosition);
    stateChanged();
}

void PieceExplorer::chooseSeason(Season season)
{
    m_isManualSeason = true;
    const bool changedSeason = season != m_previewSeason;
    m_previewSeason = season;
    runChangeRules(changedSeason, false, false);
    stateChanged();
}

void PieceExplorer::chooseWeatherWord(const QString &word)
{
    if (const auto weather = fromRaw<Weather>(word))
        chooseWeather(*weather);
}

void PieceExplorer::chooseSeasonWord(const QString &word)
{
    if (const auto season = fromRaw<Season>(word))
        chooseSeason(*season);
}

// Moves the choice to a weather and moment that have a still, then mirrors it on the desktop when
// pinned. The latest choice wins: a new season or weather sends the moment back to jour, while a
// new moment sends the weather back to clair. Say rain has only a day still: picking rain at
// another moment gives rain at jour, and stepping on from there gives clair at the next moment.
void PieceExplorer::runChangeRules(bool seasonChanged, bool weatherChanged, bool positionChanged)
{
    const QString day = QStringLiteral("jour");
    // Both parts are needed: the flag can stay set after another scene has been posed, and this
    // page must not force the sky under that one.
    const bool pinnedHere = m_forceOnDesktop && isCurrent();
    bool force = false;
    if (seasonChanged) {
        if (!hasState(m_previewWeather, m_previewPosition) && m_previewPosition != day) {
            m_previewPosition = day;
            // Hands the fallback on to the position rule below, which checks the new pair again
            // and asks for the desktop to be updated.
            positionChanged = true;
        }
        // A season change alone sends just the season. Weather and moment are sent by
        // forceExploredState only if one of them moved as well.
        if (pinnedHere && !seasonChoices().isEmpty()) {
            if (auto *weather = sky())
                weather->setSeasonOverride(m_previewSeason);
        }
    }
    if (weatherChanged) {
        if (!hasState(m_previewWeather, m_previewPosition) && m_previewPosition != day) {
            m_previewPosition = day;
            positionChanged = true;
        }
        force = true;
    }
    if (positionChanged) {
        // clear weather always has a still, so its own rule changes nothing more
        if (!hasState(m_previewWeather, m_previewPosition))
            m_previewWeather = Weather::clair;
        force = true;
    }
    if (force && pinnedHere)
        forceExploredState();
}

// The position goes out twice: as a moment inside Sky and under its own name. start reads the name
// back first, so reopening the page restores the exact pick. A scene without season choices sends
// no season.
void PieceExplorer::forceExploredState()
{
    auto *weather = sky();
    if (!weather)
        return;
    const std::optional<Season> season = seasonChoices().isEmpty() ? std::nullopt : std::optional(m_previewSeason);
    weather->force(Sky{m_previewWeather, dayMomentFromPosition(m_previewPosition)}, season, m_previewPosition);
}

// Tells whether an own image exists for the pair in the previewed season. For orage at a given
// position it tries orage then pluie under the position name, then both under the broader moment,
// first with the season and then without: up to eight keys. Clair needs no key, since it is shown
// with the scene's ordinary images. Without a piece only clair passes.
bool PieceExplorer::hasState(Weather weather, const QString &position) const
{
    if (weather == Weather::clair)
        return true;
    if (!m_piece)
        return false;
    const DayMoment moment = dayMomentFromPosition(position);
    const Season season = m_piece->shownSeason(m_previewSeason);
    const Weather alternative = weather == Weather::orage ? Weather::pluie : weather;
    const auto &states = m_piece->states;
    // The empty second entry looks up the keys that carry no season, so images valid all year
    // count too.
    for (const std::optional<Season> s : {std::optional(season), std::optional<Season>()}) {
        if (states.contains(Piece::stateKey(weather, position, s)) || states.contains(Piece::stateKey(alternative, position, s))
            || states.contains(Piece::stateKey(weather, moment, s)) || states.contains(Piece::stateKey(alternative, moment, s)))
            return true;
    }
    return false;
}

bool PieceExplorer::hasStateWord(const QString &weather, const QString &position) const
{
    const auto w = fromRaw<Weather>(weather);
    return w && hasState(*w, position);
}

// Gives a note only when the previewed weather has exactly one image and it is the day one. Keys
// are matched by prefix, season-weather-. For orage the pluie keys are searched, but the sentence
// still names orage.
std::optional<QString> PieceExplorer::dayOnlyNote() const
{
    if (!m_piece || m_previewWeather == Weather::clair)
        return std::nullopt;
    const Season season = m_piece->shownSeason(m_previewSeason);
    const Weather w = m_previewWeather == Weather::orage ? Weather::pluie : m_previewWeather;
    const auto keysStarting = [this](const QString &prefix) {
        QStringList keys;
        for (auto it = m_piece->states.cbegin(); it != m_piece->states.cend(); ++it) {
            if (it.key().startsWith(prefix))
                keys.append(it.key());
        }
        return keys;
    };
    QStringList keys = keysStarting(toRaw(season) + u'-' + toRaw(w) + u'-');
    QString expected = Piece::stateKey(w, DayMoment::jour, season);
    // Keys without a season are considered only when the season has none of its own. The expected
    // key changes with them, otherwise the comparison below would fail.
    if (keys.isEmpty()) {
        keys = keysStarting(toRaw(w) + u'-');
        expected = Piece::stateKey(w, DayMoment::jour);
    }
    if (keys.size() != 1 || keys.first() != expected)
        return std::nullopt;
    QString name = ::title(m_previewWeather);
    // The title opens the sentence, so it takes a capital; the empty check protects the access to
    // its first character.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return tr("%1 : image de jour seulement.").arg(name);
}

QString PieceExplorer::seriesNote() const
{
    auto *weather = sky();
    // With coordinates the series hours are adjusted to the place; without them the lead says that
    // they are fixed.
    const QString lead = weather && weather->coordinate() ? tr("Calé sur ton ciel réel.") : tr("Heures fixes.");
    const auto moments = seriesMoments();
    if (moments.isEmpty())
        return lead;
    const auto frames = Piece::current(moments, now());
    if (!frames)
        return lead;
    return lead + u' '
        + tr("En ce moment : %1 jusqu'à %2.").arg(MomentNames::title(frames->now.name), Piece::switchTime(frames->next));
}

QString PieceExplorer::stateNote() const
{
    if (!m_piece)
        return QString();
    // A free preview has a sentence of its own that replaces all the parts below. Once the state
    // is pinned, the usual parts return.
    if (isExploringManualState() && !m_forceOnDesktop)
        return tr("Aperçu libre · « Mettre en fond d'écran » conservera le suivi solaire réel.");
    QStringList parts;
    if (m_piece->isLiving()) {
        if (const auto dayOnly = dayOnlyNote())
            parts.append(*dayOnly);
    }
    // A series takes precedence over the local sky line, so a living scene with a series gets the
    // hours and not the weather.
    if (m_piece->hasSeries()) {
        parts.append(seriesNote());
    } else if (m_piece->isLiving()) {
        if (auto *weather = sky())
            parts.append(tr("Ici : %1 · %2").arg(::title(weather->weather()), MomentNames::title(weather->positionName())));
    }
    return parts.join(u' ');
}

PieceExplorer::PinControl PieceExplorer::pinControl() const
{
    if (!m_piece || !m_piece->isLiving())
        return PinControl::none;
    // Tested before the manual state: a pinned state is often a chosen one too, and the control
    // must then offer to release it, not to pin it again.
    if (m_forceOnDesktop && isCurrent())
        return PinControl::pinned;
    if (isExploringManualState())
        return PinControl::pin;
    return PinControl::none;
}

QString PieceExplorer::pinMode() const
{
    switch (pinControl()) {
    case PinControl::pinned: return QStringLiteral("pinned");
    case PinControl::pin: return QStringLiteral("pin");
    case PinControl::none: break;
    }
    return QStringLiteral("none");
}

QString PieceExplorer::pinTitle() const
{
    switch (pinControl()) {
    case PinControl::pinned: return tr("✓ État figé · Suivre le ciel réel");
    case PinControl::pin:
        return tr("Figer « %1 · %2 »").arg(::title(m_previewWeather), MomentNames::title(m_previewPosition));
    case PinControl::none: break;
    }
    return QString();
}

QVariantList PieceExplorer::seasonPills() const
{
    QVariantList pills;
    if (!m_piece)
        return pills;
    auto *weather = sky();
    // the season the scene shows in the real world today
    const Season shown = m_piece->shownSeason(weather ? weather->calendarSeason() : m_previewSeason);
    for (const Season season : seasonChoices()) {
        QString name = ::title(season);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        pills.append(QVariantMap{{QStringLiteral("season"), toRaw(season)},
                                 {QStringLiteral("title"), name},
                                 {QStringLiteral("chosen"), season == m_previewSeason},
                                 {QStringLiteral("shown"), weather && shown == season}});
    }
    return pills;
}

QVariantList PieceExplorer::weatherPills() const
{
    QVariantList pills;
    if (!m_piece)
        return pills;
    // Clair comes first and is added by hand: hasState accepts it for any scene, so it can always
    // be chosen.
    QList<Weather> weathers{Weather::clair};
    weathers.append(m_piece->shownWeathers());
    for (const Weather w : std::as_const(weathers)) {
        pills.append(QVariantMap{{QStringLiteral("weather"), toRaw(w)},
                                 {QStringLiteral("title"), ::title(w)},
                                 {QStringLiteral("symbol"), ::symbol(w)},
                                 {QStringLiteral("chosen"), w == m_previewWeather}});
    }
    return pills;
}

// Entering marks the pill only if the weather has a still at the hovered moment, or at the chosen
// one when none is hovered. Leaving clears the hover only if it is still this pill's. If the
// pointer moves from pluie to neige and neige's entry arrives first, pluie's late exit changes
// nothing.
void PieceExplorer::hoverWeather(const QString &word, bool entered)
{
    const auto weather = fromRaw<Weather>(word);
    if (!weather)
        return;
    if (entered && hasState(*weather, m_hoveredPosition.value_or(m_previewPosition))) {
        setHoveredWeather(weather);
        return;
    }
    if (m_hoveredWeather == weather)
        setHoveredWeather(std::nullopt);
}

bool PieceExplorer::isCurrent() const
{
    if (!m_piece || !m_wallpaper)
        return false;
    if (m_wallpaper->currentPieceID() == m_piece->id)
        return true;
    // The scene counts as current as soon as one of the wallpaper's states shows it, even when
    // currentPieceID names another.
    for (const auto &state : m_wallpaper->states()) {
        if (state.pieceID == m_piece->id)
            return true;
    }
    return false;
}

// A loop with no weather states and at most one moment; candidateLoopURL can then return it
// without looking at the preview.
bool PieceExplorer::isPlainLoop() const
{
    return m_piece && m_piece->loop && m_piece->states.isEmpty() && m_piece->moments.size() < 2;
}

QList<Piece::Moment> PieceExplorer::seriesMoments() const
{
    if (!m_piece)
        return {};
    // Latitude and longitude are given together or not at all. The previewed season is passed as
    // well, so it must be up to date before a moment is derived from this list.
    std::optional<double> latitude;
    std::optional<double> longitude;
    if (auto *weather = sky(); weather && weather->coordinate()) {
        latitude = weather->coordinate()->latitude;
        longitude = weather->coordinate()->longitude;
    }
    return m_piece->adjustedMoments(latitude, longitude, now(), m_previewSeason);
}

// Finds the latest moment that has already begun, and relies on the list rising by dayFraction.
// With moments at 0.25, 0.5 and 0.8, a time of 0.6 gives the one at 0.5, and 0.1 gives the one at
// 0.8. An empty list gives jour.
QString PieceExplorer::currentSeriesMoment() const
{
    const auto moments = seriesMoments();
    if (moments.isEmpty())
        return QStringLiteral("jour");
    // Converted to local time first, because the fractions are parts of the local day.
    const double fraction = Piece::dayFraction(now().toLocalTime().time());
    for (auto it = moments.crbegin(); it != moments.crend(); ++it) {
        if (it->dayFraction <= fraction)
            return it->name;
    }
    // before the day's first moment: still the last one of the day before
    return moments.last().name;
}

std::optional<Piece::Moment> PieceExplorer::neighborMoment(int step) const
{
    const auto moments = seriesMoments();
    const qsizetype count = moments.size();
    if (count < 2)
        return std::nullopt;
    // A position that is not in the series counts as the first moment, so stepping still works
    // from there.
    qsizetype index = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (moments.at(i).name == m_previewPosition) {
            index = i;
            break;
        }
    }
    // Wraps at both ends. The added count is needed because % keeps the sign in C++: with four
    // moments, index 0 and step -1, -1 % 4 is -1, then -1 + 4 gives 3, the last one.
    return moments.at(((index + step) % count + count) % count);
}

QString PieceExplorer::previousMomentTip() const
{
    const auto moment = previousMoment();
    return moment ? tr("Moment précédent : %1 (←)").arg(MomentNames::title(moment->name)) : QString();
}

QString PieceExplorer::nextMomentTip() const
{
    const auto moment = nextMoment();
    return moment ? tr("Moment suivant : %1 (→)").arg(MomentNames::title(moment->name)) : QString();
}

// The same text as the tip, without the arrow key hint.
QString PieceExplorer::previousMomentLabel() const
{
    const auto moment = previousMoment();
    return moment ? tr("Moment précédent : %1").arg(MomentNames::title(moment->name)) : QString();
}

QString PieceExplorer::nextMomentLabel() const
{
    const auto moment = nextMoment();
    return moment ? tr("Moment suivant : %1").arg(MomentNames::title(moment->name)) : QString();
}

// Listed in calendar order, whatever order the piece stores. An empty list also tells the pinning
// code to leave the season alone.
QList<Season> PieceExplorer::seasonChoices() const
{
    QList<Season> choices;
    if (!m_piece || m_piece->shownSeasons().isEmpty())
        return choices;
    const auto imageSeason = imageSeasonOf(*m_piece);
    for (const Season season : {Season::printemps, Season::ete, Season::automne, Season::hiver}) {
        // The season of the scene's base image is offered even when the piece has no images filed
        // under it.
        if (m_piece->hasSeason(season) || imageSeason == season)
            choices.append(season);
    }
    return choices;
}

QVariantList PieceExplorer::momentChoices() const
{
    QVariantList list;
    if (!m_piece)
        return list;
    const QString now = currentSeriesMoment();
    for (const auto &moment : seriesMoments()) {
        std::optional<QUrl> still;
        // Uses the chosen weather and not the hovered one, so the strip does not change while the
        // pointer passes over the weather pills. A moment without a state image keeps its own
        // picture.
        if (m_piece->isLiving())
            still = m_piece->state(m_previewWeather, dayMomentFromPosition(moment.name), m_previewSeason, moment.name);
        const QString title = MomentNames::title(moment.name);
        const bool isNow = moment.name == now;
        list.append(QVariantMap{{QStringLiteral("name"), moment.name},
                                {QStringLiteral("title"), title},
                                {QStringLiteral("url"), still.value_or(moment.url)},
                                {QStringLiteral("chosen"), moment.name == effectivePosition()},
                                {QStringLiteral("selected"), moment.name == m_previewPosition},
                                {QStringLiteral("now"), isNow},
                                {QStringLiteral("accessibleName"),
                                 tr("%1, %2%3").arg(title, Piece::switchTime(moment),
                                                    isNow ? tr(", en ce moment") : QString())}});
    }
    return list;
}

std::optional<QUrl> PieceExplorer::candidateLoopURL() const
{
    if (!m_piece)
        return std::nullopt;
    if (isPlainLoop())
        return m_piece->loop;
    // Once the piece has loops by state, the answer of loopState stands, even when empty; the
    // general loop is not used in its place here.
    if (!m_piece->loopStates.isEmpty())
        return m_piece->loopState(effectiveWeather(), previewMoment(), m_previewSeason, effectivePosition());
    return m_piece->loop;
}

// Both addresses are checked on disk at each call, since a cached file can disappear after it was
// marked ready. The candidate covers a state whose load has not set the ready address yet.
std::optional<QUrl> PieceExplorer::stateLoop() const
{
    if (m_readyLoopURL && onDisk(*m_readyLoopURL))
        return m_readyLoopURL;
    if (const auto candidate = candidateLoopURL(); candidate && onDisk(*candidate))
        return candidate;
    return std::nullopt;
}

// Holds just what changes the picture for the kind of scene: weather, position and season for a
// living one, position and season for a series, the id alone otherwise. A weather change on a
// plain series therefore reloads nothing.
QString PieceExplorer::previewKey() const
{
    if (!m_piece)
        return QString();
    if (m_piece->isLiving())
        return m_piece->id + u'/' + toRaw(effectiveWeather()) + u'-' + effectivePosition() + u'/' + toRaw(m_previewSeason);
    if (!m_piece->hasSeries())
        return m_piece->id;
    return m_piece->id + u'/' + effectivePosition() + u'/' + toRaw(m_previewSeason);
}

// Tries the weather state first, then the picture of the series moment with the effective name.
// Nothing means that the explored state has no picture of its own, and loadPreview falls back to
// the scene's still.
std::optional<QUrl> PieceExplorer::previewURL() const
{
    if (!m_piece)
        return std::nullopt;
    if (m_piece->isLiving()) {
        if (auto state = m_piece->state(effectiveWeather(), previewMoment(), m_previewSeason, effectivePosition()))
            return state;
    }
    if (!m_piece->hasSeries())
        return std::nullopt;
    const QString position = effectivePosition();
    for (const auto &moment : m_piece->momentsFor(m_previewSeason)) {
        if (moment.name == position)
            return moment.url;
    }
    return std::nullopt;
}

// Leaves the position out because the prefetch covers every moment of the series: stepping through
// the day must not start it again.
QString PieceExplorer::prefetchKey() const
{
    if (!m_piece)
        return QString();
    return m_piece->id + u'/' + toRaw(m_previewSeason) + u'/' + toRaw(m_previewWeather);
}

// Takes the sky's weather if the scene shows it, else the one imageWeather maps it to if that is
// shown, else clair. The preview thus never follows the sky to a weather the scene does not have.
Weather PieceExplorer::followedWeather(Weather skyWeather) const
{
    if (!m_piece)
        return Weather::clair;
    const auto shown = m_piece->shownWeathers();
    if (shown.contains(skyWeather))
        return skyWeather;
    if (shown.contains(imageWeather(skyWeather)))
        return imageWeather(skyWeather);
    return Weather::clair;
}

Season PieceExplorer::followedSeason(Season skySeason) const
{
    return m_piece ? m_piece->shownSeason(skySeason) : skySeason;
}

// A series goes by the clock and its own moments; other scenes take the position name of the sky,
// or jour without a weather service.
QString PieceExplorer::followedPosition() const
{
    if (m_piece && m_piece->hasSeries())
        return currentSeriesMoment();
    auto *weather = sky();
    return weather ? weather->positionName() : QStringLiteral("jour");
}

void PieceExplorer::stepMoment(int offset)
{
    const auto neighbour = neighborMoment(offset);
    if (!neighbour)
        return;
    m_isManualPosition = true;
    // Ends the hover, which would otherwise keep covering the moment just stepped to. The step
    // itself starts from the chosen position, not from the hovered one.
    m_hoveredPosition.reset();
    const bool changedPosition = neighbour->name != m_previewPosition;
    m_previewPosition = neighbour->name;
    runChangeRules(false, false, changedPosition);
    stateChanged();
}

void PieceExplorer::resetToRealSky()
{
    m_hoveredPosition.reset();
    m_hoveredWeather.reset();
    m_isManualWeather = m_isManualPosition = m_isManualSeason = false;
    auto *weather = sky();
    if (m_forceOnDesktop) {
        // Lowered before the sky is released: onSkyChanged ignores changes while the flag is set.
        m_forceOnDesktop = false;
        if (weather)
            weather->force(std::nullopt, std::nullopt, std::nullopt);
        postInfo(tr("Retour au suivi automatique du soleil et de la météo."));
    }
    if (weather) {
        m_previewWeather = followedWeather(weather->weather());
        m_previewSeason = followedSeason(weather->calendarSeason());
    }
    // Comes after the season, because the series moments it searches depend on m_previewSeason.
    m_previewPosition = followedPosition();
    stateChanged();
}

void PieceExplorer::pin()
{
    // nobody waits for it; it ends on its own
    pinCurrentExploredStateOnDesktop(); // runs on by itself
}

// Poses the scene if it is not on the desktop yet, then forces the previewed state. m_pinning
// turns away a second request while the pose is awaited, and it is lowered on failure too, so that
// another try is possible.
QCoro::Task<> PieceExplorer::pinCurrentExploredStateOnDesktop()
{
    if (!m_piece || !m_wallpaper || !m_catalog || m_pinning)
        co_return;
    QPointer<PieceExplorer> self(this);
    QPointer<WallpaperService> engine(m_wallpaper);
    m_pinning = true;
    // A pose of another scene clears the sky's overrides: the scene is posed
    // first, and the explored state forced once it is posted. A pose that
    // failed leaves the page unpinned and its own notice on screen.
    if (!isCurrent()) {
        // every display present now
        auto *displays = Platform::Facility<Platform::Displays>::find();
        auto posing = engine->apply(*m_piece, displays ? displays->displays() : QList<Platform::DisplayInfo>(),
                                    &m_catalog->downloader(), true);
        const bool posed = co_await std::move(posing);
        // The page can be destroyed during the wait, so this is tested before any member is
        // touched.
        if (!self)
            co_return;
        m_pinning = false;
        if (!posed || !engine)
            co_return;
    }
    m_pinning = false;
    m_forceOnDesktop = true;
    if (auto *weather = sky()) {
        const std::optional<Season> season =
            seasonChoices().isEmpty() ? std::nullopt : std::optional(m_previewSeason);
        // The preview fields are read after the wait, so a choice made while the scene was being
        // posed is the one that gets pinned.
        weather->force(Sky{m_previewWeather, dayMomentFromPosition(m_previewPosition)}, season, m_previewPosition);
    }
    postInfo(tr("État figé sur le bureau : %1 · %2.")
                 .arg(::title(m_previewWeather), MomentNames::title(m_previewPosition)));
    stateChanged();
}

// Also called on a page already shown, when the scene or its initial moment changes; start then
// resets the whole page.
void PieceExplorer::appear()
{
    m_shown = true;
    start(); // runs on by itself
}

void PieceExplorer::disappear()
{
    m_shown = false;
    // running loads end without touching the page
    ++m_startGeneration;
    ++m_previewGeneration;
    ++m_prefetchGeneration;
    m_runningPreviewKey.clear();
    m_runningPrefetchKey.clear();
    if (m_mixer && m_mixer->isPreviewing())
        m_mixer->endPreview();
}

// Resets the page, shows a first state from what the sky already knows, then refreshes the weather
// and corrects the parts nobody has chosen by hand. A later start or a disappear raises the
// generation and ends this run after the wait.
QCoro::Task<> PieceExplorer::start()
{
    if (!m_piece)
        co_return;
    QPointer<PieceExplorer> self(this);
    m_shown = true;
    const quint64 generation = ++m_startGeneration;
    auto *weather = sky();

    m_loopPaused = m_reduceMotion;
    m_hoveredPosition.reset();
    m_hoveredWeather.reset();
    // Removes the previous scene's picture, and also lets loadPreview show the small thumbnail,
    // which it does only while there is no picture.
    setPreview(std::nullopt);
    m_readyLoopURL.reset();
    m_facts = Facts{};

    // An override on the sky while this scene is on the desktop means that a state was pinned
    // earlier, so the page opens on it instead of on the real sky.
    const bool pinned = isCurrent() && weather && weather->override().has_value();
    m_forceOnDesktop = pinned;
    m_isManualWeather = false;
    m_isManualSeason = false;
    // An initial moment counts as a manual choice; otherwise the refresh below or the next sky
    // change would replace it.
    m_isManualPosition = m_initialPosition.has_value();
    if (weather) {
        // A pinned page reads the sky with its override, an unpinned one the real weather and
        // calendar season. Both pass through the followed functions, so the scene gets a value it
        // can show.
        m_previewWeather = followedWeather(pinned ? weather->effective().weather : weather->weather());
        m_previewSeason = followedSeason(pinned ? weather->season() : weather->calendarSeason());
    }
    if (m_initialPosition)
        m_previewPosition = *m_initialPosition;
    else if (pinned)
        m_previewPosition = weather->positionOverride().value_or(positionOf(weather->override()->moment));
    else
        m_previewPosition = followedPosition();
    stateChanged();
    // Forced because the picture was just cleared: with the same key as before, stateChanged alone
    // would load nothing.
    restartTasks(true);

    if (weather) {
        auto refreshing = weather->refreshIfStale(60);
        co_await std::move(refreshing);
        if (!self || generation != m_startGeneration)
            co_return;
        // Read again because the wallpaper service may have been replaced during the wait. The pin
        // and manual flags are tested afresh for the same reason: the user may have pinned or
        // chosen something meanwhile.
        weather = sky();
        if (!m_forceOnDesktop && weather) {
            if (!m_isManualWeather)
                m_previewWeather = followedWeather(weather->weather());
            if (!m_isManualSeason)
                m_previewSeason = followedSeason(weather->calendarSeason());
            if (!m_isManualPosition)
                m_previewPosition = followedPosition();
            stateChanged();
        }
    }
    auto facts = loadFacts();
    co_await std::move(facts);
}

void PieceExplorer::onSkyChanged()
{
    auto *weather = sky();
    if (!weather)
        return;
    const Weather effective = weather->effective().weather;
    const QString position = weather->positionName();
    const Season season = weather->season();
    const bool weatherChanged = effective != m_seenWeather;
    const bool positionChanged = position != m_seenPosition;
    const bool seasonChanged = season != m_seenSeason;
    // Recorded before the early return, so that a change seen while the page is hidden or pinned
    // is not taken for a new one later.
    m_seenWeather = effective;
    m_seenPosition = position;
    m_seenSeason = season;
    if (!m_shown || m_forceOnDesktop || !m_piece)
        return;
    bool any = false;
    // Weather, position and season are held separately: a weather chosen by hand stays while the
    // moment goes on following the sky.
    if (weatherChanged && !m_isManualWeather) {
        m_previewWeather = followedWeather(effective);
        any = true;
    }
    if (positionChanged && !m_isManualPosition) {
        // The sky's position name only signals that time has moved on; a series picks its own
        // moment from the clock.
        m_previewPosition = m_piece->hasSeries() ? currentSeriesMoment() : position;
        any = true;
    }
    if (seasonChanged && !m_isManualSeason) {
        m_previewSeason = followedSeason(season);
        any = true;
    }
    if (any)
        stateChanged();
}

void PieceExplorer::stateChanged()
{
    Q_EMIT changed();
    restartTasks(false);
}

// Starts a load when its key differs from the one last started, or when forced. The generation
// goes up before the call because the coroutine copies it at its start; runs still holding the
// older number no longer show their picture.
void PieceExplorer::restartTasks(bool force)
{
    if (!m_shown || !m_piece)
        return;
    const QString key = previewKey();
    if (force || key != m_runningPreviewKey) {
        m_runningPreviewKey = key;
        ++m_previewGeneration;
        loadPreview(); // runs on by itself
    }
    const QString prefetch = prefetchKey();
    if (force || prefetch != m_runningPrefetchKey) {
        m_runningPrefetchKey = prefetch;
        ++m_prefetchGeneration;
        prefetchSeries(); // runs on by itself
    }
}

void PieceExplorer::setPreview(std::optional<QImage> image)
{
    m_preview = std::move(image);
    Q_EMIT previewChanged();
}

void PieceExplorer::setDownloading(bool downloading)
{
    if (downloading == m_isDownloadingPreview)
        return;
    m_isDownloadingPreview = downloading;
    Q_EMIT changed();
}

// Remote addresses have no local path and so count as absent, as do directories.
bool PieceExplorer::onDisk(const QUrl &file) const
{
    return QFileInfo(file.toLocalFile()).isFile();
}

bool PieceExplorer::isRemote(const QUrl &file) const
{
    return m_catalog && m_catalog->downloader().isRemote(file);
}

// Notices go through the wallpaper service and are dropped when there is none.
void PieceExplorer::postInfo(const QString &text)
{
    if (m_wallpaper)
        m_wallpaper->post(Notice::Kind::info, text);
}

void PieceExplorer::postError(const QString &text)
{
    if (m_wallpaper)
        m_wallpaper->post(Notice::Kind::error, text);
}

// Shows the best picture available at once and improves it in steps. The piece, addresses, key and
// generation are copied at the start, because the members may change at each wait.
QCoro::Task<> PieceExplorer::loadPreview()
{
    if (!m_piece || !m_catalog)
        co_return;
    QPointer<PieceExplorer> self(this);
    QPointer<Catalog> catalog(m_catalog);
    const Piece piece = *m_piece;
    const quint64 generation = m_previewGeneration;
    const QString key = previewKey();
    const QUrl url = previewURL().value_or(piece.still);
    const auto loop = candidateLoopURL();
    // a result is shown only for the state it was loaded for
    const auto current = [&] { return self && generation == m_previewGeneration && previewKey() == key; };
    // Looser than current: it still holds when a newer run was started for the same state. It
    // governs the downloading mark only, not the picture.
    const auto keyUnchanged = [&] { return self && previewKey() == key; };
    const auto show = [&](std::optional<QImage> image) {
        if (current())
            setPreview(std::move(image));
    };

    // 1. the loop already on disk plays at once
    m_readyLoopURL = loop && onDisk(*loop) ? loop : std::nullopt;
    Q_EMIT changed();

    // 2. the scene's small thumbnail while the still is not there
    if (!m_preview && url == piece.still && !onDisk(url)) {
        auto thumbing = Thumbnails::url(piece, std::nullopt, &catalog->downloader());
        const auto thumb = co_await std::move(thumbing);
        if (!self || !catalog)
            co_return;
        if (thumb) {
            auto decoding = decodeWhole(*thumb);
            auto image = co_await std::move(decoding);
            if (!self || !catalog)
                co_return;
            if (image)
                show(std::move(image));
        }
    }

    // 3. the still, fetched when it is remote
    if (!onDisk(url) && isRemote(url)) {
        setDownloading(true);
        auto fetching = catalog->downloader().ensure({url});
        const auto failure = co_await std::move(fetching);
        if (!self || !catalog)
            co_return;
        // A cancelled download ends the run quietly, with no notice and no fallback picture.
        if (failure && failure->kind() == Downloader::Failure::Kind::Cancelled) {
            if (keyUnchanged())
                setDownloading(false);
            co_return;
        }
        // Reported only for a state chosen by hand with nothing hovered; merely passing over a
        // state that cannot be fetched stays silent. The run goes on and looks for a fallback on
        // disk.
        if (failure && isExploringManualState() && !m_hoveredPosition && !m_hoveredWeather)
            postError(tr("Cet état n'est pas encore téléchargé (vérifie ta connexion)."));
        if (keyUnchanged())
            setDownloading(false);
    }

    // 4. the best still on disk
    QList<QUrl> candidates;
    if (current()) {
        if (auto explored = previewURL())
            candidates.append(*explored);
    } else if (url != piece.still) {
        candidates.append(url);
    }
    candidates.append(piece.still);
    bool shown = false;
    for (const auto &candidate : std::as_const(candidates)) {
        // A file that is missing or does not decode leaves its turn to the next candidate, down to
        // the scene's own still.
        if (!onDisk(candidate))
            continue;
        auto decoding = decode(candidate, kStillPixels);
        auto image = co_await std::move(decoding);
        if (!self || !catalog)
            co_return;
        if (image) {
            show(std::move(image));
            // Set on a successful decode even if show dropped an outdated picture, so an overtaken
            // run does not go on to the thumbnail.
            shown = true;
            break;
        }
    }
    // Last resort when no still could be read, for instance offline on a scene that was never
    // downloaded.
    if (!shown) {
        auto thumbing = Thumbnails::url(piece, std::nullopt, &catalog->downloader());
        const auto thumb = co_await std::move(thumbing);
        if (!self || !catalog)
            co_return;
        if (thumb) {
            auto decoding = decodeWhole(*thumb);
            auto image = co_await std::move(decoding);
            if (!self || !catalog)
                co_return;
            // an empty result clears the picture while the key is current
            show(std::move(image));
        }
    }

    // 5. the loop, after the still
    if (loop && !onDisk(*loop) && isRemote(*loop)) {
        setDownloading(true);
        auto fetching = catalog->downloader().ensure({*loop});
        // The result is not examined: the check on disk below decides whether the loop can play,
        // and a failure leaves the still in place.
        co_await std::move(fetching);
        if (!self)
            co_return;
        // If the state has changed meanwhile, the file simply stays on disk, where stateLoop finds
        // it once that state is shown again.
        if (current() && onDisk(*loop)) {
            m_readyLoopURL = loop;
            Q_EMIT changed();
        }
        if (keyUnchanged())
            setDownloading(false);
    }
}

// Fetches the pictures of all the series moments for the chosen weather and season, so that
// stepping and hovering find them on disk.
QCoro::Task<> PieceExplorer::prefetchSeries()
{
    if (!m_piece || !m_catalog)
        co_return;
    QPointer<PieceExplorer> self(this);
    QPointer<Catalog> catalog(m_catalog);
    const Piece piece = *m_piece;
    const quint64 generation = m_prefetchGeneration;
    QList<QUrl> files;
    for (const auto &moment : seriesMoments()) {
        std::optional<QUrl> file;
        // The same choice of file as in momentChoices, so what is fetched matches what the strip
        // displays.
        if (piece.isLiving())
            file = piece.state(m_previewWeather, dayMomentFromPosition(moment.name), m_previewSeason, moment.name);
        files.append(file.value_or(moment.url));
    }
    // Also true for an empty list, so a scene without a series ends here and never shows the
    // downloading mark.
    if (std::all_of(files.cbegin(), files.cend(), [this](const QUrl &f) { return onDisk(f); }))
        co_return;
    setDownloading(true);
    auto fetching = catalog->downloader().ensure(files);
    const auto failure = co_await std::move(fetching);
    if (!self || !catalog)
        co_return;
    if (!failure) {
        // Loads the preview again, since the first load may have settled for a fallback before
        // these files arrived. It does so only if this is still the latest prefetch and the page
        // is shown.
        if (generation == m_prefetchGeneration && m_shown) {
            auto preview = loadPreview();
            co_await std::move(preview);
            if (!self)
                co_return;
            auto facts = loadFacts();
            co_await std::move(facts);
            if (!self)
                co_return;
        }
    } else if (failure->kind() != Downloader::Failure::Kind::Cancelled && (m_isManualWeather || m_isManualSeason)) {
        postError(tr("Impossible de télécharger cet état (vérifie ta connexion)."));
    }
    setDownloading(false);
}

// Never suspends, so it finishes within the call and needs no guard on the page's lifetime. A
// scene whose still is not remote keeps empty facts, without any download text.
QCoro::Task<> PieceExplorer::loadFacts()
{
    if (!m_piece || !m_catalog)
        co_return;
    Facts facts;
    auto &downloader = m_catalog->downloader();
    if (downloader.isRemote(m_piece->still)) {
        auto *weather = sky();
        const Season season = weather ? weather->season() : m_previewSeason;
        facts.missing = missingText(downloader.bytesMissing(m_piece->prefetchFiles(season)));
    }
    // Compared first so that a recount with the same result does not make the page refresh.
    if (facts != m_facts) {
        m_facts = facts;
        Q_EMIT changed();
    }
    co_return;
}

// Zero or less means that nothing is left to fetch.
QString PieceExplorer::missingText(qint64 bytes)
{
    return bytes > 0 ? tr("à télécharger : %1").arg(CacheManager::format(bytes)) : tr("téléchargée");
}

// Tells whether caption and card fit on one row; without a card they always do. A caption counted
// at 300 and a card of 320 need 300 + 64 + 320 = 684, and a width of exactly 684 is enough. The
// caption is capped, so a very long one does not by itself push the card off the row.
bool PieceExplorer::sideBySide(qreal innerWidth, qreal captionWidth, qreal cardWidth, bool hasCard)
{
    if (!hasCard)
        return true;
    // caption, 24, a gap of at least 16, 24, card
    return std::min(captionWidth, kCaptionMaxWidth) + 24 + 16 + 24 + cardWidth <= innerWidth;
}
