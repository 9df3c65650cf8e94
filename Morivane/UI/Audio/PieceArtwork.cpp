/*
 * Loads a piece's thumbnail asynchronously and paints it over a black rectangle, scaled to cover
 * the item. load() finds the file, decodes and optionally blurs it on a worker pool, then hands
 * the image to show(), which marks the texture stale and asks for a repaint. updatePaintNode()
 * uploads the texture at the next frame. Each load takes a new generation number, and a result
 * whose number is no longer current is dropped.
 */
#include "UI/Audio/PieceArtwork.h"

#include "Services/Catalog/Thumbnails.h"
#include "Foundation/WorkerPool.h"
#include "UI/Audio/ArtworkBlur.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

PieceArtwork::PieceArtwork(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode(). The clip cuts off the
    // parts of the picture that reach beyond the item.
    setFlag(ItemHasContents);
    setClip(true);
}

PieceArtwork::~PieceArtwork() = default;

QVariant PieceArtwork::piece() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void PieceArtwork::setPiece(const QVariant &value)
{
    std::optional<Piece> piece;
    if (value.canConvert<Piece>())
        piece = value.value<Piece>();
    const auto key = [](const std::optional<Piece> &p) { return p ? std::optional(p->id) : std::nullopt; };
    // Compared before m_piece is overwritten. Two absent pieces count as equal, so going from none
    // to none loads nothing.
    const bool newKey = key(piece) != key(m_piece);
    m_piece = std::move(piece);
    Q_EMIT pieceChanged();
    // the load follows the scene's identity, not each copy of it
    if (newKey && isComponentComplete())
        load();
}

void PieceArtwork::setBlur(double blur)
{
    if (m_blur == blur)
        return;
    m_blur = blur;
    Q_EMIT blurChanged();
    update();
}

void PieceArtwork::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT catalogChanged();
}

void PieceArtwork::componentComplete()
{
    QQuickItem::componentComplete();
    // The first load waits until here, when the properties given in QML have been set.
    load();
}

QCoro::Task<> PieceArtwork::load()
{
    // Raised even when there is no piece, so that a load still under way cannot bring the old
    // picture back after the clearing below.
    const auto generation = ++m_generation;
    show({}, {});
    if (!m_piece)
        co_return;
    const Piece piece = *m_piece;
    const double blur = m_blur;
    QPointer<PieceArtwork> self(this);
    const auto file = co_await Thumbnails::url(piece, std::nullopt, m_catalog ? &m_catalog->downloader() : nullptr);
    if (!self || generation != m_generation || !file)
        co_return;
    // The worker gets copies of the file and blur and touches no member, as the item may change or
    // go away during decoding.
    auto decoding = Platform::runOn(WorkerPool::images(), [file = *file, blur] {
        auto image = Thumbnails::image(file, Thumbnails::thumbnailPixels).value_or(QImage());
        return blur > 0 ? ArtworkBlur::blurred(image, blur) : image;
    });
    auto image = co_await decoding;
    // a newer scene (or none) took over meanwhile: this picture is not its
    if (!self || generation != m_generation)
        co_return;
    show(std::move(image), piece.id);
}

void PieceArtwork::show(QImage image, QString pieceID)
{
    if (image.isNull())
        pieceID.clear();
    // Clearing an item that is already empty sends no signal.
    if (image.isNull() && m_image.isNull())
        return;
    m_image = std::move(image);
    m_shownPiece = std::move(pieceID);
    m_textureDirty = true;
    update();
    Q_EMIT shownChanged();
}

QRectF PieceArtwork::placement(QSizeF picture, QSizeF bounds, double blur)
{
    if (picture.isEmpty() || bounds.isEmpty())
        return {};
    // The larger ratio covers both sides: a 400 × 200 picture in 100 × 100 takes 0.5 over 0.25,
    // becomes 200 × 100 and starts at x = -50.
    double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
    if (blur > 0)
        scale *= blurredScale;
    const QSizeF size = picture * scale;
    return {QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2), size};
}

void PieceArtwork::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode *PieceArtwork::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The node returned last time comes back here, so its type is known. It is null on the first
    // call and after the scene graph has been torn down.
    auto *black = static_cast<QSGRectangleNode *>(old);
    if (!black) {
        black = window()->createRectangleNode();
        black->setColor(Qt::black);
    }
    black->setRect(boundingRect());

    auto *picture = black->childCount() > 0 ? static_cast<QSGImageNode *>(black->firstChild()) : nullptr;
    if (m_image.isNull()) {
        if (picture) {
            black->removeChildNode(picture);
            delete picture;
        }
        m_textureDirty = false;
        return black;
    }
    const bool fresh = !picture;
    if (fresh) {
        picture = window()->createImageNode();
        // The node deletes its texture when it gets another or is itself deleted.
        picture->setOwnsTexture(true);
        picture->setFiltering(QSGTexture::Linear);
        // A new node has no texture even if the image is unchanged, so it is uploaded again.
        m_textureDirty = true;
    }
    if (m_textureDirty) {
        picture->setTexture(window()->createTextureFromImage(m_image));
        m_textureDirty = false;
    }
    // the item clips; the picture is drawn whole at its place
    picture->setRect(placement(m_image.size(), size(), m_blur));
    picture->setSourceRect(QRectF(QPointF(0, 0), m_image.size()));
    // a node joins the tree only once it has its texture
    if (fresh)
        black->appendChildNode(picture);
    return black;
}
