#pragma once

#include "Model/Piece.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Wallpaper/DesktopTryOn.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

#include "Services/Catalog/Downloader.h"

namespace Platform {
class Clock;
class ClockTimer;
class OtherWindows;
}

// The windows of Morivane itself that a try-on moves: the gallery goes to
// the task bar and comes back, the try-on bar shows and goes.
class DesktopPreviewWindows
{
public:
    virtual ~DesktopPreviewWindows() = default;

    // Minimises every gallery window in sight.
    virtual void minimizeGallery() = 0;
    // Brings the first gallery window back in front and gives it the focus;
    // nothing without a gallery window.
    virtual void raiseGallery() = 0;
    virtual void showBar() = 0;
    virtual void hideBar() = 0;
};

// The 60-second try-on of a scene on the real desktop: poses it on every
// display, puts the gallery and the other programs' windows out of sight,
// shows the try-on bar and counts down; then puts the former desktop back
// (the user's "Revenir", the end of the countdown, quitting), keeps the
// scene ("Garder ce fond"), or gives way to a scene the user poses. One per
// application; main thread.
class DesktopPreview : public QObject, public DesktopTryOn
{
    Q_OBJECT
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY changed)
    Q_PROPERTY(QString pieceID READ pieceIDText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(AudioMixer *mixer READ mixer NOTIFY changed)
    // the tried scene's small picture, once found
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY thumbnailChanged)

public:
    static constexpr int kSeconds = 60;
    static constexpr std::chrono::milliseconds kTick{1000};
    // The gallery is asked to the front once more this long after it came back.
    static constexpr std::chrono::milliseconds kRaiseAgain{400};

    // `others` may be none: the other programs' windows then stay as they are.
    DesktopPreview(Platform::Clock &clock, Platform::OtherWindows *others, QObject *parent = nullptr);
    ~DesktopPreview() override;

    // The controller whose try-on is in progress, none when idle.
    static DesktopPreview *active();

    void setMixer(AudioMixer *mixer);
    AudioMixer *mixer() const { return m_mixer; }
    // The interface's gallery and bar; none until the interface is up.
    void setWindows(DesktopPreviewWindows *windows) { m_windows = windows; }

    bool isPreviewing() const { return m_piece.has_value(); }
    bool isActive() const override { return isPreviewing(); }
    const std::optional<Piece> &piece() const { return m_piece; }
    QString pieceIDText() const { return m_piece ? m_piece->id : QString(); }
    QString title() const { return m_piece ? m_piece->title : QString(); }
    int secondsLeft() const { return m_secondsLeft; }
    int total() const { return kSeconds; }
    Downloader *downloader() const { return m_downloader; }
    QUrl thumbnail() const { return m_thumbnail; }
    // The bar shows: the try-on's pose has ended well.
    bool isShown() const { return m_shown; }

    // Tries `piece` on every display; returns once the bar shows or the
    // try-on was dropped (a failed pose: the engine says why).
    QCoro::Task<> start(Piece piece, WallpaperService *wallpaper, Downloader *downloader);
    // Puts the former desktop and sound back; `userInitiated` also brings
    // the gallery back.
    QCoro::Task<> revert(bool userInitiated);
    // The same, for the bar's button and the shortcut: nobody waits.
    Q_INVOKABLE void revertByUser();
    // The bar's sound button: pauses the mixer for the user, or plays it.
    Q_INVOKABLE void toggleAmbiance();
    // Keeps the tried scene; nothing when no try-on runs.
    Q_INVOKABLE void keep();
    void cancelForManualApply(const QString &pieceID) override;
    // Quitting: the revert to wait for, none when no try-on runs.
    std::optional<QCoro::Task<>> revertBeforeQuit();

Q_SIGNALS:
    void changed();
    void secondsLeftChanged();
    void thumbnailChanged();

private:
    void end(bool endMixerPreview, bool restoreFocus);
    void show();
    void startCountdown();
    void tick();
    void hideWindows();
    void showOtherWindows();
    void showGallery();
    void setSecondsLeft(int seconds);
    void setThumbnail(const QUrl &file);
    QCoro::Task<> loadThumbnail(Piece piece, quint64 generation);

    Platform::Clock &m_clock;
    Platform::OtherWindows *m_others;
    DesktopPreviewWindows *m_windows = nullptr;
    QPointer<AudioMixer> m_mixer;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Downloader> m_downloader;
    std::optional<Piece> m_piece;
    std::optional<WallpaperService::Snapshot> m_snapshot;
    int m_secondsLeft = 0;
    bool m_shown = false;
    // each start takes a number: a start whose pose returns late leaves a newer try-on alone
    quint64 m_generation = 0;
    Platform::ClockTimer *m_countdown = nullptr;
    Platform::ClockTimer *m_raiseAgain = nullptr;
    QList<quint32> m_hiddenWindows;
    QUrl m_thumbnail;
};
