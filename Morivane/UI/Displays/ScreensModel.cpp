/*
 * Turns the wallpaper service, the catalogue and the user's own pieces into what a view of
 * displays shows: a tile for each display and a deck of pieces to put on the chosen one. When a
 * setter takes a new service, `watch` rebuilds the connections, and from then on service signals
 * are passed on as the model's own. The getters work out their answers at each call from the
 * services, the display list, the choice and the filter. Actions end in the private `apply`, which
 * hands the work to the wallpaper service without waiting.
 */
#include "UI/Displays/ScreensModel.h"

#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Platform/Facility.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Sets the order in which the filters are offered, and also which ones `deckFilterFromRaw`
// recognises. A new filter must be added here as well as to the switches.
const QList<ScreensModel::DeckFilter> deckFilters = {ScreensModel::DeckFilter::living, ScreensModel::DeckFilter::animated,
                                                     ScreensModel::DeckFilter::still, ScreensModel::DeckFilter::all,
                                                     ScreensModel::DeckFilter::personal};

} // namespace

QString ScreensModel::toRaw(DeckFilter filter)
{
    switch (filter) {
    case DeckFilter::living: return QStringLiteral("living");
    case DeckFilter::animated: return QStringLiteral("animated");
    case DeckFilter::still: return QStringLiteral("still");
    case DeckFilter::all: return QStringLiteral("all");
    case DeckFilter::personal: return QStringLiteral("personal");
    }
    return {};
}

// Tries `toRaw` on each filter in turn, so the two directions cannot disagree. The match is exact,
// case included.
std::optional<ScreensModel::DeckFilter> ScreensModel::deckFilterFromRaw(const QString &raw)
{
    for (auto filter : deckFilters)
        if (toRaw(filter) == raw)
            return filter;
    return std::nullopt;
}

// Translated text for display; filters are identified by `toRaw`, which does not change with the
// language.
QString ScreensModel::title(DeckFilter filter)
{
    switch (filter) {
    case DeckFilter::living: return tr("Vivantes");
    case DeckFilter::animated: return tr("Animées");
    case DeckFilter::still: return tr("Classiques");
    case DeckFilter::all: return tr("Toutes");
    case DeckFilter::personal: return tr("Mes fonds");
    }
    return {};
}

ScreensModel::ScreensModel(QObject *parent)
    : QObject(parent)
{
}

void ScreensModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    watch();
    // `watch` has already signalled, but with the earlier display list still in place. This reads
    // the new service's displays and signals again.
    refreshScreens();
}

void ScreensModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    // The displays come from the wallpaper service alone, so a new catalogue does not need them
    // read again.
    watch();
}

void ScreensModel::setMine(MyWallpapers *mine)
{
    if (m_mine == mine)
        return;
    m_mine = mine;
    watch();
}

void ScreensModel::watch()
{
    // Everything is disconnected, not just the service that changed. Otherwise a replaced service
    // would go on signalling here, and the ones that stayed would be connected twice.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    // Whatever changes a tile may also change which card of the deck is marked as posted, so both
    // signals go out together.
    const auto tiles = [this] {
        Q_EMIT tilesChanged();
        Q_EMIT deckChanged();
    };
    const auto deck = [this] { Q_EMIT deckChanged(); };
    const auto backdrop = [this] { Q_EMIT backdropChanged(); };
    if (m_wallpaper) {
        // Followed only while there is a wallpaper service, since the display list is read from
        // it.
        if (auto *displays = Platform::Facility<Platform::Displays>::find())
            m_watch << connect(displays, &Platform::Displays::changed, this, &ScreensModel::screensChanged);
        m_watch << connect(m_wallpaper, &WallpaperService::statesChanged, this, tiles)
                << connect(m_wallpaper, &WallpaperService::currentPieceIDChanged, this, backdrop)
                << connect(m_wallpaper, &WallpaperService::currentPieceChanged, this, backdrop)
                << connect(m_wallpaper, &WallpaperService::applyingPieceIDChanged, this, tiles)
                << connect(m_wallpaper, &WallpaperService::saverInstalledChanged, this,
                           [this] { Q_EMIT featureLineChanged(); });
        if (auto *video = m_wallpaper->video())
            m_watch << connect(video, &DesktopVideoService::isPlayingChanged, this, tiles)
                    << connect(video, &DesktopVideoService::pauseReasonChanged, this, tiles);
    }
    if (m_catalog) {
        m_watch << connect(m_catalog, &Catalog::piecesChanged, this, deck)
                << connect(m_catalog, &Catalog::piecesChanged, this, backdrop)
                << connect(m_catalog, &Catalog::favoritesChanged, this, deck)
                << connect(m_catalog, &Catalog::isLoadingChanged, this, deck)
                << connect(m_catalog, &Catalog::lastErrorChanged, this, deck);
    }
    if (m_mine)
        m_watch << connect(m_mine, &MyWallpapers::piecesChanged, this, deck);
    // A replaced service sends no signal for the difference between its answers and the new one's,
    // so everything that depends on the services is announced here.
    Q_EMIT servicesChanged();
    Q_EMIT backdropChanged();
    Q_EMIT featureLineChanged();
    tiles();
}

// Tiles, the choice and drops are all matched by this value, so compare displays through it rather
// than by name.
QString ScreensModel::identifier(const Platform::DisplayInfo &display) const
{
    // the identity the engine keys its states by, from the installed displays
    return Platform::Facility<Platform::Displays>::find() ? WallpaperService::id(display) : display.name;
}

void ScreensModel::refreshScreens()
{
    m_screens = m_wallpaper ? m_wallpaper->connectedDisplays() : QList<Platform::DisplayInfo>();
    // Picks the first display only when nothing is chosen yet. An existing choice is kept even if
    // its display is not in the list; `screensChanged` is what moves it.
    if (!m_chosen && !m_screens.isEmpty())
        m_chosen = identifier(m_screens.first());
    Q_EMIT displaysChanged();
    Q_EMIT chosenChanged();
    Q_EMIT tilesChanged();
    Q_EMIT deckChanged();
}

void ScreensModel::screensChanged()
{
    m_screens = m_wallpaper ? m_wallpaper->connectedDisplays() : QList<Platform::DisplayInfo>();
    QStringList ids;
    for (const auto &display : std::as_const(m_screens))
        ids << identifier(display);
    // The identifiers are collected after the list is renewed, so the choice is checked against
    // the displays present now.
    m_chosen = followChoice(m_chosen, ids);
    Q_EMIT displaysChanged();
    Q_EMIT chosenChanged();
    Q_EMIT tilesChanged();
    Q_EMIT deckChanged();
}

// With B chosen and displays A and C left, the choice moves to A; with none left it is cleared. A
// choice that was never made stays unmade, and `chosenScreen` answers the first display in its
// place.
std::optional<QString> ScreensModel::followChoice(const std::optional<QString> &chosen, const QStringList &screens)
{
    if (!chosen || screens.contains(*chosen))
        return chosen;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

// The identifier is not checked against the displays; `chosenScreen` falls back to the first one
// if it matches none.
void ScreensModel::choose(const QString &identifier)
{
    if (m_chosen == identifier)
        return;
    m_chosen = identifier;
    Q_EMIT chosenChanged();
    Q_EMIT tilesChanged();
    Q_EMIT deckChanged();
}

bool ScreensModel::hasBackdrop() const
{
    return m_wallpaper && m_catalog && m_wallpaper->backdropPiece(*m_catalog).has_value();
}

// Empty only when there are no displays at all: a missing or outdated choice falls back to the
// first.
std::optional<Platform::DisplayInfo> ScreensModel::chosenScreen() const
{
    if (m_screens.isEmpty())
        return std::nullopt;
    if (m_chosen) {
        for (const auto &display : m_screens)
            if (identifier(display) == *m_chosen)
                return display;
    }
    return m_screens.first();
}

std::optional<Piece> ScreensModel::postedOn(const QString &identifier) const
{
    return m_wallpaper ? m_wallpaper->postedPiece(identifier) : std::nullopt;
}

// Zero displays take the plural text as well; `kicker` splits its two texts the same way.
QString ScreensModel::countLine(int displays)
{
    if (displays == 1)
        return tr("TON ORDINATEUR · 1 ÉCRAN");
    return tr("TON ORDINATEUR · %1 ÉCRANS").arg(displays);
}

QString ScreensModel::kicker(int displays)
{
    if (displays == 1)
        return tr("1 écran actif · Glisse ou clique une œuvre ci-dessous.");
    return tr("Sélectionne un écran ou glisse une vignette dessus pour personnaliser chaque moniteur.");
}

// Shares a row of 900 with gaps of 32 among the displays, then scales each tile by its display's
// width against the widest. For widths 2560 and 1920 the share is (900 − 32) / 2 = 434, limited to
// 360, so the tiles are 360 and 270 wide.
double ScreensModel::tileWidth(double width, const QList<double> &widths)
{
    const double widest = widths.isEmpty() ? width : *std::max_element(widths.cbegin(), widths.cend());
    const int n = widths.size() >= 2 ? int(widths.size()) : 1;
    const double base = std::clamp(std::floor((900.0 - 32.0 * (n - 1)) / n), 170.0, 360.0);
    // A widest display narrower than 1 would mean dividing by zero or nearly so, hence the second
    // form.
    const double w = widest >= 1 ? width * base / widest : width * base;
    // Applied after the scaling, so a very narrow display keeps a usable tile even though the
    // proportion is then lost.
    return std::max(w, 165.0);
}

// Keeps the display's proportions: a tile 360 wide for 2560 × 1440 gives 202.5, rounded to 203.
// The lower limit of 1 guards the division against an empty frame.
int ScreensModel::screenHeight(double tileWidth, QSizeF frame)
{
    return int(std::round(tileWidth * frame.height() / std::max(frame.width(), 1.0)));
}

QString ScreensModel::definition(const Platform::DisplayInfo &display, bool isFirst)
{
    // The geometry is in logical points, so it is multiplied by the pixel ratio and cut to a whole
    // number: 1707 points at 1.5 are 2560.5, shown as 2560.
    const auto pixels = [&](int points) { return qint64(std::trunc(points * display.devicePixelRatio)); };
    QString text = QString::number(pixels(display.geometry.width())) + QStringLiteral(" × ")
        + QString::number(pixels(display.geometry.height()));
    if (isFirst)
        text += tr(" · principal");
    return text;
}

// A manufacturer or model made of blanks counts as missing; the system's name for the display is
// used only when both are.
QString ScreensModel::displayName(const Platform::DisplayInfo &display)
{
    QStringList parts;
    if (!display.manufacturer.trimmed().isEmpty())
        parts << display.manufacturer.trimmed();
    if (!display.model.trimmed().isEmpty())
        parts << display.model.trimmed();
    return parts.isEmpty() ? display.name : parts.join(QLatin1Char(' '));
}

std::optional<ScreensModel::KindBadge> ScreensModel::badge(const std::optional<Piece> &piece, bool playing)
{
    if (!piece)
        return std::nullopt;
    // Tested first, so a piece that is animated and also living gets the animated badge. `playing`
    // matters to this branch alone.
    if (piece->isAnimated())
        return playing ? KindBadge{tr("Animée"), QStringLiteral("ic-boucle")} : KindBadge{tr("Figée"), QStringLiteral("ic-pause")};
    if (piece->isLiving() || piece->hasSeries())
        return KindBadge{tr("Vivante"), QStringLiteral("ic-vivant")};
    return KindBadge{tr("Image 5K"), QString()};
}

QVariantList ScreensModel::tiles() const
{
    QVariantList out;
    QList<double> widths;
    // The widths are gathered before any tile is built, because each tile is scaled against the
    // widest display.
    for (const auto &display : m_screens)
        widths << display.geometry.width();
    const bool numbered = m_screens.size() >= 2;
    const auto *video = m_wallpaper ? m_wallpaper->video() : nullptr;
    for (qsizetype i = 0; i < m_screens.size(); ++i) {
        const auto &display = m_screens.at(i);
        const QString id = identifier(display);
        const auto piece = postedOn(id);
        // The window is asked for per display, but the pause reason belongs to the video service
        // as a whole: a pause shows every animated tile as frozen.
        const bool playing = video && video->hasActiveWindow(id) && !video->pauseReason();
        const auto kind = badge(piece, playing);
        const double width = tileWidth(display.geometry.width(), widths);
        const QString name = displayName(display);
        const QString def = definition(display, i == 0);
        // The same keys are present whether or not a piece is posted, with empty values when there
        // is none. A number of 0 stands for a single display, which is not numbered.
        out << QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("definition"), def},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), screenHeight(width, QSizeF(display.geometry.size()))},
            {QStringLiteral("number"), numbered ? int(i + 1) : 0},
            {QStringLiteral("piece"), piece ? QVariant::fromValue(*piece) : QVariant()},
            {QStringLiteral("pieceId"), piece ? piece->id : QString()},
            {QStringLiteral("hasBadge"), kind.has_value()},
            {QStringLiteral("badgeTitle"), kind ? kind->title : QString()},
            {QStringLiteral("badgeIcon"), kind ? kind->icon : QString()},
            {QStringLiteral("chosen"), m_chosen && *m_chosen == id},
            {QStringLiteral("accessibleName"),
             name + QStringLiteral(", ") + def + QStringLiteral(", ") + (piece ? piece->title : tr("aucune scène"))},
        };
    }
    return out;
}

QString ScreensModel::deckTitle() const
{
    const auto screen = chosenScreen();
    return screen ? tr("Sur %1").arg(displayName(*screen)) : QString();
}

// Concerns the chosen display, and is empty when it has no posted piece; `candidates` compares its
// cards with this.
QString ScreensModel::postedId() const
{
    const auto screen = chosenScreen();
    const auto piece = screen ? postedOn(identifier(*screen)) : std::nullopt;
    return piece ? piece->id : QString();
}

QString ScreensModel::postedTitle() const
{
    const auto screen = chosenScreen();
    const auto piece = screen ? postedOn(identifier(*screen)) : std::nullopt;
    return piece ? piece->title : QString();
}

QString ScreensModel::postedTooltip() const
{
    const QString title = postedTitle();
    return title.isEmpty() ? QString() : tr("Ouvrir la fiche de « %1 »").arg(title);
}

bool ScreensModel::showsSameEverywhere() const
{
    const auto screen = chosenScreen();
    const auto piece = screen ? postedOn(identifier(*screen)) : std::nullopt;
    // With fewer than two displays, or nothing posted on the chosen one, there is nothing to copy
    // across.
    if (!piece || m_screens.size() < 2)
        return false;
    // One differing display is enough, and a display with no piece counts as differing. With X on
    // one and Y on the other the answer is true; with X on both it is false.
    return std::any_of(m_screens.cbegin(), m_screens.cend(), [&](const Platform::DisplayInfo &display) {
        const auto other = postedOn(identifier(display));
        return !other || other->id != piece->id;
    });
}

bool ScreensModel::isApplying() const
{
    return m_wallpaper && m_wallpaper->isApplying();
}

void ScreensModel::setFilter(const QString &raw)
{
    // An unknown text is refused silently and the current filter stays, so the deck is never
    // switched to a filter that does not exist.
    if (!deckFilterFromRaw(raw) || raw == m_filter)
        return;
    m_filter = raw;
    Q_EMIT deckChanged();
}

QVariantList ScreensModel::filters() const
{
    const bool hasImports = m_mine && !m_mine->pieces().isEmpty();
    QVariantList out;
    for (auto filter : deckFilters) {
        // The personal filter is offered only once there is at least one piece of the user's own.
        if (filter == DeckFilter::personal && !hasImports)
            continue;
        out << QVariantMap{{QStringLiteral("raw"), toRaw(filter)},
                           {QStringLiteral("title"), title(filter)},
                           {QStringLiteral("chosen"), toRaw(filter) == m_filter}};
    }
    return out;
}

QString ScreensModel::shelf() const
{
    // The deck's filters are finer than the shelves named here: three of them lead to "all", and a
    // text that is no filter counts as living.
    switch (deckFilterFromRaw(m_filter).value_or(DeckFilter::living)) {
    case DeckFilter::living: return QStringLiteral("living");
    case DeckFilter::animated: return QStringLiteral("loop");
    case DeckFilter::still:
    case DeckFilter::all:
    case DeckFilter::personal: return QStringLiteral("all");
    }
    return QStringLiteral("all");
}

QList<Piece> ScreensModel::candidates(DeckFilter filter, const QList<Piece> &catalog, const QList<Piece> &mine,
                                      const QSet<QString> &favorites)
{
    QList<Piece> source;
    if (filter == DeckFilter::personal) {
        source = mine;
    } else {
        for (const auto &piece : catalog) {
            bool keep = false;
            switch (filter) {
            // The same test as for the living badge in `badge`; the next two filters go by shelf
            // instead, so a piece can turn up under more than one filter.
            case DeckFilter::living: keep = piece.isLiving() || piece.hasSeries(); break;
            case DeckFilter::animated: keep = piece.shelves().contains(Piece::Shelf::loop); break;
            case DeckFilter::still: keep = piece.shelves().contains(Piece::Shelf::still); break;
            case DeckFilter::all: keep = true; break;
            // Not reached, since the personal filter took the branch above; it keeps the switch
            // complete.
            case DeckFilter::personal: break;
            }
            if (keep)
                source << piece;
        }
    }
    // Favourites come first and both groups keep the order of the source: A, B, C, D with B and D
    // liked gives B, D, A, C.
    QList<Piece> liked;
    QList<Piece> others;
    for (const auto &piece : std::as_const(source))
        (favorites.contains(piece.id) ? liked : others) << piece;
    return liked + others;
}

QList<Piece> ScreensModel::candidatePieces() const
{
    const auto filter = deckFilterFromRaw(m_filter);
    if (!filter)
        return {};
    // A service that has not been set counts as an empty list, so the deck can be asked for before
    // everything is in place.
    return candidates(*filter, m_catalog ? m_catalog->pieces() : QList<Piece>(),
                      m_mine ? m_mine->pieces() : QList<Piece>(), m_catalog ? m_catalog->favorites() : QSet<QString>());
}

QVariantList ScreensModel::candidates() const
{
    const auto screen = chosenScreen();
    // Looked up once, before the loop, as it is the same for all the cards.
    const QString posted = postedId();
    QVariantList out;
    const auto pieces = candidatePieces();
    for (const auto &piece : pieces)
        out << QVariantMap{{QStringLiteral("id"), piece.id},
                           {QStringLiteral("piece"), QVariant::fromValue(piece)},
                           {QStringLiteral("title"), piece.title},
                           {QStringLiteral("posted"), !posted.isEmpty() && posted == piece.id},
                           {QStringLiteral("tooltip"), screen ? cardTooltip(piece.title) : QString()}};
    return out;
}

// Pieces win over loading: while the catalogue loads again, the cards it already has stay in view,
// and "loading" appears only when there is nothing to show.
QString ScreensModel::deckState() const
{
    if (!candidatePieces().isEmpty())
        return QStringLiteral("rail");
    if (m_catalog && m_catalog->isLoading())
        return QStringLiteral("loading");
    return QStringLiteral("empty");
}

QString ScreensModel::emptyText() const
{
    if (m_catalog && m_catalog->lastError())
        return *m_catalog->lastError();
    return tr("Aucune scène disponible dans ce rayon.");
}

// The same condition under which `emptyText` gives the catalogue's error, so the retry goes with
// an error and not with a merely empty shelf.
bool ScreensModel::showsRetry() const
{
    return m_catalog && m_catalog->lastError().has_value();
}

QString ScreensModel::featureLine() const
{
    if (m_wallpaper && m_wallpaper->isSaverInstalled())
        return tr("Économiseur d'écran animé synchronisé · Image 5K assortie sur l'invite de mot de passe du système · "
                  "Mémoire par écran branché.");
    return tr("Image 5K assortie sur l'écran verrouillé du système · Active l'économiseur Morivane dans Paramètres "
              "pour l'animation en veille.");
}

QString ScreensModel::cardTooltip(const QString &title) const
{
    const auto screen = chosenScreen();
    // Both texts are filled in by one call, so a "%2" inside a title is left as it is and not
    // replaced by the display's name.
    return tr("Poser « %1 » sur %2").arg(title, screen ? displayName(*screen) : QString());
}

// The catalogue is asked first, so it wins if one of the user's own pieces has the same
// identifier.
std::optional<Piece> ScreensModel::findPiece(const QString &pieceId) const
{
    if (m_catalog) {
        if (auto piece = m_catalog->piece(pieceId))
            return piece;
    }
    if (m_mine) {
        const auto pieces = m_mine->pieces();
        for (const auto &piece : pieces)
            if (piece.id == pieceId)
                return piece;
    }
    return std::nullopt;
}

void ScreensModel::apply(const Piece &piece, const QList<Platform::DisplayInfo> &screens)
{
    if (!m_wallpaper || screens.isEmpty())
        return;
    // The downloader belongs to the catalogue; without a catalogue the service is given a null
    // pointer.
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine chains the pose behind the others and tells its outcome
    auto posing = m_wallpaper->apply(piece, screens, downloader, true);
    Q_UNUSED(posing)
}

// Not held back while another piece is being applied, unlike `applyEverywhere`: the service queues
// this one behind it. An unknown identifier or a lack of displays does nothing.
void ScreensModel::applyToChosen(const QString &pieceId)
{
    const auto piece = findPiece(pieceId);
    const auto screen = chosenScreen();
    if (piece && screen)
        apply(*piece, {*screen});
}

void ScreensModel::applyEverywhere(const QString &pieceId)
{
    if (isApplying())
        return;
    if (const auto piece = findPiece(pieceId))
        apply(*piece, m_screens);
}

void ScreensModel::sameEverywhere()
{
    // Checked again here and not left to the view, since the displays or their pieces may have
    // changed since it last read the property.
    if (isApplying() || !showsSameEverywhere())
        return;
    const auto screen = chosenScreen();
    // The piece comes from what the service has posted, not from `findPiece`, so it can be copied
    // even when neither the catalogue nor the user's own pieces hold it.
    if (const auto piece = screen ? postedOn(identifier(*screen)) : std::nullopt)
        apply(*piece, m_screens);
}

// Returns true once the piece and the display are both known and the piece has been passed to
// `apply`; that does not mean it is on the display yet.
bool ScreensModel::dropOn(const QString &displayId, const QString &text)
{
    // only the first line is read, and only ever as an identifier to look up
    const QString pieceId = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (pieceId.isEmpty())
        return false;
    const auto piece = findPiece(pieceId);
    if (!piece)
        return false;
    // The piece goes to the display it was dropped on, and the chosen display stays as it was.
    const auto screen = std::find_if(m_screens.cbegin(), m_screens.cend(),
                                     [&](const Platform::DisplayInfo &d) { return identifier(d) == displayId; });
    if (screen == m_screens.cend())
        return false;
    apply(*piece, {*screen});
    return true;
}

void ScreensModel::retry()
{
    if (!m_catalog)
        return;
    // The result is not waited for: the catalogue's signals for loading, errors and pieces reach
    // the view through `watch` as `deckChanged`.
    auto loading = m_catalog->load();
    Q_UNUSED(loading)
}
