#pragma once

#include "Clock.h"
#include "VideoLooper.h"

namespace Platform {

// Makes `FfmpegVideoLooper`s whose presentation runs on `clock`'s timers.
class FfmpegVideoLoopers : public VideoLoopers
{
public:
    explicit FfmpegVideoLoopers(Clock &clock)
        : m_clock(clock)
    {
    }

    std::unique_ptr<VideoLooper> create(const QString &path) override;

private:
    Clock &m_clock;
};

} // namespace Platform
