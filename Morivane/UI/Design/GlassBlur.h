#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class Environment;

// The frosted scene under a glass panel: the frosted copy of the picture
// that lies behind it (`Environment.glassBackdrop`) drawn in the panel's
// rounded shape, each point of the panel showing the blurred picture of the
// point behind it. The copy is made once per picture off the interface
// thread, and the panel's piece of it only when the panel moves or the
// picture changes: a frame costs one texture. Nothing is drawn while there
// is no picture behind.
class GlassBlur : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // A frosted picture is drawn.
    Q_PROPERTY(bool frosted READ isFrosted NOTIFY frostedChanged)

public:
    explicit GlassBlur(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isFrosted() const { return !m_frosted.isNull() && !m_picture.isEmpty(); }

    // The picture an item behind the glass shows: its own (`image`), its
    // front picture's (`front`), or the scene picture its `source` names.
    static QImage pictureOf(QQuickItem *backdrop);

Q_SIGNALS:
    void radiusChanged();
    void frostedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    // Once per frame: the picture behind and where it lies from here.
    void follow();
    void setFrosted(const QImage &frosted, qint64 pictureKey);

    qreal m_radius = 0;
    Environment *m_environment = nullptr;
    QMetaObject::Connection m_frames;
    qint64 m_pictureKey = 0;  // the picture behind, as asked for
    qint64 m_frostedKey = 0;  // the picture m_frosted was made of
    QImage m_frosted;
    // where the whole picture lies, in this item's coordinates
    QRectF m_picture;
    QSizeF m_drawnSize;
    qreal m_drawnRadius = -1;
};
