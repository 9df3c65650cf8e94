/*
 * Loads the catalogue in coroutines and turns the outcome into the properties the interface reads.
 * A remote load takes the fetch in hand, shows the cached copy meanwhile when no piece is held,
 * then puts the fetched file in its place or reports an error. Loads may overlap, so each takes a
 * number from a shared counter; after a suspension it checks that the store still exists, and it
 * publishes pieces, errors and the end of loading only while its number is the latest. Changes of
 * the favourites pass through one setter, which also writes them to the settings.
 */
#include "Services/Catalog/Catalog.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/RemoteCatalogFetch.h"
#include "Foundation/WorkerPool.h"
#include "Version.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString kFavoritesKey = QStringLiteral("favorites");

// A setting that was never written gives the empty set, and an identifier stored twice counts
// once.
QSet<QString> storedFavorites(const Defaults &defaults)
{
    const auto stored = defaults.stringList(kFavoritesKey).value_or(QStringList());
    return QSet<QString>(stored.cbegin(), stored.cend());
}

// QSet iterates in no fixed order; sorting gives the same list for the same set, both in the
// settings and in the property.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The cached copy of the catalogue, parsed with the address it came from;
// nothing when there is no copy or it does not parse.
std::optional<RemoteCatalog::Parsed> readCachedCopy(const QString &base, const QString &language)
{
    // Runs on the file pool for showCachedCopy, so it works from its arguments alone and touches
    // no member of the store.
    const auto folder = Downloader::cacheDirectory();
    if (!folder)
        return std::nullopt;
    QFile file(*folder + QLatin1Char('/') + RemoteCatalog::fileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto parsed = RemoteCatalog::parse(file.readAll(), base, *folder, language);
    if (!parsed) {
        qCWarning(lcCatalog, "copie du catalogue illisible : %s", qUtf8Printable(parsed.error()));
        return std::nullopt;
    }
    return std::move(parsed).value();
}

} // namespace

QString toRaw(Catalog::Source source)
{
    switch (source) {
    case Catalog::Source::local:
        return QStringLiteral("local");
    case Catalog::Source::remote:
        return QStringLiteral("remote");
    }
    // Reached only by a value outside the enumeration. With no default label above, the compiler
    // can warn when a source is added and not named here.
    return {};
}

template <>
std::optional<Catalog::Source> fromRaw<Catalog::Source>(QStringView raw)
{
    // Goes through toRaw so that the two directions cannot drift apart. The match is exact:
    // "Remote" gives nothing.
    for (const auto source : Catalog::allSources) {
        if (toRaw(source) == raw)
            return source;
    }
    return std::nullopt;
}

// The favourites are read from the settings once, here; afterwards the set in memory is the one in
// force and setFavorites writes it back.
Catalog::Catalog(Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_favorites(storedFavorites(defaults))
    , m_runningVersion(QString::fromLatin1(Morivane::kVersion))
{
}

// A running fetch ends when its reply goes with the network manager, and
// finds this store gone.
Catalog::~Catalog() = default;

QString Catalog::remoteBase() const
{
    return ContentAddress::base(m_defaults);
}

void Catalog::setSource(Source source)
{
    // A change starts no load, and a load already running keeps the branch it took, since it reads
    // the source once at its start.
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

void Catalog::setFavorites(QSet<QString> favorites)
{
    // Compared before the move below, which overwrites the old set.
    const bool changed = favorites != m_favorites;
    m_favorites = std::move(favorites);
    m_defaults.set(kFavoritesKey, sorted(m_favorites));
    if (changed)
        Q_EMIT favoritesChanged();
}

QStringList Catalog::favoriteList() const
{
    return sorted(m_favorites);
}

void Catalog::setFavoriteList(const QStringList &favorites)
{
    setFavorites(QSet<QString>(favorites.cbegin(), favorites.cend()));
}

void Catalog::toggleFavorite(const QString &pieceId)
{
    // A copy is changed, so that setFavorites can still compare with the old set. remove tells
    // whether the identifier was there: from {a, b}, toggling b gives {a} and toggling c gives {a,
    // b, c}.
    auto favorites = m_favorites;
    if (!favorites.remove(pieceId))
        favorites.insert(pieceId);
    setFavorites(std::move(favorites));
}

QCoro::Task<> Catalog::load()
{
    // Turns null when the store is destroyed during a suspension; after each co_await it is tested
    // before a member is touched.
    QPointer<Catalog> self(this);
    // If a second load starts while the first waits, the first holds 1 and the counter says 2, so
    // the first leaves pieces, error and loading flag to the second.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    if (m_source == Source::remote) {
        // Kept rather than awaited here, so that the cached copy can be shown before this load
        // waits for the server.
        auto fetching = RemoteCatalog::load(m_network, m_defaults, remoteBase(), m_fetchLimits);
        // A slow server does not hide the copy of the last good file: it is
        // shown at once, and the fresh file replaces it when it arrives whole.
        const bool cacheTried = m_pieces.isEmpty();
        bool cachedShown = false;
        if (cacheTried) {
            cachedShown = co_await showCachedCopy(generation);
            if (!self)
                co_return;
        }
        auto result = co_await std::move(fetching);
        if (!self)
            co_return;
        if (result) {
            // Each file that parsed says which version it needs, even when a
            // newer load has started since.
            setRequiredAppVersion(newerRequired(result->minAppVersion, m_runningVersion));
            if (generation == m_loadGeneration) {
                auto parsed = std::move(result).value();
                // The manifest goes in before the pieces, so that whoever reacts to piecesChanged
                // finds their files already known to the downloader.
                m_downloader.replaceSceneManifest(parsed.manifest);
                setPieces(std::move(parsed.pieces));
                if (m_pieces.isEmpty()) {
                    setLastError(tr("Le catalogue en ligne est vide."));
                } else {
                    QSet<QString> present;
                    for (const auto &piece : std::as_const(m_pieces))
                        present.insert(piece.id);
                    // Favourites are pruned only against a fetched catalogue that has pieces. An
                    // empty one would wipe them all, and the result is written to the settings.
                    setFavorites(migratedFavorites(m_favorites, present));
                    setLastError(std::nullopt);
                }
                qCInfo(lcCatalog, "catalogue chargé : %lld scènes", qlonglong(m_pieces.size()));
            }
        } else if (generation == m_loadGeneration) {
            qCWarning(lcCatalog, "catalogue en ligne inaccessible : %s", qUtf8Printable(result.error()));
            setLastError(tr("Catalogue en ligne inaccessible : %1").arg(result.error()));
            if (!cacheTried && m_pieces.isEmpty()) {
                cachedShown = co_await showCachedCopy(generation);
                if (!self)
                    co_return;
            }
            // Replaces the harsher message set above when a copy is on screen. The wait for that
            // copy may have let a newer load start, hence the second test of the number.
            if (cachedShown && generation == m_loadGeneration)
                setLastError(tr("Catalogue en ligne inaccessible, version en cache affichée."));
        }
    }
    // A superseded load leaves the flag raised for the newer one. With a local source the flag
    // goes up and comes straight down.
    if (generation == m_loadGeneration)
        setLoading(false);
}

QCoro::Task<bool> Catalog::showCachedCopy(quint64 generation)
{
    QPointer<Catalog> self(this);
    // The copy is parsed with the address it was fetched from, which may differ from the base now
    // in force.
    const QString base = m_defaults.string(RemoteCatalog::cachedBaseKey()).value_or(QString());
    auto reading = Platform::runOn(WorkerPool::files(), readCachedCopy, base, AppLanguage::code());
    auto cached = co_await reading;
    // A newer load publishes for itself.
    if (!self || !cached || generation != m_loadGeneration || !m_pieces.isEmpty())
        co_return false;
    // Adds and updates entries but drops none, unlike replaceSceneManifest, which is kept for a
    // freshly fetched file.
    m_downloader.registerEntries(cached->manifest);
    setPieces(std::move(cached->pieces));
    qCInfo(lcCatalog, "copie du catalogue affichée : %lld scènes", qlonglong(m_pieces.size()));
    co_return true;
}

std::optional<Piece> Catalog::piece(QStringView id) const
{
    for (const auto &piece : m_pieces) {
        if (piece.id == id)
            return piece;
    }
    return std::nullopt;
}

QList<Piece> Catalog::pieces(const std::optional<Category> &category, Piece::Shelf shelf) const
{
    QList<Piece> out;
    for (const auto &piece : m_pieces) {
        if ((!category || piece.category == *category) && piece.shelves().contains(shelf))
            out.append(piece);
    }
    return out;
}

std::optional<QString> Catalog::newerRequired(const std::optional<QString> &minimum, const QString &running)
{
    // With no minimum, or no known running version, there is nothing to compare and no update is
    // asked for.
    if (!minimum || running.isEmpty())
        return std::nullopt;
    if (compareVersions(*minimum, running) > 0)
        return minimum;
    return std::nullopt;
}

QSet<QString> Catalog::migratedFavorites(const QSet<QString> &favorites, const QSet<QString> &present)
{
    // intersect changes the set it is called on, hence the copy.
    return QSet<QString>(favorites).intersect(present);
}

int Catalog::compareVersions(QStringView a, QStringView b)
{
    // ASCII digits only; QChar::isDigit would also accept the digits of other scripts, which do
    // not compare by their code.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0, j = 0;
    // "1.10" against "1.9": "1" and "." are equal, then the runs "10" and "9" have lengths 2 and
    // 1, so the first is later. "1.02" equals "1.2" once the zero is skipped.
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the two runs of digits by value: leading zeros aside,
            // the longer run is the larger number.
            while (i < a.size() && a[i] == QLatin1Char('0'))
                ++i;
            while (j < b.size() && b[j] == QLatin1Char('0'))
                ++j;
            qsizetype endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            // Runs of equal length order as text just as they do as numbers, so nothing is
            // converted and a long run cannot overflow.
            if (const int c = a.sliced(i, endA - i).compare(b.sliced(j, endB - j)); c != 0)
                return c < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text ends first, the longer is the later, even if it only adds a zero: "1.2.0"
    // comes after "1.2".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

void Catalog::setPieces(QList<Piece> pieces)
{
    // A reload that brings the same list emits nothing, so views are not rebuilt for it.
    if (pieces == m_pieces)
        return;
    m_pieces = std::move(pieces);
    Q_EMIT piecesChanged();
}

void Catalog::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void Catalog::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void Catalog::setRequiredAppVersion(std::optional<QString> version)
{
    if (version == m_requiredAppVersion)
        return;
    m_requiredAppVersion = std::move(version);
    Q_EMIT requiredAppVersionChanged();
}
