#pragma once

#include "Shared/SaverSnapshot.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace Platform {
class Clock;
class ClockTimer;
class PowerSource;
class VideoLooper;
class VideoLoopers;
} // namespace Platform

// What the screen saver draws on: a still that fades in, and a loop above it.
class SaverSurface
{
public:
    virtual ~SaverSurface() = default;
    // Shows `image` filling the surface, fading from what showed before over `fade`.
    virtual void showStill(const QImage &image) = 0;
    // Black, at once.
    virtual void clearStill() = 0;
    // Shows the frames of `looper` over the still; none hides the loop.
    virtual void showLoop(Platform::VideoLooper *looper) = 0;
};

// The screen saver's rules: every 2 s while it runs it reads the saver state
// the application wrote, fades to a new still when the revision or the still
// changes, and keeps, rebuilds or drops the loop by the state's settings and
// the power supply. Pictures decode off the main thread, the last request
// winning. It reads only regular files directly inside the saver's folder or
// the shared container, and never writes.
class SaverController : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxStillPixels = 3840;
    static constexpr std::chrono::milliseconds pollInterval{2000};

    struct Folders
    {
        QString shared;                   // the saver's folder
        std::optional<QString> container; // the shared container, when there is one

        // The folders of this process and user.
        static Folders standard();
    };

    SaverController(SaverSurface &surface, Platform::VideoLoopers &loopers, Platform::PowerSource &power,
                    Platform::Clock &clock, Folders folders, QObject *parent = nullptr);
    ~SaverController() override;

    // The first read, before anything animates: a wanted loop is loaded, paused.
    void setUp();
    // The window shows: the loop plays, the state is read every 2 s.
    void startAnimation();
    // The loop is unloaded and forgotten; the still stays.
    void stopAnimation();
    // The window left the screen: the loop is unloaded, the still cleared and
    // both forgotten, so that the next read puts them back.
    void windowLost();
    // One poll.
    void reloadFromSnapshot();

    bool isAnimating() const { return m_animating; }
    qint64 currentRevision() const { return m_currentRevision; }
    const std::optional<QString> &currentStillPath() const { return m_currentStillPath; }
    const std::optional<QString> &currentLoopPath() const { return m_currentLoopPath; }
    Platform::VideoLooper *looper() const { return m_looper.get(); }

    // The picture of the file, its longest side bounded to `maxPixels`,
    // turned as it says; a null image when it cannot be decoded so, or takes
    // more memory than a bounded picture may. Any thread.
    static QImage downsampledImage(const QString &path, int maxPixels);
    // On battery with the first source below 21 %, or in power-saver mode;
    // a missing fact counts as not low.
    static bool isLowBattery(Platform::PowerSource &power);
    // Whether `path` names a regular file (not a link, a pipe or a device)
    // directly inside one of `folders`.
    static bool isMediaFile(const QString &path, const Folders &folders);

Q_SIGNALS:
    // A still was decoded and handed to the surface, or found undecodable (for the tests).
    void stillSettled(const QString &path, bool shown);

private:
    void decodeStill(const QString &path);
    void unloadLoop();

    SaverSurface &m_surface;
    Platform::VideoLoopers &m_loopers;
    Platform::PowerSource &m_power;
    Folders m_folders;
    Platform::ClockTimer *m_poll = nullptr;
    std::unique_ptr<Platform::VideoLooper> m_looper;
    std::optional<QString> m_currentLoopPath;
    std::optional<QString> m_currentStillPath;
    qint64 m_currentRevision = -1;
    bool m_animating = false;
    quint64 m_stillGeneration = 0;
};
