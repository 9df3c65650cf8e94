/*
 * Works out what the browsing page shows: the scenes left by the filter or search, the side lists,
 * the chips and the menus. The static functions hold the rules and depend on their arguments
 * alone; the members feed them from the gallery state, the catalogue and the user's own
 * wallpapers. A choice is written to the gallery state, whose signals come back through watch() to
 * refresh(), the one place that rebuilds the lists. The active shelf outlives the filter that set
 * it, and so narrows a later category, mood or colour.
 */
#include "UI/Browse/BrowseModel.h"

#include "Model/DiscoveryLook.h"
#include "Model/TitleOrder.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/Plural.h"
#include "UI/Shell/GalleryState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Counts the tab and Unicode's space separators, the no-break space among them, but not line
// breaks, which are control characters.
bool horizontalSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Without a shelf every scene passes, so callers need no separate case for it.
bool onShelf(const Piece &piece, std::optional<Piece::Shelf> shelf)
{
    return !shelf || piece.shelves().contains(*shelf);
}

// Plain text order: the composed text compared code point by code point.
std::u32string plainKey(const QString &text)
{
    // Composing first makes "é" equal whether it was stored as one character or as "e" plus an
    // accent. Code points are used because UTF-16 units would put characters above U+FFFF before
    // some below it. No language rules apply: "é" (U+00E9) sorts after "z" (U+007A).
    const auto points = text.normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(points.begin(), points.end());
}

QVariantMap entry(const QString &text, bool checked, const QString &symbol)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("checked"), checked}, {QStringLiteral("symbol"), symbol}};
}

} // namespace

// Cuts blanks at both ends and keeps those inside. A query made of blanks alone comes out empty,
// which isSearching() counts as no search.
QString BrowseModel::trimmed(const QString &query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    while (start < end && horizontalSpace(query.at(start)))
        ++start;
    while (end > start && horizontalSpace(query.at(end - 1)))
        --end;
    return query.mid(start, end - start);
}

QString BrowseModel::title(const GalleryFilter &filter)
{
    switch (filter.kind) {
    case GalleryFilter::Kind::shelf: {
        // A value that names no shelf falls back to the title of the "all" shelf, whereas
        // matching() finds no scene for such a value.
        const auto shelf = fromRaw<Piece::Shelf>(filter.value).value_or(Piece::Shelf::all);
        return shelf == Piece::Shelf::still ? tr("Classiques") : ::title(shelf);
    }
    case GalleryFilter::Kind::category: return filter.title;
    case GalleryFilter::Kind::mood: {
        const auto mood = fromRaw<Piece::Mood>(filter.value);
        return mood ? ::title(*mood) : QString();
    }
    case GalleryFilter::Kind::color: {
        const auto color = fromRaw<Piece::DominantColor>(filter.value);
        return color ? ::title(*color) : QString();
    }
    case GalleryFilter::Kind::favorites: return tr("Favoris");
    case GalleryFilter::Kind::all: return tr("Toutes les scènes");
    }
    return {};
}

// The prefixes keep equal values of different kinds apart. The key is one half of the grid's
// identity in refresh(), so two filters that need separate grids must not share one.
QString BrowseModel::filterKey(const GalleryFilter &filter)
{
    switch (filter.kind) {
    case GalleryFilter::Kind::shelf: return QStringLiteral("shelf-") + filter.value;
    case GalleryFilter::Kind::category: return QStringLiteral("cat-") + filter.value;
    case GalleryFilter::Kind::mood: return QStringLiteral("mood-") + filter.value;
    case GalleryFilter::Kind::color: return QStringLiteral("color-") + filter.value;
    case GalleryFilter::Kind::favorites: return QStringLiteral("fav");
    case GalleryFilter::Kind::all: return QStringLiteral("all");
    }
    return {};
}

QString BrowseModel::toRaw(Sort sort)
{
    switch (sort) {
    case Sort::recent: return QStringLiteral("recent");
    case Sort::name: return QStringLiteral("name");
    case Sort::category: return QStringLiteral("category");
    }
    return {};
}

std::optional<BrowseModel::Sort> BrowseModel::sortFromRaw(QStringView raw)
{
    // Searches through toRaw() instead of keeping a second table, so reading and writing a sort
    // cannot disagree. An unknown word gives no sort.
    for (const Sort sort : allSorts) {
        if (raw == toRaw(sort))
            return sort;
    }
    return std::nullopt;
}

QString BrowseModel::title(Sort sort)
{
    switch (sort) {
    case Sort::recent: return tr("Ordre conseillé");
    case Sort::name: return tr("Par nom");
    case Sort::category: return tr("Par catégorie");
    }
    return {};
}

// Takes its own copy of the list to reorder. The "recent" sort leaves the order as received, which
// is the catalogue's for catalogue scenes.
QList<Piece> BrowseModel::sorted(QList<Piece> pieces, Sort sort)
{
    switch (sort) {
    case Sort::recent:
        break;
    case Sort::name:
        TitleOrder::sort(pieces);
        break;
    case Sort::category: {
        struct Keyed
        {
            std::u32string category;
            std::u32string title;
            Piece piece;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(size_t(pieces.size()));
        // Both keys are computed once per scene, not at each comparison. Braced initialisers run
        // from left to right, so the titles are read before the scene is moved away; putting the
        // scene first in the struct would break that.
        for (auto &piece : pieces)
            keyed.push_back({plainKey(piece.category.title), plainKey(piece.title), std::move(piece)});
        // Orders by category, then by title. The stable sort leaves scenes with the same category
        // and title in their incoming order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            if (a.category == b.category)
                return a.title < b.title;
            return a.category < b.category;
        });
        pieces.clear();
        for (auto &k : keyed)
            pieces.append(std::move(k.piece));
        break;
    }
    }
    return pieces;
}

QList<Piece> BrowseModel::matching(const QList<Piece> &pieces, const QSet<QString> &favorites,
                                   const GalleryFilter &filter, std::optional<Piece::Shelf> activeShelf,
                                   const std::optional<QString> &search)
{
    QList<Piece> out;
    // A search replaces the filter and the active shelf altogether: it looks through all the
    // scenes given. Callers must pass no search, not an empty text, when nothing is typed.
    if (search) {
        for (const auto &piece : pieces) {
            if (piece.matches(*search))
                out.append(piece);
        }
        return out;
    }
    switch (filter.kind) {
    case GalleryFilter::Kind::all:
        return pieces;
    case GalleryFilter::Kind::favorites:
        for (const auto &piece : pieces) {
            if (favorites.contains(piece.id))
                out.append(piece);
        }
        break;
    case GalleryFilter::Kind::shelf: {
        // The shelf comes from the filter itself, not from the active shelf. A value that names no
        // shelf matches nothing, and the mood and colour cases treat an unknown value the same
        // way.
        const auto shelf = fromRaw<Piece::Shelf>(filter.value);
        for (const auto &piece : pieces) {
            if (shelf && piece.shelves().contains(*shelf))
                out.append(piece);
        }
        break;
    }
    case GalleryFilter::Kind::category: {
        const Category category{filter.value, filter.title};
        for (const auto &piece : pieces) {
            // The active shelf narrows this further: with the loop shelf active, a category shows
            // just its scenes on that shelf.
            if (piece.category == category && onShelf(piece, activeShelf))
                out.append(piece);
        }
        break;
    }
    case GalleryFilter::Kind::mood: {
        const auto mood = fromRaw<Piece::Mood>(filter.value);
        for (const auto &piece : pieces) {
            if (mood && piece.moods().contains(*mood) && onShelf(piece, activeShelf))
                out.append(piece);
        }
        break;
    }
    case GalleryFilter::Kind::color: {
        const auto color = fromRaw<Piece::DominantColor>(filter.value);
        for (const auto &piece : pieces) {
            if (color && piece.dominantColors().contains(*color) && onShelf(piece, activeShelf))
                out.append(piece);
        }
        break;
    }
    }
    return out;
}

// Decides which shelf stays in force after a filter is chosen. A shelf filter sets it, "all" and
// the favourites clear it, and the other kinds keep it. Going from the loop shelf to a mood
// therefore keeps the loop shelf; passing through "all" on the way drops it.
std::optional<Piece::Shelf> BrowseModel::activeShelfAfter(const GalleryFilter &filter,
                                                          std::optional<Piece::Shelf> current)
{
    switch (filter.kind) {
    case GalleryFilter::Kind::shelf: return fromRaw<Piece::Shelf>(filter.value);
    case GalleryFilter::Kind::all:
    case GalleryFilter::Kind::favorites: return std::nullopt;
    case GalleryFilter::Kind::category:
    case GalleryFilter::Kind::mood:
    case GalleryFilter::Kind::color: return current;
    }
    return current;
}

BrowseModel::Counts BrowseModel::counts(const QList<Piece> &pieces, const QSet<QString> &favorites,
                                        std::optional<Piece::Shelf> activeShelf)
{
    Counts counts;
    counts.all = pieces.size();
    counts.favorites = favorites.size();
    // Seeding with zeros gives an entry to each mood and colour, even those no scene has.
    for (const auto mood : Piece::allMoods)
        counts.moods.insert(mood, 0);
    for (const auto color : Piece::allDominantColors)
        counts.colors.insert(color, 0);
    for (const auto &piece : pieces) {
        const auto shelves = piece.shelves();
        // Adds 0 or 1; a scene on several shelves counts once on each.
        counts.living += shelves.contains(Piece::Shelf::living);
        counts.loop += shelves.contains(Piece::Shelf::loop);
        counts.still += shelves.contains(Piece::Shelf::still);
        // The totals above ignore the active shelf, because the chips that show them replace or
        // clear it. The mood and colour counts respect it, as matching() does for those filters.
        if (activeShelf && !shelves.contains(*activeShelf))
            continue;
        for (const auto mood : piece.moods())
            ++counts.moods[mood];
        for (const auto color : piece.dominantColors())
            ++counts.colors[color];
    }
    return counts;
}

int BrowseModel::columns(double width)
{
    // n cards need n × cardMin + (n - 1) × cardGap, which is where the extra gap on the width
    // comes from. Were cardMin 200 and cardGap 20, a width of 640 would give 660 / 220 = 3
    // columns. A negative width counts as 0, and the result is at least 1.
    return std::max(1, int(std::floor((std::max(0.0, width) + cardGap) / (cardMin + cardGap))));
}

double BrowseModel::cardWidth(double width)
{
    const int n = columns(width);
    // Shares what the gaps leave among the columns, up to cardMax. With a gap of 20 and three
    // columns, 700 gives (700 - 40) / 3 = 220. The outer max keeps a negative width from giving a
    // negative card.
    return std::max(0.0, std::min(cardMax, (width - (n - 1) * cardGap) / n));
}

// Gives the left margin that centres a full row. Space is left over mainly once the cards have
// reached cardMax; a row wider than the page gets a margin of 0.
double BrowseModel::centring(double width, int columns, double cardWidth)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (width - (n * cardWidth + (n - 1) * cardGap)) / 2);
}

std::optional<QString> BrowseModel::moved(const QStringList &ids, const std::optional<QString> &focused,
                                          Direction direction, double gridWidth)
{
    // A focused scene that has left the list counts as no focus, so the next key press lands on
    // the first card.
    const qsizetype i = focused ? ids.indexOf(*focused) : -1;
    if (i < 0) {
        if (ids.isEmpty())
            return std::nullopt;
        return ids.first();
    }
    const int cols = columns(gridWidth);
    // The list is treated as one line cut into rows, so left and right pass from one row to the
    // next. With 3 columns and 8 cards, left from 3 goes to 2, and down from 6 would be 9, past
    // the end, so the focus stays put.
    qsizetype target = i;
    switch (direction) {
    case Direction::up: target = i - cols; break;
    case Direction::down: target = i + cols; break;
    case Direction::left: target = i - 1; break;
    case Direction::right: target = i + 1; break;
    case Direction::other: break;
    }
    if (target < 0 || target >= ids.size())
        return focused;
    return ids.at(target);
}

// The order of the tests is the rule. Loading and errors take the page only while the catalogue is
// empty, so a reload that fails keeps the scenes already there. The user's own wallpapers stand
// alone when a search finds them but no catalogue scene.
BrowseModel::Content BrowseModel::content(bool loading, bool hasError, bool catalogEmpty, bool visibleEmpty,
                                          bool isSearching, bool mineEmpty)
{
    if (loading && catalogEmpty)
        return Content::Loading;
    if (hasError && catalogEmpty)
        return Content::Error;
    if (!visibleEmpty)
        return Content::Grid;
    if (isSearching && !mineEmpty)
        return Content::MineOnly;
    return Content::Empty;
}

// The texts and button labels follow the same split as emptyAction(): during a search the button
// empties the query, otherwise it goes back to the whole catalogue.
BrowseModel::EmptyRow BrowseModel::emptyRow(bool isSearching, const GalleryFilter &filter, const QString &trimmed)
{
    if (isSearching)
        return {QStringLiteral("ic-loupe"), tr("Aucun résultat pour « %1 »").arg(trimmed),
                tr("Essaie un autre mot, ou vide la recherche."), tr("Vider la recherche")};
    if (filter.kind == GalleryFilter::Kind::favorites)
        return {QStringLiteral("ic-favoris"), tr("Aucun favori pour l'instant"),
                tr("Le bouton ♡, sur l'Accueil ou sur la fiche d'une scène, en ajoute un."),
                tr("Voir tout le catalogue")};
    return {QStringLiteral("ic-grille"), tr("Aucune scène ici"), tr("Ce filtre ne donne rien pour l'instant."),
            tr("Voir tout le catalogue")};
}

QList<Piece> BrowseModel::studioAnimated(const QList<Piece> &pieces, const QList<Piece> &visible)
{
    // A set of identifiers avoids walking the visible list again for each scene.
    QSet<QString> shown;
    for (const auto &piece : visible)
        shown.insert(piece.id);
    QList<Piece> out;
    for (const auto &piece : pieces) {
        if (piece.category.id == QLatin1String("anime") && !shown.contains(piece.id))
            out.append(piece);
    }
    TitleOrder::sort(out);
    return out;
}

BrowseModel::BrowseModel(QObject *parent)
    : QObject(parent)
{
    // Fills the chips and menus before any service is set, with an empty catalogue and the "all"
    // filter.
    refresh();
}

void BrowseModel::setGallery(GalleryState *gallery)
{
    if (m_gallery == gallery)
        return;
    m_gallery = gallery;
    watch();
}

void BrowseModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    watch();
}

void BrowseModel::setMyWallpapers(MyWallpapers *mine)
{
    if (m_mine == mine)
        return;
    m_mine = mine;
    watch();
}

void BrowseModel::setEngine(WallpaperService *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    // The engine is used by pose() alone and affects no list, so no refresh is needed.
    Q_EMIT servicesChanged();
}

// Cuts all the links and makes them anew for the services now set. Without the cut, a replaced
// service would go on refreshing the page and a kept one would be linked twice.
void BrowseModel::watch()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    const auto again = [this] { refresh(); };
    if (m_gallery) {
        // The filter has its own slot because the active shelf must be updated before refresh()
        // filters with it; the other signals go straight to refresh().
        m_links << connect(m_gallery, &GalleryState::filterChanged, this, &BrowseModel::filterChanged)
                << connect(m_gallery, &GalleryState::queryChanged, this, again)
                << connect(m_gallery, &GalleryState::searchingChanged, this, again);
    }
    if (m_catalog) {
        m_links << connect(m_catalog, &Catalog::piecesChanged, this, again)
                << connect(m_catalog, &Catalog::favoritesChanged, this, again)
                << connect(m_catalog, &Catalog::isLoadingChanged, this, again)
                << connect(m_catalog, &Catalog::lastErrorChanged, this, again);
    }
    if (m_mine)
        m_links << connect(m_mine, &MyWallpapers::piecesChanged, this, again);
    Q_EMIT servicesChanged();
    refresh();
}

void BrowseModel::setSort(Sort sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
    refresh();
}

void BrowseModel::setGridWidth(double width)
{
    // qFuzzyCompare measures a relative difference and is of no use around 0, hence the 1 added on
    // both sides.
    if (qFuzzyCompare(m_gridWidth + 1, width + 1))
        return;
    m_gridWidth = width;
    Q_EMIT gridWidthChanged();
}

void BrowseModel::setFocusedId(const std::optional<QString> &id)
{
    if (m_focusedId == id)
        return;
    m_focusedId = id;
    Q_EMIT focusedIdChanged();
}

void BrowseModel::setFocusedIdText(const QString &id)
{
    // For QML, an empty text stands for "no focus".
    setFocusedId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

GalleryFilter BrowseModel::filter() const
{
    // Without a gallery state the page behaves as if the whole catalogue were chosen.
    return m_gallery ? m_gallery->filter() : GalleryFilter::all();
}

bool BrowseModel::searching() const
{
    return m_gallery && m_gallery->searching();
}

QString BrowseModel::trimmed() const
{
    return m_gallery ? trimmed(m_gallery->query()) : QString();
}

bool BrowseModel::isSearching() const
{
    // Narrower than searching(): an open search field with nothing but blanks in it still leaves
    // the filter in charge.
    return searching() && !trimmed().isEmpty();
}

QString BrowseModel::title() const
{
    return title(filter());
}

QString BrowseModel::note() const
{
    return visible().isEmpty() ? QString() : Plural::pieces(visible().size());
}

QString BrowseModel::searchTitle() const
{
    const QString text = trimmed();
    if (text.isEmpty())
        return tr("Tape un mot");
    // the words typed, shown as they are
    return QStringLiteral("« ") + text + QStringLiteral(" »");
}

QString BrowseModel::searchNote() const
{
    if (trimmed().isEmpty())
        return tr("accents et casse ignorés");
    // The count covers the catalogue scenes found, not the user's own wallpapers.
    return tr("%1 · accents et casse ignorés").arg(Plural::pieces(visible().size()));
}

QString BrowseModel::rayonMontre() const
{
    const auto f = filter();
    // Tests searching() and not isSearching(), so the value is already empty when the search
    // opens, before a word is typed.
    return f.kind == GalleryFilter::Kind::shelf && !searching() ? f.value : QString();
}

BrowseModel::Content BrowseModel::content() const
{
    // A missing catalogue counts as an empty one that neither loads nor fails.
    const bool catalogEmpty = !m_catalog || m_catalog->pieces().isEmpty();
    return content(m_catalog && m_catalog->isLoading(), m_catalog && m_catalog->lastError().has_value(), catalogEmpty,
                   visible().isEmpty(), isSearching(), m_mineVisible.isEmpty());
}

bool BrowseModel::showsStudio() const
{
    // The studio list is rebuilt at each refresh whatever the filter; this is what limits it to
    // the loop shelf, and only while that shelf has scenes to show.
    return content() == Content::Grid && filter() == GalleryFilter::shelf(Piece::Shelf::loop) && !isSearching()
        && !m_studio.isEmpty();
}

bool BrowseModel::showsMine() const
{
    // False when the search finds only the user's own wallpapers; content() then answers MineOnly
    // instead.
    return content() == Content::Grid && isSearching() && !m_mineVisible.isEmpty();
}

QString BrowseModel::errorMessage() const
{
    return m_catalog ? m_catalog->lastError().value_or(QString()) : QString();
}

QString BrowseModel::sortAccessibleName() const
{
    return tr("Trier : %1").arg(title(m_sort));
}

QVariantList BrowseModel::sortEntries() const
{
    QVariantList out;
    for (const Sort sort : allSorts)
        out.append(entry(title(sort), sort == m_sort, sort == m_sort ? QStringLiteral("checkmark") : QString()));
    return out;
}

QString BrowseModel::activeShelfText() const
{
    return m_activeShelf ? ::toRaw(*m_activeShelf) : QString();
}

namespace {

QVariantList entries(const QList<Piece> &pieces)
{
    QVariantList out;
    for (const auto &piece : pieces)
        out.append(QVariantMap{{QStringLiteral("piece"), QVariant::fromValue(piece)}, {QStringLiteral("pieceId"), piece.id}});
    return out;
}

} // namespace

QVariantList BrowseModel::mineVisibleValue() const
{
    return entries(m_mineVisible);
}

QVariantList BrowseModel::studioPiecesValue() const
{
    return entries(m_studio);
}

QList<Piece> BrowseModel::cataloguePieces() const
{
    return m_catalog ? m_catalog->pieces() : QList<Piece>();
}

QSet<QString> BrowseModel::favorites() const
{
    return m_catalog ? m_catalog->favorites() : QSet<QString>();
}

void BrowseModel::appear()
{
    // From here on filter changes move the active shelf. Of the changes made earlier, just the
    // filter in force now has an effect.
    m_appeared = true;
    m_activeShelf = activeShelfAfter(filter(), m_activeShelf);
    refresh();
}

void BrowseModel::filterChanged()
{
    if (m_appeared)
        m_activeShelf = activeShelfAfter(filter(), m_activeShelf);
    refresh();
}

// Recomputes everything from the services and the active shelf. Each list is compared with the old
// one before its signal is sent, so that views bound to an unchanged list are left alone. Callers
// must update the active shelf and the sort before calling.
void BrowseModel::refresh()
{
    const auto pieces = cataloguePieces();
    const auto favs = favorites();
    const auto current = filter();
    const QString text = trimmed();
    const bool searchOn = searching() && !text.isEmpty();

    const auto list = sorted(matching(pieces, favs, current, m_activeShelf,
                                      searchOn ? std::optional<QString>(text) : std::nullopt),
                             m_sort);
    // The search text and the active shelf are not part of the identity. Typing a word or adding a
    // favourite thus changes the content of the same grid, while a new sort or filter starts
    // another.
    const QString identity = toRaw(m_sort) + QLatin1Char('/') + filterKey(current);
    const bool rebuild = identity != m_identity;
    if (rebuild) {
        // told first, so that the cards built for the new grid know it
        m_identity = identity;
        Q_EMIT gridIdentityChanged();
    }
    m_visible.setPieces(list, rebuild);

    QList<Piece> mine;
    // The user's own wallpapers are listed during a search alone; ending it empties this list.
    if (searchOn && m_mine) {
        for (const auto &piece : m_mine->pieces()) {
            if (piece.matches(text))
                mine.append(piece);
        }
        mine = sorted(mine, m_sort);
    }
    if (mine != m_mineVisible) {
        m_mineVisible = mine;
        Q_EMIT mineVisibleChanged();
    }
    const auto studio = studioAnimated(pieces, list);
    if (studio != m_studio) {
        m_studio = studio;
        Q_EMIT studioPiecesChanged();
    }

    const Counts count = counts(pieces, favs, m_activeShelf);
    // Compares whole filters, so a category, mood or colour filter leaves every chip unchosen.
    const auto chip = [&](const QString &title, qsizetype n, const GalleryFilter &f) {
        return QVariantMap{{QStringLiteral("title"), title},
                           {QStringLiteral("count"), qlonglong(n)},
                           {QStringLiteral("chosen"), current == f}};
    };
    // chooseChip() takes a position in this list, so its table must keep the same order.
    const QVariantList chips{
        chip(tr("Toutes"), count.all, GalleryFilter::all()),
        chip(tr("Vivantes"), count.living, GalleryFilter::shelf(Piece::Shelf::living)),
        chip(tr("Animées"), count.loop, GalleryFilter::shelf(Piece::Shelf::loop)),
        chip(tr("Classiques"), count.still, GalleryFilter::shelf(Piece::Shelf::still)),
        chip(tr("Favoris"), count.favorites, GalleryFilter::favorites()),
    };
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }

    QVariantList categories;
    // The entries follow the order of Category::all(), and those below that of allMoods and
    // allDominantColors. chooseMenuEntry() indexes the same lists, so sorting the entries here
    // would make it pick the wrong filter.
    for (const auto &category : Category::all()) {
        const bool checked = current == GalleryFilter::category(category);
        categories.append(entry(category.title, checked, checked ? QStringLiteral("checkmark") : QString()));
    }
    QVariantList moods;
    for (const auto mood : Piece::allMoods) {
        const bool checked = current == GalleryFilter::mood(mood);
        // The check mark takes the place of the mood's own symbol while that mood is chosen.
        moods.append(entry(tr("%1 (%2)").arg(::title(mood), QString::number(count.moods.value(mood))), checked,
                           checked ? QStringLiteral("checkmark") : symbol(mood)));
    }
    QVariantList colors;
    for (const auto color : Piece::allDominantColors) {
        const bool checked = current == GalleryFilter::color(color);
        colors.append(entry(tr("%1 (%2)").arg(::title(color), QString::number(count.colors.value(color))), checked,
                            checked ? QStringLiteral("checkmark") : QString()));
    }
    // A chosen menu shows its choice as its label; otherwise it shows its name and its first row
    // is the checked one.
    const auto menu = [](const QString &name, const QString &first, bool chosen, const QString &label,
                         const QString &symbol, const QVariant &swatch, const QVariantList &entries) {
        return QVariantMap{{QStringLiteral("name"), name},
                           {QStringLiteral("label"), chosen ? label : name},
                           {QStringLiteral("chosen"), chosen},
                           {QStringLiteral("symbol"), symbol},
                           {QStringLiteral("swatch"), swatch},
                           {QStringLiteral("first"), first},
                           {QStringLiteral("firstChecked"), !chosen},
                           {QStringLiteral("entries"), entries}};
    };
    QString moodTitle, moodSymbol, colorTitle;
    QVariant swatch;
    // Looks the value up among the known moods. An unknown one leaves the title empty, and the
    // menu then reads as not chosen. Colours work the same way.
    if (current.kind == GalleryFilter::Kind::mood) {
        for (const auto mood : Piece::allMoods) {
            if (::toRaw(mood) == current.value) {
                moodTitle = ::title(mood);
                moodSymbol = symbol(mood);
            }
        }
    }
    if (current.kind == GalleryFilter::Kind::color) {
        for (const auto color : Piece::allDominantColors) {
            if (::toRaw(color) == current.value) {
                colorTitle = ::title(color);
                swatch = qlonglong(hex(color));
            }
        }
    }
    const QVariantList menus{
        menu(tr("Catégorie"), tr("Toutes les catégories"), current.kind == GalleryFilter::Kind::category,
             current.title, QString(), QVariant(), categories),
        menu(tr("Humeur"), tr("Toutes les humeurs"), !moodTitle.isEmpty(), moodTitle, moodSymbol, QVariant(), moods),
        menu(tr("Teinte"), tr("Toutes les teintes"), !colorTitle.isEmpty(), colorTitle, QString(), swatch, colors),
    };
    if (menus != m_menus) {
        m_menus = menus;
        Q_EMIT menusChanged();
    }
    // Sent at every refresh, even when nothing above differed.
    Q_EMIT changed();
}

void BrowseModel::chooseChip(int index)
{
    static const GalleryFilter filters[] = {GalleryFilter::all(), GalleryFilter::shelf(Piece::Shelf::living),
                                            GalleryFilter::shelf(Piece::Shelf::loop),
                                            GalleryFilter::shelf(Piece::Shelf::still), GalleryFilter::favorites()};
    // An index outside the table is ignored.
    if (m_gallery && index >= 0 && index < int(std::size(filters)))
        m_gallery->setFilter(filters[index]);
}

void BrowseModel::chooseMenuEntry(int menu, int entry)
{
    if (!m_gallery)
        return;
    // A negative entry undoes the menu's choice: back to the active shelf, or to the whole
    // catalogue if there is none. After loop shelf, then a mood, this returns to the loop shelf.
    if (entry < 0) {
        m_gallery->setFilter(m_activeShelf ? GalleryFilter::shelf(*m_activeShelf) : GalleryFilter::all());
        return;
    }
    switch (Menu(menu)) {
    case Menu::category:
        // Negative entries are gone by now, so the upper bound is the one left to check, here and
        // in the cases below.
        if (entry < Category::all().size())
            m_gallery->setFilter(GalleryFilter::category(Category::all().at(entry)));
        break;
    case Menu::mood:
        if (entry < int(Piece::allMoods.size()))
            m_gallery->setFilter(GalleryFilter::mood(Piece::allMoods.at(size_t(entry))));
        break;
    case Menu::color:
        if (entry < int(Piece::allDominantColors.size()))
            m_gallery->setFilter(GalleryFilter::color(Piece::allDominantColors.at(size_t(entry))));
        break;
    }
}

void BrowseModel::chooseSort(int index)
{
    if (index >= 0 && index < int(allSorts.size()))
        setSort(allSorts.at(size_t(index)));
}

void BrowseModel::move(int direction)
{
    QStringList ids;
    ids.reserve(visible().size());
    for (const auto &piece : visible())
        ids.append(piece.id);
    // The range is checked before the cast, and a number outside it becomes Direction::other. That
    // moves nothing, but still focuses the first card when none is focused.
    const auto d = direction >= 0 && direction <= int(Direction::other) ? Direction(direction) : Direction::other;
    setFocusedId(moved(ids, m_focusedId, d, m_gridWidth));
}

void BrowseModel::endSearch()
{
    if (!m_gallery)
        return;
    // Closes the search as well as emptying it, unlike emptyAction(), which leaves the field open
    // for another word.
    m_gallery->setSearching(false);
    m_gallery->setQuery(QString());
}

void BrowseModel::emptyAction()
{
    if (!m_gallery)
        return;
    // Once the query is empty isSearching() is false, and the filter chosen before the search
    // decides again.
    if (isSearching())
        m_gallery->setQuery(QString());
    else
        m_gallery->setFilter(GalleryFilter::all());
}

void BrowseModel::open(const QString &pieceId)
{
    if (m_gallery)
        m_gallery->selectPiece(pieceId);
}

std::optional<Piece> BrowseModel::findShown(const QString &pieceId) const
{
    // Looks in the three lists in turn and returns the first match. The addresses taken here need
    // visible() to return a reference to a list that lasts.
    for (const auto *list : {&visible(), &m_mineVisible, &m_studio}) {
        for (const auto &piece : *list) {
            if (piece.id == pieceId)
                return piece;
        }
    }
    return std::nullopt;
}

void BrowseModel::pose(const QString &pieceId)
{
    const auto piece = findShown(pieceId);
    // An identifier that is in none of the current lists is ignored, for instance when a refresh
    // removed the scene in the meantime.
    if (!piece || !m_engine)
        return;
    // Without a catalogue the engine is given no downloader.
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine queues the pose and reports it itself
    auto posing = m_engine->apply(*piece, m_engine->connectedDisplays(), downloader, true);
    Q_UNUSED(posing)
}
