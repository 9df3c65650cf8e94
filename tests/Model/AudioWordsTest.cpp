/*
 * Feeds hand-built player states to AudioWords and compares the French text that comes back. The
 * helpers build one base view, and each test overwrites just the fields its table is about, so a
 * row reads as a small change to a known state. The tables mostly pin down precedence: which fact
 * wins when several are true at once, such as a pause, a timer and a draft. A missing line is
 * compared as a marker text, so absent and empty results stay distinct.
 */
#include "Model/AudioWords.h"

#include <gtest/gtest.h>

namespace {

const QString pluie = QStringLiteral("pluie");
const QString feu = QStringLiteral("feu");
const QString vent = QStringLiteral("vent");
const QString inconnu = QStringLiteral("inconnu");

// The date is fixed in UTC, so an ambiance made here depends neither on the clock nor on the time
// zone of the machine. Sounds default to none.
Ambiance ambiance(const QString &name, std::optional<MusicStyle> style, QList<SoundLevel> sounds = {})
{
    return Ambiance::make(name, style, std::move(sounds), QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
}

// The title doubles as the id, so tracks with different titles also have different ids.
MusicTrack track(const QString &title, MusicStyle style)
{
    MusicTrack t;
    t.id = title;
    t.title = title;
    t.style = style;
    return t;
}

// Stopped on the scene, nothing said yet, over a catalogue of three sounds
// and some music.
AudioStateView view(Ambiance current = ambiance(QStringLiteral("Forêt"), std::nullopt))
{
    AudioStateView v;
    // The parameter is moved from here, so the title below has to be read from v.current and not
    // from current. Swapping the two lines would leave the title without the name.
    v.current = std::move(current);
    v.title = v.current.name;
    v.hasSomethingToPlay = true;
    // "inconnu" is left out on purpose: having no title here is what makes it the unknown sound in
    // the tables below.
    v.soundTitles = {{pluie, QStringLiteral("Pluie")}, {feu, QStringLiteral("Feu de bois")}, {vent, QStringLiteral("Vent")}};
    v.catalogueHasMusic = true;
    return v;
}

// Turns an absent line into a visible marker, so one QString column can expect either a text or
// nothing, and a failure prints something readable.
QString words(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("<aucune>"));
}

} // namespace

TEST(AudioWordsTest, MusicLine)
{
    struct Case
    {
        const char *what;
        std::optional<MusicStyle> style;
        bool musicOn;
        std::optional<MusicTrack> upcoming;
        QString line;
    };
    // The rows follow the order of the decision. Without a family there is no line, even if a
    // track is named. With a family, switched-off music gives "Musique coupée" and hides the
    // track. Otherwise the family's title stands in until a track is known. In the last row the
    // ambiance is lofi but the track is jazz, and the line says "Pluie douce · Jazz": the family
    // shown is the track's own.
    const Case cases[] = {
        {"no family, music on", std::nullopt, true, std::nullopt, QStringLiteral("<aucune>")},
        {"no family, music off", std::nullopt, false, std::nullopt, QStringLiteral("<aucune>")},
        {"no family, a track still named", std::nullopt, true, track(QStringLiteral("Brume"), MusicStyle::jazz),
         QStringLiteral("<aucune>")},
        {"music off while sounds play", MusicStyle::jazz, false, track(QStringLiteral("Brume"), MusicStyle::jazz),
         QStringLiteral("Musique coupée")},
        {"no track yet", MusicStyle::lofi, true, std::nullopt, QStringLiteral("Lo-fi")},
        {"a track, with its own family", MusicStyle::lofi, true, track(QStringLiteral("Pluie douce"), MusicStyle::jazz),
         QStringLiteral("Pluie douce · Jazz")},
    };
    for (const auto &c : cases) {
        // Every row has one audible sound and is playing, so the music line is shown to depend on
        // the family, the switch and the track, not on whether something is heard.
        auto v = view(ambiance(QStringLiteral("Forêt"), c.style, {{pluie, 0.5}}));
        v.musicOn = c.musicOn;
        v.upcoming = c.upcoming;
        v.isPlaying = true;
        EXPECT_EQ(words(AudioWords::music(v)), c.line) << c.what;
    }
}

TEST(AudioWordsTest, SoundsLineAndSuggestedName)
{
    // Both texts are read from the same view, because they treat levels and switches differently:
    // the line tells what is heard now, the name what the ambiance is made of.
    struct Case
    {
        const char *what;
        std::optional<MusicStyle> style;
        QList<SoundLevel> levels;
        bool musicOn, soundsOn;
        QString line, name;
    };
    // The line keeps titled sounds with a level above 0, in list order: pluie 0.4, inconnu 0.5,
    // feu 0.2, vent 0 gives "Pluie, Feu de bois". With none left it says "musique seule" if a
    // family is set and music is on, else "aucun son". The name takes the first titled sound
    // whatever its level, so feu 0 before pluie 1 still names the fire. It ignores both switches,
    // and falls back to the family alone, then to "Mon ambiance".
    const Case cases[] = {
        {"audible sounds in order, unknown ones left out", std::nullopt, {{pluie, 0.4}, {inconnu, 0.5}, {feu, 0.2}, {vent, 0}},
         true, true, QStringLiteral("Pluie, Feu de bois"), QStringLiteral("Pluie seule")},
        {"sounds switched off", MusicStyle::piano, {{pluie, 0.4}}, true, false, QStringLiteral("sons coupés"),
         QStringLiteral("Piano et pluie")},
        {"every level at 0 with music", MusicStyle::piano, {{vent, 0}, {feu, 0}}, true, true,
         QStringLiteral("musique seule"), QStringLiteral("Piano et vent")},
        {"every level at 0, music off", MusicStyle::piano, {{vent, 0}}, false, true, QStringLiteral("aucun son"),
         QStringLiteral("Piano et vent")},
        {"every level at 0, no family", std::nullopt, {{feu, 0}, {pluie, 1}}, true, true, QStringLiteral("Pluie"),
         QStringLiteral("Feu de bois seule")},
        {"only unknown sounds, a family", MusicStyle::cordes, {{inconnu, 0.8}}, true, true,
         QStringLiteral("musique seule"), QStringLiteral("Cordes")},
        {"only unknown sounds, no family", std::nullopt, {{inconnu, 0.8}}, true, true, QStringLiteral("aucun son"),
         QStringLiteral("Mon ambiance")},
        {"nothing at all", std::nullopt, {}, true, true, QStringLiteral("aucun son"), QStringLiteral("Mon ambiance")},
        {"the first known title lower-cased whole", MusicStyle::lofi, {{inconnu, 1}, {feu, 1}, {pluie, 1}}, true, true,
         QStringLiteral("Feu de bois, Pluie"), QStringLiteral("Lo-fi et feu de bois")},
    };
    for (const auto &c : cases) {
        auto v = view(ambiance(QStringLiteral("Mix"), c.style, c.levels));
        v.musicOn = c.musicOn;
        v.soundsOn = c.soundsOn;
        EXPECT_EQ(AudioWords::sounds(v), c.line) << c.what;
        EXPECT_EQ(AudioWords::suggestedName(v), c.name) << c.what;
    }
}

TEST(AudioWordsTest, ChoicesAreTheSceneTheDraftThenTheSavedAmbiancesWithOneOnAtMost)
{
    // One view is changed step by step through this test, so each expectation builds on the fields
    // set before it.
    auto v = view();
    const auto soir = ambiance(QStringLiteral("Soir"), MusicStyle::jazz);
    const auto matin = ambiance(QStringLiteral("Matin"), std::nullopt, {{pluie, 0.3}});
    v.saved = {soir, matin};
    using C = AudioWords::Choice;
    // These build the expected entries. A saved entry takes its id from the ambiance itself, so
    // the test need not know how ids are made.
    const auto scene = [](bool on) { return C{MixerSource::scene(), QStringLiteral("De la scène"), on}; };
    const auto draft = [](bool on) { return C{MixerSource::draft(), QStringLiteral("Tes réglages"), on}; };
    const auto saved = [](const Ambiance &a, bool on) { return C{MixerSource::saved(a.id), a.name, on}; };

    // Without a draft its entry is left out altogether, not shown as off. The source was not set,
    // and the scene is the one that is on.
    EXPECT_EQ(AudioWords::choices(v), (QList<C>{scene(true), saved(soir, false), saved(matin, false)}));

    v.source = MixerSource::saved(matin.id);
    EXPECT_EQ(AudioWords::choices(v), (QList<C>{scene(false), saved(soir, false), saved(matin, true)}));

    // Having a draft adds its entry in second place but does not turn it on: the source is still
    // the saved "Matin".
    v.hasDraft = true;
    EXPECT_EQ(AudioWords::choices(v), (QList<C>{scene(false), draft(false), saved(soir, false), saved(matin, true)}));
    // The source and the isDraft flag are set together, as the state of a draft that is playing.
    v.source = MixerSource::draft();
    v.isDraft = true;
    EXPECT_EQ(AudioWords::choices(v), (QList<C>{scene(false), draft(true), saved(soir, false), saved(matin, false)}));

    // a preview plays: nothing is on, whatever the source
    v.isPreviewing = true;
    // The source is still the draft here, yet its entry is off. The next checks repeat this with
    // the scene and a saved ambiance as the source.
    v.isDraft = false;
    EXPECT_EQ(AudioWords::choices(v), (QList<C>{scene(false), draft(false), saved(soir, false), saved(matin, false)}));
    v.source = MixerSource::scene();
    EXPECT_EQ(AudioWords::choices(v).first(), scene(false));
    v.source = MixerSource::saved(soir.id);
    // Index 2 is "Soir", after the scene and the draft, since hasDraft is still set.
    EXPECT_FALSE(AudioWords::choices(v)[2].on);
}

TEST(AudioWordsTest, StateAndHint)
{
    // The state is expected to follow only playback and the pause reason. The note may replace it
    // with something more useful, so each row gives both.
    struct Case
    {
        const char *what;
        bool playing, audible;
        std::optional<PauseReason> pausedBy;
        std::optional<int> timerMinutes;
        bool isDraft;
        std::optional<QString> cause;
        QString state, note;
    };
    const auto cause = QStringLiteral("La pluie s'est invitée.");
    // The note has its own precedence. A pause for a call or a stop by the timer wins over the
    // minutes left: the call row also carries a timer of 12, a draft and a cause, and none of them
    // shows. A pause by the user does not hide the timer. After the timer come the draft, then the
    // mixer's cause, and with none of these the note repeats the state.
    const Case cases[] = {
        {"never played, nothing to say", false, false, std::nullopt, std::nullopt, false, std::nullopt,
         QStringLiteral("Prêt"), QStringLiteral("Prêt")},
        {"playing and heard", true, true, std::nullopt, std::nullopt, false, std::nullopt, QStringLiteral("En cours"),
         QStringLiteral("En cours")},
        {"playing, nothing heard", true, false, std::nullopt, std::nullopt, false, std::nullopt,
         QStringLiteral("Rien d'audible"), QStringLiteral("Rien d'audible")},
        {"paused by the user", false, false, PauseReason::user, std::nullopt, false, std::nullopt,
         QStringLiteral("En pause"), QStringLiteral("En pause")},
        {"paused for a call, over a timer and a draft", false, false, PauseReason::call, 12, true, cause,
         QStringLiteral("En pause pendant l'appel"), QStringLiteral("En pause pendant l'appel")},
        {"paused on a low battery", false, false, PauseReason::battery, std::nullopt, false, std::nullopt,
         QStringLiteral("En pause · batterie faible"), QStringLiteral("En pause · batterie faible")},
        {"paused while the system sleeps", false, false, PauseReason::sleep, std::nullopt, false, std::nullopt,
         QStringLiteral("En pause · veille"), QStringLiteral("En pause · veille")},
        {"stopped by the timer, whatever it shows", false, false, PauseReason::timer, 30, false, std::nullopt,
         QStringLiteral("Arrêtée par le minuteur"), QStringLiteral("Arrêtée par le minuteur")},
        {"a timer runs while playing", true, true, std::nullopt, 15, true, cause, QStringLiteral("En cours"),
         QStringLiteral("Arrêt dans 15 min")},
        {"a timer frozen by the user's pause", false, false, PauseReason::user, 15, false, std::nullopt,
         QStringLiteral("En pause"), QStringLiteral("Arrêt dans 15 min")},
        {"the draft plays", true, true, std::nullopt, std::nullopt, true, cause, QStringLiteral("En cours"),
         QStringLiteral("Tes réglages, pas encore enregistrés.")},
        {"the mixer's word", true, true, std::nullopt, std::nullopt, false, cause, QStringLiteral("En cours"), cause},
        {"the mixer's word while paused", false, false, PauseReason::user, std::nullopt, false, cause,
         QStringLiteral("En pause"), cause},
    };
    for (const auto &c : cases) {
        auto v = view(ambiance(QStringLiteral("Forêt"), MusicStyle::lofi, {{pluie, 0.5}}));
        v.isPlaying = c.playing;
        v.isAudible = c.audible;
        v.pausedBy = c.pausedBy;
        v.timerMinutes = c.timerMinutes;
        // The three draft fields move together, so no row describes a draft that plays without
        // existing.
        v.isDraft = c.isDraft;
        v.hasDraft = c.isDraft;
        v.source = c.isDraft ? MixerSource::draft() : MixerSource::scene();
        v.cause = c.cause;
        EXPECT_EQ(AudioWords::state(v), c.state) << c.what;
        EXPECT_EQ(AudioWords::note(v), c.note) << c.what;
    }
}

TEST(AudioWordsTest, HintWhenNothingCanPlayOrAPreviewPlays)
{
    struct Case
    {
        const char *what;
        std::optional<MusicStyle> style;
        QList<SoundLevel> levels;
        bool catalogueHasMusic, somethingToPlay, previewing;
        QString note;
    };
    // With nothing to play, the hint names only the switches that would help. Music counts if
    // there is a family and the catalogue has tracks, so lofi with an empty catalogue gets "Allume
    // les sons". Sounds count as soon as the list has one, even at level 0, as in the first row.
    // With neither, the hint asks for a choice, and this holds during a preview too.
    const Case cases[] = {
        {"a family and sounds, all switched off", MusicStyle::lofi, {{pluie, 0}}, true, false, false,
         QStringLiteral("Allume la musique ou les sons pour écouter.")},
        {"a family, no sounds, music off", MusicStyle::lofi, {}, true, false, false,
         QStringLiteral("Allume la musique pour écouter.")},
        {"a family without any track in the catalogue", MusicStyle::lofi, {{pluie, 0.5}}, false, false, false,
         QStringLiteral("Allume les sons pour écouter.")},
        {"sounds only, switched off", std::nullopt, {{pluie, 0.5}}, true, false, false,
         QStringLiteral("Allume les sons pour écouter.")},
        {"an empty ambiance", std::nullopt, {}, true, false, false,
         QStringLiteral("Choisis un son ou une famille pour écouter.")},
        {"an empty ambiance, even in a preview", std::nullopt, {}, true, false, true,
         QStringLiteral("Choisis un son ou une famille pour écouter.")},
        {"a preview that can play", MusicStyle::lofi, {{pluie, 0.5}}, true, true, true,
         QStringLiteral("Aperçu : ce qui jouait reprendra en fermant la fiche.")},
    };
    for (const auto &c : cases) {
        auto v = view(ambiance(QStringLiteral("Forêt"), c.style, c.levels));
        v.catalogueHasMusic = c.catalogueHasMusic;
        v.hasSomethingToPlay = c.somethingToPlay;
        v.isPreviewing = c.previewing;
        // a preview outranks the timer, a pause and the draft
        v.timerMinutes = 20;
        // These stay set in the rows with nothing to play as well, so those hints are shown to win
        // over the same three facts.
        v.pausedBy = PauseReason::call;
        v.isDraft = true;
        EXPECT_EQ(AudioWords::note(v), c.note) << c.what;
    }
}

TEST(AudioWordsTest, SourceNamesKindsAndTitle)
{
    const auto soir = ambiance(QStringLiteral("Soirée jazz"), MusicStyle::jazz);
    struct Case
    {
        MixerSource source;
        bool previewing;
        QString name, kind;
    };
    // The name and the kind differ for the scene and for a saved ambiance, and are the same for
    // the draft. A preview replaces both, whatever the source.
    const Case cases[] = {
        {MixerSource::scene(), false, QStringLiteral("De la scène"), QStringLiteral("Ambiance de la scène")},
        {MixerSource::draft(), false, QStringLiteral("Tes réglages"), QStringLiteral("Tes réglages")},
        {MixerSource::saved(soir.id), false, QStringLiteral("Soirée jazz"), QStringLiteral("Ton ambiance")},
        {MixerSource::scene(), true, QStringLiteral("Aperçu"), QStringLiteral("Aperçu")},
        {MixerSource::saved(soir.id), true, QStringLiteral("Aperçu"), QStringLiteral("Aperçu")},
    };
    for (const auto &c : cases) {
        // The same ambiance is current in every row and no saved list is filled in, so the saved
        // row's name has to come from the view's current state.
        auto v = view(soir);
        v.source = c.source;
        v.isPreviewing = c.previewing;
        // The rows have no label, so the source word and the preview flag identify the one that
        // failed.
        EXPECT_EQ(AudioWords::sourceName(v), c.name) << c.source.word().toStdString() << c.previewing;
        EXPECT_EQ(AudioWords::source(v), c.kind) << c.source.word().toStdString() << c.previewing;
        // The title names what is loaded, so neither the source nor a preview changes it.
        EXPECT_EQ(AudioWords::title(v), QStringLiteral("Soirée jazz"));
    }
}
