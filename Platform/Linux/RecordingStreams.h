#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace Platform {

// A recording stream of the sound server, as its introspection tells it.
struct RecordingStream
{
    quint32 source = 0;          // the index of the source it records from
    bool corked = false;         // paused by its program
    bool peakDetect = false;     // a level meter, not a recording
    bool hasClient = true;       // made by a connected program, not by the server itself
    std::optional<qint64> processId; // of that program, when it says

    friend bool operator==(const RecordingStream &, const RecordingStream &) = default;
};

namespace RecordingStreams {

// Whether one of `streams` records a microphone for another program than
// `ownProcess`: running, not a level meter, made by a program, on a source
// known not to be the monitor of an output.
bool anyFromMicrophone(const QList<RecordingStream> &streams, const QSet<quint32> &microphoneSources, qint64 ownProcess);

} // namespace RecordingStreams

} // namespace Platform
