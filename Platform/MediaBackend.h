#pragma once

namespace Platform {

// Qt Multimedia loads a back end as soon as a video sink is made. Its default
// one on Linux (GStreamer) needs plugins a fresh machine lacks; our frames
// come from our own decoder and only need the sink, which the FFmpeg back end
// gives without further packages. Call before the application object exists;
// a back end named in QT_MEDIA_BACKEND is left as it is.
void chooseMediaBackend();

} // namespace Platform
