/*
 * Carries out the user's changes to what plays: the scene, a saved ambiance or a draft. The
 * methods that change the sound take current() first, then change the source or the draft,
 * persist, and hand the old value to apply, which works out what to start and stop. Editing the
 * scene or a saved ambiance makes a draft that remembers its origin; saveCurrent and update turn
 * it into a saved ambiance, and revert goes back to the origin.
 */
#include "Services/Audio/AudioMixer.h"

#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"

#include <algorithm>

namespace {

// Spaces and tabs only, as names are typed.
QString trimmed(const QString &name)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype from = 0;
    qsizetype to = name.size();
    // Both loops stop when the ends meet, so a name made only of blanks comes out empty, which
    // saveCurrent and rename refuse.
    while (from < to && blank(name[from]))
        ++from;
    while (to > from && blank(name[to - 1]))
        --to;
    return name.mid(from, to - from);
}

} // namespace

void AudioMixer::select(Source source)
{
    // a preview ends first, so that the playback state it kept is back
    // before the new source plays
    endPreview();
    if (source.isDraft() && !m_draft)
        return;
    // Taken before setSource, since apply needs the old ambiance to find what changed.
    const auto previous = current();
    setSource(source);
    persistSource();
    apply(previous, true);
    if (!m_isPlaying && hasSomethingToPlay())
        play();
}

void AudioMixer::edit(bool restartMusic, const std::function<void(Ambiance &)> &change)
{
    endPreview();
    const auto previous = current();
    // the music goes on as it was unless its style changes
    const auto tracks = heardTracks();
    Ambiance edited = previous;
    change(edited);
    // A new style drops the track list, because the old tracks belong to the music being left.
    const bool sameMusic = edited.style == previous.style;
    if (m_source.isDraft() && m_draft) {
        // An existing draft keeps its other fields and its origin, so revert still leads to where
        // the first edit began.
        auto draft = *m_draft;
        draft.style = edited.style;
        draft.sounds = edited.sounds;
        draft.tracks = sameMusic ? tracks : QList<QString>();
        setDraft(std::move(draft));
    } else {
        auto draft = Ambiance::make(title(), edited.style, edited.sounds, m_clock.now());
        draft.tracks = sameMusic ? tracks : QList<QString>();
        setDraft(std::move(draft));
        // Has to come before setSource, which overwrites the source recorded here. A draft source
        // without a draft has no origin to return to, so the scene stands in.
        setDraftOrigin(m_source.isDraft() ? Source::scene() : m_source);
        setSource(Source::draft());
    }
    persistSource();
    apply(previous, restartMusic);
}

void AudioMixer::choose(std::optional<MusicStyle> style)
{
    edit(true, [style](Ambiance &ambiance) { ambiance.style = style; });
    if (!style)
        return;
    // Choosing a style asks for music, so it switches the music on; during playback setMusicOn
    // starts the style itself.
    if (!m_musicOn)
        setMusicOn(true);
    if (!m_isPlaying && hasSomethingToPlay())
        play();
}

void AudioMixer::toggleSound(const QString &soundID, double volume, bool addToAmbiance)
{
    if (!m_library.sound(soundID))
        return;
    const auto playing = current();
    if (state(soundID) == SoundState::unavailable && playing.contains(soundID)) {
        // a failed sound is tried again, not removed
        setState(soundID, std::nullopt);
        // layerFailed has already removed the failed layer, so startPlayer does not take it for
        // one that exists.
        if (m_isPlaying)
            startPlayer({soundID, playing.volume(soundID).value_or(0)});
        else
            play();
        return;
    }
    if (playing.contains(soundID)) {
        edit(true, [&soundID](Ambiance &ambiance) { ambiance.remove(soundID); });
        return;
    }
    // With playback stopped by the user, or never paused, a sound begins a mix of its own. While
    // playing, after a pause for another reason, or with addToAmbiance, it joins the current
    // ambiance.
    const bool newMix = !m_isPlaying && (!m_pausedBy || m_pausedBy == PauseReason::user) && !addToAmbiance;
    edit(true, [&](Ambiance &ambiance) {
        if (newMix) {
            ambiance.style.reset();
            ambiance.sounds.clear();
        }
        ambiance.set(soundID, volume);
    });
    if (!m_soundsOn)
        setSoundsOn(true);
    if (!m_isPlaying && hasSomethingToPlay())
        play();
}

void AudioMixer::setVolume(const QString &soundID, double volume)
{
    // Without this, a volume for an absent sound would still go through edit and could create a
    // draft.
    if (!current().contains(soundID))
        return;
    // The style stays the same, so apply leaves the music alone and syncSounds fades the layer to
    // its new gain.
    edit(true, [&](Ambiance &ambiance) { ambiance.set(soundID, volume); });
}

Ambiance AudioMixer::saveCurrent(const QString &name)
{
    const auto playing = current();
    const auto cleanName = trimmed(name);
    // On a refusal nothing is stored and the current ambiance comes back as it was.
    if (!canSave() || cleanName.isEmpty())
        return playing;
    auto made = Ambiance::make(cleanName, playing.style, playing.sounds, m_clock.now());
    // These tracks stand in for a piece's own ones when the saved ambiance plays without a piece.
    made.tracks = heardTracks();
    auto saved = m_saved;
    saved.append(made);
    setSaved(std::move(saved));
    if (m_source.isDraft()) {
        setDraft(std::nullopt);
        setDraftOrigin(Source::scene());
    }
    // No apply here: the saved copy has the style and sounds already playing.
    setSource(Source::saved(made.id));
    persist();
    persistSource();
    return made;
}

void AudioMixer::update(const Ambiance &ambiance)
{
    auto saved = m_saved;
    const auto target = std::find_if(saved.begin(), saved.end(), [&](const Ambiance &a) { return a.id == ambiance.id; });
    if (target == saved.end())
        return;
    const auto playing = current();
    // Only the id of the argument is used; the content comes from what plays now.
    target->style = playing.style;
    target->sounds = playing.sounds;
    target->tracks = heardTracks();
    setSaved(std::move(saved));
    if (m_source.isDraft()) {
        setDraft(std::nullopt);
        setDraftOrigin(Source::scene());
    }
    setSource(Source::saved(ambiance.id));
    persist();
    persistSource();
}

void AudioMixer::rename(QUuid id, const QString &name)
{
    auto saved = m_saved;
    const auto target = std::find_if(saved.begin(), saved.end(), [&](const Ambiance &a) { return a.id == id; });
    if (target == saved.end() || trimmed(name).isEmpty())
        return;
    target->name = name;
    setSaved(std::move(saved));
    persist();
}

void AudioMixer::deleteSaved(const Ambiance &ambiance)
{
    const auto previous = current();
    auto saved = m_saved;
    saved.removeIf([&](const Ambiance &a) { return a.id == ambiance.id; });
    setSaved(std::move(saved));
    const auto gone = Source::saved(ambiance.id);
    // A draft made from the deleted ambiance stays, but its revert now leads to the scene.
    if (m_draftOrigin == gone)
        setDraftOrigin(Source::scene());
    if (m_source == gone) {
        setSource(Source::scene());
        persistSource();
        apply(previous, true);
    }
    persist();
}

void AudioMixer::revert()
{
    if (!m_draft)
        return;
    endPreview();
    const auto previous = current();
    // Copied first, because the stored origin is reset below before the source is set.
    auto origin = m_draftOrigin;
    if (origin.isSaved()
        && std::none_of(m_saved.cbegin(), m_saved.cend(), [&](const Ambiance &a) { return a.id == origin.savedID(); }))
        origin = Source::scene();
    setDraft(std::nullopt);
    setDraftOrigin(Source::scene());
    // When another source is playing, the draft is dropped without changing the source.
    if (m_source.isDraft())
        setSource(origin);
    persistSource();
    apply(previous, true);
}

// The launch belongs to the transport; it lives here beside `select`, which
// it plays the scene through.
void AudioMixer::startAtLaunch()
{
    if (m_isPlaying || isPreviewing())
        return;
    // The scene goes through select, which sets the source and applies it before playing; another
    // source that has something to play simply resumes.
    if (m_source.isScene() || !hasSomethingToPlay()) {
        if (sceneIsPlayable())
            select(Source::scene());
        return;
    }
    play();
}
