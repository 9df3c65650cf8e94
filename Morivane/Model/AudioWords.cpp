/*
 * Works out the French source wording of the audio state from an AudioStateView alone, with no
 * state of its own. Each function tests its conditions from the most to the least pressing and
 * returns at the first that holds, so the order of the tests is the rule. note() falls back on
 * state(), and the sound line and the suggested name share titles().
 */
#include "Model/AudioWords.h"

#include "Model/Texts.h"

#include <QStringList>

namespace AudioWords {

namespace {

// The catalogue titles of the ambiance's sounds, in order; unknown sounds
// are left out.
QStringList titles(const AudioStateView &audio, bool audibleOnly)
{
    QStringList out;
    for (const auto &level : audio.current.sounds) {
        // Written as a negated comparison so that a volume that is not a number is skipped along
        // with zero and below.
        if (audibleOnly && !(level.volume > 0))
            continue;
        if (const auto title = audio.soundTitle(level.soundID))
            out.append(*title);
    }
    return out;
}

} // namespace

std::optional<QString> music(const AudioStateView &audio)
{
    // The family decides whether there is a line at all, so an ambiance without one gives nothing
    // even when the music is switched off.
    const auto style = audio.current.style;
    if (!style)
        return std::nullopt;
    if (!audio.musicOn)
        return Texts::tr("Musique coupée");
    // With no track known yet, the family name stands alone; otherwise the line reads "track ·
    // family". The leading :: picks the global title() of a style rather than the title() of this
    // namespace.
    if (!audio.upcoming)
        return ::title(*style);
    return audio.upcoming->title + QStringLiteral(" · ") + ::title(audio.upcoming->style);
}

QString sounds(const AudioStateView &audio)
{
    if (!audio.soundsOn)
        return Texts::tr("sons coupés");
    const auto heard = titles(audio, true);
    if (!heard.isEmpty())
        return heard.join(QStringLiteral(", "));
    // Reached when the sounds are on but none is both audible and known to the catalogue. "musique
    // seule" needs the switch on and a family chosen.
    if (audio.musicOn && audio.current.style)
        return Texts::tr("musique seule");
    return Texts::tr("aucun son");
}

QList<Choice> choices(const AudioStateView &audio)
{
    // While a preview plays, neither the scene nor a saved ambiance is marked, since what is heard
    // is not the stored source.
    const bool chosen = !audio.isPreviewing;
    QList<Choice> out;
    out.append({MixerSource::scene(), Texts::tr("De la scène"), chosen && audio.source.isScene()});
    if (audio.hasDraft)
        out.append({MixerSource::draft(), Texts::tr("Tes réglages"), audio.isDraft});
    for (const auto &ambiance : audio.saved) {
        const auto source = MixerSource::saved(ambiance.id);
        out.append({source, ambiance.name, chosen && audio.source == source});
    }
    return out;
}

QString suggestedName(const AudioStateView &audio)
{
    // Silent sounds count here too, unlike in sounds(). Only the first title is used: "Pluie"
    // gives "Pluie seule" without a family, and after the family name, in lower case, "… et pluie"
    // with one.
    const auto all = titles(audio, false);
    const auto style = audio.current.style;
    if (!style)
        return all.isEmpty() ? Texts::tr("Mon ambiance") : Texts::tr("%1 seule").arg(all.first());
    if (all.isEmpty())
        return ::title(*style);
    return Texts::tr("%1 et %2").arg(::title(*style), all.first().toLower());
}

QString state(const AudioStateView &audio)
{
    if (audio.isPlaying)
        return audio.isAudible ? Texts::tr("En cours") : Texts::tr("Rien d'audible");
    // Not playing and no pause reason means that nothing has stopped the sound, hence "Prêt"
    // rather than a pause.
    if (!audio.pausedBy)
        return Texts::tr("Prêt");
    switch (*audio.pausedBy) {
    case PauseReason::user: return Texts::tr("En pause");
    case PauseReason::call: return Texts::tr("En pause pendant l'appel");
    case PauseReason::battery: return Texts::tr("En pause · batterie faible");
    case PauseReason::sleep: return Texts::tr("En pause · veille");
    case PauseReason::timer: return Texts::tr("Arrêtée par le minuteur");
    }
    Q_UNREACHABLE();
    return {};
}

QString note(const AudioStateView &audio)
{
    const bool hasSounds = !audio.current.sounds.isEmpty();
    // Nothing can play, so the hint says what to turn on. Music is suggested only if a family is
    // chosen and the catalogue has a track; otherwise the hint falls to the sounds, or to choosing
    // something when there are none.
    if (!audio.hasSomethingToPlay) {
        if (audio.current.style && audio.catalogueHasMusic)
            return hasSounds ? Texts::tr("Allume la musique ou les sons pour écouter.")
                             : Texts::tr("Allume la musique pour écouter.");
        return hasSounds ? Texts::tr("Allume les sons pour écouter.")
                         : Texts::tr("Choisis un son ou une famille pour écouter.");
    }
    if (audio.isPreviewing)
        return Texts::tr("Aperçu : ce qui jouait reprendra en fermant la fiche.");
    // A pause the user did not ask for is explained before the notes below. A pause by the user
    // skips this, so the timer, draft or cause can still show, and state() says "En pause" if none
    // applies.
    if (!audio.isPlaying && audio.pausedBy && *audio.pausedBy != PauseReason::user)
        return state(audio);
    // Tests that a timer exists, not its value: 0 minutes left still gives "Arrêt dans 0 min".
    if (audio.timerMinutes)
        return Texts::tr("Arrêt dans %1 min").arg(qint64(*audio.timerMinutes));
    if (audio.isDraft)
        return Texts::tr("Tes réglages, pas encore enregistrés.");
    if (audio.cause)
        return *audio.cause;
    return state(audio);
}

QString sourceName(const AudioStateView &audio)
{
    if (audio.isPreviewing)
        return Texts::tr("Aperçu");
    // Differs from source() only for a saved ambiance, which is called by its own title here and
    // "Ton ambiance" there.
    switch (audio.source.kind()) {
    case MixerSource::Kind::scene: return Texts::tr("De la scène");
    case MixerSource::Kind::draft: return Texts::tr("Tes réglages");
    case MixerSource::Kind::saved: return audio.title;
    }
    Q_UNREACHABLE();
    return {};
}

QString source(const AudioStateView &audio)
{
    if (audio.isPreviewing)
        return Texts::tr("Aperçu");
    switch (audio.source.kind()) {
    case MixerSource::Kind::scene: return Texts::tr("Ambiance de la scène");
    case MixerSource::Kind::draft: return Texts::tr("Tes réglages");
    case MixerSource::Kind::saved: return Texts::tr("Ton ambiance");
    }
    // Each kind returns inside the switch, so a new MixerSource::Kind needs its case here and in
    // sourceName(); reaching Q_UNREACHABLE() is undefined behaviour in a release build.
    Q_UNREACHABLE();
    return {};
}

QString title(const AudioStateView &audio)
{
    return audio.title;
}

} // namespace AudioWords
