#pragma once

#include "Model/Piece.h"
#include "Model/RotationMode.h"
#include "Model/RotationPool.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class Catalog;
class Defaults;
class DesktopTryOn;
class NotificationService;
class WallpaperService;

namespace Platform {
class Clock;
class ClockTimer;
class Displays;
class SleepMonitor;
} // namespace Platform

// Changes the posed scene on its own: never, at each wake of the computer,
// once a day or every so many hours, with a scene drawn at random from a pool
// (never the one posed). The same step serves the user's "next scene"
// requests. The waiting period runs from the later of the last rotation and
// the moment the schedule was armed; both survive restarts in the settings
// ("rotationMode", "rotationHours", "rotationPool", "rotationLast",
// "rotationArmed"). Settings are written on every assignment; observers are
// told only of real changes. Lives on the main thread.
class RotationService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mode READ modeRaw WRITE setModeRaw NOTIFY modeChanged)
    Q_PROPERTY(int intervalHours READ intervalHours WRITE setIntervalHours NOTIFY intervalHoursChanged)
    Q_PROPERTY(QString pool READ poolKey WRITE setPoolKey NOTIFY poolChanged)
    Q_PROPERTY(bool isRotating READ isRotating NOTIFY isRotatingChanged)
    Q_PROPERTY(QDateTime lastRotation READ lastRotationValue NOTIFY lastRotationChanged)
    // Empty before the first rotation step.
    Q_PROPERTY(QString lastMessage READ lastMessageText NOTIFY lastMessageChanged)

public:
    using Mode = RotationMode;
    using Pool = RotationPool;

    static constexpr std::chrono::seconds kTick{60};
    static constexpr int kDefaultIntervalHours = 3;

    // Reads the settings, tells the engine whether its own re-pose at wake
    // is due, watches wakes and schedules the tick. The collaborators must
    // outlive the service; `notifications` and `tryOn` may be none.
    RotationService(Catalog &catalog, WallpaperService &wallpaper, Defaults &defaults, Platform::Clock &clock,
                    Platform::Displays &displays, Platform::SleepMonitor &sleep, NotificationService *notifications,
                    DesktopTryOn *tryOn, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // A change re-arms the waiting period and asks for the permission to notify.
    void setMode(Mode mode);
    int intervalHours() const { return m_intervalHours; }
    // Held at 1 or more; a change re-arms the waiting period.
    void setIntervalHours(int hours);
    const Pool &pool() const { return m_pool; }
    void setPool(Pool pool);
    bool isRotating() const { return m_isRotating; }
    std::optional<QDateTime> lastRotation() const { return m_lastRotation; }
    // The start of the current waiting period.
    QDateTime armedAt() const { return m_armedAt; }
    std::optional<QString> lastMessage() const { return m_lastMessage; }

    // The scenes a rotation may pose now: the pool's, in catalogue order,
    // without the posed one.
    QList<Piece> candidates() const;

    // One rotation step: poses a random candidate on every display, then
    // leaves the outcome in `lastMessage`. `reason` is shown in that message;
    // `byUser` is true for a person's request, which also rotates during a
    // try-on or under a forced sky and shows an empty pool as an error notice.
    // Does nothing while the catalogue is empty or another step runs.
    // Resumes with true once a scene was posed.
    QCoro::Task<bool> rotate(QString reason, bool byUser);

    // The first catalogue load has finished: a period that ran out while the
    // application was closed rotates now.
    QCoro::Task<> catalogReady();

Q_SIGNALS:
    void modeChanged();
    void intervalHoursChanged();
    void poolChanged();
    void isRotatingChanged();
    void lastRotationChanged();
    void armedAtChanged();
    void lastMessageChanged();

private:
    void schedule();
    QCoro::Task<> tickIfDue();
    void setRotating(bool rotating);
    void setLastRotation(std::optional<QDateTime> when);
    void setArmedAt(QDateTime when);
    void setLastMessage(std::optional<QString> message);
    QString failureMessage() const;

    QString modeRaw() const { return toRaw(m_mode); }
    void setModeRaw(const QString &raw);
    QString poolKey() const { return m_pool.storageKey(); }
    void setPoolKey(const QString &key) { setPool(Pool::fromStorageKey(key)); }
    QDateTime lastRotationValue() const { return m_lastRotation.value_or(QDateTime()); }
    QString lastMessageText() const { return m_lastMessage.value_or(QString()); }

    Catalog &m_catalog;
    WallpaperService &m_wallpaper;
    Defaults &m_defaults;
    Platform::Clock &m_clock;
    Platform::Displays &m_displays;
    QPointer<NotificationService> m_notifications;
    DesktopTryOn *m_tryOn;

    Mode m_mode = Mode::off;
    int m_intervalHours = kDefaultIntervalHours;
    Pool m_pool;
    bool m_isRotating = false;
    std::optional<QDateTime> m_lastRotation;
    QDateTime m_armedAt;
    std::optional<QString> m_lastMessage;
    Platform::ClockTimer *m_timer = nullptr;
};
