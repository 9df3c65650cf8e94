/*
 * Each call builds a separate looper that runs on the factory's clock.
 */
#include "FfmpegVideoLoopers.h"

#include "FfmpegVideoLooper.h"

namespace Platform {

std::unique_ptr<VideoLooper> FfmpegVideoLoopers::create(const QString &path)
{
    return std::make_unique<FfmpegVideoLooper>(path, m_clock);
}

} // namespace Platform
