#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace Platform {

// What the system's media controls show of the sound being played.
struct NowPlayingInfo
{
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<double> duration; // seconds, for a track
    std::optional<double> elapsed;  // seconds into the track, when this was published
    double rate = 0.0;              // 1 while playback runs, 0 otherwise
    QUrl artwork;                   // a picture file, or empty

    friend bool operator==(const NowPlayingInfo &, const NowPlayingInfo &) = default;
};

enum class PlaybackState { Stopped, Playing, Paused };

enum class RemoteCommand { Play, Pause, TogglePlayPause, NextTrack, PreviousTrack };

// The system's now-playing controls (media keys, headsets, the desktop's
// media applet): shows what plays and brings back the commands they send.
class NowPlaying : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~NowPlaying() override = default;

    // Nothing (`std::nullopt`) tells the system that nothing is playing here.
    virtual void publish(std::optional<NowPlayingInfo> info, PlaybackState state) = 0;
    // Every command is offered until it is switched off.
    virtual void setCommandEnabled(RemoteCommand command, bool enabled) = 0;

Q_SIGNALS:
    // On the main thread.
    void commandReceived(Platform::RemoteCommand command);
};

} // namespace Platform
