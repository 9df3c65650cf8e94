#include "UI/Splash/SplashGlyphs.h"

#include <QGlyphRun>
#include <QFontDatabase>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace SplashGlyphs {

QFont font(const QString &family)
{
    QFont f(family);
    f.setPixelSize(62);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.93);
    f.setKerning(true);
    // the outlines as drawn, not fitted to a pixel grid
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Word build(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Word word;
    if (!line.isValid())
        return word;
    const double ascent = line.ascent();
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const auto indexes = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            // the glyph's own space has its origin on the baseline, y down
            QPainterPath path = raw.isValid() ? raw.pathForGlyph(indexes[i]) : QPainterPath();
            path.translate(positions.value(i).x(), ascent);
            word.paths.append(path);
        }
    }
    word.size = QSizeF(std::ceil(line.naturalTextWidth()), std::ceil(ascent + line.descent()));
    return word;
}

const Word &word()
{
    // the desktop's font, as the interface's
    static const Word made = build(font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()), QStringLiteral("Morivane"));
    return made;
}

} // namespace SplashGlyphs
