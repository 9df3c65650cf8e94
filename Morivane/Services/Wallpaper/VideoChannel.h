#pragma once

#include "Platform/Clock.h"
#include "Platform/VideoLooper.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

// One loop file playing for every window that shows it: its looper, and the
// rebuilding of that looper after a failure. A file that keeps failing is
// rebuilt after 0.5 s, then after twice as long each time, and left failed
// after `kMaxRecoveries` rebuilds in a row that never got to a frame.
class VideoChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRecovery{500};
    static constexpr int kMaxRecoveries = 6;

    // `onRecovered` runs after each rebuild that followed a failure.
    VideoChannel(QUrl url, Platform::VideoLoopers &loopers, Platform::Clock &clock, std::function<void()> onRecovered,
                 QObject *parent = nullptr);
    ~VideoChannel() override;

    QUrl url() const { return m_url; }
    Platform::VideoLooper *looper() const { return m_looper.get(); }
    bool failed() const;
    bool isPlaying() const;
    void setPlaying(bool playing);
    // Rebuilds the looper now (a reconciliation met it failed).
    void rebuild();
    // Whether a rebuild is pending.
    bool recovering() const;
    int failuresInARow() const { return m_failures; }

private:
    void onStatus(Platform::VideoLooper::Status status);

    QUrl m_url;
    std::unique_ptr<Platform::VideoLooper> m_looper;
    Platform::ClockTimer *m_recovery;
    std::function<void()> m_onRecovered;
    int m_failures = 0;
};
