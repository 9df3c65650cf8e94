#pragma once

#include "NowPlaying.h"

#include <array>

namespace Platform::Testing {

// Keeps what was published last and which commands are offered; sends the
// commands the test asks for, as the system would (a disabled one is not sent).
class TestNowPlaying : public NowPlaying
{
    Q_OBJECT
public:
    using NowPlaying::NowPlaying;

    void publish(std::optional<NowPlayingInfo> info, PlaybackState state) override
    {
        m_info = std::move(info);
        m_state = state;
        ++m_publications;
    }
    void setCommandEnabled(RemoteCommand command, bool enabled) override { m_enabled.at(std::size_t(command)) = enabled; }

    bool send(RemoteCommand command)
    {
        if (!isEnabled(command))
            return false;
        Q_EMIT commandReceived(command);
        return true;
    }

    const std::optional<NowPlayingInfo> &info() const { return m_info; }
    PlaybackState state() const { return m_state; }
    bool isEnabled(RemoteCommand command) const { return m_enabled.at(std::size_t(command)); }
    int publications() const { return m_publications; }

private:
    std::optional<NowPlayingInfo> m_info;
    PlaybackState m_state = PlaybackState::Stopped;
    std::array<bool, 5> m_enabled{true, true, true, true, true};
    int m_publications = 0;
};

} // namespace Platform::Testing
