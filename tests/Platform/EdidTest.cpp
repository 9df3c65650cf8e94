#include "Linux/DisplayIdentity.h"
#include "Linux/Edid.h"
#include "TestEdid.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Platform;


TEST(Edid, ReadsTheMonitorsOwnFacts)
{
    struct Case
    {
        const char *what;
        QByteArray data;
        std::optional<EdidFacts> expected;
    };
    const Case cases[] = {
        {"name and serial text", TestEdid::block("DEL", 0xa0f3, 0x12345678, "DELL U2720Q", "7XQ2Y83"),
         EdidFacts{QStringLiteral("DEL"), 0xa0f3, QStringLiteral("DELL U2720Q"), QStringLiteral("7XQ2Y83")}},
        {"numeric serial only", TestEdid::block("GSM", 0x5b7f, 305419896),
         EdidFacts{QStringLiteral("GSM"), 0x5b7f, {}, QStringLiteral("305419896")}},
        {"no serial at all", TestEdid::block("SAM", 0x0e5c, 0, "LS27A600U"),
         EdidFacts{QStringLiteral("SAM"), 0x0e5c, QStringLiteral("LS27A600U"), {}}},
        {"longer block (extensions)", TestEdid::block("AUS", 1, 0, "VG27A") + QByteArray(128, '\x02'),
         EdidFacts{QStringLiteral("AUS"), 1, QStringLiteral("VG27A"), {}}},
        {"too short", TestEdid::block("DEL", 1, 1).left(127), std::nullopt},
        {"not an EDID", QByteArray(128, '\x01'), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Edid::parse(c.data), c.expected) << c.what;
}

TEST(DisplayIdentity, SameFactsSameIdentifierAndTheConnectorOnlyWithoutSerial)
{
    const auto id = DisplayIdentity::uuid(QStringLiteral("DEL"), QStringLiteral("DELL U2720Q"), QStringLiteral("7XQ2Y83"),
                                          QStringLiteral("DP-1"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 36);
    EXPECT_EQ(*id, id->toUpper());
    // fixed for ever: a change would make every remembered display a stranger
    EXPECT_EQ(*id, QStringLiteral("CE3413AA-AE48-5C30-81FB-ABA982E2D2B2"));

    // a monitor with a serial keeps its identity on another connector
    EXPECT_EQ(DisplayIdentity::uuid(QStringLiteral("DEL"), QStringLiteral("DELL U2720Q"), QStringLiteral("7XQ2Y83"),
                                    QStringLiteral("HDMI-2")),
              id);
    // another unit of the same model does not share it
    EXPECT_NE(DisplayIdentity::uuid(QStringLiteral("DEL"), QStringLiteral("DELL U2720Q"), QStringLiteral("7XQ2Y84"),
                                    QStringLiteral("DP-1")),
              id);
    // two identical monitors without serials differ by where they are plugged
    const auto left = DisplayIdentity::uuid(QStringLiteral("SAM"), QStringLiteral("LS27A600U"), {}, QStringLiteral("DP-1"));
    const auto right = DisplayIdentity::uuid(QStringLiteral("SAM"), QStringLiteral("LS27A600U"), {}, QStringLiteral("DP-2"));
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    EXPECT_EQ(left, DisplayIdentity::uuid(QStringLiteral("SAM"), QStringLiteral("LS27A600U"), {}, QStringLiteral("DP-1")));

    // a monitor that tells nothing about itself has no identity
    EXPECT_EQ(DisplayIdentity::uuid({}, {}, {}, QStringLiteral("DP-1")), std::nullopt);
}
