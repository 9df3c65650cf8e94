/*
 * Measures how well text on glass panels reads in the gallery window, using its rendered pixels.
 * The fixture serves sample content on loopback and stores its address as the catalogue setting,
 * which must happen before the window is built. The test then takes four pages through two schemes
 * in one window, waits until the blurs report their frost, and measures. Texts and panels come
 * from the item tree, while the backdrop comes from a second grab with the texts hidden. Text and
 * window buttons are both judged by the WCAG contrast ratio, built on the luminance helper.
 */
#include "Services/Catalog/ContentAddress.h"
#include "UI/Shell/GalleryState.h"

#include "SampleContent.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

using namespace std::chrono_literals;

namespace {

// WCAG relative luminance, from 0 for black to 1 for white. The sRGB channels are made linear
// before they are weighted, since the weights hold for light and not for encoded values.
double luminance(QColor c)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The lighter colour always goes on top, so the order of the arguments does not matter. The result
// runs from 1 for equal colours to 21 for white against black: 1.05 / 0.05.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` with its alpha over the opaque `under`.
QColor over(QColor top, QColor under)
{
    // The result is opaque, as the luminance helper ignores alpha. White at alpha 0.5 over black
    // gives 0.5 in each channel.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(a * top.redF() + (1 - a) * under.redF()), float(a * top.greenF() + (1 - a) * under.greenF()),
                            float(a * top.blueF() + (1 - a) * under.blueF()));
}

// Qt Quick multiplies opacity down the tree, so an item at 0.8 in a parent at 0.5 is drawn at 0.4.
// The item's own value would miss a parent that is fading.
double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Gathers texts and panels in one walk. A hidden or nearly transparent item ends the walk for its
// whole subtree, because its children are not seen either.
void collect(QQuickItem *item, QList<QQuickItem *> &texts, QList<QQuickItem *> &panels)
{
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty())
        texts << item;
    // A type defined in QML gets a generated suffix on its class name, so only the start of the
    // name can be compared.
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("LiquidPanel")))
        panels << item;
    for (auto *child : item->childItems())
        collect(child, texts, panels);
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// One text on glass as measured: the contrast its ink has against the
// pixels behind it (the tenth-worst percent of them), and what it needs.
struct Reading
{
    QString text;
    // Ratio one tenth of the way up the sorted pixel ratios, so a few stray pixels do not decide
    // the result.
    double measured;
    double needed;
};

QString output()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/glass");
    QDir().mkpath(folder);
    return folder;
}

// The real gallery window over the sample content served on loopback.
class GlassContrast : public WindowFixture
{
protected:
    // The server starts before its base URL goes into the settings. Nothing is built here: the
    // test sets the scheme first and then builds.
    void SetUp() override
    {
        const QString content = TestEnvironment::path(QStringLiteral("content"));
        const auto failure = writeSampleContent(content);
        ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
        site.serveFolder(content);
        ASSERT_TRUE(site.start());
        defaults.set(ContentAddress::settingKey(), site.baseUrl().toString() + QStringLiteral("/v2"));
    }

    // The texts over glass panels on the page shown, each with the
    // contrast measured from the window's pixels with and without the texts.
    QList<Reading> measure(QQuickWindow *window, const QString &picture)
    {
        QList<QQuickItem *> texts, panels;
        collect(window->contentItem(), texts, panels);
        QList<QRectF> glass;
        for (auto *panel : std::as_const(panels)) {
            // A panel still fading in or out does not count as glass.
            if (effectiveOpacity(panel) > 0.9)
                glass << sceneRect(panel);
        }
        const QRectF inside(0, 0, window->width(), window->height());
        QList<QQuickItem *> onGlass;
        for (auto *text : std::as_const(texts)) {
            const QRectF rect = sceneRect(text);
            // The centre decides, so a text that overhangs its panel a little still counts as on
            // it.
            const bool covered = std::any_of(glass.begin(), glass.end(), [&](const QRectF &g) { return g.contains(rect.center()); });
            // A text partly outside the window is left out, as the grab has no pixels for the rest
            // of it.
            if (covered && inside.contains(rect) && effectiveOpacity(text) > 0.9 && rect.width() >= 4)
                onGlass << text;
        }
        const QImage shown = window->grabWindow();
        // Opacity is set to 0 rather than visibility to false, because Qt Quick's positioners
        // close the gap of an invisible item and the backdrop would shift.
        QList<qreal> opacities;
        for (auto *text : std::as_const(onGlass)) {
            opacities << text->opacity();
            text->setOpacity(0);
        }
        const QImage behind = window->grabWindow();
        // The opacities must be back before the readings below, which take each text's effective
        // opacity: left at 0, every ink would vanish and every ratio would be 1.
        for (qsizetype i = 0; i < onGlass.size(); ++i)
            onGlass[i]->setOpacity(opacities[i]);
        shown.save(output() + QLatin1Char('/') + picture + QStringLiteral(".png"));
        behind.save(output() + QLatin1Char('/') + picture + QStringLiteral("-behind.png"));

        // The grab is in device pixels and the item rectangles in logical ones: a 2560 pixel wide
        // grab of a 1280 wide window gives 2.
        const qreal ratio = behind.width() / qreal(window->width());
        QList<Reading> readings;
        for (auto *text : std::as_const(onGlass)) {
            QColor ink = text->property("color").value<QColor>();
            ink.setAlphaF(float(ink.alphaF() * effectiveOpacity(text)));
            // Rounded outwards to whole pixels, then clipped to the image so that each pixel read
            // below exists.
            const QRect area = QRectF(sceneRect(text).topLeft() * ratio, sceneRect(text).size() * ratio).toAlignedRect()
                                   .intersected(behind.rect());
            QList<double> values;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor under = behind.pixelColor(x, y);
                    // The ink is blended anew over each backdrop pixel, so a translucent text is
                    // judged by the colour it would take there. Reading the declared colour avoids
                    // the softened edges of the glyphs.
                    values << contrast(over(ink, under), under);
                }
            }
            if (values.isEmpty())
                continue;
            std::sort(values.begin(), values.end());
            const QFont font = text->property("font").value<QFont>();
            // A font sized in points reports a pixel size of -1, so it is not large here and has
            // to meet the stricter limit.
            const bool large = font.pixelSize() >= 24 || (font.pixelSize() >= 19 && font.weight() >= QFont::Bold);
            // The alpha already includes the parents' opacity, so an opaque colour inside an item
            // at 0.95 counts as secondary too.
            const bool secondary = ink.alphaF() < 0.99f;
            // With 1000 pixels this takes index 100 of the ascending ratios; with fewer than ten
            // it takes the lowest.
            readings.append({text->property("text").toString().simplified().left(40), values[values.size() / 10],
                             secondary || large ? 3.0 : 4.5});
        }
        return readings;
    }

    // The three window buttons stand out of what lies behind them: each
    // disc (its fill or its rim) against the ring of pixels just outside it.
    void expectButtonsStandOut(QQuickWindow *window)
    {
        const QImage image = window->grabWindow();
        const qreal ratio = image.width() / qreal(window->width());
        for (const char *name : {"windowButton.close", "windowButton.minimize", "windowButton.maximize"}) {
            QQuickItem *button = item(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            QQuickItem *disc = find(button, QStringLiteral("disc"));
            ASSERT_NE(disc, nullptr);
            const QPointF centre = disc->mapToScene(QPointF(disc->width() / 2, disc->height() / 2)) * ratio;
            const double r = disc->width() / 2 * ratio;
            double ringLuminance = 0;
            int count = 0;
            // The ring is 32 points, 11.25 degrees apart and 3 logical pixels outside the rim.
            // Their mean luminance stands for the backdrop, which may vary around the disc.
            for (int step = 0; step < 32; ++step) {
                const double angle = 2 * M_PI * step / 32;
                const QPoint p = (centre + QPointF(std::cos(angle), std::sin(angle)) * (r + 3 * ratio)).toPoint();
                ringLuminance += luminance(image.pixelColor(p));
                ++count;
            }
            ringLuminance /= count;
            double best = 0;
            for (int y = int(centre.y() - r); y <= int(centre.y() + r); ++y) {
                for (int x = int(centre.x() - r); x <= int(centre.x() + r); ++x) {
                    // Measured from the pixel's centre, and half a pixel short of the rim, to
                    // leave out pixels that mix the disc with the backdrop.
                    if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > r - 0.5)
                        continue;
                    const double l = luminance(image.pixelColor(x, y));
                    // The best pixel decides, so a disc whose fill blends in still passes by its
                    // rim.
                    best = std::max(best, (std::max(l, ringLuminance) + 0.05) / (std::min(l, ringLuminance) + 0.05));
                }
            }
            EXPECT_GE(best, 3.0) << name;
        }
    }

    LoopbackHttpServer site;
};

} // namespace

// Over the sample scenes, in both schemes: the library's empty state, the
// settings columns and the scene page's caption, every text on glass reads
// at 4.5:1 against what lies behind it (3:1 for secondary and large texts),
// measured from the window's own pixels; and the window buttons stand out.
TEST_F(GlassContrast, TextsOnGlassReadOverTheScenesInBothSchemes)
{
    const char *pages[] = {"mine", "settings", "piece:ruelle-neon", "piece:baie-vagues"};
    QFile report(output() + QStringLiteral("/contrast.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream lines(&report);
    for (const char *scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        // The first scheme is set before the window is built; the second reaches a window that is
        // already open.
        defaults.set(QStringLiteral("appearance"), QString::fromLatin1(scheme));
        if (!host)
            build();
        QQuickWindow *window = host->gallery() ? host->gallery() : openGallery();
        ASSERT_NE(window, nullptr);
        window->resize(1280, 800);
        for (const char *page : pages) {
            SCOPED_TRACE(page);
            app->navigator().go(QString::fromLatin1(page));
            // the page, its scene pictures and their frosted copies
            spin(1500ms);
            const auto frostsReady = [&] {
                QList<QQuickItem *> blurs;
                // A std::function, since the lambda has to call itself.
                std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
                    if (!i->isVisible())
                        return;
                    if (i->inherits("GlassBlur"))
                        blurs << i;
                    for (auto *c : i->childItems())
                        walk(c);
                };
                walk(window->contentItem());
                // The check for an empty list matters: all_of is true of no items, so a page
                // without its panels yet would pass as ready.
                return !blurs.isEmpty() && std::all_of(blurs.begin(), blurs.end(), [](QQuickItem *b) { return b->property("frosted").toBool(); });
            };
            // A timeout is recorded but does not stop the test, so the pictures are still saved
            // for a look.
            EXPECT_TRUE(waitUntil(frostsReady, 30s)) << "a glass panel without its frost";
            spin(1s);

            QString picture = QString::fromLatin1(page).replace(QLatin1Char(':'), QLatin1Char('-')) + QLatin1Char('-') + QLatin1String(scheme);
            const auto readings = measure(window, picture);
            EXPECT_FALSE(readings.isEmpty()) << "no text on glass";
            // Starts above any possible quotient, as a ratio is at most 21. A text at 4.2 that
            // needs 3 gives 1.4; below 1 it fails.
            double lowest = 100;
            for (const auto &reading : readings) {
                lines << scheme << '\t' << page << '\t' << QString::number(reading.measured, 'f', 2) << '\t'
                      << reading.needed << '\t' << reading.text << '\n';
                lowest = std::min(lowest, reading.measured / reading.needed);
                EXPECT_GE(reading.measured, reading.needed) << reading.text.toStdString();
            }
            std::cout << scheme << " " << page << ": " << readings.size() << " texts on glass, the lowest at "
                      << lowest << " of what it needs\n";
            expectButtonsStandOut(window);
        }
    }
}
