#pragma once

#include "Platform/Clock.h"
#include "Platform/Displays.h"
#include "Platform/PowerSource.h"

#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class Defaults;
class DesktopVideoWindow;
class VideoChannel;

namespace Platform {
class DesktopWindows;
class DisplaySleep;
class MotionPreference;
class SleepMonitor;
class VideoLoopers;
}

// The desktop video layer: one desktop-level window per display that shows
// a loop, one channel (one decoder) per loop file however many displays show
// it, the crossfade when a display changes loop, and the rules that pause the
// loops (displays asleep, power saving, a low battery when the user allows
// it, a hot machine, nobody able to see them).
class DesktopVideoService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(QString pauseReason READ pauseReasonText NOTIFY pauseReasonChanged)
    Q_PROPERTY(bool pauseOnBattery READ pauseOnBattery WRITE setPauseOnBattery NOTIFY pauseOnBatteryChanged)
    Q_PROPERTY(bool overDesktopIcons READ overDesktopIcons WRITE setOverDesktopIcons NOTIFY overDesktopIconsChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)
public:
    static constexpr std::chrono::milliseconds kCrossfade{1200};
    static constexpr std::chrono::milliseconds kScreenChangeWait{250};
    static constexpr std::chrono::milliseconds kPowerPoll{30000};

    struct Facilities
    {
        Platform::Displays &displays;
        Platform::DesktopWindows &windows;
        Platform::VideoLoopers &loopers;
        Platform::MotionPreference &motion;
        Platform::PowerSource &power;
        Platform::DisplaySleep &displaySleep;
        Platform::SleepMonitor &sleep;
    };

    DesktopVideoService(Facilities facilities, Defaults &defaults, Platform::Clock &clock, QObject *parent = nullptr);
    ~DesktopVideoService() override;

    // Display identifier → loop file. An empty map stops everything.
    void play(const QHash<QString, QUrl> &assignments);
    void stop();

    bool hasActiveWindow(const QString &screen) const;
    bool isAvailable() const;

    bool isPlaying() const { return m_isPlaying; }
    std::optional<QString> pauseReason() const { return m_pauseReason; }
    QString pauseReasonText() const { return m_pauseReason.value_or(QString()); }
    bool pauseOnBattery() const { return m_pauseOnBattery; }
    void setPauseOnBattery(bool pause);
    bool overDesktopIcons() const { return m_overDesktopIcons; }
    void setOverDesktopIcons(bool over);

    // Run after every assignment of `pauseOnBattery`.
    std::function<void()> onSettingsChange;

    // The first pause rule that holds, as the text shown to the user.
    static std::optional<QString> pauseReason(bool screenAsleep, bool lowPower, bool onBattery,
                                              std::optional<int> batteryPercent, bool pauseOnBattery,
                                              Platform::ThermalState thermal);
    // The displays' identifiers, places and scales, compared for equality only.
    static QString signature(const QList<Platform::DisplayInfo> &displays);

    // What the layer holds, for the pages and the tests.
    int channelCount() const { return int(m_channels.size()); }
    VideoChannel *channel(const QUrl &url) const;
    DesktopVideoWindow *window(const QString &screen) const;

Q_SIGNALS:
    void isPlayingChanged();
    void pauseReasonChanged();
    void pauseOnBatteryChanged();
    void overDesktopIconsChanged();

private:
    void syncWindowsAndChannels(bool crossfade);
    VideoChannel *channelFor(const QUrl &url);
    void pruneUnusedChannels();
    void tearDownAllWindows();
    void reassertWindowsOrder();
    void refresh(bool forcePowerSample);
    void scheduleScreensChanged();
    void screensChanged();
    void setPlaying(bool playing);
    void setReason(std::optional<QString> reason);
    void wake();

    Facilities m_platform;
    Defaults &m_defaults;
    Platform::Clock &m_clock;
    bool m_isPlaying = false;
    std::optional<QString> m_pauseReason;
    bool m_pauseOnBattery = true;
    bool m_overDesktopIcons = false;
    std::map<QUrl, std::unique_ptr<VideoChannel>> m_channels;
    std::map<QString, std::unique_ptr<DesktopVideoWindow>> m_windows;
    QHash<QString, QUrl> m_assignments;
    bool m_screenAsleep = false;
    QString m_screenSignature;
    Platform::ClockTimer *m_screenChange;
    Platform::ClockTimer *m_poll;
};
