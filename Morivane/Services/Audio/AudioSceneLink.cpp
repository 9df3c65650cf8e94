/*
 * Gathers the posted scene and the sky into one key and updates the mixer when that key changes.
 * Signals from the wallpaper, weather, catalogue and audio library all end in `scheduleApply`,
 * which queues a single `apply`. `apply` compares the key with `m_lastKey`, informs the mixer,
 * then sets the title and starts loading the thumbnail. `sceneShown` is emitted once for the title
 * and again when the artwork is settled.
 */
#include "Services/Audio/AudioSceneLink.h"

#include "Foundation/Log.h"
#include "Model/DayMoment.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

AudioSceneLink::AudioSceneLink(AudioMixer &mixer, WallpaperService &wallpaper, Catalog &catalog, QObject *parent)
    : QObject(parent)
    , m_mixer(mixer)
    , m_wallpaper(wallpaper)
    , m_catalog(catalog)
{
    // each announced change asks for one apply; a batch of them in the same
    // turn of the event loop gets one
    connect(&wallpaper, &WallpaperService::currentPieceIDChanged, this, &AudioSceneLink::scheduleApply);
    connect(&wallpaper, &WallpaperService::userAppliesChanged, this, &AudioSceneLink::scheduleApply);
    // The wallpaper service may have no weather service; `apply` then uses fixed defaults for the
    // sky.
    if (auto *sky = wallpaper.weather()) {
        connect(sky, &WeatherService::skyChanged, this, &AudioSceneLink::scheduleApply);
        connect(sky, &WeatherService::isColdChanged, this, &AudioSceneLink::scheduleApply);
    }
    connect(&catalog, &Catalog::piecesChanged, this, &AudioSceneLink::scheduleApply);
    connect(&mixer.library(), &AudioLibrary::soundsChanged, this, &AudioSceneLink::scheduleApply);
    connect(&mixer.library(), &AudioLibrary::musicChanged, this, &AudioSceneLink::scheduleApply);
    apply();
}

void AudioSceneLink::scheduleApply()
{
    // The exchange raises the flag and tells whether it was already up, in which case a queued
    // `apply` will also cover this change.
    if (std::exchange(m_applyDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_applyDue = false;
            apply();
        },
        Qt::QueuedConnection);
}

std::optional<Piece> AudioSceneLink::postedPiece() const
{
    const auto id = m_wallpaper.currentPieceID();
    if (!id)
        return std::nullopt;
    // The catalogue's version of the piece comes first; the wallpaper's own copy serves when the
    // catalogue does not have the id.
    if (auto piece = m_catalog.piece(*id))
        return piece;
    return m_wallpaper.currentPiece();
}

void AudioSceneLink::apply()
{
    const auto piece = postedPiece();
    const WeatherService *sky = m_wallpaper.weather();
    const QString position = sky ? sky->positionName() : QStringLiteral("jour");
    const bool cold = sky && sky->isCold();
    const Weather weather = sky ? sky->effective().weather : Weather::clair;
    const Season season = sky ? sky->season() : Season::printemps;
    const DayMoment moment = dayMomentFromPosition(position);

    const int userApplies = m_wallpaper.userApplies();
    // Replaced before the key test without losing a user's pose: the count is part of the key, so
    // an unchanged key means an unchanged count.
    const int userAppliesBefore = std::exchange(m_lastUserApplies, userApplies);

    // The count makes the key differ even when the user poses the same scene again. Of the sounds
    // and the music only the sizes count, so a change that keeps both sizes leaves the key as it
    // was.
    const QString key = QStringList{QString::number(userApplies),
                                    piece ? piece->id : QStringLiteral("-"),
                                    toRaw(weather),
                                    toRaw(moment),
                                    position,
                                    toRaw(season),
                                    cold ? QStringLiteral("true") : QStringLiteral("false"),
                                    QString::number(m_mixer.library().sounds().size()),
                                    QString::number(m_mixer.library().music().size())}
                            .join(QLatin1Char('/'));
    if (key == m_lastKey)
        return;
    m_lastKey = key;
    qCDebug(lcSon, "scène : %s", qUtf8Printable(key));

    const auto temperature = sky && sky->celsius() ? sky->temperatureText() : std::nullopt;
    // The last argument tells whether the user posed a scene since the previous `apply`: a count
    // going from 3 to 4 gives true, a mere change of weather gives false.
    m_mixer.updateScene(piece, weather, moment, position, season, cold, temperature, userApplies != userAppliesBefore);

    // Must be set before `loadArtwork` runs, which compares it with its own piece to notice that
    // it has become outdated.
    m_shownSceneID = piece ? std::optional(piece->id) : std::nullopt;
    m_subtitle = piece ? piece->title : kNoScene.toString();
    Q_EMIT sceneShown();
    if (piece)
        loadArtwork(*piece);
}

// The piece is taken by value because the coroutine still needs it after its suspensions, when the
// caller's copy may be gone.
QCoro::Task<> AudioSceneLink::loadArtwork(Piece piece)
{
    // The link may be destroyed while a step is awaited, so this pointer is tested after each
    // `co_await` before a member is touched.
    QPointer<AudioSceneLink> self(this);
    auto finding = Thumbnails::url(piece, std::nullopt, &m_catalog.downloader());
    const auto file = co_await std::move(finding);
    if (!self || !file)
        co_return;
    // The image is decoded on the pool merely to learn whether it can be read. The lambda captures
    // the path alone, so it does not depend on the link being alive.
    auto reading = Platform::runOn(WorkerPool::images(), [path = file->toLocalFile()] {
        QImageReader reader(path);
        return !reader.read().isNull();
    });
    const bool readable = co_await std::move(reading);
    // a slower load for a scene posted before must not cover the present one
    if (!self || m_shownSceneID != piece.id)
        co_return;
    m_artwork = readable ? *file : QUrl();
    Q_EMIT sceneShown();
}
