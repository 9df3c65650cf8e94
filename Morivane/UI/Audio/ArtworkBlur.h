#pragma once

#include <QFuture>
#include <QImage>

// The blurred artwork behind the mini player: a Gaussian blur whose edges
// repeat the border pixels, so that the picture does not fade out at its
// sides and an opaque picture stays opaque.
namespace ArtworkBlur {

// The blur of `image` for a radius in points (the spread is 1.6 times the
// radius, in pixels), at the image's pixel size. A null image, or a radius
// that is not above 0 or not a number, gives the image back unchanged.
// Processor-bound: call it off the interface thread.
QImage blurred(const QImage &image, double radius);
// `blurred` on the image workers.
QFuture<QImage> blurredLater(QImage image, double radius);

} // namespace ArtworkBlur
