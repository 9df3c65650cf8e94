#include "Shared/SystemSymbols.h"

#include "QtPrinters.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

struct Shaped
{
    QList<QGlyphRun> runs;
    int inkPixels = 0;
};

// Lays `text` out in `font` and draws it, as a label showing a symbol would.
Shaped shape(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped shaped{layout.glyphRuns(), 0};

    QImage image(256, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(8, 8));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            shaped.inkPixels += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return shaped;
}

} // namespace

TEST(SystemSymbols, EveryMaterialIconOfTheTableIsDrawnByTheFont)
{
    QFont font(SystemSymbols::fontFamily());
    font.setPixelSize(48);
    ASSERT_EQ(QFontInfo(font).family(), SystemSymbols::fontFamily())
        << "the Material Icons font is missing (fonts-material-design-icons-iconfont)";

    // The check itself: a name the font does not know comes out as several
    // glyphs (or in another font), never as one icon.
    const auto unknown = shape(QStringLiteral("no_such_icon_here"), font);
    ASSERT_FALSE(unknown.runs.size() == 1 && unknown.runs[0].glyphIndexes().size() == 1);

    const QRawFont raw = QRawFont::fromFont(font);
    const QRectF missingGlyphBox = raw.pathForGlyph(0).boundingRect();
    auto icons = QSet<QString>(SystemSymbols::materialIcons().cbegin(), SystemSymbols::materialIcons().cend());
    icons.insert(SystemSymbols::materialIcon(QStringLiteral("symbole.inconnu")));
    for (const auto &icon : icons) {
        const auto shaped = shape(icon, font);
        ASSERT_EQ(shaped.runs.size(), 1) << icon.toStdString();
        const auto &run = shaped.runs[0];
        EXPECT_EQ(run.rawFont().familyName(), SystemSymbols::fontFamily()) << icon.toStdString();
        ASSERT_EQ(run.glyphIndexes().size(), 1) << icon.toStdString() << ": no ligature in the font";
        const quint32 glyph = run.glyphIndexes()[0];
        EXPECT_NE(glyph, 0u) << icon.toStdString();
        const auto outline = run.rawFont().pathForGlyph(glyph);
        EXPECT_FALSE(outline.isEmpty()) << icon.toStdString();
        EXPECT_NE(outline.boundingRect(), missingGlyphBox) << icon.toStdString();
        // a real pictogram at 48 px inks a good part of its square; the
        // thinnest, a minus or a chevron, about 110 pixels
        EXPECT_GT(shaped.inkPixels, 90) << icon.toStdString();
    }
}
