/*
 * One stream that passes every condition is enough.
 */
#include "Platform/Linux/RecordingStreams.h"

#include <algorithm>

namespace Platform::RecordingStreams {

bool anyFromMicrophone(const QList<RecordingStream> &streams, const QSet<quint32> &microphoneSources, qint64 ownProcess)
{
    return std::any_of(streams.begin(), streams.end(), [&](const RecordingStream &stream) {
        // An unset process id differs from any number, so a program that does not tell its own
        // counts as another.
        return microphoneSources.contains(stream.source) && !stream.corked && !stream.peakDetect && stream.hasClient
               && stream.processId != ownProcess;
    });
}

} // namespace Platform::RecordingStreams
