/*
 * Draws the word from letter masks made beforehand. Each outline is painted once in white and kept
 * at five blurs until the pixel scale changes. Every repaint then places and blends these images
 * for the current time, colours them in one pass and lays the result over its shadows. Setters
 * that alter the size update the implicit size before they signal.
 */
#include "UI/Splash/SplashName.h"

#include "UI/Design/SoftShadow.h"
#include "UI/Splash/SplashGlyphs.h"
#include "UI/Splash/SplashTimeline.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace {
// the blurs each letter is made at beforehand, in points of the 62 px word
constexpr std::array<double, 5> kBlurRadii{0, 2, 4, 6, 8};
constexpr double kMaxRise = 10;
} // namespace

SplashName::SplashName(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    resize();
}

void SplashName::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    Q_EMIT tChanged();
    update();
}

// A scale of 0 or below is ignored and the old one stays. Clearing m_preparedFor makes the next
// render build its images again at the new size.
void SplashName::setWordScale(double scale)
{
    if (scale == m_scale || scale <= 0)
        return;
    m_scale = scale;
    m_preparedFor = 0;
    resize();
    Q_EMIT geometryInputsChanged();
    update();
}

void SplashName::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    resize();
    Q_EMIT geometryInputsChanged();
    update();
}

void SplashName::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    Q_EMIT looksChanged();
    update();
}

void SplashName::setSunCenter(QPointF center)
{
    if (center == m_sunCenter)
        return;
    m_sunCenter = center;
    Q_EMIT looksChanged();
    update();
}

void SplashName::setSunRadius(double radius)
{
    if (radius == m_sunRadius)
        return;
    m_sunRadius = radius;
    Q_EMIT looksChanged();
    update();
}

void SplashName::setSunOpacity(double opacity)
{
    if (opacity == m_sunOpacity)
        return;
    m_sunOpacity = opacity;
    Q_EMIT looksChanged();
    update();
}

void SplashName::setShadows(const QVariantList &shadows)
{
    m_shadows = shadows;
    Q_EMIT looksChanged();
    update();
}

double SplashName::wordWidth() const
{
    return SplashGlyphs::size().width() * m_scale;
}

double SplashName::wordHeight() const
{
    return SplashGlyphs::size().height() * m_scale;
}

// render sizes its image from the implicit size, so this must follow any change of scale or
// margin.
void SplashName::resize()
{
    setImplicitSize(wordWidth() + 2 * m_margin, wordHeight() + 2 * m_margin);
}

// The images depend on the product alone: a word scale of 0.5 at a ratio of 2 needs the same ones
// as 1 at 1.
void SplashName::prepare(double dpr)
{
    const double px = m_scale * dpr; // device pixels per point of the 62 px word
    if (m_preparedFor == px)
        return;
    m_preparedFor = px;
    m_glyphs.clear();
    for (const auto &path : SplashGlyphs::paths()) {
        Glyph glyph;
        // An empty outline keeps its slot, so that index i still picks the right delay in
        // letter(i) and the right distance from the centre.
        if (path.isEmpty()) {
            m_glyphs.append(glyph);
            continue;
        }
        // Ten points on every side: the widest blur, 8, and 2 to spare, to leave room for the soft
        // edges.
        const double pad = kBlurRadii.back() + 2;
        const QRectF bounds = path.boundingRect().adjusted(-pad, -pad, pad, pad);
        glyph.origin = bounds.topLeft();
        QImage sharp(QSize(int(std::ceil(bounds.width() * px)), int(std::ceil(bounds.height() * px))),
                     QImage::Format_ARGB32_Premultiplied);
        sharp.fill(Qt::transparent);
        {
            QPainter p(&sharp);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(px, px);
            p.translate(-bounds.topLeft());
            // Only the alpha of this white counts; render puts the colour in afterwards.
            p.fillPath(path, Qt::white);
        }
        for (double radius : kBlurRadii)
            glyph.blurs.append(radius == 0 ? sharp : SoftShadow::blurred(sharp, radius * px));
        m_glyphs.append(glyph);
    }
}

QBrush SplashName::brush(double dpr) const
{
    if (m_sunRadius <= 0)
        return m_fill;
    const QPointF centre = (QPointF(m_margin, m_margin) + m_sunCenter) * dpr;
    QRadialGradient gradient(centre, m_sunRadius * dpr);
    gradient.setColorAt(0, QColor::fromRgbF(1, 0.98f, 0.92f));
    gradient.setColorAt(0.24, QColor::fromRgbF(1, 0.87f, 0.58f));
    gradient.setColorAt(0.48, QColor::fromRgbF(0.96f, 0.62f, 0.30f, 0.9f));
    gradient.setColorAt(0.74, QColor::fromRgbF(0.55f, 0.30f, 0.20f, 0.5f));
    // Beyond its radius the gradient goes on with this last, fully transparent stop, so parts of
    // letters out of the sun's reach are not seen.
    gradient.setColorAt(1, QColor::fromRgbF(0.30f, 0.18f, 0.20f, 0));
    return gradient;
}

QImage SplashName::render(double dpr)
{
    prepare(dpr);
    const QSize pixels(int(std::ceil(implicitWidth() * dpr)), int(std::ceil(implicitHeight() * dpr)));
    QImage word(pixels, QImage::Format_ARGB32_Premultiplied);
    word.fill(Qt::transparent);
    const SplashTimeline timeline{m_t};
    const double spread = timeline.spread();
    // The middle index of the row: 3.5 for eight glyphs, so the first starts 3.5 spreads to the
    // left and the last as far to the right.
    const double c = (double(m_glyphs.size()) - 1) / 2;
    {
        QPainter p(&word);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
            const auto &glyph = m_glyphs[i];
            const double a = timeline.letter(int(i));
            if (a <= 0 || glyph.blurs.isEmpty())
                continue;
            const double g = 1 - a;
            const QPointF shift((double(i) - c) * spread, kMaxRise * g);
            const QPointF at = (QPointF(m_margin, m_margin) + (glyph.origin + shift) * m_scale) * dpr;
            // between the two nearest blurs made beforehand
            const double blur = 8 * g > 0.25 ? 8 * g : 0;
            // Example: at a = 0.375, g is 0.625 and the blur 5, halfway between 4 and 6, so both
            // images are drawn at 0.1875. A blur of 0.25 or less counts as 0, which leaves a
            // settled letter as one sharp image.
            size_t lower = 0;
            while (lower + 1 < kBlurRadii.size() && kBlurRadii[lower + 1] <= blur)
                ++lower;
            const size_t upper = std::min(lower + 1, kBlurRadii.size() - 1);
            const double f = upper == lower ? 0 : (blur - kBlurRadii[lower]) / (kBlurRadii[upper] - kBlurRadii[lower]);
            p.setOpacity(a * (1 - f));
            p.drawImage(at, glyph.blurs[qsizetype(lower)]);
            if (f > 0) {
                p.setOpacity(a * f);
                p.drawImage(at, glyph.blurs[qsizetype(upper)]);
            }
        }
        p.setOpacity(1);
        // SourceIn keeps the alpha already drawn and takes the colour from the brush, so one
        // gradient runs across all the letters.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(word.rect(), brush(dpr));
    }
    if (m_sunRadius > 0 && m_sunOpacity < 1) {
        QImage faded(word.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(std::max(0.0, m_sunOpacity));
        p.drawImage(0, 0, word);
        p.end();
        word = faded;
    }
    // Set last: with the ratio in place earlier, the painters above would scale their device pixel
    // positions a second time.
    word.setDevicePixelRatio(dpr);
    return word;
}

void SplashName::paint(QPainter *painter)
{
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QImage word = render(dpr);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto &shadow : SoftShadow::fromVariant(m_shadows))
        SoftShadow::paint(*painter, word, {}, shadow);
    painter->drawImage(QPointF(), word);
}
