#pragma once

#include "Model/Piece.h"
#include "Shared/SharedDate.h"
#include "Shared/WidgetCommand.h"
#include "Shared/WidgetSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class AudioLibrary;
class AudioMixer;
class Catalog;
class QFileSystemWatcher;
class WallpaperService;
class WidgetAudio;

namespace Platform {
class Clock;
class ClockTimer;
class WidgetCenter;
} // namespace Platform

// The application's side of the desktop widget. It keeps "widget.json" and
// "widget-thumb.jpg" of the shared container true to what the application
// shows and plays, about a second after each change, and tells the widget to
// draw again after each save; it performs the commands the widget drops in
// the folder "widget-commands", one after another, writing the snapshot
// after each. At start it deletes the files of the widget's earlier layout.
// Lives on the main thread for the whole run.
class WidgetBridge : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settleDelay{1000};
    static constexpr int thumbPixels = 640;
    static constexpr int thumbQuality = 82;
    // The level at which a widget's sound button adds a sound.
    static constexpr double soundVolume = 0.6;

    // Writes the first snapshot at once. Every collaborator must outlive the bridge.
    WidgetBridge(AudioMixer &mixer, WidgetAudio &audio, AudioLibrary &library, WallpaperService &wallpaper,
                 Catalog &catalog, Platform::WidgetCenter &center, Platform::Clock &clock,
                 QObject *parent = nullptr);
    ~WidgetBridge() override;

    // The snapshot saved last; none before the first successful save.
    const std::optional<WidgetSnapshot> &last() const { return m_last; }
    // The key of the picture last written to "widget-thumb.jpg".
    const std::optional<QString> &lastThumbKey() const { return m_lastThumbKey; }
    // Commands issued before this moment are dropped.
    SharedDate launchedAt() const { return m_launchedAt; }
    bool runningCommands() const { return m_runningCommands; }

    // Sets every field of `snapshot` that comes from the audio engine and the
    // sound library: all but the piece's title, the moment line and `updated`.
    static void fillAudio(WidgetSnapshot &snapshot, AudioMixer &mixer, const WidgetAudio &audio,
                          const AudioLibrary &library);
    // Whether `next` shows the widget nothing that `last` did not: the save
    // time never counts, nor a position or a time left that follows from an
    // unchanged start or end.
    static bool unchanged(const WidgetSnapshot &next, const std::optional<WidgetSnapshot> &last);
    // Performs one widget command on the audio engine. Never fails.
    static QCoro::Task<> perform(WidgetCommand command, AudioMixer &mixer, WidgetAudio &audio);

    // The picture `source` reduced so that its longer side is at most `width`
    // (never enlarged, turned as its orientation says), as JPEG bytes; none
    // when it cannot be read. Any thread.
    static std::optional<QByteArray> encodeJPEG(const QString &source, int width);
    // The same, written over `destination` in one step, on the picture
    // workers; false when nothing was written, which leaves it as it was.
    static QCoro::Task<bool> writeJPEG(QString source, QString destination, int width);
    // Deletes "widget-sounds.json" and every "widget-sound-*.jpg" of the
    // shared container, which the widget's earlier layout used.
    static void purgeLegacySoundImages();

Q_SIGNALS:
    // A snapshot was saved (and the widget asked to draw again).
    void saved();
    // "widget-thumb.jpg" now shows the picture of `lastThumbKey`.
    void thumbWritten();
    // A widget command was performed and the snapshot considered.
    void commandPerformed();

private:
    struct ThumbJob
    {
        QString key;
        Piece piece;
        QUrl still;
    };

    void observe();
    void changed();
    void write();
    void considerThumb(const std::optional<Piece> &posted);
    QCoro::Task<> runThumbs();

    void watchQueue();
    void rearmQueueWatch();
    void scheduleDrain();
    void drainCommands();
    QCoro::Task<> runCommands();

    AudioMixer &m_mixer;
    WidgetAudio &m_audio;
    AudioLibrary &m_library;
    WallpaperService &m_wallpaper;
    Catalog &m_catalog;
    Platform::WidgetCenter &m_center;
    Platform::Clock &m_clock;

    Platform::ClockTimer *m_settle = nullptr;
    std::optional<WidgetSnapshot> m_last;
    std::optional<QString> m_lastThumbKey;
    // the picture wanted now, and whether the one encoding at a time runs
    std::optional<ThumbJob> m_thumbWanted;
    bool m_thumbRunning = false;
    // the last picture could not be made: the next write tries again
    bool m_thumbRetry = false;
    SharedDate m_launchedAt;

    QString m_queueFolder;
    QFileSystemWatcher *m_queueWatch = nullptr;
    bool m_drainPending = false;
    QList<WidgetCommand> m_queued;
    bool m_runningCommands = false;
};
