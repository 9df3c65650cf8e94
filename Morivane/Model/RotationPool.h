#pragma once

#include "Model/Piece.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// Where the rotation draws its scenes from: the whole catalogue, the user's
// favourites, one category or one shelf. Stored under "rotationPool" as its
// storage key ("all", "favorites", "category:<id>", "shelf:<raw shelf>").
class RotationPool
{
public:
    enum class Kind { category, shelf, all, favorites };

    // The whole catalogue.
    RotationPool() = default;
    static RotationPool all() { return {}; }
    static RotationPool favorites() { return RotationPool(Kind::favorites); }
    static RotationPool category(QString id);
    static RotationPool shelf(Piece::Shelf shelf);

    // Reads a stored key: "favorites", "category:" and any rest (empty
    // included), "shelf:" and a shelf's raw word; anything else, an unknown
    // shelf and no key at all give the whole catalogue.
    static RotationPool fromStorageKey(const std::optional<QString> &key);

    Kind kind() const { return m_kind; }
    // The category identifier of a category pool, else empty.
    const QString &categoryID() const { return m_categoryID; }
    // The shelf of a shelf pool, else `all`.
    Piece::Shelf shelf() const { return m_shelf; }

    QString storageKey() const;
    // The pool as the user reads it: "Mes favoris", a category's title (its
    // identifier when no category has it), "Scènes fixes"…
    QString title() const;

    friend bool operator==(const RotationPool &, const RotationPool &) = default;
    friend size_t qHash(const RotationPool &pool, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, int(pool.m_kind), pool.m_categoryID, int(pool.m_shelf));
    }

private:
    explicit RotationPool(Kind kind)
        : m_kind(kind)
    {
    }

    // Payloads stay at their defaults for the other kinds, so that the
    // default comparison compares the kind and its own payload only.
    Kind m_kind = Kind::all;
    QString m_categoryID;
    Piece::Shelf m_shelf = Piece::Shelf::all;
};
