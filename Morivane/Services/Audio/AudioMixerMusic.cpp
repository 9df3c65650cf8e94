/*
 * Chooses the music tracks and plays them one after another on two decks with a cross-fade.
 * startStyle picks the opening track, startMusic opens it through openMusic and puts it on deck 0,
 * and a ticker then calls tickMusic, which sets the volumes, opens the next track and swaps the
 * decks. Positions are counted in output samples on the active deck. m_musicGeneration goes up
 * when the music is started or stopped for good, and code resuming after a wait compares it to
 * learn whether newer music has taken over.
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Log.h"
#include "Model/SceneRules.h"
#include "Platform/Clock.h"
#include "Platform/AudioFile.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioStream.h"
#include "Services/Audio/MixerTask.h"
#include "Services/Audio/PlayerNode.h"
#include "Services/Audio/SoundVault.h"
#include "Services/Catalog/Downloader.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

QList<MusicTrack> tracksNamed(const QList<QString> &ids, const QList<MusicTrack> &catalogue)
{
    QList<MusicTrack> tracks;
    // Keeps the order of the ids and skips those the catalogue does not have.
    for (const auto &id : ids) {
        const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const MusicTrack &t) { return t.id == id; });
        if (it != catalogue.end())
            tracks.append(*it);
    }
    return tracks;
}

QList<QString> declaredIDs(const Piece *piece, DayMoment moment)
{
    if (!piece || !piece->ambiance)
        return {};
    return piece->ambiance->tracks(moment);
}

} // namespace

QList<MusicTrack> AudioMixer::declaredOrFamilyPool(DayMoment moment) const
{
    const auto style = current().style;
    if (!style)
        return {};
    const auto declared = tracksNamed(declaredIDs(leadPiece(), moment), m_library.music());
    // The declared tracks replace the family here, whereas musicPool adds the family after them.
    return declared.isEmpty() ? m_library.music(*style) : declared;
}

QList<MusicTrack> AudioMixer::musicPool(DayMoment moment) const
{
    const auto style = current().style;
    if (!style)
        return {};
    const auto family = m_library.music(*style);
    // without a piece, the tracks the ambiance was made with stand for the
    // ones a piece would declare
    const auto declared = tracksNamed(leadPiece() ? declaredIDs(leadPiece(), moment) : current().tracks,
                                      m_library.music());
    if (declared.isEmpty())
        return family;
    // Family tracks that the other moment declares go last. With a declared, b declared for the
    // other moment and a family of a, b, c, the pool is a, c, b. Without a piece this list is
    // empty.
    const auto opposite = declaredIDs(leadPiece(), moment == DayMoment::nuit ? DayMoment::jour : DayMoment::nuit);
    const auto isDeclared = [&](const MusicTrack &t) {
        return std::any_of(declared.begin(), declared.end(), [&](const MusicTrack &d) { return d.id == t.id; });
    };
    QList<MusicTrack> pool = declared;
    for (const auto &t : family)
        if (!isDeclared(t) && !opposite.contains(t.id))
            pool.append(t);
    for (const auto &t : family)
        if (!isDeclared(t) && opposite.contains(t.id))
            pool.append(t);
    return pool;
}

QList<QString> AudioMixer::heardTracks() const
{
    const auto style = current().style;
    if (!style)
        return {};
    QList<QString> heard;
    for (const auto &t : musicPool(m_moment))
        heard.append(t.id);
    // A track still being opened counts as heard, and one outside the pool goes first so that it
    // is not lost from a saved ambiance.
    const auto playing = m_nowPlaying ? m_nowPlaying : m_pendingTrack;
    if (playing && !heard.contains(playing->id))
        heard.prepend(playing->id);
    QList<QString> family;
    for (const auto &t : m_library.music(*style))
        family.append(t.id);
    // A list equal to the family is stored as empty, which musicPool already reads as the whole
    // family.
    return heard == family ? QList<QString>() : heard;
}

std::optional<MusicTrack> AudioMixer::neighbour(const std::optional<MusicTrack> &track, int step) const
{
    const auto pool = musicPool(m_moment);
    // A track can play outside every pool: a recipe's lead of another style,
    // or a piece's own track once the ambiance was saved and lost its piece.
    // With nothing to chain to, it goes on rather than running out in silence.
    if (pool.isEmpty())
        return track;
    const qsizetype n = pool.size();
    qsizetype i = -1;
    if (track) {
        for (qsizetype k = 0; k < n; ++k)
            if (pool[k].id == track->id) {
                i = k;
                break;
            }
    }
    // No track, or one outside the pool, leads to the first of the pool.
    if (i < 0)
        return pool.first();
    // In C++ the remainder of a negative number is negative, hence the added n: from index 0 of 3
    // with step -1, -1 becomes 2, the last track.
    return pool[((i + step) % n + n) % n];
}

namespace {
// Output samples per second, used to turn deck positions into seconds and back.
constexpr double R = AudioMixer::musicFormat.sampleRate;
// The largest count an unsigned 32-bit integer holds; openMusic caps with it the frames of a track
// started past its beginning.
constexpr qint64 kMaxSegment = (qint64(1) << 32) - 1;
} // namespace

QCoro::Task<> AudioMixer::startStyle()
{
    const auto style = current().style;
    if (m_musicOn && style) {
        auto opening = SceneRules::opening(leadPiece(), style, m_library.music(), m_moment);
        // Without a piece, the first track kept with the ambiance takes precedence over the one
        // the rules would open with.
        if (const auto kept = tracksNamed(current().tracks, m_library.music()); !leadPiece() && !kept.isEmpty())
            opening = kept.first();
        auto starting = startMusic(opening, 0, true);
        co_await std::move(starting);
    } else {
        stopMusic(false);
    }
}

QCoro::Task<std::optional<AudioMixer::OpenedMusic>> AudioMixer::openMusic(MusicTrack track, double seconds)
{
    QPointer<AudioMixer> self(this);
    const QString failure = tr("Morceau illisible : %1").arg(track.title);
    if (auto *downloader = m_library.downloader(); downloader && !AudioLibrary::isReady(track.url)) {
        auto ensuring = downloader->ensure({track.url});
        const auto failed = co_await std::move(ensuring);
        if (!self)
            co_return std::nullopt;
        if (failed) {
            setLastError(failure);
            co_return std::nullopt;
        }
    }
    // Only the first seconds are decoded here (and what lies before the start
    // position); the engine's feeder decodes the rest as the track plays.
    auto opening = Platform::runOn(WorkerPool::files(), [vault = m_vault, path = track.url.toLocalFile(),
                                                             stated = track.seconds, seconds]() -> std::optional<OpenedMusic> {
        // This part runs on a worker and uses only its captured copies, so it stays valid if the
        // mixer goes away meanwhile.
        const auto opened = vault.openFile(path);
        if (!opened.file)
            return std::nullopt;
        // a file that does not tell its length (MP3) is taken at the catalogue's word
        const qint64 length = opened.file->frames() >= 0 ? opened.file->frames()
                                                         : qint64(std::max(stated, 0.0) * Platform::AudioFile::kRate);
        // A position that is not finite, or is negative, starts the track at its beginning.
        const double wanted = std::isfinite(seconds) ? std::max(seconds * Platform::AudioFile::kRate, 0.0) : 0.0;
        // Clamped to the last frame: with a length of 1000, a wanted position of 5000 gives 999,
        // and frames is then 1.
        const qint64 from = std::min<qint64>(std::max<qint64>(length - 1, 0), qint64(std::min(wanted, double(length))));
        const qint64 frames = std::max<qint64>(length - from, 1);
        auto stream = AudioStream::open(opened.file, from, from > 0 ? std::min(frames, kMaxSegment) : -1);
        // a file that breaks before its first seconds are out is unreadable
        if (!stream || !stream->error().isEmpty())
            return std::nullopt;
        return OpenedMusic{std::move(stream), from, length};
    });
    auto music = co_await opening;
    if (!self)
        co_return std::nullopt;
    if (!music)
        setLastError(failure);
    else
        m_engine.feeder().add(music->stream);
    co_return music;
}

QCoro::Task<> AudioMixer::startMusic(std::optional<MusicTrack> track, double seconds, bool remember)
{
    if (!m_musicOn)
        co_return;
    QPointer<AudioMixer> self(this);
    qCInfo(lcSon, "morceau : %s à %lld s", qUtf8Printable(track ? track->id : QStringLiteral("-")),
           std::isfinite(seconds) ? qint64(seconds) : 0LL);
    // Raised before anything is awaited, so an earlier startMusic still opening its file gives up
    // when it resumes.
    setMusicGeneration(m_musicGeneration + 1);
    const int generation = m_musicGeneration;
    // true because the generation has just been raised. The call also clears the pending track, so
    // the new one is set after it.
    stopMusic(true);
    // fadeOutMusic may have left this at 0, which would keep the new track silent.
    m_outroGain = 1.0f;
    setPendingTrack(track);
    if (!track) {
        setNowPlaying(std::nullopt);
        setPendingTrack(std::nullopt);
        co_return;
    }
    auto opening = openMusic(*track, seconds);
    const auto file = co_await std::move(opening);
    if (!self)
        co_return;
    if (!file) {
        // If newer music has started meanwhile, its pending track must not be cleared by this
        // failure.
        if (m_musicGeneration == generation) {
            setNowPlaying(std::nullopt);
            setPendingTrack(std::nullopt);
        }
        co_return;
    }
    if (m_musicGeneration != generation)
        co_return;
    setPendingTrack(std::nullopt);
    setNowPlaying(track);
    if (remember)
        this->remember(track->id);

    const double rate = Platform::AudioFile::kRate; // files are decoded at the output rate
    const qint64 from = file->from;
    const qint64 frames = std::max<qint64>(file->length - from, 1);
    // stopMusic has stopped both decks and zeroed their counts, so the track begins at sample 0 of
    // deck 0.
    setActive(0);
    m_headStart = 0;
    // The span is what remains of the file, in deck samples. For a 180 s file started at 30 s, the
    // offset is 30 and the length is 150 s worth of samples.
    m_headLength = std::max<qint64>(qint64(R * double(frames) / rate), 1);
    m_headOffset = double(from) / rate;
    m_lastElapsed = m_headOffset;
    m_introFade = true;
    PlayerNode *deck = m_decks[m_active];
    // Silent until tickMusic raises it over the first 1.5 s.
    deck->setVolume(0.0f);
    deck->schedule(file->stream);
    // Otherwise the deck is loaded but not started, and startDecks can play it later.
    if (m_isPlaying && m_engine.isRunning()) {
        startDecks();
        // Set back by the offset, so that the time since this date equals the position: a start at
        // 30 s gives a date 30 s ago.
        setMusicStartedAt(m_clock.now().addMSecs(-qint64(std::llround(m_headOffset * 1000))));
    }
    startMusicTicker();
}

void AudioMixer::stopDeck(int deck)
{
    m_decks[deck]->stop();
    m_decks[deck]->setVolume(0.0f);
    // The base holds samples counted before pauses; the next file on this deck has to count from
    // zero.
    m_deckBase[deck] = 0;
}

void AudioMixer::stopMusic(bool keepGeneration)
{
    if (!keepGeneration)
        setMusicGeneration(m_musicGeneration + 1);
    if (const auto ticker = std::exchange(m_musicTicker, nullptr))
        ticker->cancel();
    stopDeck(0);
    stopDeck(1);
    setNowPlaying(std::nullopt);
    setQueued(std::nullopt);
    setPendingTrack(std::nullopt);
    setMusicStartedAt(std::nullopt);
    m_nextRetryAfter.reset();
    // Left true, this would stop tickMusic from opening a next track for the new music.
    m_preparingNext = false;
}

void AudioMixer::setQueued(std::optional<Queued> queued)
{
    assign(m_queued, std::move(queued), &AudioMixer::queuedChanged);
}

void AudioMixer::remember(const QString &trackID)
{
    // Only immediate repeats are dropped: A, B, A stays as three entries.
    if (!m_history.isEmpty() && m_history.last() == trackID)
        return;
    m_history.append(trackID);
    Q_EMIT historyChanged();
    Q_EMIT changed();
}

void AudioMixer::startDecks()
{
    if (!m_engine.isRunning())
        return;
    if (!m_decks[m_active]->isPlaying())
        m_decks[m_active]->play();
    // A queued track that has not started is not on the other deck yet, so there is nothing to
    // resume there.
    if (m_queued && m_queued->started && !m_decks[1 - m_active]->isPlaying())
        m_decks[1 - m_active]->play();
}

void AudioMixer::pauseDecks()
{
    for (int i = 0; i < 2; ++i) {
        // Read before pausing and added to the base, which relies on the node counting from zero
        // again when it resumes: paused at sample 1000, then 200 more, gives 1200.
        if (const auto t = m_decks[i]->sampleTime())
            m_deckBase[i] += *t;
        m_decks[i]->pause();
    }
}

std::optional<qint64> AudioMixer::deckSample(std::optional<int> deck) const
{
    const int i = deck.value_or(m_active);
    const auto t = m_decks[i]->sampleTime();
    if (!t)
        return std::nullopt;
    return *t + m_deckBase[i];
}

std::optional<double> AudioMixer::musicElapsed()
{
    if (!m_nowPlaying)
        return std::nullopt;
    const auto s = deckSample();
    // With no deck time, the last known position stands in.
    if (!s)
        return m_lastElapsed;
    // the deck runs on past its span until the next tick swaps or restarts:
    // the position stays within what the deck holds of the track
    const double played = std::clamp(double(*s - m_headStart), 0.0, double(m_headLength));
    // Started at 30 s with 10 s played, the position is 40 s.
    m_lastElapsed = m_headOffset + played / R;
    return m_lastElapsed;
}

void AudioMixer::startMusicTicker()
{
    if (const auto old = std::exchange(m_musicTicker, nullptr))
        old->cancel();
    m_musicTicker = MixerTask::make(m_clock);
    // The generation is fixed here, so a ticker left over from older music ends by itself.
    runTicker(m_musicTicker, m_musicGeneration);
}

QCoro::Task<> AudioMixer::runTicker(std::shared_ptr<MixerTask> task, int generation)
{
    QPointer<AudioMixer> self(this);
    for (;;) {
        // The ticker also ends when playback stops, so it has to be started again when the music
        // resumes.
        if (task->isCancelled() || !self || m_musicGeneration != generation || !m_isPlaying)
            co_return;
        auto ticking = tickMusic(generation);
        // Awaited, so this ticker does not begin another tick while one is still opening a file.
        co_await std::move(ticking);
        // The tick may have called startMusic, which cancels this task and sets up a new ticker.
        if (task->isCancelled() || !self)
            co_return;
        if (!co_await task->sleep(tickDelay()))
            co_return;
    }
}

std::chrono::milliseconds AudioMixer::tickDelay()
{
    using namespace std::chrono_literals;
    if (!m_isPlaying)
        return 2s;
    if (!m_nowPlaying)
        return 250ms;
    const auto s = deckSample();
    if (!s)
        return 250ms;
    if (m_introFade || m_preparingNext)
        return 30ms;
    // The next event is either the cross-fade or the moment to open the next track: 15 s of margin
    // plus the 4 s fade, the same 19 s that tickMusic tests.
    const qint64 target = m_queued ? m_queued->start : m_headStart + m_headLength - qint64(19 * R);
    const double t = double(target - *s) / R;
    // During a cross-fade the target is already past, so t is negative and ticks come every 30 ms,
    // which keeps the volume changes smooth.
    if (t <= 0.1)
        return 30ms;
    // At most 2 s: with 10 s to go it sleeps 2000 ms, with 0.5 s it sleeps 500 ms.
    return std::chrono::milliseconds(qint64(std::min(t, 2.0) * 1000));
}

QCoro::Task<> AudioMixer::tickMusic(std::optional<int> given)
{
    QPointer<AudioMixer> self(this);
    const int generation = given.value_or(m_musicGeneration);
    const qint64 fadeLength = qint64(4 * R);
    if (!m_nowPlaying || !deckSample())
        co_return;
    qint64 s = *deckSample();
    qint64 p = s - m_headStart;
    const auto gateOpen = [&] { return !m_nextRetryAfter || !(m_clock.now() < *m_nextRetryAfter); };

    // open the next track 19 s before the span ends; once it has ended, the
    // next starts afresh below instead: a failed try here would close the
    // retry gate again each time it opens, and the deck would run on silent
    if (!m_queued && gateOpen() && !m_preparingNext && p >= m_headLength - fadeLength - qint64(15 * R)
        && p < m_headLength) {
        // For a span of 180 s, opening begins at 161 s and the cross-fade at 176 s, which leaves
        // about 15 s for the download and the first decoding.
        m_preparingNext = true;
        const auto next = neighbour(m_nowPlaying, 1);
        std::optional<OpenedMusic> file;
        if (next) {
            auto opening = openMusic(*next);
            file = co_await std::move(opening);
            if (!self)
                co_return;
        }
        m_preparingNext = false;
        if (m_musicGeneration != generation)
            co_return;
        if (!next || !file) {
            // The ticks are frequent at this point, so a failure waits 3 s before another try.
            m_nextRetryAfter = m_clock.now().addSecs(3);
        } else {
            m_nextRetryAfter.reset();
            // The start is a position on the active deck, and a span shorter than the fade starts
            // it at once. The length is converted from file frames to deck samples.
            setQueued(Queued{*next, file->stream, m_headStart + std::max<qint64>(m_headLength - fadeLength, 0),
                             std::max<qint64>(qint64(double(file->length) / Platform::AudioFile::kRate * R), 1),
                             false});
        }
    }

    // Read again because opening the next track may have taken seconds, which makes the earlier
    // position stale.
    const auto again = deckSample();
    if (!again)
        co_return;
    s = *again;
    p = s - m_headStart;

    double a = 1;
    double b = 0;
    if (m_introFade) {
        const double x = std::min(double(p) / (1.5 * R), 1.0);
        // A quarter sine over 1.5 s: at 0.75 s the gain is about 0.71.
        a = std::sin(x * M_PI / 2);
        if (x >= 1)
            m_introFade = false;
    }
    const int other = 1 - m_active;
    if (m_queued && s >= m_queued->start) {
        if (!m_queued->started) {
            // The incoming deck is loaded only now; stopDeck clears its count, so its samples
            // measure the new track from its start.
            stopDeck(other);
            m_decks[other]->schedule(m_queued->file);
            if (m_isPlaying && m_engine.isRunning())
                m_decks[other]->play();
            auto queued = *m_queued;
            queued.started = true;
            setQueued(queued);
        }
        // Cosine and sine keep the summed power constant: 2 s into the 4 s fade, both decks stand
        // at about 0.71.
        const double y = double(s - m_queued->start) / double(fadeLength);
        const double theta = y < 0 ? 0 : std::min(y, 1.0) * M_PI / 2;
        a *= std::cos(theta);
        b = std::sin(theta);
    }
    // The outro gain multiplies both decks, so a tick does not undo the level set by fadeOutMusic.
    m_decks[m_active]->setVolume(float(a) * m_outroGain);
    m_decks[other]->setVolume(float(b) * m_outroGain);

    // the span ended with nothing queued: the next track starts afresh
    if (!m_queued && !m_preparingNext && s >= m_headStart + m_headLength && m_musicGeneration == generation) {
        const auto next = neighbour(m_nowPlaying, 1);
        // While the retry gate is closed nothing starts, and a later tick tries again.
        if (next && gateOpen()) {
            auto starting = startMusic(next, 0, true);
            co_await std::move(starting);
        }
        co_return;
    }

    if (m_queued && m_queued->started && s >= m_headStart + m_headLength) {
        // Copied because setQueued clears the original before the end of this block.
        const auto queued = *m_queued;
        qCInfo(lcSon, "enchaînement : %s → %s", qUtf8Printable(m_nowPlaying ? m_nowPlaying->id : QStringLiteral("-")),
               qUtf8Printable(queued.track.id));
        // Time since the cross-fade began, as the incoming deck counts it: a
        // file that came late started that deck after the cross-fade point,
        // and its track has played only what the deck played.
        const double sinceFade = std::max(double(s - queued.start) / R, 0.0);
        const auto played = deckSample(other);
        // If the incoming deck started 3 s late, the 4 s fade is over but only 1 s has played, so
        // e is 1.
        const double e = played ? std::min(double(*played) / R, sinceFade) : sinceFade;
        const qint64 n = played.value_or(qint64(R * e));
        setActive(other);
        // Chosen so that the deck's present sample minus m_headStart equals e seconds;
        // musicElapsed then carries on from the right position.
        m_headStart = n - qint64(R * e);
        m_headLength = queued.length;
        m_headOffset = 0;
        setNowPlaying(queued.track);
        if (m_isPlaying)
            setMusicStartedAt(m_clock.now().addMSecs(-qint64(std::llround(e * 1000))));
        remember(queued.track.id);
        m_lastElapsed = e;
        setQueued(std::nullopt);
        m_decks[m_active]->setVolume(m_outroGain);
        // The active deck has changed, so this stops the outgoing one and leaves it free for the
        // next queued track.
        stopDeck(1 - m_active);
    }
}

QCoro::Task<> AudioMixer::fadeOutMusic(double seconds)
{
    using namespace std::chrono_literals;
    QPointer<AudioMixer> self(this);
    const int generation = m_musicGeneration;
    const int steps = std::max(int(seconds / 0.05), 1);
    const auto waiter = MixerTask::make(m_clock);
    for (int i = 1; i <= steps; ++i) {
        // New or stopped music changes the generation, and the fade must not go on lowering its
        // volume.
        if (!self || m_musicGeneration != generation)
            co_return;
        // Kept in the member as well, since tickMusic sets the deck volumes again between these
        // steps. A fade of 1 s lowers it by 0.05 every 50 ms.
        m_outroGain = 1.0f - float(i) / float(steps);
        for (auto *deck : m_decks)
            deck->setVolume(std::min(deck->volume(), m_outroGain));
        // The decks are not stopped at the end: the gain stays at 0 until startMusic sets it back
        // to 1.
        co_await waiter->sleep(50ms);
    }
}
