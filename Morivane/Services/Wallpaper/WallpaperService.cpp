/*
 * Builds the engine's parts and holds the accessors through which its state is read, changed and
 * announced. The constructor creates the video layer and the sky context, reads the settings and
 * the saved state, and then starts listening to the displays. Each setter here pairs the stored
 * value with its change signal; all but the two for the display states stay silent when the value
 * is the same. The two user settings are also written to the defaults and pushed on to the layers
 * that depend on them. The `...Value` methods turn hashes and optionals into the variants that the
 * declared properties expose.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Defaults.h"
#include "Services/System/NotificationService.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/DesktopArtworkOverlayWindow.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Sky/WeatherService.h"

const QStringList WallpaperService::fallbackSceneIDs = {QStringLiteral("japon/miyajima-torii-mer"),
                                                        QStringLiteral("japon/fuji-pagode-chureito")};

namespace {
const QString kAnimateLoops = QStringLiteral("animateLoops");
const QString kBareDesktop = QStringLiteral("bareDesktop");
} // namespace

// The order of the body matters: the connections at the end dereference `m_weather`, so it must
// exist by then, and `m_connected` is filled before the display signal is connected, so the first
// change already has an earlier set of identifiers to be compared with.
WallpaperService::WallpaperService(Facilities facilities, Defaults &defaults, Platform::Clock &clock, Catalog &catalog,
                                   NotificationService *notifications, DesktopTryOn *tryOn, SaverHandOff *saver,
                                   QObject *parent)
    : QObject(parent)
    , m_platform(facilities)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_catalog(catalog)
    , m_notifications(notifications)
    , m_tryOn(tryOn)
    , m_saver(saver)
{
    m_video = std::make_unique<DesktopVideoService>(
        DesktopVideoService::Facilities{facilities.displays, facilities.windows, facilities.loopers, facilities.motion,
                                        facilities.power, facilities.displaySleep, facilities.sleep},
        defaults, clock);
    m_weather = std::make_unique<WeatherService>(clock, defaults, facilities.location, &facilities.sleep);
    // A setting that was never stored reads as none, so a first run animates the loops and leaves
    // artwork mode off.
    m_animateLoops = defaults.boolean(kAnimateLoops).value_or(true);
    m_bareDesktop = defaults.boolean(kBareDesktop).value_or(false);
    for (const auto &display : connectedDisplays())
        m_connected.insert(identifier(display));

    loadPersisted();

    // The video layer keeps this callback. The guarded pointer turns null once the engine is
    // destroyed, so a copy of the callback that lives longer does nothing.
    QPointer<WallpaperService> self(this);
    m_video->onSettingsChange = [self] {
        if (self)
            self->syncSaverSnapshot();
    };
    connectSaver();
    connect(&m_platform.displays, &Platform::Displays::changed, this, &WallpaperService::displaysChanged);
    // the sky, the workspaces, waking and the displays; the start-up purge
    follow();

    // The label, the display count and the orphan flag are worked out on reading, so they have no
    // setter to announce them. Whatever feeds them is forwarded to the one signal their properties
    // share.
    for (const auto signal : {&WallpaperService::statesChanged, &WallpaperService::currentPieceIDChanged,
                              &WallpaperService::currentPieceChanged})
        connect(this, signal, this, &WallpaperService::summaryChanged);
    connect(m_weather.get(), &WeatherService::skyChanged, this, &WallpaperService::summaryChanged);
    connect(m_weather.get(), &WeatherService::overrideChanged, this, &WallpaperService::summaryChanged);
    connect(&m_platform.displays, &Platform::Displays::changed, this, &WallpaperService::summaryChanged);
}

WallpaperService::~WallpaperService() = default;

// Goes from the display to its state, then from the state's piece ID to the piece held in memory.
// None therefore means either that the display has no state or that its state names a piece the
// engine does not hold.
std::optional<Piece> WallpaperService::postedPiece(const QString &screenID) const
{
    const auto state = m_states.constFind(screenID);
    if (state == m_states.cend())
        return std::nullopt;
    const auto piece = m_postedPieces.constFind(state->pieceID);
    if (piece == m_postedPieces.cend())
        return std::nullopt;
    return *piece;
}

QList<Platform::DisplayInfo> WallpaperService::connectedDisplays() const
{
    return m_platform.displays.displays();
}

// Only the signal depends on a real change. Setting the same value again still stores it, hands
// the loops over once more and syncs the saver.
void WallpaperService::setAnimateLoops(bool animate)
{
    const bool changed = m_animateLoops != animate;
    m_animateLoops = animate;
    m_defaults.set(kAnimateLoops, animate);
    if (changed)
        Q_EMIT animateLoopsChanged();
    refreshVideo();
    syncSaverSnapshot();
}

// Works like `setAnimateLoops`: the signal goes out before the overlays are rebuilt, and the
// rebuild runs even when the value stays the same.
void WallpaperService::setBareDesktop(bool bare)
{
    const bool changed = m_bareDesktop != bare;
    m_bareDesktop = bare;
    m_defaults.set(kBareDesktop, bare);
    if (changed)
        Q_EMIT bareDesktopChanged();
    refreshBareDesktop();
}

void WallpaperService::setNeedsInitialPose(bool needs)
{
    if (m_needsInitialPose == needs)
        return;
    m_needsInitialPose = needs;
    Q_EMIT needsInitialPoseChanged();
}

void WallpaperService::setWakeReapplySuppressed(bool suppressed)
{
    if (m_wakeReapplySuppressed == suppressed)
        return;
    m_wakeReapplySuppressed = suppressed;
    Q_EMIT wakeReapplySuppressedChanged();
}

// Replaces the whole hash and announces it without comparing, so a caller with several displays to
// change can do it with one signal; `setState` sends one per call.
void WallpaperService::setStates(QHash<QString, ScreenState> states)
{
    m_states = std::move(states);
    Q_EMIT statesChanged();
}

void WallpaperService::setState(const QString &screenID, const ScreenState &state)
{
    m_states.insert(screenID, state);
    Q_EMIT statesChanged();
}

// Comparing optionals makes none equal only to none, so going from no piece to a piece whose ID is
// an empty string still counts as a change.
void WallpaperService::setCurrentPieceID(std::optional<QString> id)
{
    if (m_currentPieceID == id)
        return;
    m_currentPieceID = std::move(id);
    Q_EMIT currentPieceIDChanged();
}

void WallpaperService::setCurrentPiece(std::optional<Piece> piece)
{
    if (m_currentPiece == piece)
        return;
    m_currentPiece = std::move(piece);
    Q_EMIT currentPieceChanged();
}

void WallpaperService::setNotice(std::optional<Notice> notice)
{
    if (m_notice == notice)
        return;
    m_notice = std::move(notice);
    Q_EMIT noticeChanged();
}

void WallpaperService::setApplyingPieceID(std::optional<QString> id)
{
    if (m_applyingPieceID == id)
        return;
    m_applyingPieceID = std::move(id);
    Q_EMIT applyingPieceIDChanged();
}

void WallpaperService::setApplyPhase(std::optional<ApplyPhase> phase)
{
    if (m_applyPhase == phase)
        return;
    m_applyPhase = phase;
    Q_EMIT applyPhaseChanged();
}

void WallpaperService::setUserApplies(int count)
{
    if (m_userApplies == count)
        return;
    m_userApplies = count;
    Q_EMIT userAppliesChanged();
}

// The keys are display identifiers, and each value is the state's JSON form as a nested map, so
// readers of the property need not know the `ScreenState` type.
QVariantMap WallpaperService::statesValue() const
{
    QVariantMap map;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it)
        map.insert(it.key(), it->toJson().toVariantMap());
    return map;
}

// No piece becomes an invalid variant, which QML reads as undefined; the notice and the phase
// below follow the same rule.
QVariant WallpaperService::currentPieceValue() const
{
    return m_currentPiece ? QVariant::fromValue(*m_currentPiece) : QVariant();
}

QVariant WallpaperService::noticeValue() const
{
    return m_notice ? QVariant::fromValue(*m_notice) : QVariant();
}

QVariant WallpaperService::applyPhaseValue() const
{
    return m_applyPhase ? QVariant::fromValue(*m_applyPhase) : QVariant();
}
