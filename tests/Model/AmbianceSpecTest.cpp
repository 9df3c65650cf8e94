/*
 * Checks how a JSON recipe becomes an AmbianceSpec and how two recipes compare. Decoding gives
 * either a whole recipe or an error text, never a partly filled recipe. Every field is optional,
 * and an absent field stays distinct from an empty one in decoding, equality and hashing.
 */
#include "Model/AmbianceSpec.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The parse check guards the tests themselves: malformed text would become an empty object, which
// decodes without error into an empty recipe.
Decoded<AmbianceSpec> decode(const char *json)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return AmbianceSpec::fromJson(document.object());
}

} // namespace

TEST(AmbianceSpec, DecodesEveryField)
{
    // "night" is an empty list and "evening" is null, to tell the two apart below. The "unknown"
    // key must not make the decoding fail.
    const auto recipe = decode(R"({
        "style": "calme", "lead": "t1", "nightLead": "t2",
        "sounds": [{"id": "pluie", "volume": 0.4}, {"id": "feu", "volume": 1}],
        "night": [], "dawn": [{"id": "oiseaux", "volume": 0.2}], "evening": null,
        "weather": {"orage": [{"id": "tonnerre", "volume": 0.9}]},
        "indoor": true,
        "music": {"jour": ["a", "b"], "nuit": []},
        "positions": {"soir": [{"id": "grillons", "volume": 0.3}]},
        "seasons": {"hiver": {"nuit": [{"id": "vent", "volume": 0.6}]}},
        "imageSeason": "ete",
        "unknown": {"ignored": true}
    })");
    ASSERT_TRUE(recipe) << recipe.error().toStdString();
    EXPECT_EQ(recipe->style, QStringLiteral("calme"));
    EXPECT_EQ(recipe->lead, QStringLiteral("t1"));
    EXPECT_EQ(recipe->nightLead, QStringLiteral("t2"));
    ASSERT_TRUE(recipe->sounds);
    EXPECT_EQ(*recipe->sounds, (AmbianceSpec::Levels{{QStringLiteral("pluie"), 0.4}, {QStringLiteral("feu"), 1.0}}));
    // An empty list is kept as a present value, while the null "evening" on the next line reads as
    // absent.
    EXPECT_EQ(recipe->night, AmbianceSpec::Levels{});
    EXPECT_FALSE(recipe->evening);
    EXPECT_EQ(recipe->weather->value(QStringLiteral("orage")).at(0).id, QStringLiteral("tonnerre"));
    EXPECT_EQ(recipe->indoor, true);
    EXPECT_EQ(recipe->music->value(QStringLiteral("jour")), (QList<QString>{"a", "b"}));
    EXPECT_EQ(recipe->positions->value(QStringLiteral("soir")).at(0).volume, 0.3);
    EXPECT_EQ(recipe->seasons->value(QStringLiteral("hiver")).value(QStringLiteral("nuit")).at(0).id,
              QStringLiteral("vent"));
    EXPECT_EQ(recipe->imageSeason, QStringLiteral("ete"));

    const auto empty = decode("{}");
    ASSERT_TRUE(empty);
    // No field is required, so an empty object equals a default-made recipe.
    EXPECT_EQ(*empty, AmbianceSpec{});
}

TEST(AmbianceSpec, AWrongShapeFailsTheWholeRecipe)
{
    // Null is accepted for a whole field, as "evening" showed, but not as an item of "sounds" nor
    // as a pool inside "music". In the last case "sounds" is valid, and the wrong "imageSeason"
    // still fails everything.
    const char *cases[] = {
        R"({"indoor": "yes"})",
        R"({"style": 3})",
        R"({"sounds": {"id": "pluie", "volume": 1}})",
        R"({"sounds": [{"id": "pluie"}]})",
        R"({"sounds": [{"volume": 1}]})",
        R"({"sounds": [{"id": "pluie", "volume": "fort"}]})",
        R"({"sounds": [null]})",
        R"({"night": [{"id": 4, "volume": 1}]})",
        R"({"weather": {"pluie": {"id": "a", "volume": 1}}})",
        R"({"music": {"jour": [1]}})",
        R"({"music": {"jour": null}})",
        R"({"positions": []})",
        R"({"seasons": {"hiver": [{"id": "a", "volume": 1}]}})",
        R"({"imageSeason": true, "sounds": []})",
    };
    for (const auto *json : cases) {
        const auto recipe = decode(json);
        EXPECT_FALSE(recipe) << json;
        EXPECT_FALSE(recipe.error().isEmpty()) << json;
    }
    // The error names the offending field, which is how a bad recipe can be traced.
    EXPECT_TRUE(decode(R"({"indoor": "yes"})").error().contains(QStringLiteral("indoor")));
    EXPECT_FALSE(AmbianceSpec::fromJson(QJsonValue(QStringLiteral("pluie"))));
    EXPECT_FALSE(AmbianceSpec::fromJson(QJsonValue()));
}

TEST(AmbianceSpec, EqualityAndHashOverEveryField)
{
    auto a = decode(R"({"sounds": [{"id": "pluie", "volume": 0}], "music": {"nuit": ["x"], "jour": ["y"]}})").value();
    // Same content with the keys in another order and a volume of -0.0. As doubles, 0 and -0.0 are
    // equal, so their hashes must agree too.
    auto b = decode(R"({"music": {"jour": ["y"], "nuit": ["x"]}, "sounds": [{"id": "pluie", "volume": -0.0}]})").value();
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    // absent differs from empty, and the order of a list counts
    auto absent = AmbianceSpec{};
    auto empty = AmbianceSpec{};
    empty.night = AmbianceSpec::Levels{};
    EXPECT_NE(absent, empty);
    EXPECT_NE(qHash(absent), qHash(empty));
    auto swapped = a;
    // Gives feu, pluie, whereas appending gives pluie, feu: the same two entries in a different
    // order.
    swapped.sounds->prepend({QStringLiteral("feu"), 1});
    auto appended = a;
    appended.sounds->append({QStringLiteral("feu"), 1});
    EXPECT_NE(swapped, appended);

    // the same value in two different fields is not the same recipe
    auto lead = AmbianceSpec{};
    lead.lead = QStringLiteral("t");
    auto nightLead = AmbianceSpec{};
    nightLead.nightLead = QStringLiteral("t");
    EXPECT_NE(lead, nightLead);
    // The hash must depend on which field holds "t", not just on the set of values present.
    EXPECT_NE(qHash(lead), qHash(nightLead));
}
