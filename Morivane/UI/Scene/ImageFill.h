#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A decoded picture filling the item, centred and cropped, never
// stretched. A new picture replaces the old one in one step: nothing blanks
// while the next one is on its way.
class ImageFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)

public:
    explicit ImageFill(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

    // The part of a picture of `source` size that fills `target`.
    static QRectF cropped(const QSizeF &source, const QSizeF &target);

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};
