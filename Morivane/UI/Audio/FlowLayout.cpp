/*
 * Arranges visible children in wrapped rows during the scene's polish step. Changes to a child,
 * the spacing, the width or the visibility only call polish(), so several in a row end in one
 * updatePolish(). That pass measures the children's implicit sizes, sets the item's own implicit
 * size through sizeThatFits(), then positions them with place(). Both functions must break rows by
 * the same rule, or the implicit height would not match the rows drawn.
 */
#include "UI/Audio/FlowLayout.h"

#include <algorithm>
#include <limits>

FlowLayout::FlowLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

QSizeF FlowLayout::sizeThatFits(std::optional<double> width, const QList<QSizeF> &sizes, double spacing)
{
    const double limit = width.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, rowHeight = 0, used = 0;
    for (const auto &size : sizes) {
        // The x > 0 test keeps a row's first child where it is, so one wider than the limit leaves
        // no empty row above it. With three children 40 wide, spacing 10 and limit 100, the second
        // ends at 90, the third would end at 140 and wraps, and the width used is 90.
        if (x > 0 && x + size.width() > limit) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        used = std::max(used, x - spacing);
    }
    return {std::min(limit, used), y + rowHeight};
}

QList<QPointF> FlowLayout::place(const QRectF &bounds, const QList<QSizeF> &sizes, double spacing)
{
    QList<QPointF> corners;
    corners.reserve(sizes.size());
    double x = bounds.left(), y = bounds.top(), rowHeight = 0;
    for (const auto &size : sizes) {
        if (x > bounds.left() && x + size.width() > bounds.right()) {
            y += rowHeight + spacing;
            x = bounds.left();
            rowHeight = 0;
        }
        corners.append({x, y});
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return corners;
}

void FlowLayout::setSpacing(double spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem *> FlowLayout::shown() const
{
    QList<QQuickItem *> children;
    for (auto *child : childItems())
        // a repeater stands among the items it makes without showing anything
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            children.append(child);
    return children;
}

QSizeF FlowLayout::idealSize(QQuickItem *child)
{
    return {child->implicitWidth(), child->implicitHeight()};
}

void FlowLayout::watch(QQuickItem *child)
{
    // Hidden children are watched too, since becoming visible must bring them into the rows. The
    // unique connection keeps a child from being linked twice.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    } else if (change == ItemVisibleHasChanged) {
        // updatePolish() does nothing while the item is hidden, so changes made meanwhile are
        // caught up here.
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void FlowLayout::updatePolish()
{
    // hidden itself, every child reads hidden: keep the last arrangement
    if (!isVisible())
        return;
    const auto children = shown();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (auto *child : children)
        sizes.append(idealSize(child));
    // This must come before width() is read: without a width of its own, the item takes this
    // implicit one.
    setImplicitWidth(sizeThatFits(std::nullopt, sizes, m_spacing).width());
    // a width of its own (given or implicit) is the width the rows wrap in
    const double width = this->width();
    setImplicitHeight(sizeThatFits(width, sizes, m_spacing).height());
    const auto corners = place(QRectF(0, 0, width, height()), sizes, m_spacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(corners[i]);
        children[i]->setSize(sizes[i]);
    }
}
