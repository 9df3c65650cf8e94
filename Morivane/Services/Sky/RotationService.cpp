/*
 * Changes the posted scene on a schedule or at wake, drawing at random from the pool the user
 * chose. The constructor reads the settings, and the setters of mode, interval and pool store a
 * new value before updating the copy in memory. In the daily and interval modes a timer and a
 * queued check lead to tickIfDue, which measures the time since the later of the last rotation and
 * the last arming; the wake mode calls rotate directly. rotate picks from candidates, awaits the
 * engine, then records the outcome, and m_isRotating keeps a second one from starting meanwhile.
 */
#include "Services/Sky/RotationService.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/System/NotificationService.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/DesktopTryOn.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include "Platform/Clock.h"
#include "Platform/Displays.h"
#include "Platform/SleepMonitor.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace {
const QString kModeKey = QStringLiteral("rotationMode");
const QString kHoursKey = QStringLiteral("rotationHours");
const QString kPoolKey = QStringLiteral("rotationPool");
const QString kLastKey = QStringLiteral("rotationLast");
const QString kArmedKey = QStringLiteral("rotationArmed");

constexpr qint64 kDaySeconds = 86400;
constexpr qint64 kHourSeconds = 3600;

// At least 1, and capped so that a huge stored number does not wrap when narrowed to int.
int clampedHours(qint64 hours)
{
    return int(std::clamp<qint64>(hours, 1, std::numeric_limits<int>::max()));
}

// The modes whose period is measured by the timer; off does not rotate by itself, and wake waits
// for the sleep monitor.
bool ticks(RotationMode mode)
{
    return mode == RotationMode::daily || mode == RotationMode::interval;
}
} // namespace

RotationService::RotationService(Catalog &catalog, WallpaperService &wallpaper, Defaults &defaults,
                                 Platform::Clock &clock, Platform::Displays &displays, Platform::SleepMonitor &sleep,
                                 NotificationService *notifications, DesktopTryOn *tryOn, QObject *parent)
    : QObject(parent)
    , m_catalog(catalog)
    , m_wallpaper(wallpaper)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_displays(displays)
    , m_notifications(notifications)
    , m_tryOn(tryOn)
{
    // Members are set directly, not through the setters, so a launch neither writes the settings
    // back nor restarts a stored period. An unknown or absent mode reads as off.
    m_mode = fromRaw<Mode>(m_defaults.string(kModeKey).value_or(QString())).value_or(Mode::off);
    m_intervalHours = clampedHours(m_defaults.integer(kHoursKey).value_or(kDefaultIntervalHours));
    m_pool = Pool::fromStorageKey(m_defaults.string(kPoolKey));
    m_lastRotation = m_defaults.date(kLastKey);
    // Not written: a period armed by nothing yet starts again at each launch.
    m_armedAt = m_defaults.date(kArmedKey).value_or(m_clock.now());

    // While the rotation changes the scene at wake, the engine does not
    // re-pose the old one first.
    m_wallpaper.setWakeReapplySuppressed(m_mode == Mode::wake);

    connect(&sleep, &Platform::SleepMonitor::woke, this, [this] {
        if (m_mode == Mode::wake)
            rotate(tr("au réveil"), false);
    });

    m_timer = m_clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_timer, &Platform::ClockTimer::timeout, this, [this] { tickIfDue(); });
    schedule();
}

void RotationService::setMode(Mode mode)
{
    m_defaults.set(kModeKey, toRaw(mode));
    if (mode != m_mode) {
        m_mode = mode;
        // Without this, the check queued by schedule would count from the old start and could
        // rotate at once.
        setArmedAt(m_clock.now());
        if (mode != Mode::off && m_notifications)
            m_notifications->requestIfNeeded();
        Q_EMIT modeChanged();
    }
    m_wallpaper.setWakeReapplySuppressed(mode == Mode::wake);
    schedule();
}

void RotationService::setModeRaw(const QString &raw)
{
    if (const auto mode = fromRaw<Mode>(raw))
        setMode(*mode);
}

void RotationService::setIntervalHours(int hours)
{
    // Held here rather than only in the setting: an interval of 0 in memory
    // would make every tick due.
    const int clamped = clampedHours(hours);
    m_defaults.set(kHoursKey, clamped);
    if (clamped != m_intervalHours) {
        m_intervalHours = clamped;
        // Going from 24 h to 2 h, five hours after the last rotation, waits 2 h more instead of
        // rotating at once.
        setArmedAt(m_clock.now());
        Q_EMIT intervalHoursChanged();
    }
    schedule();
}

void RotationService::setPool(Pool pool)
{
    // Neither the period nor the timer is touched: the new pool counts from the next rotation.
    m_defaults.set(kPoolKey, pool.storageKey());
    if (pool == m_pool)
        return;
    m_pool = std::move(pool);
    Q_EMIT poolChanged();
}

void RotationService::schedule()
{
    m_timer->stop();
    if (!ticks(m_mode))
        return;
    m_timer->start(kTick);
    // The timer first fires a whole kTick from now, so one check is queued at once; being queued,
    // it runs after the caller, the constructor included, has finished.
    QMetaObject::invokeMethod(this, [this] { tickIfDue(); }, Qt::QueuedConnection);
}

QCoro::Task<> RotationService::tickIfDue()
{
    // A check queued before the mode changed finds nothing to do.
    if (!ticks(m_mode))
        co_return;
    const bool daily = m_mode == Mode::daily;
    // Widened before multiplying, as the largest interval times 3600 overflows int. With 3 h the
    // period is 10,800 s: armed at 08:00 and last rotated at 09:30, it is due at 12:30.
    const qint64 period = daily ? kDaySeconds : qint64(m_intervalHours) * kHourSeconds;
    auto since = m_armedAt;
    if (m_lastRotation && *m_lastRotation > since)
        since = *m_lastRotation;
    if (since.msecsTo(m_clock.now()) < period * 1000)
        co_return;
    const auto reason = daily ? tr("rotation quotidienne") : tr("rotation toutes les %1 h").arg(m_intervalHours);
    auto rotating = rotate(reason, false);
    co_await std::move(rotating);
}

QCoro::Task<> RotationService::catalogReady()
{
    if (!ticks(m_mode))
        co_return;
    auto check = tickIfDue();
    co_await std::move(check);
}

QList<Piece> RotationService::candidates() const
{
    QList<Piece> pool;
    switch (m_pool.kind()) {
    case Pool::Kind::all:
        pool = m_catalog.pieces();
        break;
    case Pool::Kind::favorites:
        for (const auto &piece : m_catalog.pieces())
            if (m_catalog.favorites().contains(piece.id))
                pool.append(piece);
        break;
    case Pool::Kind::category:
        for (const auto &piece : m_catalog.pieces())
            if (piece.category.id == m_pool.categoryID())
                pool.append(piece);
        break;
    case Pool::Kind::shelf:
        pool = m_catalog.pieces(std::nullopt, m_pool.shelf());
        break;
    }
    // The posted scene is left out so that a rotation brings another one; a pool holding it alone
    // comes back empty.
    if (const auto posted = m_wallpaper.currentPieceID())
        pool.removeIf([&](const Piece &piece) { return piece.id == *posted; });
    return pool;
}

QCoro::Task<bool> RotationService::rotate(QString reason, bool byUser)
{
    // This refusal and the next leave m_armedAt alone, so in the timed modes a due rotation stays
    // due and a later tick or catalogReady tries again.
    if (m_catalog.pieces().isEmpty() || m_isRotating)
        co_return false;
    // The schedule never replaces a scene the user is trying on or a sky
    // the user forced; a person's request does.
    if (!byUser && ((m_tryOn && m_tryOn->isActive()) || m_wallpaper.weather()->override()))
        co_return false;

    const auto pool = candidates();
    if (pool.isEmpty()) {
        const auto text = tr("Rien à faire tourner dans « %1 ».").arg(m_pool.title());
        // Starting the period again keeps each tick from trying the empty pool anew; a person's
        // request leaves the schedule as it is.
        if (!byUser)
            setArmedAt(m_clock.now());
        setLastMessage(text);
        if (byUser)
            m_wallpaper.post(Notice::Kind::error, text);
        co_return false;
    }
    // bounded excludes its upper limit, so with 5 scenes the index is 0 to 4.
    const auto piece = pool.at(int(QRandomGenerator::global()->bounded(qint64(pool.size()))));

    // Set before the first wait, during which a tick, a wake or the user can call rotate again.
    setRotating(true);
    const QPointer self(this);
    qCInfo(lcRotation, "rotation (%s) : %s", qUtf8Printable(reason), qUtf8Printable(piece.id));
    auto applying = m_wallpaper.apply(piece, m_displays.displays(), &m_catalog.downloader(), byUser);
    const bool posed = co_await std::move(applying);
    // The service may have been destroyed during the wait, and with it the members used below.
    if (!self)
        co_return posed;

    if (!posed) {
        setLastMessage(failureMessage());
        // a failing rotation is tried again a whole period later
        if (!byUser)
            setArmedAt(m_clock.now());
        setRotating(false);
        co_return false;
    }

    // Recorded for a person's request too, so the schedule counts from it, and before the
    // notification, whose delay then does not hold back the date.
    setLastRotation(m_clock.now());
    setLastMessage(tr("%1 (%2)").arg(piece.title, reason));
    if (!byUser && m_notifications) {
        auto thumbnailing = Thumbnails::url(piece, std::nullopt, &m_catalog.downloader());
        const auto thumbnail = co_await std::move(thumbnailing);
        if (!self)
            co_return true;
        if (m_notifications) {
            auto posting = m_notifications->post(NotificationService::Kind::Rotation, tr("Nouvelle scène posée"),
                                                 piece.title, thumbnail);
            co_await std::move(posting);
            if (!self)
                co_return true;
        }
    }
    setRotating(false);
    co_return true;
}

QString RotationService::failureMessage() const
{
    // The engine has just shown why; another notice may have replaced it.
    if (const auto notice = m_wallpaper.notice(); notice && notice->isError())
        return notice->text;
    return tr("La scène n'a pas pu être posée.");
}

void RotationService::setRotating(bool rotating)
{
    if (rotating == m_isRotating)
        return;
    m_isRotating = rotating;
    Q_EMIT isRotatingChanged();
}

void RotationService::setLastRotation(std::optional<QDateTime> when)
{
    if (when)
        m_defaults.set(kLastKey, *when);
    else
        m_defaults.remove(kLastKey);
    if (when == m_lastRotation)
        return;
    m_lastRotation = std::move(when);
    Q_EMIT lastRotationChanged();
}

void RotationService::setArmedAt(QDateTime when)
{
    // Stored even when equal: the start that the constructor takes from the clock is in memory
    // only until this writes it.
    m_defaults.set(kArmedKey, when);
    if (when == m_armedAt)
        return;
    m_armedAt = std::move(when);
    Q_EMIT armedAtChanged();
}

void RotationService::setLastMessage(std::optional<QString> message)
{
    if (message == m_lastMessage)
        return;
    m_lastMessage = std::move(message);
    Q_EMIT lastMessageChanged();
}
