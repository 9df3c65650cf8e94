#pragma once

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

// The outlines of the product word, laid out once per process and drawn by
// the splash and, smaller, by the brand badge.
namespace SplashGlyphs {

struct Word
{
    // One outline per glyph, in line order, already placed in the line; y
    // grows downwards with the baseline at the ascent. A glyph without an
    // outline has an empty path and keeps its place.
    QList<QPainterPath> paths;
    // The laid-out word's width and height (ascent + descent), each rounded up.
    QSizeF size;
};

// "Morivane" in the desktop's font at 62 px, semibold, letters drawn
// 0.93 px closer; made on first use.
const Word &word();
inline const QList<QPainterPath> &paths() { return word().paths; }
inline QSizeF size() { return word().size; }

// The word's font for a family.
QFont font(const QString &family);
// Lays `text` out in `font` as one line.
Word build(const QFont &font, const QString &text);

} // namespace SplashGlyphs
