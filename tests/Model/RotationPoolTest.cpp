/*
 * Checks how a rotation pool and a rotation mode are turned into stored words and back. A key goes
 * through fromStorageKey() to a pool, the pool gives its title, and its storageKey() must lead
 * back to an equal pool. Keys that are absent or not recognised end as the whole catalogue,
 * whereas an unrecognised mode word yields no value. The last part relies on equality and hashing
 * agreeing, since it counts distinct pools in a QSet.
 */
#include "Model/RotationMode.h"
#include "Model/RotationPool.h"

#include "QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RotationPool. Inside the anonymous namespace below it would not be found, and failures would no
// longer show the key.
void PrintTo(const RotationPool &pool, std::ostream *out)
{
    *out << pool.storageKey().toStdString();
}

namespace {

TEST(RotationPoolTest, StoredKeysReadBackAsTheirPoolAndAnythingElseIsTheWholeCatalogue)
{
    struct Case
    {
        std::optional<QString> stored;
        RotationPool pool;
        QString title;
    };
    // Matching is case-sensitive: "shelf:Animés" is a shelf, "shelf:animés" is not. An unknown
    // shelf word falls back to the whole catalogue, but an unknown category identifier is kept in
    // the pool.
    const Case cases[] = {
        {QStringLiteral("all"), RotationPool::all(), QStringLiteral("Tout le catalogue")},
        {QStringLiteral("favorites"), RotationPool::favorites(), QStringLiteral("Mes favoris")},
        {QStringLiteral("category:villes"), RotationPool::category(QStringLiteral("villes")),
         QStringLiteral("Villes, nuit & pluie")},
        // an identifier no category has is its own title, the empty one too
        {QStringLiteral("category:lunes"), RotationPool::category(QStringLiteral("lunes")), QStringLiteral("lunes")},
        {QStringLiteral("category:"), RotationPool::category(QString()), QString()},
        {QStringLiteral("shelf:Tous"), RotationPool::shelf(Piece::Shelf::all), QStringLiteral("Tout le catalogue")},
        {QStringLiteral("shelf:Fixes"), RotationPool::shelf(Piece::Shelf::still), QStringLiteral("Scènes fixes")},
        {QStringLiteral("shelf:Animés"), RotationPool::shelf(Piece::Shelf::loop), QStringLiteral("Scènes animées")},
        {QStringLiteral("shelf:Vivants"), RotationPool::shelf(Piece::Shelf::living), QStringLiteral("Scènes vivantes")},
        {QStringLiteral("shelf:Foo"), RotationPool::all(), QStringLiteral("Tout le catalogue")},
        {QStringLiteral("shelf:animés"), RotationPool::all(), QStringLiteral("Tout le catalogue")},
        {QStringLiteral("Favorites"), RotationPool::all(), QStringLiteral("Tout le catalogue")},
        {QString(), RotationPool::all(), QStringLiteral("Tout le catalogue")},
        {std::nullopt, RotationPool::all(), QStringLiteral("Tout le catalogue")},
    };
    for (const auto &c : cases) {
        const auto read = RotationPool::fromStorageKey(c.stored);
        // The placeholder keeps a missing value distinguishable from an empty string in the
        // failure text.
        EXPECT_EQ(read, c.pool) << qPrintable(c.stored.value_or(QStringLiteral("(none)")));
        EXPECT_EQ(read.title(), c.title) << qPrintable(c.stored.value_or(QStringLiteral("(none)")));
        // what is stored again reads back as the same pool
        EXPECT_EQ(RotationPool::fromStorageKey(read.storageKey()), read);
    }
    // The round trip would still pass if writing and reading changed together. These literals pin
    // the stored text itself, so values saved earlier stay readable.
    EXPECT_EQ(RotationPool::shelf(Piece::Shelf::loop).storageKey(), QStringLiteral("shelf:Animés"));
    EXPECT_EQ(RotationPool::category(QStringLiteral("cosy")).storageKey(), QStringLiteral("category:cosy"));
}

TEST(RotationPoolTest, PoolsAreEqualOnlyWithTheSameKindAndPayload)
{
    // Eight entries with two repeats, "villes" and the loop shelf, leave six. The category with an
    // empty identifier counts as a pool of its own.
    const QSet<RotationPool> pools = {RotationPool::all(),
                                      RotationPool::favorites(),
                                      RotationPool::category(QString()),
                                      RotationPool::category(QStringLiteral("villes")),
                                      RotationPool::shelf(Piece::Shelf::all),
                                      RotationPool::shelf(Piece::Shelf::loop),
                                      RotationPool::category(QStringLiteral("villes")),
                                      RotationPool::shelf(Piece::Shelf::loop)};
    EXPECT_EQ(pools.size(), 6) << "the whole catalogue and the shelf of all scenes are two pools";
}

TEST(RotationPoolTest, ModesReadOnlyTheirExactWords)
{
    for (const auto mode : allRotationModes)
        EXPECT_EQ(fromRaw<RotationMode>(toRaw(mode)), mode);
    // A wrong capital or an empty word gives nullopt, so choosing a default is left to the caller.
    EXPECT_EQ(fromRaw<RotationMode>(u"Daily"), std::nullopt);
    EXPECT_EQ(fromRaw<RotationMode>(u""), std::nullopt);
    EXPECT_EQ(title(RotationMode::wake), QStringLiteral("À chaque réveil de l'ordinateur"));
    EXPECT_EQ(shortTitle(RotationMode::interval), QStringLiteral("Régulièrement"));
}

} // namespace
