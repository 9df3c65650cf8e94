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
    // The picture held under `address`, as stored; null when none is.
    static QImage image(const QUrl &address);
    // How many pictures are held.
    static int count();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// A loader's picture as the views see it: the address of the one shown, and
// the one shown before, held while a view may still be fading it out.
class HeldSceneImage
{
public:
    HeldSceneImage() = default;
    HeldSceneImage(const HeldSceneImage &) = delete;
    HeldSceneImage &operator=(const HeldSceneImage &) = delete;
    ~HeldSceneImage() { releaseAll(); }

    const QUrl &source() const { return m_source; }
    // Neither a picture shown nor one fading out.
    bool isEmpty() const { return m_source.isEmpty() && m_previous.isEmpty(); }
    // `image` is shown; the one shown until now stays held for the fade.
    void show(const QImage &image);
    // Nothing is shown; the one shown until now stays held for the fade.
    void hide();
    // Lets every picture go.
    void releaseAll();

private:
    QUrl m_source;
    QUrl m_previous;
};
