#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Lines its children up in rows and starts a new row when the width runs
// out. Children keep their implicit size: one wider than the row stands
// alone on its row and overflows it. `spacing` separates neighbours in a row
// and the rows. Hidden children (and repeaters) take no room.
//
// Its implicit width is one row of everything; given a width, its implicit
// height is what the wrapped rows need.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayout(QQuickItem *parent = nullptr);

    // The size the rows need for children of `sizes`, in order, within a
    // width (none: no limit); the width answered never exceeds the limit.
    static QSizeF sizeThatFits(std::optional<double> width, const QList<QSizeF> &sizes, double spacing);
    // The top-left corner of each child within `bounds`.
    static QList<QPointF> place(const QRectF &bounds, const QList<QSizeF> &sizes, double spacing);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    QList<QQuickItem *> shown() const;
    static QSizeF idealSize(QQuickItem *child);
    void watch(QQuickItem *child);

    double m_spacing = 0;
};
