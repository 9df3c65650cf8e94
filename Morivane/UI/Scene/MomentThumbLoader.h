#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "Services/Catalog/Catalog.h"

// The small picture of one file: decoded at `maxPixels` on its longer side,
// off the interface thread; a catalogue file not yet on disk is fetched
// first. The picture shown stays until a newer one replaces it; a file that
// cannot be had or decoded leaves what shows.
class MomentThumbLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY keyChanged)
    Q_PROPERTY(int maxPixels READ maxPixels WRITE setMaxPixels NOTIFY keyChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    // on screen: loads run only then
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)

public:
    using QObject::QObject;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    int maxPixels() const { return m_maxPixels; }
    void setMaxPixels(int pixels);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

    // One load of the current key; for the tests to await.
    QCoro::Task<> load();

Q_SIGNALS:
    void keyChanged();
    void catalogChanged();
    void activeChanged();
    void imageChanged();

private:
    void restart();
    void setImage(const QImage &image);

    QUrl m_url;
    int m_maxPixels = 280;
    QPointer<Catalog> m_catalog;
    bool m_active = false;
    QImage m_image;
    quint64 m_generation = 0;
};
