#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The product word drawn from its glyph outlines. At a time `t` of the
// splash each letter fades in, sharpens and rises 10 points into place while
// the row closes up towards its centre; from 2.6 s on the word stands still
// (the brand badge draws it so, smaller). The item reaches `margin` points
// beyond the word on every side, so that blurs and shadows are not cut.
class SplashName : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)
    Q_PROPERTY(double wordScale READ wordScale WRITE setWordScale NOTIFY geometryInputsChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY geometryInputsChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY looksChanged)
    // When `sunRadius` is above 0 the letters are filled with the sun's
    // radial gradient, centred at `sunCenter` (word coordinates, points),
    // at `sunOpacity`, instead of `fill`.
    Q_PROPERTY(QPointF sunCenter READ sunCenter WRITE setSunCenter NOTIFY looksChanged)
    Q_PROPERTY(double sunRadius READ sunRadius WRITE setSunRadius NOTIFY looksChanged)
    Q_PROPERTY(double sunOpacity READ sunOpacity WRITE setSunOpacity NOTIFY looksChanged)
    // Drawn under the word, first to last: theme shadows or {color, radius, y}.
    Q_PROPERTY(QVariantList shadows READ shadows WRITE setShadows NOTIFY looksChanged)
    Q_PROPERTY(double wordWidth READ wordWidth NOTIFY geometryInputsChanged)
    Q_PROPERTY(double wordHeight READ wordHeight NOTIFY geometryInputsChanged)

public:
    explicit SplashName(QQuickItem *parent = nullptr);

    double t() const { return m_t; }
    void setT(double t);
    double wordScale() const { return m_scale; }
    void setWordScale(double scale);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);
    QPointF sunCenter() const { return m_sunCenter; }
    double sunRadius() const { return m_sunRadius; }
    double sunOpacity() const { return m_sunOpacity; }
    void setSunCenter(QPointF center);
    void setSunRadius(double radius);
    void setSunOpacity(double opacity);
    QVariantList shadows() const { return m_shadows; }
    void setShadows(const QVariantList &shadows);
    double wordWidth() const;
    double wordHeight() const;

    // The word alone as drawn now, at `dpr` device pixels per point, over
    // the item's whole area.
    QImage render(double dpr);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tChanged();
    void geometryInputsChanged();
    void looksChanged();

private:
    struct Glyph
    {
        QList<QImage> blurs; // one per radius of kBlurRadii
        QPointF origin;      // where the images' corner sits in the word, points
    };
    void resize();
    void prepare(double dpr);
    QBrush brush(double dpr) const;

    double m_t = 100;
    double m_scale = 1;
    double m_margin = 64;
    QColor m_fill = Qt::white;
    QPointF m_sunCenter;
    double m_sunRadius = 0;
    double m_sunOpacity = 1;
    QVariantList m_shadows;
    QList<Glyph> m_glyphs;
    double m_preparedFor = 0;
};
