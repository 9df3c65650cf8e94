/*
 * Keeps what the gallery window shows and turns page names and links into changes of that state. A
 * link goes through readLink() to open(), which sends pages and scenes on to navigate() and audio
 * commands to the mixer; navigate() then sets the destination, the filter or the selected scene.
 * The setters signal only real changes, and several of them reset other state, so the order in
 * which they are called matters. Whether the page fills the frame is derived from the destination,
 * the selection and two services, and is recomputed whenever one of these reports a change.
 */
#include "UI/Shell/GalleryState.h"

#include "Foundation/Log.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/System/PageNavigation.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QCoro/QCoroTask>

#include <array>

namespace {

const QString kPiecePrefix = QStringLiteral("piece:");

// In the order of the Destination enum: name() uses the enum's value as an index here and
// destinationNamed() casts an index back, so a new page must take the same place in both.
constexpr std::array<const char *, GalleryState::kDestinationCount> kNames = {
    "home", "browse", "ambiance", "mine", "settings", "screens", "schedule"};

QStringView trimmedSlashes(QStringView path)
{
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isSchemeCharacter(QChar c, bool first)
{
    // isLetter() accepts letters of every script, so anything beyond ASCII is turned away first.
    if (c.unicode() >= 0x80)
        return false;
    if (c.isLetter())
        return true;
    return !first && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'));
}

} // namespace

GalleryState::GalleryState(QObject *parent)
    : QObject(parent)
{
}

QString GalleryState::name(Destination destination)
{
    return QString::fromLatin1(kNames.at(size_t(destination)));
}

std::optional<GalleryState::Destination> GalleryState::destinationNamed(QStringView text)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (text == QLatin1String(kNames[i]))
            return Destination(i);
    }
    return std::nullopt;
}

// The common end of the service setters. Full bleed is brought up to date first, so a handler of
// servicesChanged reads the value that fits the new service.
void GalleryState::watch(QObject *service)
{
    Q_UNUSED(service)
    updateFullBleed();
    Q_EMIT servicesChanged();
}

void GalleryState::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    // Without this the former catalog, if it lives on, could still close the scene page with its
    // signals.
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog) {
        // another source of scenes: the scene shown may be gone
        connect(catalog, &Catalog::sourceChanged, this, [this] {
            setContemplation(false);
            clearSelection();
        });
        connect(catalog, &Catalog::piecesChanged, this, &GalleryState::updateFullBleed);
    }
    watch(catalog);
}

void GalleryState::setMyWallpapers(MyWallpapers *mine)
{
    if (m_myWallpapers == mine)
        return;
    m_myWallpapers = mine;
    watch(mine);
}

void GalleryState::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    if (m_wallpaper)
        disconnect(m_wallpaper, nullptr, this, nullptr);
    m_wallpaper = wallpaper;
    if (wallpaper) {
        // updateFullBleed() asks this service for the posted scene, the one being applied and the
        // backdrop, so a change to its current scene, applying scene or states calls for a new
        // answer.
        connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &GalleryState::updateFullBleed);
        connect(wallpaper, &WallpaperService::currentPieceChanged, this, &GalleryState::updateFullBleed);
        connect(wallpaper, &WallpaperService::applyingPieceIDChanged, this, &GalleryState::updateFullBleed);
        connect(wallpaper, &WallpaperService::statesChanged, this, &GalleryState::updateFullBleed);
    }
    watch(wallpaper);
}

void GalleryState::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    m_mixer = mixer;
    watch(mixer);
}

void GalleryState::setNavigation(PageNavigation *navigation)
{
    if (m_navigation == navigation)
        return;
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (navigation) {
        connect(navigation, &PageNavigation::navigateRequested, this,
                [this](const QString &page) { navigate(std::optional<QString>(page)); });
    }
    watch(navigation);
}

void GalleryState::setDestination(Destination destination)
{
    // Choosing the page already shown stops here, with the scene page and the search left as they
    // are; callers that want those cleared do it themselves.
    if (m_destination == destination)
        return;
    m_destination = destination;
    // Handlers of this signal run before the resets below and still see the old selection, query
    // and full-frame mode.
    Q_EMIT destinationChanged();
    // the reactions to a change of page
    setContemplation(false);
    clearSelection();
    // The search lives on only when the new page is the browse page.
    if (destination != Destination::browse) {
        setSearching(false);
        setQuery(QString());
    }
    updateFullBleed();
}

void GalleryState::setFilter(const GalleryFilter &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
}

void GalleryState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void GalleryState::setSearching(bool searching)
{
    if (m_searching == searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}

void GalleryState::setFocusSearch(bool focus)
{
    if (m_focusSearch == focus)
        return;
    m_focusSearch = focus;
    Q_EMIT focusSearchChanged();
}

void GalleryState::setContemplation(bool on)
{
    if (m_contemplation == on)
        return;
    m_contemplation = on;
    Q_EMIT contemplationChanged();
}

bool GalleryState::pageIsFullBleed() const
{
    return m_fullBleed;
}

void GalleryState::updateFullBleed()
{
    // A scene page fills the frame whatever lies under it. Otherwise the answer needs both the
    // wallpaper service and the catalog, and stays false while either is missing.
    bool full = m_selectedPiece.has_value();
    if (!full && m_wallpaper && m_catalog) {
        switch (m_destination) {
        case Destination::home:
            full = m_wallpaper->postedPiece(*m_catalog).has_value() || m_wallpaper->applyingPieceID().has_value();
            break;
        case Destination::ambiance:
        case Destination::settings:
        case Destination::screens:
        case Destination::schedule:
            full = m_wallpaper->backdropPiece(*m_catalog).has_value();
            break;
        case Destination::browse:
        case Destination::mine:
            break;
        }
    }
    if (full == m_fullBleed)
        return;
    m_fullBleed = full;
    Q_EMIT pageIsFullBleedChanged();
}

void GalleryState::setSelected(std::optional<Piece> piece)
{
    // Compared by identifier alone, and before the move below empties the argument. A fresh copy
    // of the scene already shown is stored without a signal, and full-frame mode goes on.
    const bool same = piece.has_value() == m_selectedPiece.has_value() && (!piece || piece->id == m_selectedPiece->id);
    m_selectedPiece = std::move(piece);
    if (same)
        return;
    Q_EMIT selectedPieceChanged();
    setContemplation(false);
    updateFullBleed();
}

void GalleryState::setInitialPieceMoment(std::optional<QString> moment)
{
    if (m_initialPieceMoment == moment)
        return;
    m_initialPieceMoment = std::move(moment);
    Q_EMIT initialPieceMomentChanged();
}

// Every way of closing the scene page drops the moment a page name gave, so
// that it never reaches the page of another scene.
void GalleryState::clearSelection()
{
    // The moment goes first, so that handlers of selectedPieceChanged no longer find it.
    setInitialPieceMoment(std::nullopt);
    setSelected(std::nullopt);
}

std::optional<Piece> GalleryState::findPiece(const QString &id) const
{
    // The catalog comes first: if the user's own wallpapers hold the same identifier, the
    // catalog's scene is the one returned.
    if (m_catalog) {
        if (auto piece = m_catalog->piece(id))
            return piece;
    }
    if (m_myWallpapers) {
        for (const Piece &piece : m_myWallpapers->pieces()) {
            if (piece.id == id)
                return piece;
        }
    }
    return std::nullopt;
}

void GalleryState::navigate(const std::optional<QString> &page)
{
    if (m_navigation)
        m_navigation->take();
    if (!page || page->isEmpty())
        return;
    setContemplation(false);
    // Scenes are handled before the selection is cleared: an identifier that is not found leaves
    // the scene page as it was.
    if (page->startsWith(kPiecePrefix)) {
        openPiece(QStringView(*page).mid(kPiecePrefix.size()));
        qCInfo(lcApp, "page routée : %s", qUtf8Printable(*page));
        Q_EMIT routed(*page);
        return;
    }
    clearSelection();
    // The special names are tried before the destinations' own. "browse" is among them because
    // showShelf() also resets the filter and the search, which setDestination() alone would keep
    // on that page.
    const QString &name = *page;
    if (name == QLatin1String("browse")) {
        showShelf(GalleryFilter::all());
    } else if (name == QLatin1String("living")) {
        showShelf(GalleryFilter::shelf(Piece::Shelf::living));
    } else if (name == QLatin1String("animated")) {
        showShelf(GalleryFilter::shelf(Piece::Shelf::loop));
    } else if (name == QLatin1String("favorites")) {
        setDestination(Destination::browse);
        setFilter(GalleryFilter::favorites());
    } else if (name == QLatin1String("search")) {
        setFocusSearch(true);
    } else if (name == QLatin1String("sound")) {
        setDestination(Destination::ambiance);
    } else if (const auto destination = destinationNamed(name)) {
        setDestination(*destination);
    } else {
        // By now full-frame mode has ended and the scene page is closed; the destination stays and
        // routed is not emitted.
        qCInfo(lcApp, "page inconnue : %s", qUtf8Printable(name));
        return;
    }
    qCInfo(lcApp, "page routée : %s", qUtf8Printable(name));
    Q_EMIT routed(name);
}

void GalleryState::openPiece(QStringView rest)
{
    // one split at the first "#", empty pieces left out
    QList<QStringView> parts;
    const auto hash = rest.indexOf(QLatin1Char('#'));
    if (hash < 0) {
        parts.append(rest);
    } else {
        // Later "#" signs belong to the moment: "a#b#c" gives the scene "a" and the moment "b#c".
        parts.append(rest.left(hash));
        parts.append(rest.mid(hash + 1));
    }
    parts.removeIf([](QStringView part) { return part.isEmpty(); });
    if (parts.isEmpty())
        return;
    const QString id = parts.first().toString();
    std::optional<QString> moment;
    if (parts.size() > 1)
        moment = parts.at(1).toString();
    auto piece = findPiece(id);
    if (!piece)
        return;
    // Set before the selection, so that the moment is in place when selectedPieceChanged opens the
    // scene page.
    setInitialPieceMoment(moment);
    setSelected(std::move(piece));
}

GalleryState::Link GalleryState::readLink(QStringView link)
{
    Link none;
    if (link.size() > kMaxLinkLength)
        return none;
    for (const QChar c : link) {
        // Spaces, control characters and DEL reject the whole link; they are not trimmed or
        // skipped.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
            return none;
    }
    const auto colon = link.indexOf(QLatin1Char(':'));
    // Covers both a link without a colon (-1) and one with an empty scheme (0).
    if (colon <= 0)
        return none;
    const QStringView scheme = link.left(colon);
    for (qsizetype i = 0; i < scheme.size(); ++i) {
        if (!isSchemeCharacter(scheme.at(i), i == 0))
            return none;
    }
    // The comparison is case-sensitive, so "Morivane:" is not read.
    if (scheme != QLatin1String("morivane"))
        return none;
    QStringView rest = link.mid(colon + 1);
    QStringView fragment;
    bool hasFragment = false;
    // The fragment is cut before the query, since a "?" after the "#" is part of the fragment.
    if (const auto hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = rest.mid(hash + 1);
        hasFragment = true;
        rest = rest.left(hash);
    }
    if (const auto question = rest.indexOf(QLatin1Char('?')); question >= 0)
        rest = rest.left(question);
    // a host only after "//"
    QStringView host;
    QStringView path = rest;
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        const auto slash = rest.indexOf(QLatin1Char('/'));
        QStringView authority = slash < 0 ? rest : rest.left(slash);
        path = slash < 0 ? QStringView() : rest.mid(slash);
        // User name and port are dropped: "x@page:80" is read as the host "page".
        if (const auto at = authority.lastIndexOf(QLatin1Char('@')); at >= 0)
            authority = authority.mid(at + 1);
        if (const auto port = authority.lastIndexOf(QLatin1Char(':')); port >= 0)
            authority = authority.left(port);
        host = authority;
    }
    const QString suffix = hasFragment ? QLatin1Char('#') + fragment.toString() : QString();
    if (host == QLatin1String("page"))
        return {Link::Action::route, trimmedSlashes(path).toString() + suffix};
    if (host == QLatin1String("piece")) {
        const auto id = trimmedSlashes(path);
        if (id.isEmpty())
            return none;
        return {Link::Action::route, kPiecePrefix + id.toString() + suffix};
    }
    if (host == QLatin1String("toggle"))
        return {Link::Action::toggle, {}};
    if (host == QLatin1String("sound") || host == QLatin1String("ambiance")) {
        // These paths must match exactly; "/toggle/" or an unknown path opens the ambiance page
        // instead.
        if (path == QLatin1String("/toggle"))
            return {Link::Action::toggle, {}};
        if (path == QLatin1String("/next"))
            return {Link::Action::next, {}};
        if (path == QLatin1String("/previous"))
            return {Link::Action::previous, {}};
        return {Link::Action::ambiance, {}};
    }
    return none;
}

void GalleryState::open(const QString &link)
{
    const Link read = readLink(link);
    // The audio commands leave the page and the scene alone, and do nothing while no mixer is set.
    switch (read.action) {
    case Link::Action::none:
        qCInfo(lcApp, "lien ignoré");
        return;
    case Link::Action::route:
        navigate(std::optional<QString>(read.page));
        return;
    case Link::Action::toggle:
        if (m_mixer)
            m_mixer->toggle();
        return;
    case Link::Action::next:
        if (m_mixer)
            m_mixer->skipMusic();
        return;
    case Link::Action::previous:
        if (m_mixer)
            m_mixer->previousMusic();
        return;
    case Link::Action::ambiance:
        setDestination(Destination::ambiance);
        return;
    }
}

void GalleryState::showShelf(const GalleryFilter &filter)
{
    // The search is cleared here because setDestination() keeps it on the way to the browse page.
    setSearching(false);
    setQuery(QString());
    setDestination(Destination::browse);
    setFilter(filter);
}

void GalleryState::appear()
{
    // The conditional yields a temporary of its own, so the page's name outlives the take() at the
    // start of navigate().
    navigate(m_navigation ? m_navigation->pending() : std::nullopt);
}

void GalleryState::selectPiece(const QString &pieceId)
{
    // An identifier that is not found yields no scene, which closes the scene page.
    selectPiece(findPiece(pieceId));
}

void GalleryState::selectPiece(const std::optional<Piece> &piece)
{
    // The moment belonged to the scene a page name opened; a scene chosen by hand starts without
    // one.
    setInitialPieceMoment(std::nullopt);
    setSelected(piece);
}

void GalleryState::selectFromScenePage(const QString &pieceId)
{
    selectPiece(pieceId);
}

void GalleryState::close()
{
    clearSelection();
}

void GalleryState::brandAction()
{
    // Cleared here too because setDestination() returns at once when home is already the page.
    setContemplation(false);
    clearSelection();
    setDestination(Destination::home);
}

void GalleryState::topMenuPicked()
{
    setContemplation(false);
    clearSelection();
}

bool GalleryState::exitCommand()
{
    // False tells the caller that there was no full-frame mode to end and that nothing changed.
    if (!m_contemplation)
        return false;
    setContemplation(false);
    return true;
}
