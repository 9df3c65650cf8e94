#pragma once

#include "WidgetEntry.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>

namespace Platform {
class Clock;
class ClockTimer;
} // namespace Platform

// The widget's timeline: one entry at a time, rebuilt from the shared
// container's files when the application says they changed, 900 s after each
// build, and after each button.
class WidgetProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds reloadAfter{900};
    // The thumbnail is drawn at most 364 × 382 dp; twice that covers a
    // doubled pixel ratio.
    static constexpr int maxThumbPixels = 1024;

    explicit WidgetProvider(Platform::Clock &clock, QObject *parent = nullptr);

    // The files as they are at `now`.
    static WidgetEntry current(SharedDate now);
    // The scene's thumbnail of the container, bounded; null when there is none.
    static QImage loadThumb();

    const WidgetEntry &entry() const { return m_entry; }
    int builds() const { return m_builds; }

    // Listens to the application's "ReloadTimelines" on `bus`, sent by the
    // application `serviceName`.
    bool listen(const QDBusConnection &bus, const QString &serviceName);

public Q_SLOTS:
    void rebuild();

Q_SIGNALS:
    void entryChanged();

private:
    Platform::Clock &m_clock;
    Platform::ClockTimer *m_reload = nullptr;
    WidgetEntry m_entry;
    int m_builds = 0;
};
