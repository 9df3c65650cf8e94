#pragma once

#include "Model/Piece.h"
#include "Services/Catalog/Catalog.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// A scene's picture as a small artwork filling the item, sharp or softened
// by a blur: black until the picture is there. It works from the scene's
// thumbnail, decoded (and blurred) on the image workers, never from the
// full-size media. A change of scene shows black at once; a decode started
// for an earlier scene is dropped when it comes back.
class PieceArtwork : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // a `Piece`; anything else shows black
    Q_PROPERTY(QVariant piece READ piece WRITE setPiece NOTIFY pieceChanged)
    // 0 shows the picture sharp
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY blurChanged)
    // its downloader fetches a catalogue thumbnail that is not cached yet
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY shownChanged)
    // the identifier of the scene whose picture is shown, empty while black
    Q_PROPERTY(QString shownPiece READ shownPiece NOTIFY shownChanged)

public:
    // a blurred picture is drawn this much larger, so its soft edges fall outside
    static constexpr double blurredScale = 1.25;
    static constexpr double blurSpread = 1.6;

    explicit PieceArtwork(QQuickItem *parent = nullptr);
    ~PieceArtwork() override;

    QVariant piece() const;
    void setPiece(const QVariant &piece);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    bool ready() const { return !m_image.isNull(); }
    QString shownPiece() const { return m_shownPiece; }
    const QImage &image() const { return m_image; }

    // The rectangle of the picture, in item coordinates, before clipping:
    // the picture filling `bounds`, its overflow cut, enlarged when blurred.
    static QRectF placement(QSizeF picture, QSizeF bounds, double blur);

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

Q_SIGNALS:
    void pieceChanged();
    void blurChanged();
    void catalogChanged();
    void shownChanged();

private:
    QCoro::Task<> load();
    void show(QImage image, QString pieceID);

    std::optional<Piece> m_piece;
    double m_blur = 0;
    QPointer<Catalog> m_catalog;
    QImage m_image;
    QString m_shownPiece;
    bool m_textureDirty = false;
    // each load's number: a result is kept only while its load is the latest
    quint64 m_generation = 0;
};
