#pragma once

#include "AudioOutput.h"

#include <vector>

namespace Platform::Testing {

// An output device the test drives: it renders only when the test pulls, on
// the test's thread, and stops or fails when the test says so.
class TestAudioOutput : public AudioOutput
{
    Q_OBJECT
public:
    using AudioOutput::AudioOutput;

    // the answer of the next starts; none accepts them
    std::optional<QString> refusal;
    // whether an accepted start is heard at once; else it waits for `take`
    // or `fail`, as a device that opens the stream a moment later does
    bool takesAtOnce = true;
    int starts = 0;

    std::optional<QString> start(Render render) override
    {
        ++starts;
        if (refusal)
            return refusal;
        m_render = std::move(render);
        if (takesAtOnce)
            Q_EMIT started();
        return std::nullopt;
    }
    void stop() override { m_render = {}; }
    bool isRunning() const override { return bool(m_render); }

    // What the device would play next: empty while stopped.
    std::vector<float> pull(int frames)
    {
        if (!m_render)
            return {};
        std::vector<float> out(size_t(frames) * kChannels);
        m_render(out.data(), frames);
        return out;
    }
    void take() { Q_EMIT started(); }
    void changeDevice()
    {
        m_render = {};
        Q_EMIT deviceChanged();
    }
    void fail(const QString &why)
    {
        m_render = {};
        Q_EMIT failed(why);
    }

private:
    Render m_render;
};

} // namespace Platform::Testing
