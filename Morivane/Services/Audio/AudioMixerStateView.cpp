#include "Services/Audio/AudioMixerStateView.h"

#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"

namespace {

// Something is heard: the music is on and a track sounds, or the sounds are
// on and a sound of the ambiance in force plays its layer above 0.
bool audible(const AudioMixer &mixer, const Ambiance &current)
{
    if (mixer.musicOn() && mixer.nowPlaying())
        return true;
    if (!mixer.soundsOn())
        return false;
    for (const auto &level : current.sounds)
        if (level.volume > 0 && mixer.players().value(level.soundID).isAttached())
            return true;
    return false;
}

} // namespace

AudioStateView audioStateView(const AudioMixer &mixer)
{
    AudioStateView view;
    view.current = mixer.current();
    view.musicOn = mixer.musicOn();
    view.soundsOn = mixer.soundsOn();
    view.upcoming = mixer.upcoming();
    view.source = mixer.source();
    view.saved = mixer.saved();
    view.isPreviewing = mixer.isPreviewing();
    view.hasDraft = mixer.hasDraft();
    view.isDraft = mixer.isDraft();
    view.isPlaying = mixer.isPlaying();
    view.pausedBy = mixer.pausedBy();
    view.isAudible = audible(mixer, view.current);
    view.hasSomethingToPlay = mixer.hasSomethingToPlay();
    view.timerMinutes = mixer.timerMinutes();
    view.cause = mixer.cause();
    view.title = mixer.title();
    const auto &library = mixer.library();
    for (const auto &sound : library.sounds())
        if (!view.soundTitles.contains(sound.id))
            view.soundTitles.insert(sound.id, sound.title);
    view.catalogueHasMusic = !library.music().isEmpty();
    return view;
}
