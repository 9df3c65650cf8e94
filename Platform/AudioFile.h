#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace Platform {

// A local sound file (m4a/mp4, mp3 or wav) decoded to interleaved float
// stereo at 44100 Hz. Only files on disk are read, and only these
// containers. An AAC file ends at its stated duration: the encoder's padding
// after the last real sample is cut, so that a loop has no gap at its seam.
// One reader per thread at a time.
class AudioFile
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    ~AudioFile();
    AudioFile(const AudioFile &) = delete;
    AudioFile &operator=(const AudioFile &) = delete;

    // None, with the reason in `error`, when the file cannot be read as sound.
    static std::unique_ptr<AudioFile> open(const QString &path, QString *error);

    // The length in output frames, or -1 when the file does not say.
    qint64 frames() const { return m_frames; }
    // Decodes up to `frames` frames into `out`; fewer only at the end (0 there)
    // or on a decoding error, which `error` then tells.
    qint64 read(float *out, qint64 frames);
    QString error() const { return m_error; }
    // Decodes and drops up to `frames` frames: where a sound starts part-way,
    // exactly at that frame. Fewer only at the end or on an error.
    qint64 skip(qint64 frames);
    // Every remaining frame.
    std::vector<float> readAll();

private:
    struct State;
    AudioFile();
    bool fill();

    std::unique_ptr<State> m_state;
    qint64 m_frames = -1;
    qint64 m_delivered = 0;
    QString m_error;
};

} // namespace Platform
