/*
 * Describes and controls the sound of the scene being explored. The explorer supplies the piece,
 * the mixer and the sky service; explored() merges them into one state, from which the ambiance,
 * the texts and the previews are worked out afresh at each call. Signals from the explorer,
 * library, mixer and sky are funnelled into the single changed signal that the displayed
 * properties share. What the pill does rests on three tests, previewingThis, live and differs, and
 * tap and help must read them alike so that the words match the action.
 */
#include "PieceSoundLine.h"

#include "UI/Scene/PieceExplorer.h"

#include "Model/MomentNames.h"
#include "Model/MusicStyle.h"
#include "Model/SceneRules.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"

PieceSoundLine::PieceSoundLine(QObject *parent)
    : QObject(parent)
{
}

void PieceSoundLine::setExplorer(PieceExplorer *explorer)
{
    if (explorer == m_explorer)
        return;
    m_explorer = explorer;
    // Connections move to the new explorer before the signals go out, so a reader reacting to them
    // already finds the new services followed.
    connectServices();
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

void PieceSoundLine::setLibrary(AudioLibrary *library)
{
    if (library == m_library)
        return;
    m_library = library;
    connectServices();
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

AudioMixer *PieceSoundLine::mixer() const
{
    return m_explorer ? m_explorer->mixer() : nullptr;
}

void PieceSoundLine::connectServices()
{
    // Every earlier connection is dropped first, since this runs again at each change of service;
    // otherwise one mixer signal would emit changed several times, and a replaced mixer would
    // still be heard.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    const auto follow = [this](auto *sender, auto signal) {
        if (sender)
            m_connections.append(connect(sender, signal, this, &PieceSoundLine::changed));
    };
    if (m_library) {
        follow(m_library.data(), &AudioLibrary::soundsChanged);
        follow(m_library.data(), &AudioLibrary::musicChanged);
    }
    if (!m_explorer)
        return;
    // Sets the baseline for explorerChanged, so swapping a service does not itself count as a
    // move. It is empty without a piece.
    m_seen = m_explorer->piece() ? std::optional(explored()) : std::nullopt;
    m_connections.append(connect(m_explorer, &PieceExplorer::changed, this, &PieceSoundLine::explorerChanged));
    m_connections.append(connect(m_explorer, &PieceExplorer::pieceChanged, this, &PieceSoundLine::explorerChanged));
    // The mixer and the sky service are reached through the explorer, so when it gets others the
    // whole set of connections is rebuilt, this one included.
    m_connections.append(connect(m_explorer, &PieceExplorer::servicesChanged, this, [this] {
        connectServices();
        Q_EMIT changed();
    }));
    if (auto *audio = mixer()) {
        follow(audio, &AudioMixer::changed);
        follow(audio, &AudioMixer::isPlayingChanged);
        follow(audio, &AudioMixer::nowPlayingChanged);
        follow(audio, &AudioMixer::previewChanged);
        follow(audio, &AudioMixer::sourceChanged);
    }
    if (auto *engine = m_explorer->wallpaper(); engine && engine->weather())
        follow(engine->weather(), &WeatherService::skyChanged);
}

void PieceSoundLine::explorerChanged()
{
    // the preview follows the explorer
    const std::optional<Explored> now = m_explorer && m_explorer->piece() ? std::optional(explored()) : std::nullopt;
    // Both states must exist, so the first piece to arrive is never a move. Going from "jour" to
    // "aurore" is one, and a running preview restarts at "aurore"; a change of cold alone is not,
    // as startPreview is not given it. The moment needs no test because it derives from the
    // position.
    const bool moved = now && m_seen && (now->weather != m_seen->weather || now->position != m_seen->position
                                         || now->season != m_seen->season);
    m_seen = now;
    // The test is on the explorer's present piece, so a preview of another scene is not restarted
    // when the page changes scene.
    if (moved && previewingThis()) {
        mixer()->startPreview(*m_explorer->piece(), now->weather, now->moment, now->position, now->season);
    }
    Q_EMIT changed();
}

bool PieceSoundLine::shown() const
{
    return m_library && !m_library->sounds().isEmpty();
}

PieceSoundLine::Explored PieceSoundLine::explored() const
{
    Explored state;
    if (!m_explorer || !m_explorer->piece())
        return state;
    const Piece &piece = *m_explorer->piece();
    auto *engine = m_explorer->wallpaper();
    auto *weather = engine ? engine->weather() : nullptr;
    // Each component comes from the explorer only where the scene lets it vary, or when there is
    // no sky service; otherwise the real sky decides. For a scene with a series that is not
    // living, explored at "aurore" under real rain, the weather is the sky's rain and the position
    // is "aurore".
    state.weather = piece.isLiving() || !weather ? m_explorer->previewWeather() : weather->effective().weather;
    state.position = piece.isLiving() || piece.hasSeries() || !weather ? m_explorer->previewPosition()
                                                                         : weather->positionName();
    state.moment = dayMomentFromPosition(state.position);
    // A scene that offers season choices uses the explored one; for others an override set on the
    // sky service wins over the calendar.
    if (!m_explorer->seasonChoices().isEmpty() || !weather)
        state.season = m_explorer->previewSeason();
    else
        state.season = weather->seasonOverride().value_or(weather->calendarSeason());
    state.cold = weather && weather->isCold();
    return state;
}

Ambiance PieceSoundLine::ambiance() const
{
    if (!m_explorer || !m_explorer->piece())
        return {};
    const Explored state = explored();
    const Piece &piece = *m_explorer->piece();
    // The current time is an input too, so two calls with the same explored state need not give
    // equal results.
    return SceneRules::ambiance(&piece, state.weather, state.moment, state.position, state.season, state.cold,
                                m_library ? m_library->soundIDs() : QSet<QString>(),
                                Platform::Clock::current().now());
}

bool PieceSoundLine::differs() const
{
    // Once the explored state is forced on the desktop it no longer differs, and the scene's own
    // ambiance can count as live again.
    return m_explorer && m_explorer->isExploringManualState() && !m_explorer->forceOnDesktop();
}

bool PieceSoundLine::previewingThis() const
{
    auto *audio = mixer();
    // Pieces are compared by identifier, so a preview started elsewhere for the same scene counts
    // as this one.
    return audio && m_explorer && m_explorer->piece() && audio->isPreviewing() && audio->previewPiece()
        && audio->previewPiece()->id == m_explorer->piece()->id;
}

bool PieceSoundLine::live() const
{
    // Excludes any preview, even another scene's, so live and previewingThis are never true
    // together.
    auto *audio = mixer();
    return audio && m_explorer && m_explorer->isCurrent() && !audio->isPreviewing() && audio->isPlayingScene()
        && !differs();
}

bool PieceSoundLine::enabled() const
{
    // Music alone is enough, whatever the scene; the ambiance is worked out only when the library
    // has no music.
    const bool music = m_library && !m_library->music().isEmpty();
    return music || !ambiance().sounds.isEmpty();
}

QString PieceSoundLine::musicText() const
{
    if (!m_explorer || !m_explorer->piece())
        return QString();
    const Ambiance scene = ambiance();
    std::optional<MusicTrack> track;
    if (live()) {
        auto *audio = mixer();
        // Between tracks nothing is playing, so the upcoming one is named instead.
        track = audio->nowPlaying() ? audio->nowPlaying() : audio->upcoming();
    }
    // Reached when the scene is not live, or is live with neither a current nor an upcoming track:
    // the text then names the track the scene would open with. If there is none either, musicWords
    // falls back to the style.
    if (!track) {
        const Piece &piece = *m_explorer->piece();
        track = SceneRules::opening(&piece, scene.style, m_library ? m_library->music() : QList<MusicTrack>(),
                                    explored().moment);
    }
    return musicWords(track, scene.style);
}

QString PieceSoundLine::musicWords(const std::optional<MusicTrack> &track, std::optional<MusicStyle> style)
{
    if (track)
        return track->title + QStringLiteral(" · ") + title(track->style);
    if (style)
        return title(*style);
    return tr("Aucune musique");
}

QString PieceSoundLine::soundWords(const QStringList &titles)
{
    return titles.isEmpty() ? tr("aucun son") : titles.join(QStringLiteral(", "));
}

QString PieceSoundLine::soundsText() const
{
    QStringList titles;
    if (m_library) {
        for (const auto &level : ambiance().sounds) {
            // An identifier the library does not know is left out; if none is known the line reads
            // "aucun son".
            if (const auto sound = m_library->sound(level.soundID))
                titles.append(sound->title);
        }
    }
    return soundWords(titles);
}

QString PieceSoundLine::help() const
{
    if (active())
        return tr("Mettre l'ambiance en pause");
    // The same condition under which tap starts a preview, hence the explored weather and position
    // in the text.
    if (!m_explorer || !m_explorer->isCurrent() || differs()) {
        const Explored state = explored();
        return tr("Écouter l'ambiance sans changer de fond (%1, %2)")
            .arg(title(state.weather), MomentNames::title(state.position));
    }
    return tr("Écouter l'ambiance de la scène");
}

QString PieceSoundLine::accessibleName() const
{
    return active() ? tr("Mettre l'ambiance en pause") : tr("Écouter l'ambiance");
}

void PieceSoundLine::tap()
{
    auto *audio = mixer();
    if (!audio || !m_explorer || !m_explorer->piece())
        return;
    // The order matters: a preview of this scene is ended before anything else is considered. If
    // another scene's preview is running and this scene is current and does not differ, the first
    // two tests fail and the scene becomes the source.
    if (previewingThis()) {
        audio->endPreview();
    } else if (live()) {
        audio->pause(PauseReason::user);
    } else if (m_explorer->isCurrent() && !differs()) {
        audio->select(AudioMixer::Source::scene());
    } else {
        const Explored state = explored();
        // For a scene that is not current, or whose explored state is not the pinned one, only the
        // sound is started; the wallpaper is not touched here.
        audio->startPreview(*m_explorer->piece(), state.weather, state.moment, state.position, state.season);
    }
}
