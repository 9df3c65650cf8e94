/*
 * Drives a try-on whose state is m_piece, set while one runs, and m_snapshot, the desktop to go
 * back to. start() takes the snapshot and poses the piece, and only a successful pose hides
 * windows, shows the bar and starts the countdown. revert(), keep() and cancelForManualApply()
 * leave through end(), which clears the state. m_generation tells a coroutine resuming from a wait
 * whether its try-on is still the current one.
 */
#include "DesktopPreview.h"

#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"

#include "Platform/Clock.h"
#include "Platform/OtherWindows.h"

namespace {
QPointer<DesktopPreview> s_active;
}

DesktopPreview::DesktopPreview(Platform::Clock &clock, Platform::OtherWindows *others, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_others(others)
{
    m_countdown = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_countdown, &Platform::ClockTimer::timeout, this, &DesktopPreview::tick);
    m_raiseAgain = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_raiseAgain, &Platform::ClockTimer::timeout, this, [this] {
        if (m_windows)
            m_windows->raiseGallery();
    });
}

DesktopPreview::~DesktopPreview()
{
    // Cleared here, before the QObject part goes, so that active() does not hand out an object
    // being destroyed.
    if (s_active == this)
        s_active = nullptr;
}

DesktopPreview *DesktopPreview::active()
{
    return s_active;
}

void DesktopPreview::setMixer(AudioMixer *mixer)
{
    if (mixer == m_mixer)
        return;
    m_mixer = mixer;
    Q_EMIT changed();
}

QCoro::Task<> DesktopPreview::start(Piece piece, WallpaperService *wallpaper, Downloader *downloader)
{
    if (!wallpaper)
        co_return;
    QPointer<DesktopPreview> self(this);
    QPointer<WallpaperService> engine(wallpaper);
    // A running try-on is reverted first; otherwise the snapshot below would hold the tried scene
    // and not the user's desktop.
    if (isPreviewing()) {
        auto reverting = revert(true);
        co_await std::move(reverting);
        if (!self || !engine)
            co_return;
    }
    // the revert of a try-on before brings the gallery back a second time
    // later: this one is to stay out of sight
    m_raiseAgain->stop();
    const quint64 generation = ++m_generation;
    m_wallpaper = engine;
    m_downloader = downloader;
    // Taken before apply() changes the desktop, as revert() restores from it.
    m_snapshot = engine->snapshot();
    if (m_mixer)
        m_mixer->desktopPreviewBegins();
    m_piece = piece;
    s_active = this;
    Q_EMIT changed();

    auto posing = engine->apply(piece, engine->connectedDisplays(), downloader, false);
    co_await std::move(posing);
    if (!self)
        co_return;
    if (generation != m_generation)
        co_return; // a newer try-on owns the state now
    // The engine must report this piece as current: the end of apply() alone does not prove that
    // the pose succeeded.
    if (m_piece && m_piece->id == piece.id && engine && engine->currentPieceID() == piece.id) {
        hideWindows();
        engine->clearNotice();
        show();
        startCountdown();
        loadThumbnail(piece, generation); // runs on by itself
        co_return;
    }
    // the pose failed or gave way: the engine's own notice says so
    m_piece.reset();
    m_snapshot.reset();
    if (s_active == this)
        s_active = nullptr;
    Q_EMIT changed();
}

QCoro::Task<> DesktopPreview::revert(bool userInitiated)
{
    QPointer<DesktopPreview> self(this);
    QPointer<WallpaperService> engine(m_wallpaper);
    // Nothing can be restored, yet end() must still clear the state and close the mixer's preview.
    if (!engine || !m_snapshot) {
        end(true, userInitiated);
        co_return;
    }
    // everything the restore needs is taken before the ending clears it
    const WallpaperService::Snapshot snapshot = *m_snapshot;
    const std::optional<QString> title = m_piece ? std::optional(m_piece->title) : std::nullopt;
    QPointer<AudioMixer> mixer(m_mixer);
    std::optional<AudioMixer::BeforeDesktopPreview> before;
    if (mixer)
        before = mixer->desktopPreviewEnds();
    // False because the mixer's preview was ended just above, where its former state was kept for
    // the restore below.
    end(false, userInitiated);

    auto restoring = engine->restore(snapshot);
    co_await std::move(restoring);
    // The mixer may have gone during the wait, so its pointer is tested again.
    if (mixer)
        mixer->restore(before);
    if (title && engine)
        engine->post(Notice::Kind::info, tr("Aperçu terminé : %1 n'a pas été gardée.").arg(*title));
    Q_UNUSED(self);
}

void DesktopPreview::revertByUser()
{
    revert(true); // runs on by itself
}

void DesktopPreview::toggleAmbiance()
{
    if (!m_mixer)
        return;
    if (m_mixer->isPlaying())
        m_mixer->pause(PauseReason::user);
    else
        m_mixer->play();
}

void DesktopPreview::keep()
{
    if (!isPreviewing())
        return;
    // Copied now because end() clears m_piece. m_wallpaper survives end() and is used after it.
    const QString title = m_piece->title;
    end(true, true);
    if (m_wallpaper) {
        m_wallpaper->storeTriedScene();
        m_wallpaper->post(Notice::Kind::info, tr("Gardé : %1.").arg(title));
    }
}

void DesktopPreview::cancelForManualApply(const QString &pieceID)
{
    // A pose of the tried piece itself leaves the try-on running.
    if (!isPreviewing() || m_piece->id == pieceID)
        return;
    // The snapshot is dropped without a restore, since the user's scene takes over, and the
    // gallery is not raised.
    end(true, false);
    // the tried scene stays stored should the user's pose fail
    if (m_wallpaper)
        m_wallpaper->storeTriedScene();
}

std::optional<QCoro::Task<>> DesktopPreview::revertBeforeQuit()
{
    if (!isPreviewing())
        return std::nullopt;
    return revert(true);
}

void DesktopPreview::end(bool endMixerPreview, bool restoreFocus)
{
    m_countdown->stop();
    if (m_shown && m_windows)
        m_windows->hideBar();
    m_shown = false;
    // a start still posing gives way
    ++m_generation;
    m_piece.reset();
    m_snapshot.reset();
    if (endMixerPreview && m_mixer)
        m_mixer->desktopPreviewEnds();
    setSecondsLeft(0);
    setThumbnail(QUrl());
    if (s_active == this)
        s_active = nullptr;
    Q_EMIT changed();
    // The other windows return before the gallery is raised, so that it ends up in front of them.
    showOtherWindows();
    if (restoreFocus)
        showGallery();
}

void DesktopPreview::show()
{
    m_shown = true;
    if (m_windows)
        m_windows->showBar();
}

void DesktopPreview::startCountdown()
{
    setSecondsLeft(kSeconds);
    m_countdown->start(kTick);
}

void DesktopPreview::tick()
{
    if (!isPreviewing())
        return;
    // Counting from 60, the sixtieth tick reaches 0 and reverts, without bringing the gallery
    // back.
    setSecondsLeft(m_secondsLeft - 1);
    if (m_secondsLeft <= 0) {
        revert(false); // runs on by itself
        return;
    }
    // each second counts from the end of the previous one
    m_countdown->start(kTick);
}

void DesktopPreview::hideWindows()
{
    // A pending second raise would bring the gallery back just after it was minimised.
    m_raiseAgain->stop();
    if (m_windows)
        m_windows->minimizeGallery();
    if (m_others)
        m_hiddenWindows = m_others->hide();
}

void DesktopPreview::showOtherWindows()
{
    // Emptied before use, so a second call shows nothing twice.
    const QList<quint32> hidden = std::exchange(m_hiddenWindows, {});
    if (m_others && !hidden.isEmpty())
        m_others->show(hidden);
}

void DesktopPreview::showGallery()
{
    if (!m_windows)
        return;
    m_windows->raiseGallery();
    // some window managers give the focus back only once the window has settled
    m_raiseAgain->start(kRaiseAgain);
}

// Takes the piece by value because the coroutine outlives the call that started it.
QCoro::Task<> DesktopPreview::loadThumbnail(Piece piece, quint64 generation)
{
    QPointer<DesktopPreview> self(this);
    auto finding = Thumbnails::url(piece, std::nullopt, m_downloader);
    const auto file = co_await std::move(finding);
    // A late result must not land on a newer or ended try-on; when no picture is found the
    // thumbnail is empty.
    if (self && generation == m_generation)
        setThumbnail(file.value_or(QUrl()));
}

void DesktopPreview::setThumbnail(const QUrl &file)
{
    if (file == m_thumbnail)
        return;
    m_thumbnail = file;
    Q_EMIT thumbnailChanged();
}

void DesktopPreview::setSecondsLeft(int seconds)
{
    if (seconds == m_secondsLeft)
        return;
    m_secondsLeft = seconds;
    Q_EMIT secondsLeftChanged();
}
