#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A picture of the application's own (an SVG or a bitmap resource) drawn
// inside its item less `margin` on every side, with soft shadows under it
// and an optional brightness change, for artwork that sits over a page.
class ShadowedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY looksChanged)
    // Added to every channel, from −1 to 1.
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY looksChanged)
    // Drawn under the picture, first to last: theme shadows or {color, radius, y}.
    Q_PROPERTY(QVariantList shadows READ shadows WRITE setShadows NOTIFY looksChanged)

public:
    explicit ShadowedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness);
    QVariantList shadows() const { return m_shadows; }
    void setShadows(const QVariantList &shadows);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void looksChanged();

private:
    QImage picture(QSize pixels);

    QUrl m_source;
    double m_margin = 0;
    double m_brightness = 0;
    QVariantList m_shadows;
    QImage m_cache;
};
