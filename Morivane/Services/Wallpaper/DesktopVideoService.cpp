/*
 * Reconciles the desktop's video windows and loop channels with the map given to play, and decides
 * which loops run. Assignments and display changes pass through syncWindowsAndChannels, which
 * creates, moves, crossfades or drops windows and ends in refresh. Sleep, workspace, power and
 * visibility notices and a periodic poll reach refresh as well. It alone evaluates the pause rules
 * and keeps the result in m_pauseReason, which the next sync reads before it starts a loop.
 * Channels own the loopers the windows draw from, so windows are cleared before channels.
 */
#include "DesktopVideoService.h"

#include "Foundation/AppSettings.h"
#include "Foundation/Defaults.h"
#include "Services/System/PowerMonitor.h"
#include "DesktopVideoWindow.h"
#include "Platform/DesktopWindows.h"
#include "Platform/DisplaySleep.h"
#include "Platform/MotionPreference.h"
#include "Platform/SleepMonitor.h"
#include "Platform/VideoLooper.h"
#include "VideoChannel.h"
#include "WallpaperService.h"

#include <QFileInfo>
#include <QPointer>

namespace {
const QString kPauseOnBattery = QStringLiteral("pauseOnBattery");
}

DesktopVideoService::DesktopVideoService(Facilities facilities, Defaults &defaults, Platform::Clock &clock,
                                         QObject *parent)
    : QObject(parent)
    , m_platform(facilities)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_pauseOnBattery(AppSettings::pauseOnLowBattery(defaults))
    , m_screenChange(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
    , m_poll(clock.createTimer(Platform::ClockTimer::Kind::Repeating, this))
{
    // The signal below reports only later changes, so the state at start is read here.
    m_screenAsleep = m_platform.displaySleep.asleep();
    connect(&m_platform.displaySleep, &Platform::DisplaySleep::asleepChanged, this, [this] {
        // Falling asleep only needs a new evaluation; waking also restacks the windows, hence the
        // separate path.
        if (m_platform.displaySleep.asleep()) {
            m_screenAsleep = true;
            refresh(false);
        } else {
            wake();
        }
    });
    connect(&m_platform.sleep, &Platform::SleepMonitor::woke, this, &DesktopVideoService::wake);
    connect(&m_platform.windows, &Platform::DesktopWindows::workspaceChanged, this, [this] {
        // The stacking is asserted again before the evaluation, since a workspace change may leave
        // the windows in another order.
        reassertWindowsOrder();
        refresh(false);
    });
    connect(&m_platform.displays, &Platform::Displays::changed, this, &DesktopVideoService::scheduleScreensChanged);
    connect(&m_platform.power, &Platform::PowerSource::thermalStateChanged, this, [this] { refresh(false); });
    connect(&m_platform.power, &Platform::PowerSource::lowPowerModeChanged, this, [this] { refresh(true); });
    connect(m_screenChange, &Platform::ClockTimer::timeout, this, &DesktopVideoService::screensChanged);
    // None of the signals connected here reports the battery charge or the plug, so this poll,
    // every 30 s, is what lets a charge falling from 21 to 20 percent pause the loops.
    connect(m_poll, &Platform::ClockTimer::timeout, this, [this] { refresh(true); });
    m_poll->start(kPowerPoll);
}

DesktopVideoService::~DesktopVideoService()
{
    // windows before the channels whose frames they show
    m_windows.clear();
    m_channels.clear();
}

bool DesktopVideoService::isAvailable() const
{
    return m_platform.windows.isAvailable();
}

void DesktopVideoService::play(const QHash<QString, QUrl> &assignments)
{
    if (assignments.isEmpty()) {
        stop();
        return;
    }
    // The map is replaced whole, not merged: a display missing from the new one loses its window
    // in the sync.
    m_assignments = assignments;
    syncWindowsAndChannels(true);
}

void DesktopVideoService::stop()
{
    // A display change still waiting is dropped along with everything else. The reason is cleared
    // by hand at the end, because refresh returns before evaluating it when there are no windows.
    m_screenChange->stop();
    m_assignments.clear();
    tearDownAllWindows();
    m_channels.clear();
    setPlaying(false);
    setReason(std::nullopt);
}

bool DesktopVideoService::hasActiveWindow(const QString &screen) const
{
    return m_windows.count(screen) > 0;
}

VideoChannel *DesktopVideoService::channel(const QUrl &url) const
{
    const auto it = m_channels.find(url);
    return it == m_channels.end() ? nullptr : it->second.get();
}

DesktopVideoWindow *DesktopVideoService::window(const QString &screen) const
{
    const auto it = m_windows.find(screen);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void DesktopVideoService::setPauseOnBattery(bool pause)
{
    // Only the signal depends on a real change; the value is stored, the loops evaluated and the
    // callback run on each call.
    const bool changed = pause != m_pauseOnBattery;
    m_pauseOnBattery = pause;
    m_defaults.set(kPauseOnBattery, pause);
    if (changed)
        Q_EMIT pauseOnBatteryChanged();
    refresh(false);
    if (onSettingsChange)
        onSettingsChange();
}

void DesktopVideoService::setOverDesktopIcons(bool over)
{
    if (over != m_overDesktopIcons) {
        m_overDesktopIcons = over;
        Q_EMIT overDesktopIconsChanged();
    }
    reassertWindowsOrder();
}

// Works in a fixed order: drop windows no longer wanted, move or crossfade the kept ones, create
// the missing ones, then restack, evaluate and prune. With `crossfade` false, as after a display
// change, a new loop replaces the old one in 0 ms.
void DesktopVideoService::syncWindowsAndChannels(bool crossfade)
{
    const auto displays = m_platform.displays.displays();
    QHash<QString, Platform::DisplayInfo> connected;
    // with two displays of one identifier, the first in the system's order
    for (const auto &display : displays)
        connected.insert(WallpaperService::id(display), display);
    // An assignment counts only while its display is connected and its file exists. The others
    // stay in m_assignments, so a display that comes back gets its loop again at the next sync.
    // Without desktop windows on this platform the set stays empty and existing windows go.
    QHash<QString, QUrl> wanted;
    if (isAvailable()) {
        for (auto it = m_assignments.cbegin(); it != m_assignments.cend(); ++it) {
            if (connected.contains(it.key()) && QFileInfo(it.value().toLocalFile()).isFile())
                wanted.insert(it.key(), it.value());
        }
    }
    // Recorded on each sync, so screensChanged can tell a real change of layout from a notice that
    // changed nothing.
    m_screenSignature = signature(displays);

    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (wanted.contains(it->first))
            ++it;
        else
            it = m_windows.erase(it);
    }

    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QRect frame = connected.value(it.key()).geometry;
        // Asked for before the check of the current file, so that a failed loop is rebuilt even
        // when the window already shows it.
        auto *channel = channelFor(it.value());
        if (auto *existing = window(it.key())) {
            if (existing->frame() != frame)
                existing->updateFrame(frame);
            if (existing->currentURL() == it.value())
                continue;
            // Started ahead of the fade if the last evaluation found no reason to pause; the
            // refresh at the end then settles it by visibility.
            if (!m_pauseReason)
                channel->setPlaying(true);
            // The callback usually runs later, from the window's timer, hence the guarded pointer.
            // With a ready looper and a 0 ms fade it runs inside this call; pruning then keeps the
            // assigned files, so the channels this loop still uses stay.
            QPointer<DesktopVideoService> self(this);
            existing->crossfade(channel->looper(), it.value(), crossfade ? kCrossfade : std::chrono::milliseconds(0),
                                [self] {
                                    if (self)
                                        self->pruneUnusedChannels();
                                });
            continue;
        }
        // The platform may give no window; the display is then skipped and hasActiveWindow stays
        // false for it until a later sync succeeds.
        auto surface = m_platform.windows.create(frame, Platform::DesktopWindow::Kind::Video, m_overDesktopIcons);
        if (!surface)
            continue;
        auto created = std::make_unique<DesktopVideoWindow>(std::move(surface), channel->looper(), it.value(),
                                                            m_platform.motion, m_clock);
        // A window that becomes hidden or visible can change which channels have a viewer.
        connect(created.get(), &DesktopVideoWindow::visibilityChanged, this, [this] { refresh(false); });
        m_windows.emplace(it.key(), std::move(created));
    }

    // The new windows must exist before these steps: restacking covers them, and the evaluation
    // starts only loops that a visible window refers to.
    reassertWindowsOrder();
    refresh(true);
    pruneUnusedChannels();
}

VideoChannel *DesktopVideoService::channelFor(const QUrl &url)
{
    // A channel whose retry timer is running is left to it; a rebuild is for one that has failed
    // with no retry pending.
    if (auto *existing = channel(url)) {
        // a failed looper is rebuilt in place, so the windows that show it keep their layers
        if (existing->failed() && !existing->recovering())
            existing->rebuild();
        return existing;
    }
    // The evaluation stops a failed channel, so after a restart it has to run again to set the
    // channel playing.
    QPointer<DesktopVideoService> self(this);
    auto created = std::make_unique<VideoChannel>(url, m_platform.loopers, m_clock, [self] {
        if (self)
            self->refresh(false);
    });
    auto *raw = created.get();
    m_channels.emplace(url, std::move(created));
    return raw;
}

void DesktopVideoService::pruneUnusedChannels()
{
    // Keeps what is assigned and what the windows refer to. While a display fades from a.mp4 to
    // b.mp4 its window names both, so a.mp4 stays; when the fade completes only b.mp4 is named,
    // and the callback's pruning erases a.mp4 if no other display uses it.
    QSet<QUrl> kept;
    for (const auto &url : std::as_const(m_assignments))
        kept.insert(url);
    for (const auto &[screen, window] : m_windows)
        kept.unite(window->referencedURLs());
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (kept.contains(it->first))
            ++it;
        else
            it = m_channels.erase(it);
    }
}

void DesktopVideoService::tearDownAllWindows()
{
    m_windows.clear();
}

void DesktopVideoService::reassertWindowsOrder()
{
    // The level is set only where it differs, but raise is called for each window, since its place
    // in the stack may have changed without the setting changing.
    for (const auto &[screen, window] : m_windows) {
        if (window->window().overIcons() != m_overDesktopIcons)
            window->window().setOverIcons(m_overDesktopIcons);
        window->window().raise();
    }
}

void DesktopVideoService::refresh(bool forcePowerSample)
{
    // With no window nobody can see a loop: the channels are stopped and the power state is not
    // sampled.
    if (m_windows.empty()) {
        for (const auto &[url, channel] : m_channels) {
            if (channel->isPlaying())
                channel->setPlaying(false);
        }
        setPlaying(false);
        return;
    }
    // monitors powered down give no notice: asked at every evaluation, the
    // answer comes back as a change of the displays' sleep
    m_platform.displaySleep.check();
    const auto power = PowerMonitor::sample(forcePowerSample);
    // Must come before the loop below, which reads m_pauseReason.
    setReason(pauseReason(m_screenAsleep, m_platform.power.lowPowerMode(), power.onBattery, power.capacity,
                          m_pauseOnBattery, m_platform.power.thermalState()));
    bool any = false;
    for (const auto &[url, channel] : m_channels) {
        // One visible window that refers to the file is enough. During a crossfade both files
        // count, so the outgoing loop keeps moving while it is covered.
        bool seen = false;
        for (const auto &[screen, window] : m_windows) {
            if (window->isVisible() && window->referencedURLs().contains(url)) {
                seen = true;
                break;
            }
        }
        // a failed loop shows nothing: it is not counted as playing
        const bool play = seen && !m_pauseReason && !channel->failed();
        if (channel->isPlaying() != play)
            channel->setPlaying(play);
        any = any || play;
    }
    setPlaying(any);
}

void DesktopVideoService::setPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void DesktopVideoService::setReason(std::optional<QString> reason)
{
    if (reason == m_pauseReason)
        return;
    m_pauseReason = std::move(reason);
    Q_EMIT pauseReasonChanged();
}

void DesktopVideoService::wake()
{
    // Cleared first, because refresh hands this flag to pauseReason; left set, it would keep the
    // loops paused as asleep.
    m_screenAsleep = false;
    reassertWindowsOrder();
    refresh(true);
}

void DesktopVideoService::scheduleScreensChanged()
{
    // Displays tend to announce one change in several notices; the 250 ms wait lets them settle
    // into one comparison.
    m_screenChange->start(kScreenChangeWait);
}

void DesktopVideoService::screensChanged()
{
    if (signature(m_platform.displays.displays()) == m_screenSignature)
        return;
    if (m_assignments.isEmpty())
        return;
    syncWindowsAndChannels(false);
}

std::optional<QString> DesktopVideoService::pauseReason(bool screenAsleep, bool lowPower, bool onBattery,
                                                         std::optional<int> batteryPercent, bool pauseOnBattery,
                                                         Platform::ThermalState thermal)
{
    // The order sets which text the user sees when several rules hold: a sleeping display on a low
    // battery reports sleep.
    if (screenAsleep)
        return tr("écran en veille");
    if (lowPower)
        return tr("mode Économie d'énergie");
    // On battery, 20 percent pauses and 21 does not. An unknown charge does not pause, nor does a
    // low one if the user turned the setting off.
    if (onBattery && pauseOnBattery && batteryPercent && *batteryPercent < 21)
        return tr("batterie faible");
    if (thermal == Platform::ThermalState::Serious || thermal == Platform::ThermalState::Critical)
        return tr("ordinateur trop chaud");
    return std::nullopt;
}

QString DesktopVideoService::signature(const QList<Platform::DisplayInfo> &displays)
{
    // A display with identifier A at 0,0, 1920x1080 and scale 2 gives "A@0,0,1920,1080@2"; several
    // are joined by a bar in the order received, so a reordering also counts as a change.
    QStringList parts;
    for (const auto &display : displays) {
        const QRect &g = display.geometry;
        parts.append(QStringLiteral("%1@%2,%3,%4,%5@%6")
                         .arg(WallpaperService::id(display))
                         .arg(g.x())
                         .arg(g.y())
                         .arg(g.width())
                         .arg(g.height())
                         .arg(display.devicePixelRatio));
    }
    return parts.join(u'|');
}
