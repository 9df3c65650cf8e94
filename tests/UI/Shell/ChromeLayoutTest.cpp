/*
 * Checks how ChromeLayout places the window buttons, the badge, the band and the toggle from a
 * window width and the desktop's button layout. It also checks how GNOME and KDE settings text
 * becomes such a layout, and that a followed desktop passes its changes on. A missing layout
 * (nullopt) is a valid input throughout and leads to the default one.
 */
#include "UI/Shell/ChromeLayout.h"

#include "Platform/Testing/TestWindowButtonLayout.h"

#include "Await.h"

#include <gtest/gtest.h>

namespace {

using Button = Platform::WindowButtonLayout::Button;
using Layout = Platform::WindowButtonLayout::Layout;

} // namespace

TEST(ChromeLayout, EveryRectFollowsTheDesktopsButtons)
{
    struct Case
    {
        const char *name;
        std::optional<Layout> desktop;
        QList<std::pair<Button, QPointF>> centres;
        qreal badgeX, bandLeft, bandRight, toggleRight;
    };
    const qreal w = 1280;
    // The outermost button is centred 29 from its edge and each further one 20 more: 29, 49, 69.
    // Buttons on the left push the badge to the last centre plus 27 (69 + 27 = 96); with none it
    // sits at 10. The band starts 132 after the badge (96 + 132 = 228). Buttons on the right add
    // 26 + 20 for each to both right-hand margins, so two of them add 66. An added close button
    // goes first on the left, ahead of minimize.
    const QList<Case> cases = {
        {"none said: three on the left", std::nullopt,
         {{Button::close, {29, 29}}, {Button::minimize, {49, 29}}, {Button::maximize, {69, 29}}}, 96, 228, 92, 12},
        {"GNOME's default: close on the right", Layout{{}, {Button::close}},
         {{Button::close, {w - 29, 29}}}, 10, 142, 92 + 46, 12 + 46},
        {"all three on the right", Layout{{}, {Button::minimize, Button::maximize, Button::close}},
         {{Button::minimize, {w - 69, 29}}, {Button::maximize, {w - 49, 29}}, {Button::close, {w - 29, 29}}},
         10, 142, 92 + 86, 12 + 86},
        {"no close named: added", Layout{{Button::minimize}, {}},
         {{Button::close, {29, 29}}, {Button::minimize, {49, 29}}}, 76, 208, 92, 12},
        {"split", Layout{{Button::close}, {Button::minimize, Button::maximize}},
         {{Button::close, {29, 29}}, {Button::minimize, {w - 49, 29}}, {Button::maximize, {w - 29, 29}}},
         56, 188, 92 + 66, 12 + 66},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChromeLayout layout;
        layout.setWidth(w);
        layout.setButtonLayout(c.desktop);
        EXPECT_EQ(layout.buttonCentres(), c.centres);
        EXPECT_DOUBLE_EQ(layout.badgeX(), c.badgeX);
        EXPECT_DOUBLE_EQ(layout.bandLeft(), c.bandLeft);
        EXPECT_DOUBLE_EQ(layout.bandRight(), c.bandRight);
        EXPECT_DOUBLE_EQ(layout.toggleRight(), c.toggleRight);
    }
    // A new layout with no width or buttons set: these two values depend on neither.
    ChromeLayout layout;
    EXPECT_EQ(layout.stripHeight(), 58);
    EXPECT_EQ(layout.resizeEdge(), 6);
}

TEST(ChromeLayout, TheDesktopsWordsAreRead)
{
    using WBL = Platform::WindowButtonLayout;
    // The colon separates the left side from the right, and words that name none of the three
    // buttons are dropped.
    EXPECT_EQ(WBL::fromGnome(QStringLiteral("appmenu:minimize,maximize,close")),
              (Layout{{}, {Button::minimize, Button::maximize, Button::close}}));
    EXPECT_EQ(WBL::fromGnome(QStringLiteral("close,minimize,maximize:")),
              (Layout{{Button::close, Button::minimize, Button::maximize}, {}}));
    // A button named twice keeps its first place, so the right side ends up empty.
    EXPECT_EQ(WBL::fromGnome(QStringLiteral("close:close,spacer,menu")), (Layout{{Button::close}, {}}));
    // Without a colon the sides are unknown, and the whole text is refused.
    EXPECT_EQ(WBL::fromGnome(QStringLiteral("close,minimize")), std::nullopt);
    EXPECT_EQ(WBL::fromKde(QStringLiteral("MS"), QStringLiteral("HIAX")),
              (Layout{{}, {Button::minimize, Button::maximize, Button::close}}));
    EXPECT_EQ(WBL::fromKde(QStringLiteral("X"), QStringLiteral("IA")),
              (Layout{{Button::close}, {Button::minimize, Button::maximize}}));
}

TEST(ChromeLayout, FollowsTheDesktopWhenItChanges)
{
    Platform::Testing::TestWindowButtonLayout desktop;
    // Set before follow(), so the first wait covers the layout already in force and the second
    // covers a later change.
    desktop.layout = Layout{{}, {Button::close}};
    ChromeLayout layout;
    layout.follow(desktop);
    ASSERT_TRUE(waitUntil([&] { return layout.layout() == *desktop.layout; }));
    desktop.change(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return layout.layout() == ChromeLayout::defaultLayout(); }));
}
