/*
 * Checks the flow layout at two levels. The rules tests call sizeThatFits() and place() with plain
 * sizes, so each expected number can be worked out by hand. The item tests load QML and check that
 * real children land where the same rules put them, also after a width, a size or a visibility
 * changes.
 */
#include "DesignFixture.h"

#include "Await.h"
#include "UI/Audio/FlowLayout.h"

#include <limits>

namespace {

QList<QSizeF> sizes(std::initializer_list<std::pair<double, double>> list)
{
    QList<QSizeF> out;
    for (const auto &[w, h] : list)
        out.append({w, h});
    return out;
}

} // namespace

TEST(FlowLayoutRulesTest, SizeThatFits)
{
    const auto none = std::optional<double>();
    struct Case
    {
        const char *what;
        std::optional<double> width;
        QList<QSizeF> children;
        QSizeF size;
    };
    // The spacing is 8. In an open width the row is 30 + 8 + 50 + 8 + 20 = 116. At 90 the third
    // child would end at 116, so it wraps: the width is the first row's 88, the height 20 + 8 + 15
    // = 43. At 40 each child has its own row, and the widest, 100, is clamped to 40.
    const Case cases[] = {
        {"no children", none, {}, {0, 0}},
        {"no children in a width", 100.0, {}, {0, 0}},
        {"an open width is one row, spacing between neighbours only", none, sizes({{30, 10}, {50, 20}, {20, 15}}), {116, 20}},
        {"wraps when the next child would pass the width", 90.0, sizes({{30, 10}, {50, 20}, {20, 15}}), {88, 43}},
        {"a child that ends exactly at the width stays", 88.0, sizes({{30, 10}, {50, 20}}), {88, 20}},
        {"a wider child stands alone; the width is clamped", 40.0, sizes({{30, 10}, {100, 12}, {10, 5}}), {40, 43}},
        {"the first child never wraps", 10.0, sizes({{50, 7}}), {10, 7}},
        {"rows are as tall as their tallest child", 60.0, sizes({{20, 5}, {20, 30}, {20, 10}, {20, 4}}), {48, 48}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlowLayout::sizeThatFits(c.width, c.children, 8), c.size) << c.what;
}

TEST(FlowLayoutRulesTest, PlaceStartsRowsAtTheLeftEdgeOfTheBounds)
{
    const auto children = sizes({{30, 10}, {50, 20}, {20, 15}, {100, 5}, {10, 10}});
    const QList<QPointF> expected{{10, 20}, {48, 20}, {10, 48}, {10, 71}, {10, 84}};
    // Each new row's y is the last one plus that row's height and 8: 20 + 20 + 8 = 48, 48 + 15 + 8
    // = 71, 71 + 5 + 8 = 84. The child 100 wide exceeds the 90 of the bounds and gets a row to
    // itself.
    EXPECT_EQ(FlowLayout::place(QRectF(10, 20, 90, 200), children, 8), expected);
    EXPECT_TRUE(FlowLayout::place(QRectF(0, 0, 90, 200), {}, 8).isEmpty());
    // an open row: everything on the top edge
    const QList<QPointF> oneRow{{0, 0}, {38, 0}, {96, 0}, {124, 0}, {232, 0}};
    EXPECT_EQ(FlowLayout::place(QRectF(0, 0, std::numeric_limits<double>::infinity(), 0), children, 8), oneRow);
}

class FlowLayoutItemTest : public DesignFixture
{
protected:
    static QList<QPointF> positions(QQuickItem *flow)
    {
        QList<QPointF> out;
        for (auto *child : flow->childItems())
            out.append(child->position());
        return out;
    }
};

TEST_F(FlowLayoutItemTest, PlacesItsChildrenInRowsThatFollowItsWidth)
{
    auto *flow = load(QStringLiteral(R"(
        FlowLayout {
            width: 90
            spacing: 8
            Rectangle { objectName: "a"; implicitWidth: 30; implicitHeight: 10 }
            Rectangle { objectName: "b"; implicitWidth: 50; implicitHeight: 20 }
            Rectangle { objectName: "c"; implicitWidth: 20; implicitHeight: 15 }
        })"));
    ASSERT_TRUE(flow);
    EXPECT_EQ(positions(flow), (QList<QPointF>{{0, 0}, {38, 0}, {0, 28}}));
    EXPECT_EQ(flow->implicitHeight(), 43);
    EXPECT_EQ(flow->height(), 43);
    EXPECT_EQ(flow->implicitWidth(), 116);
    EXPECT_EQ(child(flow, QStringLiteral("b"))->size(), QSizeF(50, 20));

    flow->setWidth(200);
    EXPECT_TRUE(waitUntil([&] { return flow->implicitHeight() == 20; }));
    EXPECT_EQ(positions(flow), (QList<QPointF>{{0, 0}, {38, 0}, {96, 0}}));

    // a child that grows past the row, and one that is hidden
    child(flow, QStringLiteral("a"))->setImplicitWidth(250);
    // In a width of 200 the child 250 wide has the first row alone. The others move to y 10 + 8 =
    // 18, and the height becomes 18 + 20 = 38.
    EXPECT_TRUE(waitUntil([&] { return flow->implicitHeight() == 38; }));
    EXPECT_EQ(positions(flow), (QList<QPointF>{{0, 0}, {0, 18}, {58, 18}}));
    EXPECT_EQ(child(flow, QStringLiteral("a"))->width(), 250);
    // Once hidden, b takes no room: c moves to the start of its row and the height is 18 + 15 =
    // 33. positions() would still list b, so c is asked directly.
    child(flow, QStringLiteral("b"))->setVisible(false);
    EXPECT_TRUE(waitUntil([&] { return flow->implicitHeight() == 33; }));
    EXPECT_EQ(child(flow, QStringLiteral("c"))->position(), QPointF(0, 18));
}

TEST_F(FlowLayoutItemTest, WithoutAWidthItIsOneRowAndEmptyItNeedsNothing)
{
    auto *flow = load(QStringLiteral(R"(
        Item {
            property alias open: open
            property alias empty: empty
            FlowLayout {
                id: open
                spacing: 6
                Repeater { model: 4; Rectangle { implicitWidth: 10 + index; implicitHeight: 10 } }
            }
            FlowLayout { id: empty; spacing: 6; width: 50 }
        })"));
    ASSERT_TRUE(flow);
    auto *open = flow->property("open").value<QQuickItem *>();
    EXPECT_EQ(open->width(), 10 + 11 + 12 + 13 + 3 * 6);
    EXPECT_EQ(open->height(), 10);
    QList<double> xs;
    // The Repeater is itself a child item, without a size, and has to be left out. The rectangles
    // start at 0, 10 + 6 = 16, 16 + 11 + 6 = 33 and 33 + 12 + 6 = 51.
    for (auto *c : open->childItems())
        if (c->isVisible() && c->implicitWidth() > 0)
            xs.append(c->x());
    EXPECT_EQ(xs, (QList<double>{0, 16, 33, 51}));
    auto *empty = flow->property("empty").value<QQuickItem *>();
    EXPECT_EQ(empty->implicitHeight(), 0);
    EXPECT_EQ(empty->implicitWidth(), 0);
}
