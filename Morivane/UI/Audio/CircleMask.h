#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The round hit area of the audio buttons: given to an item as its
// `containmentMask`, it lets the item take only the points of the circle of
// `diameter` centred in a `width` × `height` item.
class CircleMask : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double diameter MEMBER m_diameter NOTIFY changed)
    Q_PROPERTY(double width MEMBER m_width NOTIFY changed)
    Q_PROPERTY(double height MEMBER m_height NOTIFY changed)

public:
    using QObject::QObject;

    Q_INVOKABLE bool contains(const QPointF &point) const
    {
        const double dx = point.x() - m_width / 2, dy = point.y() - m_height / 2;
        const double r = m_diameter / 2;
        return dx * dx + dy * dy <= r * r;
    }

Q_SIGNALS:
    void changed();

private:
    double m_diameter = 0;
    double m_width = 0;
    double m_height = 0;
};
