/*
 * Gathers the shared files into one WidgetEntry and announces it. rebuild is the single way in for
 * the timer, the bus signal and outside callers: it replaces the entry, counts the build, arms the
 * timer again and emits entryChanged.
 */
#include "WidgetProvider.h"

#include "Shared/SharedFiles.h"
#include "Shared/WidgetFace.h"

#include "Clock.h"
#include "Linux/DBusAppInstance.h"
#include "Linux/DBusWidgetCenter.h"
#include "Linux/PictureFile.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The application writes a JPEG of 640 px; anything far larger is not its.
constexpr qint64 maxThumbBytes = 16 * 1024 * 1024;
constexpr int thumbAllocationMegabytes = 64;

} // namespace

WidgetProvider::WidgetProvider(Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_reload(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    connect(m_reload, &Platform::ClockTimer::timeout, this, &WidgetProvider::rebuild);
}

QImage WidgetProvider::loadThumb()
{
    const auto url = WidgetSnapshot::thumbURL();
    if (!url)
        return {};
    // The file's size is bounded here, before decoding; the pixel and memory bounds apply in
    // decodeBounded.
    const auto contents = SharedFiles::readRegular(url->toLocalFile(), maxThumbBytes);
    if (!contents)
        return {};
    return Platform::PictureFile::decodeBounded(contents->bytes, maxThumbPixels, thumbAllocationMegabytes);
}

// One `now` serves both the entry's date and the face, so the two agree.
WidgetEntry WidgetProvider::current(SharedDate now)
{
    WidgetEntry entry;
    entry.date = now;
    entry.snapshot = WidgetSnapshot::load();
    entry.thumb = loadThumb();
    entry.face = WidgetFace::load(now);
    return entry;
}

void WidgetProvider::rebuild()
{
    m_entry = current(SharedDate::fromDateTime(m_clock.now()));
    ++m_builds;
    // The timer is single-shot, so without this start the periodic rebuilds would end.
    m_reload->start(reloadAfter);
    // Emitted last: receivers that call entry() find the new one.
    Q_EMIT entryChanged();
}

bool WidgetProvider::listen(const QDBusConnection &bus, const QString &serviceName)
{
    // connect is not const, so it needs a copy, which refers to the same bus connection.
    QDBusConnection connection = bus;
    // The empty service name leaves the sender open; path, interface and signal name select the
    // message.
    return connection.connect(QString(), Platform::DBusAppInstance::objectPath(serviceName) + QStringLiteral("/Widget"),
                              serviceName + QStringLiteral(".Widget"), Platform::DBusWidgetCenter::signalName(), this,
                              SLOT(rebuild()));
}
