#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The one road by which decoded scene pictures reach the views,
// "image://scene/<key>": a loader stores its picture under a new key and
// releases it when it moves on; each view that shows the key holds it too
// (`SceneImageHold`), since an image asks its provider again whenever it
// reloads (a new size, another screen). A picture is let go once neither
// holds it. A view asks for the picture at the size it shows, never larger
// than it was stored.
class SceneImageProvider : public QQuickImageProvider
{
public:
    static inline const QString providerId = QStringLiteral("scene");

    SceneImageProvider();

    // Adds the provider to the engine unless it has one already.
    static void install(QQmlEngine &engine);
    // Keeps `image` under a new key and gives the address views load.
    static QUrl store(const QImage &image);
    // One more holder of the picture at `address`; false when none is held.
    static bool retain(const QUrl &address);
    // One holder fewer; the picture goes with its last.
    static void release(const QUrl &address);
    // The picture held under `address`, as stored; null when none is.
    static QImage image(const QUrl &address);
    // How many pictures are held.
    static int count();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// A loader's picture as the views see it: the address of the one it offers.
// The pictures the views still show or fade out are held by the views.
class HeldSceneImage
{
public:
    HeldSceneImage() = default;
    HeldSceneImage(const HeldSceneImage &) = delete;
    HeldSceneImage &operator=(const HeldSceneImage &) = delete;
    ~HeldSceneImage() { hide(); }

    const QUrl &source() const { return m_source; }
    bool isEmpty() const { return m_source.isEmpty(); }
    // `image` is offered in place of the one offered until now.
    void show(const QImage &image);
    // Nothing is offered.
    void hide();

private:
    QUrl m_source;
};

// A view's hold on the scene picture it shows: bound to an image's source,
// it keeps that picture answerable until the source changes or the view
// goes.
class SceneImageHold : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    using QObject::QObject;
    ~SceneImageHold() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

Q_SIGNALS:
    void sourceChanged();

private:
    QUrl m_source;
};
