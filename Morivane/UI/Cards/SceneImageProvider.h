#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>

class QQmlEngine;

// The one road by which decoded scene pictures reach the views,
// "image://scene/<key>": a loader stores its picture under a new key while
// a view shows it and releases it when it moves on. A view asks for the
// picture at the size it shows, never larger than it was stored.
class SceneImageProvider : public QQuickImageProvider
{
public:
    static inline const QString providerId = QStringLiteral("scene");

    SceneImageProvider();

    // Adds the provider to the engine unless it has one already.
    static void install(QQmlEngine &engine);
    // Keeps `image` under a new key and gives the address views load.
    static QUrl store(const QImage &image);
    static void release(const QUrl &address);
    // How many pictures are held.
    static int count();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
