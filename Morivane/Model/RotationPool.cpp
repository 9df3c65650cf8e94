/*
 * Builds rotation pools and turns them into a stored key and back, or into a title for the user.
 * storageKey() and fromStorageKey() share the constants below, so a prefix changed there changes
 * both ways at once, but keys already stored would then read as the whole catalogue.
 */
#include "Model/RotationPool.h"

#include "Model/Category.h"
#include "Model/Texts.h"

namespace {
const QString kAll = QStringLiteral("all");
const QString kFavorites = QStringLiteral("favorites");
const QString kCategoryPrefix = QStringLiteral("category:");
const QString kShelfPrefix = QStringLiteral("shelf:");
} // namespace

RotationPool RotationPool::category(QString id)
{
    RotationPool pool(Kind::category);
    pool.m_categoryID = std::move(id);
    return pool;
}

RotationPool RotationPool::shelf(Piece::Shelf shelf)
{
    RotationPool pool(Kind::shelf);
    pool.m_shelf = shelf;
    return pool;
}

RotationPool RotationPool::fromStorageKey(const std::optional<QString> &key)
{
    if (!key)
        return all();
    // "all" needs no test of its own: it falls through to the last return.
    if (*key == kFavorites)
        return favorites();
    if (key->startsWith(kCategoryPrefix))
        return category(key->mid(kCategoryPrefix.size()));
    if (key->startsWith(kShelfPrefix)) {
        // The local `shelf` hides the function of that name, hence the qualified call.
        if (const auto shelf = fromRaw<Piece::Shelf>(QStringView(*key).mid(kShelfPrefix.size())))
            return RotationPool::shelf(*shelf);
    }
    return all();
}

QString RotationPool::storageKey() const
{
    switch (m_kind) {
    case Kind::all: return kAll;
    case Kind::favorites: return kFavorites;
    case Kind::category: return kCategoryPrefix + m_categoryID;
    // The pool of the shelf `all` is stored as "shelf:all", apart from "all", though both carry
    // the same title.
    case Kind::shelf: return kShelfPrefix + toRaw(m_shelf);
    }
    Q_UNREACHABLE();
    return {};
}

QString RotationPool::title() const
{
    switch (m_kind) {
    case Kind::all: return Texts::tr("Tout le catalogue");
    case Kind::favorites: return Texts::tr("Mes favoris");
    case Kind::category: {
        const auto named = Category::named(m_categoryID);
        // A category that is no longer known shows its bare identifier.
        return named ? named->title : m_categoryID;
    }
    case Kind::shelf:
        switch (m_shelf) {
        case Piece::Shelf::all: return Texts::tr("Tout le catalogue");
        case Piece::Shelf::still: return Texts::tr("Scènes fixes");
        case Piece::Shelf::loop: return Texts::tr("Scènes animées");
        case Piece::Shelf::living: return Texts::tr("Scènes vivantes");
        }
    }
    Q_UNREACHABLE();
    return {};
}
