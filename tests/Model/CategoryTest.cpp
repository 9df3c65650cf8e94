/*
 * Pins the built-in category list, its order and its lookup by id, then checks that equality
 * covers the title as well as the id.
 */
#include "Model/Category.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(Category, FixedListAndExactLookup)
{
    QStringList ids;
    for (const auto &category : Category::all())
        ids << category.id;
    EXPECT_EQ(ids, (QStringList{"japon", "montagnes", "villes", "cotes", "forets", "ciel", "espace", "deserts", "cosy",
                                "abstrait", "anime"}));
    // Counting from 0, index 3 is "cotes".
    EXPECT_EQ(Category::all().at(3).title, QStringLiteral("Côtes & océan"));

    ASSERT_TRUE(Category::named(u"montagnes"));
    EXPECT_EQ(Category::named(u"montagnes")->title, QStringLiteral("Montagnes"));
    // Near misses must fail: a missing letter, a capital, a leading space, nothing at all.
    // "mes-fonds" is refused too, because the user's own category is reached only through mine().
    for (const auto *id : {"montagne", "Japon", "mes-fonds", " japon", ""})
        EXPECT_FALSE(Category::named(QString::fromLatin1(id))) << id;

    EXPECT_EQ(Category::mine(), (Category{QStringLiteral("mes-fonds"), QStringLiteral("Mes fonds")}));
}

TEST(Category, EqualByIdentifierAndTitle)
{
    const Category french{QStringLiteral("ciel"), QStringLiteral("Ciel nocturne & aurores")};
    const Category english{QStringLiteral("ciel"), QStringLiteral("Night sky & auroras")};
    // Same id, different title: the two are not equal.
    EXPECT_NE(french, english);
    EXPECT_EQ(french, *Category::named(u"ciel"));
    EXPECT_EQ(qHash(french), qHash(*Category::named(u"ciel")));
}
