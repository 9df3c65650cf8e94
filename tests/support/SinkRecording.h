#pragma once

#include "ChildProgram.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

// The test session's sound server: a null sink, the default one, whose
// monitor records what it plays.
namespace SinkRecording {

// The answer of `pactl args`; a failure fails the test.
inline QString pactl(const QStringList &args)
{
    const auto answer = ChildProgram::run(QStringLiteral("pactl"), args, 10000);
    if (!answer.ok())
        ADD_FAILURE() << "pactl " << args.join(u' ').toStdString() << ": " << answer.err.toStdString();
    return QString::fromUtf8(answer.out).trimmed();
}

// What the default sink plays from now on, as float stereo at 44100 Hz.
class Recording
{
public:
    Recording()
        : m_parec(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                            QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                                            QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")})
    {
        EXPECT_TRUE(m_parec.started());
    }
    std::vector<float> stop()
    {
        m_parec.terminate();
        const QByteArray bytes = m_parec.finish(5000).out;
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

private:
    ChildProgram m_parec;
};

// The interleaved samples between the first and the last louder than
// `threshold`, less `trim` samples at each edge; empty when too little is left.
inline std::vector<float> soundingStretch(const std::vector<float> &heard, float threshold, size_t trim)
{
    size_t first = heard.size(), last = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        if (std::abs(heard[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= last || last - first <= 2 * trim)
        return {};
    first = (first + trim) & ~size_t(1);
    last = (last - trim) & ~size_t(1);
    return std::vector<float>(heard.begin() + qsizetype(first), heard.begin() + qsizetype(last));
}

// How loud the sink plays for `length` from now: the root mean square of the samples.
inline double loudness(std::chrono::milliseconds length = std::chrono::seconds(1))
{
    Recording recording;
    QTest::qWait(int(length.count()));
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

} // namespace SinkRecording
