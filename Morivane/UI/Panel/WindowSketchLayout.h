#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shapes of the gallery window's miniature for a frame of w × h: title
// bar with its three window buttons and the mark, the page menu with its
// first page chosen, a title and a button over the scene, the shelf of
// thumbnails. Every length is a share of the frame but the panels' corner
// radii (3 and 2), so a small sketch shows rounder panels. Only the glass
// and the ink change with the scheme.
class WindowSketchLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double frameWidth READ frameWidth WRITE setFrameWidth NOTIFY layoutChanged)
    Q_PROPERTY(double frameHeight READ frameHeight WRITE setFrameHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY layoutChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY layoutChanged)
    // each {x, y, width, height, radius, color}, drawn in order over the backdrop
    Q_PROPERTY(QVariantList shapes READ shapesValue NOTIFY layoutChanged)

public:
    struct Shape
    {
        QRectF rect;
        double radius = 0;
        QColor color;
    };

    static constexpr double kPanelRadius = 3;
    static constexpr double kThumbRadius = 2;
    static const QColor kBackdrop[3];

    using QObject::QObject;

    static QColor ink(bool dark);
    static QColor glass(bool dark);
    static QList<Shape> shapes(double w, double h, bool dark, const QColor &accent);

    double frameWidth() const { return m_width; }
    void setFrameWidth(double width);
    double frameHeight() const { return m_height; }
    void setFrameHeight(double height);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);
    QVariantList shapesValue() const;

Q_SIGNALS:
    void layoutChanged();

private:
    double m_width = 0;
    double m_height = 0;
    bool m_dark = false;
    QColor m_accent;
};
