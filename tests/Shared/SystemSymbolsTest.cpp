#include "Shared/SoundArt.h"
#include "Shared/SystemSymbols.h"

#include "QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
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

namespace {

struct Use
{
    QString file;
    int line;
    QString name;
};

QStringList sourceFiles(const QString &root, const QStringList &folders, const QStringList &patterns)
{
    QStringList files;
    for (const auto &folder : folders) {
        QDirIterator it(root + u'/' + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

// The quoted texts of a QML expression that can be a symbol's name: not a
// translated text, not the other side of a comparison.
QStringList namesIn(QString expression)
{
    static const QRegularExpression translated(QStringLiteral(R"re(qsTr\("[^"]*"\))re"));
    static const QRegularExpression compared(QStringLiteral(R"re([=!]==?\s*"[^"]*")re"));
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]+)")re"));
    expression.remove(translated).remove(compared);
    QStringList names;
    for (const auto &match : quoted.globalMatch(expression))
        names << match.captured(1);
    return names;
}

// The symbol names the views write out: the value of a `symbol`, `icon` or
// `markerSymbol` property, and the `name` of an `Icon` or `Symbol`, with the
// lines that carry on a ternary.
QList<Use> qmlUses(const QString &file)
{
    static const QRegularExpression property(QStringLiteral(R"re((?<![\w.])(?:symbol|icon|markerSymbol)\s*:(.*))re"));
    static const QRegularExpression iconName(QStringLiteral(R"re((?<![\w.])name\s*:(.*))re"));
    static const QRegularExpression braces(QStringLiteral(R"re((\b(\w+)\s*\{)|\})re"));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    QList<Use> uses;
    QList<bool> insideIcon;
    for (int i = 0; i < lines.size(); ++i) {
        const QString code = lines[i].section(QStringLiteral("//"), 0, 0);
        QString expression;
        if (const auto m = property.match(code); m.hasMatch())
            expression = m.captured(1);
        else if (const auto n = iconName.match(code); n.hasMatch() && !insideIcon.isEmpty() && insideIcon.last())
            expression = n.captured(1);
        if (!expression.isEmpty()) {
            for (int next = i + 1; next < lines.size(); ++next) {
                const QString more = lines[next].trimmed();
                if (!more.startsWith(u'?') && !more.startsWith(u':'))
                    break;
                expression += u' ' + more;
            }
            for (const auto &name : namesIn(expression))
                uses.append({file, i + 1, name});
        }
        for (const auto &brace : braces.globalMatch(code)) {
            if (brace.captured(0) == QStringLiteral("}")) {
                if (!insideIcon.isEmpty())
                    insideIcon.removeLast();
            } else {
                const QString type = brace.captured(2);
                insideIcon.append(type == QStringLiteral("Icon") || type == QStringLiteral("Symbol"));
            }
        }
    }
    return uses;
}

// The symbol names the C++ models hand to the views: every text a function
// named for a symbol returns, and the value set beside a "symbol" or "icon"
// key.
QList<Use> cppUses(const QString &file)
{
    static const QRegularExpression symbolFunction(QStringLiteral(R"re(^\S.*\b\w*[sS]ymbol\w*\([^;]*$)re"));
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]*)"\))re"));
    static const QRegularExpression keyed(
        QStringLiteral(R"re(QStringLiteral\("(?:symbol|icon)"\),\s*QStringLiteral\("([^"]*)"\))re"));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    QList<Use> uses;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (symbolFunction.match(line).hasMatch())
            inside = true;
        else if (line.startsWith(u'}'))
            inside = false;
        for (const auto &match : (inside ? literal : keyed).globalMatch(line)) {
            if (!match.captured(1).isEmpty())
                uses.append({file, i + 1, match.captured(1)});
        }
    }
    return uses;
}

} // namespace

// A name the table lacks draws a framed question mark: every name the views
// and their models use must be in it.
TEST(SystemSymbols, EveryNameTheInterfaceUsesIsInTheTable)
{
    const QString root = qEnvironmentVariable("MORIVANE_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    QList<Use> uses;
    for (const auto &file : sourceFiles(root, {QStringLiteral("Morivane"), QStringLiteral("MorivaneWidget")},
                                        {QStringLiteral("*.qml")}))
        uses += qmlUses(file);
    const int inViews = int(uses.size());
    // the sounds' table is read whole below
    for (const auto &file : sourceFiles(root, {QStringLiteral("Morivane"), QStringLiteral("MorivaneWidget")},
                                        {QStringLiteral("*.cpp")}))
        uses += cppUses(file);
    for (auto it = SoundArt::symbols().cbegin(); it != SoundArt::symbols().cend(); ++it)
        uses.append({QStringLiteral("the sounds' table"), 0, it.value()});
    // the scan itself finds what it looks for
    EXPECT_GT(inViews, 50);
    EXPECT_GT(uses.size() - inViews, 50);

    QStringList missing;
    for (const auto &use : std::as_const(uses)) {
        if (!SystemSymbols::materialIcons().contains(use.name))
            missing << QStringLiteral("%1:%2 \"%3\"").arg(QDir(root).relativeFilePath(use.file)).arg(use.line).arg(use.name);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}
