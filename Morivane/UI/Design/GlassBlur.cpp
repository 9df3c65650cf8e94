/*
 * Follows the picture behind the panel and paints the matching piece of its frosted copy. After
 * each frame's animations `follow` finds the picture, fetches its copy and maps its rectangle into
 * this item, asking for a repaint only when something differs. `updatePaintNode` then turns that
 * state into a texture. The picture wanted and the picture drawn have separate keys, because the
 * copy may arrive several frames later.
 */
#include "UI/Design/GlassBlur.h"

#include "UI/Cards/SceneImageProvider.h"
#include "UI/Design/Environment.h"
#include "UI/Design/FrostedPictures.h"

#include <QQuickWindow>
#include <QPainter>
#include <QPainterPath>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtQml/qqml.h>

#include <cmath>

GlassBlur::GlassBlur(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // The cache is shared, so the signal may concern another panel's picture; only the one last
    // asked for matters here.
    connect(&FrostedPictures::shared(), &FrostedPictures::ready, this, [this](qint64 key) {
        if (key == m_pictureKey)
            follow();
    });
}

void GlassBlur::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

QImage GlassBlur::pictureOf(QQuickItem *backdrop)
{
    if (!backdrop)
        return {};
    // A front item wins over the backdrop's own image, and may itself have a front. A missing
    // `image` property gives an invalid variant, which cannot convert, so the source is tried
    // last.
    if (auto *front = qobject_cast<QQuickItem *>(backdrop->property("front").value<QObject *>()))
        return pictureOf(front);
    const QVariant own = backdrop->property("image");
    if (own.canConvert<QImage>())
        return own.value<QImage>();
    return SceneImageProvider::image(backdrop->property("source").toUrl());
}

void GlassBlur::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        // The former window's frames must stop driving the item once it moves to another; without
        // a window there is no connection.
        disconnect(m_frames);
        if (data.window)
            m_frames = connect(data.window, &QQuickWindow::afterAnimating, this, &GlassBlur::follow);
    }
    QQuickItem::itemChange(change, data);
}

void GlassBlur::follow()
{
    if (!m_environment) {
        m_environment = qobject_cast<Environment *>(qmlAttachedPropertiesObject<Environment>(this, true));
        if (m_environment)
            connect(m_environment, &Environment::glassBackdropChanged, this, &GlassBlur::follow);
    }
    QQuickItem *backdrop = m_environment ? m_environment->glassBackdrop() : nullptr;
    // A hidden panel is treated as having no picture, which also releases its copy.
    const QImage picture = isVisible() ? pictureOf(backdrop) : QImage();
    m_pictureKey = picture.isNull() ? 0 : picture.cacheKey();
    if (picture.isNull()) {
        setFrosted({}, 0);
        return;
    }
    if (m_pictureKey != m_frostedKey) {
        // the former copy stays until the new one is made
        if (const auto frosted = FrostedPictures::shared().frosted(picture))
            setFrosted(*frosted, m_pictureKey);
    }
    // the picture covers its item, centred and cropped
    const QSizeF area = backdrop->size();
    // A 1600 x 900 picture over an 800 x 800 area covers about 1422 x 800, so it starts near x =
    // -311 and both sides are cropped.
    const QSizeF covering = QSizeF(picture.size()).scaled(area, Qt::KeepAspectRatioByExpanding);
    const QRectF inBackdrop(QPointF((area.width() - covering.width()) / 2, (area.height() - covering.height()) / 2),
                            covering);
    // Mapped anew each frame, so a move of the panel or of the backdrop shows up as a different
    // rectangle.
    const QRectF here = mapRectFromItem(backdrop, inBackdrop);
    if (here != m_picture) {
        m_picture = here;
        update();
    }
    if (size() != m_drawnSize || m_radius != m_drawnRadius)
        update();
}

void GlassBlur::setFrosted(const QImage &frosted, qint64 pictureKey)
{
    if (pictureKey == m_frostedKey && frosted.cacheKey() == m_frosted.cacheKey())
        return;
    // Read before the members change, so that the signal is sent only when the answer flips.
    const bool was = isFrosted();
    m_frosted = frosted;
    m_frostedKey = pictureKey;
    update();
    if (was != isFrosted())
        Q_EMIT frostedChanged();
}

// Runs on the render thread while the interface thread is blocked, which is why the members can be
// read without a lock.
QSGNode *GlassBlur::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_frosted.isNull() || m_picture.isEmpty() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node deletes its previous texture when a new one is set.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // The panel's piece of the frosted copy in its rounded shape, at half
    // the panel's pixels (it is blurred: the texture's smoothing hides the
    // halving), drawn anew only when the panel or the picture changes.
    const qreal ratio = window()->effectiveDevicePixelRatio() / 2;
    // 301 units at ratio 0.5 round up to 151 pixels, so the exact scale is worked out again from
    // the rounded size.
    const QSize pixels(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    const qreal kx = pixels.width() / width(), ky = pixels.height() / height();
    QImage shaped(pixels, QImage::Format_ARGB32_Premultiplied);
    shaped.fill(Qt::transparent);
    {
        QPainter painter(&shaped);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QBrush brush(m_frosted);
        // Maps pixels of the copy to pixels of the piece: scaled first, then moved. A 1920 wide
        // picture at `kx` 0.5 fills 960 pixels, four for each of the copy's 240.
        brush.setTransform(QTransform::fromTranslate(m_picture.x() * kx, m_picture.y() * ky)
                               .scale(m_picture.width() * kx / m_frosted.width(), m_picture.height() * ky / m_frosted.height()));
        QPainterPath shape;
        // At most half the shorter side: radius 30 on a 200 x 40 panel becomes 20.
        const qreal r = std::max<qreal>(0, std::min({m_radius, width() / 2, height() / 2}));
        shape.addRoundedRect(QRectF(0, 0, pixels.width(), pixels.height()), r * kx, r * ky);
        painter.setPen(Qt::NoPen);
        painter.fillPath(shape, brush);
    }
    node->setTexture(window()->createTextureFromImage(shaped));
    node->setRect(QRectF(0, 0, width(), height()));
    m_drawnSize = size();
    m_drawnRadius = m_radius;
    return node;
}
