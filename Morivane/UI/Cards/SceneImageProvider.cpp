/*
 * Keeps decoded pictures in one process-wide table, each with a count of holders, and answers
 * image requests from it. Storing a picture makes the caller its first holder; retain and release
 * move the count, and the entry is erased when it reaches zero. One mutex guards the table,
 * because Qt may call requestImage from its image-loading thread. The two holder classes at the
 * end pair these calls, so that an address they keep is released on change or destruction.
 */
#include "UI/Cards/SceneImageProvider.h"

#include "Foundation/MemoryTrim.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QThread>

namespace {

struct Held
{
    QImage image;
    // Starts at 1 for whoever stored the picture, so store() needs no retain() after it.
    int holders = 1;
};

struct Store
{
    QMutex mutex;
    QHash<QString, Held> images;
    // Only grows, so no key is given twice: releasing an address whose picture is gone finds
    // nothing and cannot hit a newer picture.
    quint64 next = 0;
};

Store &store()
{
    static Store s;
    return s;
}

QString keyOf(const QUrl &address)
{
    if (address.scheme() != QLatin1String("image") || address.host() != SceneImageProvider::providerId)
        return {};
    return address.path().mid(1);
}

} // namespace

SceneImageProvider::SceneImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

void SceneImageProvider::install(QQmlEngine &engine)
{
    if (!engine.imageProvider(providerId))
        engine.addImageProvider(providerId, new SceneImageProvider);
}

QUrl SceneImageProvider::store(const QImage &image)
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    const auto key = QString::number(++s.next);
    s.images.insert(key, Held{image});
    return QUrl(QStringLiteral("image://%1/%2").arg(providerId, key));
}

bool SceneImageProvider::retain(const QUrl &address)
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    const auto held = s.images.find(keyOf(address));
    if (held == s.images.end())
        return false;
    ++held->holders;
    return true;
}

void SceneImageProvider::release(const QUrl &address)
{
    bool dropped = false;
    {
        auto &s = ::store();
        QMutexLocker lock(&s.mutex);
        const auto held = s.images.find(keyOf(address));
        if (held != s.images.end() && --held->holders == 0) {
            s.images.erase(held);
            dropped = true;
        }
    }
    // a whole window's picture was freed: hand its pages back to the system
    // (the trim is the main thread's)
    const auto *app = QCoreApplication::instance();
    if (dropped && app && QThread::currentThread() == app->thread())
        MemoryTrim::soon();
}

QImage SceneImageProvider::image(const QUrl &address)
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    return s.images.value(keyOf(address)).image;
}

int SceneImageProvider::count()
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    return int(s.images.size());
}

QImage SceneImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image;
    {
        auto &s = ::store();
        QMutexLocker lock(&s.mutex);
        image = s.images.value(id).image;
    }
    // Scaled after the lock is dropped, so that other threads do not wait for it. A 4000 × 2000
    // picture asked for at 1000 × 1000 becomes 2000 × 1000.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty()) {
        // cover the size asked for, never enlarge
        const auto target = image.size().scaled(requestedSize, Qt::KeepAspectRatioByExpanding);
        if (target.width() < image.width())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (size)
        *size = image.size();
    return image;
}

void HeldSceneImage::show(const QImage &image)
{
    // A view that still holds the old picture keeps it alive past this. The new one gets a new key
    // even when the image is the same.
    SceneImageProvider::release(m_source);
    m_source = SceneImageProvider::store(image);
}

void HeldSceneImage::hide()
{
    SceneImageProvider::release(m_source);
    m_source.clear();
}

SceneImageHold::~SceneImageHold()
{
    SceneImageProvider::release(m_source);
}

void SceneImageHold::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    // the new one first: both may be the same picture under one key
    SceneImageProvider::retain(source);
    SceneImageProvider::release(m_source);
    m_source = source;
    Q_EMIT sourceChanged();
}
