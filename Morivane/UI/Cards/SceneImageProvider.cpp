#include "UI/Cards/SceneImageProvider.h"

#include "Foundation/MemoryTrim.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QTimer>

#include <chrono>

namespace {

struct Store
{
    QMutex mutex;
    QHash<QString, QImage> images;
    // Pictures released in the last seconds, still answered: a view asks
    // for its picture on a loading thread, and may ask again (a new size, a
    // window shown again), in the moment after its loader moved on.
    struct Released
    {
        QString key;
        QImage image;
        std::chrono::steady_clock::time_point at;
    };
    QList<Released> released;
    quint64 next = 0;
};
constexpr auto kReleasedFor = std::chrono::seconds(3);
constexpr qsizetype kReleasedAtMost = 48;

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
    s.images.insert(key, image);
    return QUrl(QStringLiteral("image://%1/%2").arg(providerId, key));
}

namespace {

void forgetReleased()
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    const auto now = std::chrono::steady_clock::now();
    while (!s.released.isEmpty()
           && (s.released.size() > kReleasedAtMost || now - s.released.first().at >= kReleasedFor))
        s.released.removeFirst();
}

} // namespace

void SceneImageProvider::release(const QUrl &address)
{
    {
        auto &s = ::store();
        QMutexLocker lock(&s.mutex);
        const QString key = keyOf(address);
        const QImage image = s.images.take(key);
        if (image.isNull())
            return;
        s.released.append({key, image, std::chrono::steady_clock::now()});
    }
    forgetReleased();
    // and once their time is over, even when nothing else is released: the
    // last scene's pictures are not kept until the next change
    if (auto *app = QCoreApplication::instance())
        QTimer::singleShot(kReleasedFor, app, [] {
            forgetReleased();
            MemoryTrim::soon();
        });
}

QImage SceneImageProvider::image(const QUrl &address)
{
    auto &s = ::store();
    QMutexLocker lock(&s.mutex);
    return s.images.value(keyOf(address));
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
        image = s.images.value(id);
        for (const auto &released : std::as_const(s.released)) {
            if (image.isNull() && released.key == id)
                image = released.image;
        }
    }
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
    SceneImageProvider::release(m_previous);
    m_previous = m_source;
    m_source = SceneImageProvider::store(image);
}

void HeldSceneImage::hide()
{
    SceneImageProvider::release(m_previous);
    m_previous = m_source;
    m_source.clear();
}

void HeldSceneImage::releaseAll()
{
    SceneImageProvider::release(m_source);
    SceneImageProvider::release(m_previous);
    m_source.clear();
    m_previous.clear();
}
