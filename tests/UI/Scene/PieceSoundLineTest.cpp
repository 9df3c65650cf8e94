#include "SceneFixture.h"

#include "MixerFixtures.h"
#include "UI/Scene/PieceSoundLine.h"

namespace {

// A scene whose recipe plays jazz with the wind by day, rain when it rains,
// and a sound the catalogue does not hold.
Piece windy(Piece p)
{
    AmbianceSpec spec;
    spec.style = QStringLiteral("jazz");
    spec.sounds = AmbianceSpec::Levels{{QStringLiteral("vent"), 0.4}, {QStringLiteral("inconnu"), 0.5}};
    spec.weather = QMap<QString, AmbianceSpec::Levels>{{QStringLiteral("pluie"), {{QStringLiteral("pluie"), 0.6}}}};
    p.ambiance = spec;
    return p;
}

} // namespace

class PieceSoundLineTest : public SceneFixture
{
protected:
    PieceSoundLineTest()
    {
        h.load({MixerFixtures::sound(QStringLiteral("pluie")), MixerFixtures::sound(QStringLiteral("vent"))},
               {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"), 184)});
        explorer.setMixer(h.mixer.get());
        line.setExplorer(&explorer);
        line.setLibrary(&h.library);
    }

    Piece rainy() { return windy(living(QStringLiteral("pluvieuse"), {{Weather::pluie, Qt::blue}})); }

    MixerFixtures::Harness h;
    PieceSoundLine line;
};

TEST_F(PieceSoundLineTest, TheWordsOfTheLine)
{
    MusicTrack track;
    track.title = QStringLiteral("Nuit bleue");
    track.style = MusicStyle::jazz;
    EXPECT_EQ(PieceSoundLine::musicWords(track, MusicStyle::lofi), QStringLiteral("Nuit bleue · ") + title(MusicStyle::jazz));
    EXPECT_EQ(PieceSoundLine::musicWords(std::nullopt, MusicStyle::lofi), title(MusicStyle::lofi));
    EXPECT_EQ(PieceSoundLine::musicWords(std::nullopt, std::nullopt), QStringLiteral("Aucune musique"));
    EXPECT_EQ(PieceSoundLine::soundWords({}), QStringLiteral("aucun son"));
    EXPECT_EQ(PieceSoundLine::soundWords({QStringLiteral("Pluie"), QStringLiteral("Vent")}), QStringLiteral("Pluie, Vent"));

    explorer.setMixer(h.mixer.get());
    open(rainy());
    explorer.chooseWeather(Weather::pluie);
    EXPECT_TRUE(line.shown());
    // unknown sounds are left out of the names
    EXPECT_EQ(line.soundsText(), QStringLiteral("Son vent, Son pluie"));
    EXPECT_EQ(line.musicText(), QStringLiteral("Morceau j1 · ") + title(MusicStyle::jazz));
    EXPECT_EQ(line.help(), QStringLiteral("Écouter l'ambiance sans changer de fond (pluie, jour)"));
    EXPECT_EQ(line.accessibleName(), QStringLiteral("Écouter l'ambiance"));
}

TEST_F(PieceSoundLineTest, TapsPreviewPauseAndSelectInTheirOrder)
{
    const Piece p = rainy();
    open(p);
    auto &mixer = *h.mixer;
    // not posted: a preview of the explored state
    EXPECT_FALSE(line.active());
    line.tap();
    ASSERT_TRUE(mixer.isPreviewing());
    EXPECT_EQ(mixer.previewPiece()->id, p.id);
    EXPECT_TRUE(line.active());
    EXPECT_EQ(line.help(), QStringLiteral("Mettre l'ambiance en pause"));

    // a weather change while previewing restarts the preview with it
    explorer.chooseWeather(Weather::pluie);
    ASSERT_TRUE(mixer.isPreviewing());
    EXPECT_TRUE(mixer.preview()->contains(QStringLiteral("pluie")));

    // the second tap ends it
    line.tap();
    EXPECT_FALSE(mixer.isPreviewing());

    // posted in the desktop's state: the scene's own ambiance
    ASSERT_TRUE(await(applyOn(p, {kMainDisplay, kSideDisplay})));
    explorer.resetToRealSky();
    settle();
    ASSERT_TRUE(explorer.isCurrent());
    // the scene's ambiance, paused: a tap makes the scene the source and plays it
    mixer.setSceneAmbiance(Ambiance::make(p.title, MusicStyle::jazz, {{QStringLiteral("vent"), 0.4}}, MixerFixtures::start()));
    mixer.pause(PauseReason::user);
    EXPECT_EQ(line.help(), QStringLiteral("Écouter l'ambiance de la scène"));
    line.tap();
    EXPECT_TRUE(mixer.source().isScene());
    ASSERT_TRUE(mixer.isPlayingScene());
    EXPECT_TRUE(line.live());
    line.tap();
    EXPECT_FALSE(mixer.isPlaying());
    EXPECT_EQ(mixer.pausedBy(), PauseReason::user);
}

TEST_F(PieceSoundLineTest, AnotherSceneEndsThePreview)
{
    open(rainy());
    line.tap();
    ASSERT_TRUE(h.mixer->isPreviewing());
    open(windy(scene(QStringLiteral("autre"), QStringLiteral("Autre"))));
    EXPECT_FALSE(h.mixer->isPreviewing());
}
