#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class AudioMixer;

namespace Platform {
class NowPlaying;
enum class RemoteCommand;
} // namespace Platform

// Presents the mixer to the system's now-playing controls: what plays (the
// track, or the ambiance's name for sounds alone), the artist line, the
// picture and the playback state, and brings their play, pause, play/pause,
// next and previous commands to the mixer. Shows nothing before the first
// play since launch and during a preview. Building it publishes nothing; the
// first change of the mixer (or the scene link's first `refresh`) does.
// Main thread.
class AudioNowPlaying : public QObject
{
    Q_OBJECT
public:
    AudioNowPlaying(AudioMixer &mixer, Platform::NowPlaying &center, QObject *parent = nullptr);
    ~AudioNowPlaying() override;

    // The scene text alone when both are equal, else "scene · ambiance".
    static QString artist(const QString &scene, const QString &ambiance);

    // The posted scene's title ("Morivane" when none) and its thumbnail,
    // kept by the scene link, which calls `refresh` after changing them.
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(QString subtitle) { m_subtitle = std::move(subtitle); }
    QUrl artwork() const { return m_artwork; }
    void setArtwork(QUrl artwork) { m_artwork = std::move(artwork); }

    // Publishes the commands' availability, the information and the state.
    void refresh();

private:
    void scheduleRefresh();
    void perform(Platform::RemoteCommand command);

    AudioMixer &m_mixer;
    Platform::NowPlaying &m_center;
    QString m_subtitle;
    QUrl m_artwork;
    bool m_refreshDue = false;
};
