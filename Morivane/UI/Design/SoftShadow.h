#pragma once

#include "UI/Design/ThemeShadow.h"

#include <QImage>
#include <QList>
#include <QVariantList>

class QPainter;

// Soft shadows and glows drawn in software under a shape: the shape's
// coverage blurred, tinted and moved. A shadow's radius is its blur radius
// in points (about twice the spread of a Gaussian).
namespace SoftShadow {

// `image` (premultiplied) blurred by about `radius` device pixels.
QImage blurred(QImage image, double radius);
// Paints `shadow` of the coverage `mask` (drawn at `at`, device pixel ratio
// set on the mask) under what follows.
void paint(QPainter &painter, const QImage &mask, QPointF at, const ThemeShadow &shadow);
// Shadows given from QML: theme shadows, or maps with "color", "radius" and
// "y"; a clear colour or no radius and no offset draws nothing.
QList<ThemeShadow> fromVariant(const QVariantList &list);

} // namespace SoftShadow
