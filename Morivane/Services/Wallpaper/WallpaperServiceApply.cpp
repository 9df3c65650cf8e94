/*
 * Carries a pose from the request to the desktop. `apply` first fetches the files the picture
 * needs, then queues `performApply` on the serial chain, where the file is chosen, set on the
 * displays, recorded in the states and saved. A missing loop is downloaded only after the still is
 * up, and the files for the next change of moment follow in the background. The steps are
 * coroutines on shared engine state, so after a wait they check that the engine still exists
 * before touching it. The applying ID and the phase are set along the way and cleared on both
 * success and failure.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Log.h"
#include "Services/System/NotificationService.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/DesktopTryOn.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Sky/WeatherService.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>

namespace {

// False for remote addresses and for directories, so a true answer means a regular file on this
// machine.
bool fileExists(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

std::optional<double> latitudeOf(const std::optional<Coordinate> &c)
{
    return c ? std::optional(c->latitude) : std::nullopt;
}

std::optional<double> longitudeOf(const std::optional<Coordinate> &c)
{
    return c ? std::optional(c->longitude) : std::nullopt;
}

// Turns a task with an answer into one without, the form a job on the chain has. The answer goes
// to shared storage that both the job and the waiting `apply` hold, so neither depends on the
// other living longer.
QCoro::Task<> keepOutcome(QCoro::Task<bool> task, std::shared_ptr<bool> outcome)
{
    *outcome = co_await std::move(task);
}

} // namespace

QCoro::Task<bool> WallpaperService::apply(Piece piece, QList<Platform::DisplayInfo> screens, Downloader *downloader,
                                          bool byUser)
{
    // Starts as false, so a job that never gets to write its outcome reads as not posed.
    auto posed = std::make_shared<bool>(false);
    QPointer<Downloader> given(downloader);
    // The files of the picture are fetched before the pose takes its turn
    // on the chain: a slow server then holds up this pose alone, and a scene
    // already on disk poses meanwhile. The job fetches whatever is still
    // missing when it runs (the sky may have changed). While no other pose
    // runs, this one shows its download.
    if (given) {
        const auto early = filesBeforePicture(piece);
        if (given->bytesMissing(early) > 0) {
            QPointer<WallpaperService> self(this);
            // Taken before the wait: when another pose holds the chain, the applying ID and the
            // phase belong to that pose and are left alone.
            const bool shown = !m_queue.isBusy();
            if (shown) {
                setApplyingPieceID(piece.id);
                setApplyPhase(ApplyPhase::downloading());
            }
            auto ensuring = given->ensure(early);
            const auto failure = co_await std::move(ensuring);
            if (!self)
                co_return false;
            if (failure) {
                post(Notice::Kind::error, failure->message());
                // During the download another pose may have started and set its own ID. The
                // display is cleared only while the chain is idle and the ID is still this
                // piece's.
                if (!m_queue.isBusy() && m_applyingPieceID == piece.id) {
                    setApplyingPieceID(std::nullopt);
                    setApplyPhase(std::nullopt);
                }
                co_return false;
            }
        }
    }
    // A job reads the engine's state when it runs, after every earlier change.
    SerialQueue::Job job = [this, piece, screens, given, byUser, posed] {
        return keepOutcome(performApply(piece, screens, given, byUser), posed);
    };
    // The wait ends when the job has run, so `posed` holds its final value on the next line.
    auto queued = enqueue(std::move(job));
    co_await std::move(queued);
    co_return *posed;
}

QCoro::Task<std::optional<WallpaperService::RandomPose>> WallpaperService::applyRandom()
{
    QList<Piece> candidates;
    for (const auto &piece : m_catalog.pieces()) {
        // With no current piece the comparison with an empty optional is true for every ID, so the
        // whole catalogue is eligible.
        if (piece.id != m_currentPieceID)
            candidates.append(piece);
    }
    if (candidates.isEmpty())
        co_return std::nullopt;
    // The upper bound is exclusive: with 5 candidates the index runs from 0 to 4. The empty list
    // was turned away above, so the bound is at least 1.
    const auto piece = candidates.at(int(QRandomGenerator::global()->bounded(qint64(candidates.size()))));
    auto applying = apply(piece, connectedDisplays(), &m_catalog.downloader(), true);
    const bool posed = co_await std::move(applying);
    co_return RandomPose{piece, posed};
}

// Ends a pose with an error notice and no applying state. It returns false so that `performApply`
// can report and leave in one statement.
bool WallpaperService::applyFailed(const QString &message)
{
    post(Notice::Kind::error, message);
    setApplyingPieceID(std::nullopt);
    setApplyPhase(std::nullopt);
    return false;
}

// Runs as a job on the chain, so poses do not interleave their desktop changes. The parameters are
// taken by value because they must survive the waits, and the downloader is a guarded pointer
// because it may be destroyed during one of them.
QCoro::Task<bool> WallpaperService::performApply(Piece piece, QList<Platform::DisplayInfo> screens,
                                                 QPointer<Downloader> downloader, bool byUser)
{
    QPointer<WallpaperService> self(this);
    const bool withDownloader = !downloader.isNull();
    setApplyingPieceID(piece.id);
    setNotice(std::nullopt);

    // A pose by the user ends a running try-on and may drop the forced sky. This comes before the
    // sky is read below, so the files are chosen for the sky that will really be in force.
    if (byUser) {
        if (m_tryOn && m_tryOn->isActive())
            m_tryOn->cancelForManualApply(piece.id);
        // the user's forced sky belongs to the scene it was forced on
        if (m_currentPieceID != piece.id && m_weather->override()) {
            m_weather->setOverride(std::nullopt);
            m_weather->setSeasonOverride(std::nullopt);
            m_weather->setPositionOverride(std::nullopt);
        }
    }

    const auto sky = m_weather->effective();
    const auto season = m_weather->season();
    const auto position = m_weather->positionName();
    const auto loop = effectiveLoop(piece);

    bool longDownload = false;
    if (withDownloader) {
        m_downloader = downloader;
        // `required` includes the loop and `fetchNow` leaves it out. The total is measured before
        // anything is fetched, since afterwards the missing bytes would be gone: a 30 MB still and
        // a 180 MB loop, both missing, make 210 MB and count as a long download.
        const auto required = piece.requiredFiles(sky.weather, sky.moment, season, position);
        const auto fetchNow = filesBeforePicture(piece);
        const auto totalMissing = downloader->bytesMissing(required);
        if (downloader->bytesMissing(fetchNow) > 0) {
            setApplyPhase(ApplyPhase::downloading());
            auto ensuring = downloader->ensure(fetchNow);
            const auto failure = co_await std::move(ensuring);
            if (!self)
                co_return false;
            if (failure)
                co_return applyFailed(failure->message());
        }
        longDownload = totalMissing > kLongDownloadBytes;
    }

    setApplyPhase(ApplyPhase::preparing());
    auto choosing = desktopFile(piece);
    const auto choice = co_await std::move(choosing);
    if (!self)
        co_return false;
    if (const auto *error = std::get_if<QString>(&choice))
        co_return applyFailed(*error);
    const auto file = std::get<QUrl>(choice);

    // Must come before `set`: once the engine's own picture is on a display, the user's earlier
    // one can no longer be read from it.
    auto remembering = rememberPreviousDesktop(screens);
    co_await std::move(remembering);
    if (!self)
        co_return false;
    auto setting = set(file, screens);
    const auto setError = co_await std::move(setting);
    if (!self)
        co_return false;
    if (setError)
        co_return applyFailed(setError->message);

    // The state names a loop only when its file is already on disk; otherwise it is filled in
    // after the download further down.
    const auto loopOnDisk = loop && fileExists(*loop) ? loop : std::nullopt;
    QStringList targetIDs;
    for (const auto &display : std::as_const(screens)) {
        targetIDs.append(identifier(display));
        // Written straight into the hash rather than through `setState`, so that several displays
        // bring a single signal after the loop.
        m_states.insert(targetIDs.last(), ScreenState{piece.id, file, loopOnDisk});
    }
    Q_EMIT statesChanged();

    // The current scene is the one on the main display.
    const auto connected = connectedDisplays();
    // The first connected display counts as the main one. A pose on a second display alone changes
    // that display's state but not the current piece or the user's count; with no display
    // connected, the piece becomes current anyway.
    if (connected.isEmpty() || targetIDs.contains(identifier(connected.first()))) {
        setCurrentPiece(piece);
        setCurrentPieceID(piece.id);
        if (byUser)
            setUserApplies(m_userApplies + 1);
    }
    remember(piece);
    persist();
    refreshVideo();

    if (withDownloader && downloader) {
        // The still is already posed and saved here, so a failing download brings an error notice
        // but does not take the picture back.
        if (loop && !fileExists(*loop) && downloader->isRemote(*loop)) {
            setApplyPhase(ApplyPhase::downloading());
            auto ensuring = downloader->ensure({*loop});
            const auto failure = co_await std::move(ensuring);
            if (!self)
                co_return false;
            if (failure)
                co_return applyFailed(failure->message());
            // only the displays that still show this scene get its loop
            for (const auto &key : std::as_const(targetIDs)) {
                // The states may have changed during the download: a display whose entry is gone
                // or names another piece is skipped.
                const auto state = m_states.find(key);
                if (state != m_states.end() && state->pieceID == piece.id)
                    state->loopURL = loop;
            }
            Q_EMIT statesChanged();
            persist();
            refreshVideo();
        }
        if (downloader && (piece.isLiving() || piece.hasSeries())) {
            const auto place = m_weather->coordinate();
            const auto next = piece.nextTransitionFiles(sky.weather, season, latitudeOf(place), longitudeOf(place),
                                                        m_clock.now());
            // Not awaited on purpose: a QCoro task starts at once and runs on when its handle is
            // dropped, so the pose ends without waiting for these files. `prefetch` is static and
            // does not touch the engine.
            if (!next.isEmpty())
                prefetch(downloader, next);
        }
    }

    // One display posed out of one connected counts as everywhere, while one out of two gives a
    // notice with that display's name.
    const bool everywhere = screens.size() == connected.size() || screens.size() >= 2;
    const QString place = everywhere ? tr("sur le bureau et l'écran de verrouillage")
                                     : tr("sur %1").arg(screens.isEmpty() ? QString() : screens.first().name);
    // Both arguments go in with one call, so a "%1" inside a title is not taken for a placeholder.
    post(Notice::Kind::info, tr("Posé %1 : %2.").arg(place, piece.title));

    // The notification is for a user who has looked away during a long download; with a gallery
    // window visible, the notice is enough.
    if (longDownload && !galleryWindowShown() && m_notifications) {
        auto notifying = m_notifications->post(NotificationService::Kind::DownloadDone, tr("Téléchargement terminé"),
                                               tr("%1 est posée.").arg(piece.title));
        co_await std::move(notifying);
        if (!self)
            co_return true;
    }
    setApplyingPieceID(std::nullopt);
    setApplyPhase(std::nullopt);
    co_return true;
}

// Both `apply` and `performApply` call this, and each call reads the sky anew. A change of sky
// while a pose waits its turn can therefore give a different list the second time.
QList<QUrl> WallpaperService::filesBeforePicture(const Piece &piece) const
{
    const auto sky = m_weather->effective();
    const auto loop = effectiveLoop(piece);
    auto files = piece.requiredFiles(sky.weather, sky.moment, m_weather->season(), m_weather->positionName());
    // the loop comes after the still is on the desktop
    files.removeIf([&loop](const QUrl &file) { return file == loop; });
    return files;
}

QCoro::Task<> WallpaperService::prefetch(QPointer<Downloader> downloader, QList<QUrl> files)
{
    // What the scene needs at its next change of moment; a failure waits for that change.
    if (!downloader)
        co_return;
    auto ensuring = downloader->ensure(std::move(files));
    co_await std::move(ensuring);
}

bool WallpaperService::galleryWindowShown() const
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return window->isVisible() && window->objectName().startsWith(QStringLiteral("gallery"));
    });
}

// Prefers the still for the present moment when it is on disk. Failing that, a series has its
// image built, and a piece without a series falls back to its plain still. The answer holds either
// a file or the message to show.
QCoro::Task<WallpaperService::FileChoice> WallpaperService::desktopFile(Piece piece)
{
    if (piece.isLiving() || piece.hasSeries()) {
        const auto candidate = piece.activeStillURL(*m_weather, std::nullopt, m_clock.now());
        if (fileExists(candidate))
            co_return candidate;
        if (piece.hasSeries()) {
            auto building = seriesHEIC(piece);
            const auto result = co_await std::move(building);
            if (const auto *failure = std::get_if<DynamicHEIC::Failure>(&result))
                co_return failure->message();
            co_return std::get<QUrl>(result);
        }
    }
    co_return piece.still;
}

QCoro::Task<DynamicHEIC::Result> WallpaperService::seriesHEIC(Piece piece)
{
    const auto shown = piece.shownSeason(m_weather->season());
    const bool seasonal = piece.hasSeason(shown);
    const auto place = m_weather->coordinate();
    const auto frames = piece.adjustedMoments(latitudeOf(place), longitudeOf(place), m_clock.now(), shown);
    // A seasonal series gets the season added to its key, so the images of two seasons are kept
    // apart under different names.
    const auto key = seasonal ? piece.key + QLatin1Char('-') + toRaw(shown) : piece.key;
    const auto folder = CacheManager::folder(QStringLiteral("dynamic"));
    if (!folder)
        co_return DynamicHEIC::Failure{DynamicHEIC::Failure::Kind::write, QUrl::fromLocalFile(QStringLiteral("dynamic"))};
    // a file that a display shows is never removed
    QSet<QUrl> keep;
    for (const auto &state : std::as_const(m_states))
        keep.insert(state.url);
    auto building = DynamicHEIC::build(m_platform.heic, key, frames, *folder, keep);
    co_return co_await std::move(building);
}
