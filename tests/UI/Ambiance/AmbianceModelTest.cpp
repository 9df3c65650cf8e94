/*
 * Checks the texts and states that AmbianceModel and SleepTimerLabel draw from a mixer, a sound
 * library, the posted scene and the scene catalogue. The fixture loads three sounds and one track
 * and hands these sources to the model before a test runs; the test then changes the mixer or
 * swaps a source and reads the model back. Countdown tests move time by hand through the harness
 * clock, while loads and playback starts are waited for. The expected texts are French, and their
 * order, rounding and separators are part of what is checked.
 */
#include "MixerFixtures.h"
#include "../../Services/Wallpaper/WallpaperServiceFixture.h"

#include "App/Navigator.h"
#include "UI/Ambiance/AmbianceModel.h"
#include "UI/Ambiance/SleepTimerLabel.h"
#include "UI/Audio/TransportModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using MixerFixtures::Harness;

// The page's model over a real mixer and sound catalogue, the wallpaper
// engine on the platform doubles and the scene catalogue.
class AmbianceModelTest : public WallpaperServiceFixture
{
protected:
    // The display is set at construction, so it is in place before SetUp calls engine() and hands
    // the result to the model.
    AmbianceModelTest() { displays.setDisplays({kMainDisplay}); }
    void SetUp() override
    {
        // the catalogue's order: rain before wind
        h.load({MixerFixtures::sound(QStringLiteral("pluie")), MixerFixtures::sound(QStringLiteral("vent")),
                MixerFixtures::sound(QStringLiteral("feu"))},
               {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
        model.setMixer(h.mixer.get());
        model.setLibrary(&h.library);
        model.setWallpaper(&engine());
        model.setCatalog(&catalog);
    }
    // Sets a scene ambiance directly on the mixer, without going through the wallpaper engine. The
    // levels are passed on in the test's own order, with unknown ids and zeros included; a null
    // style stands for sounds without music.
    void ambiance(std::optional<MusicStyle> style, QList<SoundLevel> sounds)
    {
        h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Scène"), style, std::move(sounds), MixerFixtures::start()));
    }

    // Declared before the model, which is given pointers into it: members are destroyed in reverse
    // order, so the model goes before the mixer and the library.
    Harness h;
    AmbianceModel model;
};

TEST_F(AmbianceModelTest, TheSummaryNamesTheHeardSoundsInCatalogueOrderAndTheSource)
{
    auto &m = *h.mixer;
    // given wind first, unknown and silent sounds among them
    ambiance(MusicStyle::jazz, {{QStringLiteral("vent"), 0.25}, {QStringLiteral("inconnu"), 0.9},
                                {QStringLiteral("feu"), 0}, {QStringLiteral("pluie"), 0.4}});
    // Two of the four sounds are left out here: "feu" because its level is 0, "inconnu" because
    // the catalogue has no such id.
    EXPECT_EQ(model.summary(), QStringLiteral("Son pluie (40 %) · Son vent (25 %) — Calé sur ta scène et ton ciel réel"));
    // what plays keeps the silent level and drops the unknown sound
    EXPECT_EQ(model.playing(), (QList<SoundLevel>{{QStringLiteral("pluie"), 0.4}, {QStringLiteral("vent"), 0.25},
                                                  {QStringLiteral("feu"), 0}}));
    EXPECT_EQ(model.titleLine(), QStringLiteral("Morceau j1 · Jazz"));

    struct Row
    {
        QList<SoundLevel> sounds;
        QString expected;
    };
    // Percentages round to the nearest whole number: 0.125 is 12.5 % and reads 13 %, 0.004 is 0.4
    // % and reads 0 %. That second sound is still named, since its level is not zero; a level of
    // exactly 0, an unknown id or an empty list gives the "no sound" sentence.
    for (const auto &row : {Row{{{QStringLiteral("pluie"), 0.125}}, QStringLiteral("Son pluie (13 %)")},
                            Row{{{QStringLiteral("pluie"), 0.004}}, QStringLiteral("Son pluie (0 %)")},
                            Row{{{QStringLiteral("pluie"), 0}, {QStringLiteral("inconnu"), 1}},
                                QStringLiteral("Aucun son d'environnement actif")},
                            Row{{}, QStringLiteral("Aucun son d'environnement actif")}}) {
        ambiance(std::nullopt, row.sounds);
        EXPECT_EQ(model.summary(), row.expected + QStringLiteral(" — Calé sur ta scène et ton ciel réel"));
        EXPECT_EQ(model.titleLine(), QStringLiteral("Aucune musique (Sons seuls)"));
    }

    // a draft with the sounds off
    ambiance(MusicStyle::jazz, {{QStringLiteral("pluie"), 0.5}});
    // Changing one level of the scene's ambiance is enough to make the mix a draft, and the ending
    // of the summary changes with it.
    m.setVolume(QStringLiteral("pluie"), 0.3);
    ASSERT_TRUE(m.isDraft());
    // Switching the sounds off hides the list but keeps the levels: "pluie" is back at 30 %
    // further down once they are on again.
    m.setSoundsOn(false);
    EXPECT_EQ(model.summary(), QStringLiteral("Sons d'environnement coupés — Mix personnalisé en cours"));
    // Music switched off reads differently from an ambiance that has no style: here the style is
    // still jazz.
    m.setMusicOn(false);
    EXPECT_EQ(model.titleLine(), QStringLiteral("Musique coupée"));

    // a saved ambiance
    m.setSoundsOn(true);
    m.saveCurrent(QStringLiteral("Soirée"));
    EXPECT_EQ(model.summary(), QStringLiteral("Son pluie (30 %) — Ton mix « Soirée »"));
}

TEST_F(AmbianceModelTest, TheSceneLineOpensThePostedScene)
{
    // The spy is attached before the first openScene(), so a request sent while no scene is posted
    // would be caught.
    Navigator navigator;
    model.setNavigation(&navigator);
    QSignalSpy asked(&navigator, &PageNavigation::navigateRequested);
    EXPECT_EQ(model.sceneLine(), QStringLiteral("AMBIANCE SONORE"));
    EXPECT_EQ(model.scenePieceID(), QString());
    model.openScene();
    EXPECT_TRUE(asked.isEmpty());

    ASSERT_TRUE(await(applyOn(scene(QStringLiteral("aube-alpine"), QStringLiteral("Aube alpine")), {kMainDisplay})));
    // The line puts the title in capitals, while the help keeps it as written.
    EXPECT_EQ(model.sceneLine(), QStringLiteral("SUR TON BUREAU · AUBE ALPINE"));
    EXPECT_EQ(model.sceneHelp(), QStringLiteral("Ouvrir la fiche de « Aube alpine »"));
    model.openScene();
    ASSERT_EQ(asked.size(), 1);
    // The request's first argument is the destination: "piece:" followed by the scene's id.
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("piece:aube-alpine"));
}

TEST_F(AmbianceModelTest, ThePanelShowsTheStudioWhileLoadingAShimmerAndOtherwiseWhatIsMissing)
{
    EXPECT_EQ(model.panel(), AmbianceModel::Panel::content);

    // an empty sound catalogue, not loaded yet
    Downloader downloader;
    AudioLibrary library(&downloader);
    model.setLibrary(&library);
    EXPECT_EQ(model.panel(), AmbianceModel::Panel::empty);
    EXPECT_EQ(model.emptyText(), QStringLiteral("Le catalogue audio n'est pas encore là."));

    // one that fails to load tells why; while it loads, the shimmer
    const auto folder = TestEnvironment::path(QStringLiteral("sons-vides"));
    // Cut-off JSON makes the load fail, and the file URL means no server is involved.
    writeFile(folder + QStringLiteral("/audio.json"), QByteArray("{ pas du json"));
    QSignalSpy panels(&model, &AmbianceModel::textsChanged);
    await(library.load(QUrl::fromLocalFile(folder)));
    ASSERT_TRUE(library.lastError().has_value());
    EXPECT_EQ(model.panel(), AmbianceModel::Panel::empty);
    // Once there is an error, its own text replaces the "not there yet" sentence, although the
    // panel stays the same.
    EXPECT_EQ(model.emptyText(), *library.lastError());

    // "Réessayer" loads again from the same place; the studio comes by itself
    writeFile(folder + QStringLiteral("/audio.json"),
              MixerFixtures::catalogue({MixerFixtures::sound(QStringLiteral("pluie"))}, {}));
    // Loading can begin and end between two polls of waitUntil, so the panel is sampled on
    // textsChanged and the flag stays true once set.
    bool sawLoading = false;
    QObject::connect(&model, &AmbianceModel::textsChanged, &model,
                     [&] { sawLoading = sawLoading || model.panel() == AmbianceModel::Panel::loading; });
    model.retry();
    ASSERT_TRUE(waitUntil([&] { return model.panel() == AmbianceModel::Panel::content; }));
    EXPECT_TRUE(sawLoading);

    // an empty sound catalogue while only the scene catalogue loads: the shimmer
    AudioLibrary none(&downloader);
    model.setLibrary(&none);
    server.start();
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue({QStringLiteral("a")}), "application/json"});
    // The address goes into both the fixture's defaults and the standard ones before the load
    // starts, so whichever is read leads to the test server.
    defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    Defaults::standard().set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    // The task is kept and awaited only after the checks, which lets the loading state be seen in
    // between. The sound library is still empty afterwards, so the panel goes to empty and not to
    // content.
    auto loading = catalog.load();
    EXPECT_TRUE(catalog.isLoading());
    EXPECT_EQ(model.panel(), AmbianceModel::Panel::loading);
    await(std::move(loading));
    EXPECT_EQ(model.panel(), AmbianceModel::Panel::empty);
}

TEST_F(AmbianceModelTest, MusicPlayingOnChangesOnlyTheCountdown)
{
    // The track lasts 10 seconds and the clock is run for 3.5 in all, so no end of track falls
    // inside the measured stretch.
    h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.2*sin(2*PI*220*t)"), 10.0);
    ambiance(MusicStyle::jazz, {{QStringLiteral("pluie"), 0.5}});
    h.sound(QStringLiteral("pluie.wav"), QStringLiteral("0.1*sin(2*PI*440*t)"), 2.0);
    h.mixer->play();
    ASSERT_TRUE(waitUntil([&] { return h.mixer->nowPlaying().has_value(); }));
    h.mixer->setTimer(SleepTimer::m30);
    InterfaceClock clock(h.clock);
    SleepTimerLabel timer;
    timer.setClock(&clock);
    timer.setMixer(h.mixer.get());
    TransportModel transport;
    transport.setMixer(h.mixer.get());
    // Half a second of running lets the changes that come with the start of playback pass before
    // the spies are attached; they would otherwise be counted.
    h.run(std::chrono::milliseconds(500), std::chrono::milliseconds(50));

    QSignalSpy texts(&model, &AmbianceModel::textsChanged);
    QSignalSpy timerState(&timer, &SleepTimerLabel::stateChanged);
    QSignalSpy countdown(&timer, &SleepTimerLabel::countdownChanged);
    QSignalSpy row(&transport, &TransportModel::stateChanged);
    h.run(std::chrono::milliseconds(3000), std::chrono::milliseconds(50));
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(timerState.isEmpty());
    EXPECT_TRUE(row.isEmpty());
    // Three seconds should bring about three ticks; the margin of one either way allows for where
    // within a second the measurement starts.
    EXPECT_GE(countdown.count(), 2);
    EXPECT_LE(countdown.count(), 4);
}

TEST_F(AmbianceModelTest, ThePageStateStartsEmpty)
{
    EXPECT_EQ(model.saveName(), QString());
    EXPECT_FALSE(model.askName());
    EXPECT_FALSE(model.renaming().isValid());
    EXPECT_FALSE(model.confirmDelete().isValid());
    EXPECT_EQ(model.selectedFamily(), SoundFamily::all);
    EXPECT_EQ(model.selectedFamilyWord(), QStringLiteral("Tous"));
    EXPECT_EQ(model.expandedStyle(), std::nullopt);

    const auto saved = Ambiance::make(QStringLiteral("Soir"), std::nullopt, {}, MixerFixtures::start());
    // The variant doubles as a flag: one holding an ambiance means a rename is under way, an
    // invalid one means there is none.
    model.setRenaming(QVariant::fromValue(saved));
    EXPECT_EQ(model.renaming().value<Ambiance>(), saved);
    model.setRenaming({});
    EXPECT_FALSE(model.renaming().isValid());
    model.setExpandedStyleWord(QStringLiteral("jazz"));
    EXPECT_EQ(model.expandedStyle(), MusicStyle::jazz);
    // An empty word closes the drawer, which the model reports as no style.
    model.setExpandedStyleWord(QString());
    EXPECT_EQ(model.expandedStyle(), std::nullopt);

    const std::pair<SoundFamily, const char *> families[] = {{SoundFamily::all, "Tous"},     {SoundFamily::active, "Actifs"},
                                                             {SoundFamily::water, "Eau"},    {SoundFamily::sky, "Ciel"},
                                                             {SoundFamily::nature, "Nature"}, {SoundFamily::life, "Vie"}};
    for (const auto &[family, word] : families) {
        EXPECT_EQ(toRaw(family), QString::fromUtf8(word));
        EXPECT_EQ(soundFamilyFromRaw(QString::fromUtf8(word)), family);
    }
    // Words are matched with their case: "tous" is not "Tous".
    EXPECT_EQ(soundFamilyFromRaw(QStringLiteral("tous")), std::nullopt);
    model.setSelectedFamilyWord(QStringLiteral("Eau"));
    EXPECT_EQ(model.selectedFamily(), SoundFamily::water);
    // "Feu" is no family, so the selection stays on water instead of falling back to all.
    model.setSelectedFamilyWord(QStringLiteral("Feu"));
    EXPECT_EQ(model.selectedFamily(), SoundFamily::water);
}

TEST(SleepTimerLabelTest, CountdownTexts)
{
    // Part seconds round up: 999 ms reads 0:01, and 59 001 ms counts as 60 seconds, so 1:00. The
    // hours field appears from 3 600 seconds on, and a negative rest is held at 0:00.
    const std::pair<qint64, const char *> rows[] = {{0, "0:00"},          {999, "0:01"},        {1000, "0:01"},
                                                    {59'001, "1:00"},     {1'500'000, "25:00"}, {3'600'000, "1:00:00"},
                                                    {7'199'000, "1:59:59"}, {-5, "0:00"}};
    for (const auto &[ms, text] : rows)
        EXPECT_EQ(SleepTimerLabel::countdownText(ms), QString::fromUtf8(text)) << ms;
    EXPECT_EQ(SleepTimerLabel::timerLabel(std::nullopt, false), QStringLiteral("Focus & Minuteur"));
    EXPECT_EQ(SleepTimerLabel::timerLabel(30, false), QStringLiteral("Arrêt · 30 min"));
    EXPECT_EQ(SleepTimerLabel::timerLabel(12, true), QStringLiteral("Focus · 12 min"));
}

// Gives the label a mixer with a single sound at half level and no music, so play() has something
// to play. Label and harness share one clock, which the tests move by hand.
class SleepTimerLabelMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("pluie.wav"), QStringLiteral("0.1*sin(2*PI*440*t)"), 2.0);
        h.load({MixerFixtures::sound(QStringLiteral("pluie"))}, {});
        h.mixer->setSceneAmbiance(
            Ambiance::make(QStringLiteral("Pluie"), std::nullopt, {{QStringLiteral("pluie"), 0.5}}, MixerFixtures::start()));
        label.setClock(&clock);
        label.setMixer(h.mixer.get());
    }
    Harness h;
    // Built on the harness's clock, so it must stay declared after the harness: members are
    // initialised in the order of their declaration.
    InterfaceClock clock{h.clock};
    SleepTimerLabel label;
};

TEST_F(SleepTimerLabelMixerTest, TheLabelFollowsTheTimerAndTheCountdownTicksWhilePlaying)
{
    using namespace std::chrono_literals;
    auto &m = *h.mixer;
    EXPECT_FALSE(label.isSet());
    EXPECT_FALSE(label.counting());
    EXPECT_EQ(label.label(), QStringLiteral("Focus & Minuteur"));

    // a sleep timer set while paused: the minutes left, no countdown
    m.setTimer(SleepTimer::m30);
    EXPECT_TRUE(label.isSet());
    EXPECT_FALSE(label.counting());
    EXPECT_EQ(label.label(), QStringLiteral("Arrêt · 30 min"));

    // a focus cycle starts playback and counts down, a second at a time
    m.setTimer(SleepTimer::m25);
    ASSERT_TRUE(m.isPlaying());
    EXPECT_TRUE(label.counting());
    EXPECT_TRUE(label.focus());
    EXPECT_EQ(label.countdown(), QStringLiteral("25:00"));
    // Events are processed after the clock moves and before the text is read, so queued updates
    // are delivered first.
    h.clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.countdown(), QStringLiteral("24:59"));
    // 2.5 seconds have now gone from 1 500, leaving 1 497.5, which rounds up to 1 498 and reads
    // 24:58.
    h.clock.advance(1500ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.countdown(), QStringLiteral("24:58"));

    // hours while there are some
    m.setTimer(SleepTimer::h2);
    EXPECT_EQ(label.countdown(), QStringLiteral("2:00:00"));
    EXPECT_FALSE(label.focus());

    // paused: frozen, the minutes as text
    m.pause(PauseReason::user);
    EXPECT_FALSE(label.counting());
    // The label stays in minutes beyond an hour, unlike the countdown.
    EXPECT_EQ(label.label(), QStringLiteral("Arrêt · 120 min"));
    m.play();
    EXPECT_TRUE(label.counting());

    // off: back to the invitation
    m.setTimer(SleepTimer::off);
    EXPECT_FALSE(label.isSet());
    EXPECT_EQ(label.label(), QStringLiteral("Focus & Minuteur"));
}

TEST_F(SleepTimerLabelMixerTest, AnEndAlreadyPastShowsTheLabel)
{
    // the interface's clock runs ahead of the mixer's, which has not ended the timer yet
    Platform::Testing::ManualClock ahead(MixerFixtures::start().addSecs(20 * 60));
    InterfaceClock later(ahead);
    label.setClock(&later);
    h.mixer->setTimer(SleepTimer::m15);
    h.mixer->play();
    ASSERT_TRUE(h.mixer->timerRunning());
    // The mixer still reports a running timer, but its end at 15 minutes lies 5 minutes behind
    // this clock's 20. The label then shows the minutes and not a countdown held at 0:00.
    EXPECT_FALSE(label.counting());
    EXPECT_EQ(label.label(), QStringLiteral("Arrêt · 15 min"));
}
