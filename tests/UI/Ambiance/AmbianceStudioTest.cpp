#include "MixerFixtures.h"
#include "../../Services/Wallpaper/WallpaperServiceFixture.h"

#include "UI/Ambiance/AcousticTileMath.h"
#include "UI/Ambiance/AmbianceModel.h"
#include "UI/Ambiance/AmbianceSources.h"
#include "UI/Ambiance/MusicColumnModel.h"
#include "UI/Ambiance/SoundsColumnModel.h"

#include <gtest/gtest.h>

using MixerFixtures::Harness;

namespace {
QStringList column(const QVariantList &rows, const char *key)
{
    QStringList out;
    for (const auto &row : rows)
        out.append(row.toMap().value(QString::fromLatin1(key)).toString());
    return out;
}
QStringList column(const KeyedRows &rows, const char *key)
{
    QStringList out;
    for (const auto &row : rows.rows())
        out.append(row.value(QString::fromLatin1(key)).toString());
    return out;
}
QStringList titles(const QList<Sound> &sounds)
{
    QStringList out;
    for (const auto &sound : sounds)
        out.append(sound.title);
    return out;
}
QJsonObject titled(const QString &id, const QString &title, bool sceneOnly = false)
{
    auto o = MixerFixtures::sound(id);
    o.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}});
    if (sceneOnly)
        o.insert(QStringLiteral("scene"), true);
    return o;
}
} // namespace

// The studio's rules over a real mixer and sound catalogue, the wallpaper
// engine (for the notices) on the platform doubles.
class AmbianceStudioTest : public WallpaperServiceFixture
{
protected:
    AmbianceStudioTest() { displays.setDisplays({kMainDisplay}); }
    void load(const QJsonArray &sounds, const QJsonArray &music)
    {
        h.load(sounds, music);
        page.setMixer(h.mixer.get());
        page.setLibrary(&h.library);
        page.setWallpaper(&engine());
        page.setCatalog(&catalog);
        sources.setPage(&page);
        music_.setPage(&page);
        soundsColumn.setPage(&page);
    }
    void scene(std::optional<MusicStyle> style, QList<SoundLevel> sounds)
    {
        h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Scène"), style, std::move(sounds), MixerFixtures::start()));
    }
    QString notice()
    {
        const auto n = engine().notice();
        engine().clearNotice();
        return n ? n->text : QString();
    }
    QVariantMap pill(int i) const { return sources.pills().value(i).toMap(); }

    Harness h;
    AmbianceModel page;
    AmbianceSources sources;
    MusicColumnModel music_;
    SoundsColumnModel soundsColumn;
};

TEST_F(AmbianceStudioTest, TheSourcePillsFollowTheSceneTheDraftAndAPreview)
{
    load({MixerFixtures::sound(QStringLiteral("pluie"))}, {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    auto &m = *h.mixer;
    scene(std::nullopt, {});

    // fresh, nothing to save
    EXPECT_EQ(column(sources.pills(), "label"), QStringList{QStringLiteral("✓ Suivre la scène")});
    EXPECT_TRUE(pill(0).value(QStringLiteral("chosen")).toBool());
    EXPECT_FALSE(pill(0).value(QStringLiteral("saved")).toBool());
    EXPECT_FALSE(sources.saveIsAction());
    EXPECT_FALSE(sources.canSave());
    EXPECT_FALSE(sources.showsRevert());
    EXPECT_FALSE(sources.previewing());

    // an edit: the draft is chosen, the save pill is the action, the revert pill shows
    m.toggleSound(QStringLiteral("pluie"), 0.6, true);
    EXPECT_EQ(column(sources.pills(), "label"), (QStringList{QStringLiteral("Suivre la scène"), QStringLiteral("Tes réglages")}));
    EXPECT_EQ(column(sources.pills(), "chosen"), (QStringList{QStringLiteral("false"), QStringLiteral("true")}));
    EXPECT_TRUE(sources.saveIsAction());
    EXPECT_TRUE(sources.canSave());
    EXPECT_TRUE(sources.showsRevert());
    EXPECT_EQ(sources.revertTitle(), QStringLiteral("Rétablir"));

    // saved, then edited again: the draft came from it
    page.setSaveName(QStringLiteral("Pluie"));
    ASSERT_TRUE(sources.save());
    m.setVolume(QStringLiteral("pluie"), 0.3);
    EXPECT_EQ(sources.revertTitle(), QStringLiteral("Rétablir « Pluie »"));
    EXPECT_EQ(column(sources.pills(), "saved"),
              (QStringList{QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("true")}));

    // a preview: every choice quiet, the stop pill, no revert
    m.setPreview(Ambiance::make(QStringLiteral("Aperçu"), MusicStyle::jazz, {}, MixerFixtures::start()));
    EXPECT_TRUE(sources.previewing());
    EXPECT_EQ(column(sources.pills(), "chosen"),
              (QStringList{QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")}));
    EXPECT_FALSE(sources.showsRevert());
    sources.endPreview();
    EXPECT_FALSE(sources.previewing());

    // a pill selects its source; the revert goes back to the saved ambiance
    sources.select(QStringLiteral("scene"));
    EXPECT_TRUE(m.source().isScene());
    sources.select(QStringLiteral("draft"));
    EXPECT_TRUE(m.isDraft());
    sources.revert();
    EXPECT_FALSE(m.hasDraft());
    EXPECT_EQ(m.current().name, QStringLiteral("Pluie"));
}

TEST_F(AmbianceStudioTest, TheDialogsSaveRenameUpdateAndDeleteAndSayOnlyWhatTheMixerDid)
{
    load({MixerFixtures::sound(QStringLiteral("pluie"))}, {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    auto &m = *h.mixer;
    scene(MusicStyle::jazz, {{QStringLiteral("pluie"), 0.4}});

    // the suggestion, and the message of the dialog
    sources.askSave();
    EXPECT_TRUE(page.askName());
    EXPECT_EQ(page.saveName(), QStringLiteral("Jazz et son pluie"));
    EXPECT_EQ(sources.saveMessage(), QStringLiteral("Morceau j1 · Jazz · Son pluie. Elle vaudra sur tous les fonds."));

    struct Save
    {
        QString typed;
        bool saves;
        QString stored;
    };
    for (const auto &c : {Save{QStringLiteral("  Nuit  "), true, QStringLiteral("Nuit")},
                          Save{QStringLiteral(" \t "), false, {}},
                          Save{QStringLiteral("\t100 %1 %2\n "), true, QStringLiteral("100 %1 %2\n")}}) {
        const auto count = m.saved().size();
        page.setSaveName(c.typed);
        EXPECT_EQ(sources.save(), c.saves) << c.typed.toStdString();
        if (!c.saves) {
            EXPECT_EQ(m.saved().size(), count);
            EXPECT_EQ(notice(), QString());
            continue;
        }
        ASSERT_EQ(m.saved().size(), count + 1);
        EXPECT_EQ(m.saved().last().name, c.stored);
        EXPECT_EQ(m.source(), MixerSource::saved(m.saved().last().id));
        EXPECT_EQ(notice(), QStringLiteral("Ambiance « %1 » enregistrée.").arg(c.stored));
    }
    const auto nuit = MixerSource::saved(m.saved()[0].id).word();
    EXPECT_EQ(column(sources.pills(), "label").last(), QStringLiteral("100 %1 %2\n"));

    // nothing left to save: nothing saved, nothing said
    scene(std::nullopt, {});
    m.select(MixerSource::scene());
    page.setSaveName(QStringLiteral("Vide"));
    EXPECT_FALSE(sources.save());
    EXPECT_EQ(notice(), QString());

    // rename: the name in the field; spaces rename nothing
    sources.startRename(nuit);
    EXPECT_EQ(page.saveName(), QStringLiteral("Nuit"));
    ASSERT_TRUE(page.renaming().isValid());
    page.setSaveName(QStringLiteral("   "));
    EXPECT_FALSE(sources.rename());
    EXPECT_EQ(m.saved()[0].name, QStringLiteral("Nuit"));
    EXPECT_EQ(notice(), QString());
    page.setSaveName(QStringLiteral(" Nuit d'été "));
    EXPECT_TRUE(sources.rename());
    EXPECT_EQ(m.saved()[0].name, QStringLiteral("Nuit d'été"));
    EXPECT_EQ(notice(), QStringLiteral("Ambiance renommée en « Nuit d'été »."));

    // update
    sources.update(nuit);
    EXPECT_EQ(notice(), QStringLiteral("Ambiance « Nuit d'été » mise à jour."));

    // deleting the one that plays brings the scene back
    sources.select(nuit);
    ASSERT_EQ(m.source(), MixerSource::saved(m.saved()[0].id));
    sources.startRename(nuit); // the rename dialog stays open over the deletion
    sources.askDelete(nuit);
    ASSERT_TRUE(page.confirmDelete().isValid());
    EXPECT_TRUE(sources.deleteConfirmed());
    EXPECT_EQ(notice(), QStringLiteral("Ambiance « Nuit d'été » supprimée."));
    EXPECT_TRUE(m.source().isScene());
    EXPECT_TRUE(pill(0).value(QStringLiteral("chosen")).toBool());

    // an ambiance deleted meanwhile: the mixer does nothing, and nothing is said
    page.setSaveName(QStringLiteral("Autre"));
    EXPECT_FALSE(sources.rename());
    EXPECT_FALSE(sources.deleteConfirmed());
    sources.update(nuit);
    EXPECT_EQ(notice(), QString());
    EXPECT_EQ(m.saved().size(), 1);
}

TEST_F(AmbianceStudioTest, TheStudioSharesItsWidth)
{
    struct Row
    {
        double width;
        int music, sounds, slider;
    };
    for (const auto &r : {Row{1000, 410, 572, 52}, Row{1200, 444, 738, 70}, Row{800, 356, 426, 52},
                          Row{673, 356, 300, 52}, Row{1023, 419, 586, 52}, Row{1024, 420, 586, 70}}) {
        EXPECT_EQ(MusicColumnModel::musicWidth(r.width), r.music) << r.width;
        EXPECT_EQ(MusicColumnModel::soundsWidth(r.width), r.sounds) << r.width;
        EXPECT_EQ(MusicColumnModel::sliderWidth(MusicColumnModel::musicWidth(r.width)), r.slider) << r.width;
    }
    EXPECT_EQ(SoundsColumnModel::columns(464), 2);
    EXPECT_EQ(SoundsColumnModel::columns(465), 3);
}

TEST_F(AmbianceStudioTest, TheMusicColumnSwitchesChoosesAndOpensDrawers)
{
    QJsonArray music{MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz")),
                     MixerFixtures::track(QStringLiteral("g1"), QStringLiteral("guitare")),
                     MixerFixtures::track(QStringLiteral("g2"), QStringLiteral("guitare")),
                     MixerFixtures::track(QStringLiteral("g3"), QStringLiteral("guitare")),
                     MixerFixtures::track(QStringLiteral("c1"), QStringLiteral("cordes"))};
    for (int i = 1; i <= 9; ++i)
        music.append(MixerFixtures::track(QStringLiteral("p%1").arg(i), QStringLiteral("piano"), i == 9 ? 125.9 : 60));
    load({MixerFixtures::sound(QStringLiteral("pluie"))}, music);
    auto &m = *h.mixer;
    scene(MusicStyle::jazz, {});

    // the cards, in family order, with their notes
    EXPECT_EQ(column(*music_.styles(), "style"),
              (QStringList{QStringLiteral("guitare"), QStringLiteral("piano"), QStringLiteral("cordes"), QStringLiteral("jazz")}));
    EXPECT_EQ(column(*music_.styles(), "note"), (QStringList{QStringLiteral("3 morceaux"), QStringLiteral("9 morceaux"),
                                                             QStringLiteral("Morceau c1"), QStringLiteral("de la scène")}));
    EXPECT_EQ(column(*music_.styles(), "current"),
              (QStringList{QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("true")}));
    EXPECT_EQ(music_.styles()->rows()[3].value(QStringLiteral("accessibleName")), QStringLiteral("Famille Jazz, en cours"));
    EXPECT_EQ(music_.styles()->rows()[0].value(QStringLiteral("accessibleName")), QStringLiteral("Famille Guitare"));
    EXPECT_EQ(music_.currentStyle(), QStringLiteral("jazz"));
    EXPECT_EQ(music_.tracksHelp(), QStringLiteral("Choisir un morceau précis dans « Jazz »"));

    // off at 0.8: 0 %, no current card, "Sons seuls" chosen
    m.setMusicVolume(0.8);
    EXPECT_EQ(music_.percentText(), QStringLiteral("80 %"));
    m.setMusicOn(false);
    EXPECT_EQ(music_.percentText(), QStringLiteral("0 %"));
    EXPECT_TRUE(music_.musicOff());
    EXPECT_FALSE(column(*music_.styles(), "current").contains(QStringLiteral("true")));

    // a card that is not current, music off: music on, then that family
    music_.chooseCard(QStringLiteral("piano"));
    EXPECT_TRUE(m.musicOn());
    EXPECT_EQ(m.current().style, MusicStyle::piano);
    EXPECT_EQ(page.expandedStyle(), std::nullopt);
    // the current card opens its drawer and chooses nothing
    music_.chooseCard(QStringLiteral("piano"));
    EXPECT_EQ(page.expandedStyle(), MusicStyle::piano);
    EXPECT_EQ(m.current().style, MusicStyle::piano);
    EXPECT_EQ(music_.drawerTitle(), QStringLiteral("Piano (9)"));
    ASSERT_EQ(music_.tracks()->count(), 9);
    EXPECT_EQ(music_.tracks()->rows()[8].value(QStringLiteral("number")), QStringLiteral("09"));
    EXPECT_EQ(music_.tracks()->rows()[8].value(QStringLiteral("duration")), QStringLiteral("2:05"));
    EXPECT_EQ(music_.tracks()->rows()[0].value(QStringLiteral("duration")), QStringLiteral("1:00"));

    // the track lined up (nothing plays yet) is marked current
    ASSERT_EQ(m.upcoming()->id, QStringLiteral("p1"));
    EXPECT_EQ(column(*music_.tracks(), "current"),
              (QStringList{QStringLiteral("true")} + QStringList(8, QStringLiteral("false"))));
    music_.closeDrawer();
    EXPECT_EQ(page.expandedStyle(), std::nullopt);
    music_.openTracks();
    EXPECT_EQ(page.expandedStyle(), MusicStyle::piano);

    // a family the catalogue no longer holds: an empty drawer
    page.setExpandedStyle(MusicStyle::lofi);
    EXPECT_EQ(music_.drawerTitle(), QStringLiteral("Lo-fi (0)"));
    EXPECT_EQ(music_.tracks()->count(), 0);

    // "Sons seuls": with music on and a family, the family goes
    music_.soundsOnly();
    EXPECT_EQ(m.current().style, std::nullopt);
    EXPECT_TRUE(music_.musicOff());
    EXPECT_EQ(music_.currentStyle(), QString());
    // music on without family: the scene's family
    struct Case
    {
        std::optional<MusicStyle> sceneStyle;
        bool musicOn;
        std::optional<MusicStyle> playing; // the family before the click
        std::optional<MusicStyle> expected;
    };
    for (const auto &c : {Case{MusicStyle::jazz, true, std::nullopt, MusicStyle::jazz},
                          Case{std::nullopt, true, std::nullopt, MusicStyle::guitare},
                          Case{std::nullopt, false, MusicStyle::cordes, MusicStyle::cordes},
                          Case{std::nullopt, false, std::nullopt, MusicStyle::guitare}}) {
        scene(c.sceneStyle, {{QStringLiteral("pluie"), 0.5}});
        m.select(MixerSource::scene());
        m.choose(c.playing);
        m.setMusicOn(c.musicOn);
        ASSERT_TRUE(music_.musicOff());
        music_.soundsOnly();
        EXPECT_TRUE(m.musicOn());
        EXPECT_EQ(m.current().style, c.expected);
    }
}

TEST_F(AmbianceStudioTest, SoundsOnlyWithAnEmptyMusicCatalogueOnlySwitchesMusicOn)
{
    load({MixerFixtures::sound(QStringLiteral("pluie"))}, {});
    scene(std::nullopt, {{QStringLiteral("pluie"), 0.5}});
    h.mixer->setMusicOn(false);
    music_.soundsOnly();
    EXPECT_TRUE(h.mixer->musicOn());
    EXPECT_EQ(h.mixer->current().style, std::nullopt);
    EXPECT_EQ(music_.styles()->count(), 0);
}

TEST_F(AmbianceStudioTest, FamiliesGoByTheIdentifierThenBySymbol)
{
    using enum SoundFamily;
    struct Row
    {
        const char *id;
        QList<SoundFamily> families; // of water, sky, nature, life
    };
    for (const auto &r : {Row{"pluie", {water}},
                          Row{"orage", {sky}},          // cloud.bolt.rain: no water
                          Row{"K-pluielac", {water}},   // "pluie" in the identifier
                          Row{"K-feuilles", {nature, life}}, // "feuilles" holds "feu"
                          Row{"B3123", {sky}},
                          Row{"A4", {sky, nature}},     // moon.stars
                          Row{"C3", {water}},           // beach.umbrella.fill
                          Row{"inconnu", {}}}) {
        QList<SoundFamily> found;
        for (const auto family : {water, sky, nature, life})
            if (matches(family, QString::fromLatin1(r.id), false))
                found.append(family);
        EXPECT_EQ(found, r.families) << r.id;
        EXPECT_TRUE(matches(all, QString::fromLatin1(r.id), false));
        EXPECT_TRUE(matches(active, QString::fromLatin1(r.id), true));
        EXPECT_FALSE(matches(active, QString::fromLatin1(r.id), false));
    }
}

TEST_F(AmbianceStudioTest, TheSoundsColumnSortsFiltersAndLabelsItsTiles)
{
    load({titled(QStringLiteral("x10"), QStringLiteral("Son 10")), titled(QStringLiteral("x2"), QStringLiteral("son 2")),
          titled(QStringLiteral("vent"), QStringLiteral("Zéphyr")), titled(QStringLiteral("foret"), QStringLiteral("Forêt")),
          titled(QStringLiteral("K-cloche"), QStringLiteral("Cloche"), true)},
         {});
    auto &m = *h.mixer;
    scene(std::nullopt, {{QStringLiteral("vent"), 0.4}});

    // the scene's sounds first, then by title, numbers by value; the
    // scene-only sound is away while the mix does not hold it
    EXPECT_EQ(titles(soundsColumn.allSounds(SoundFamily::all)),
              (QStringList{QStringLiteral("Zéphyr"), QStringLiteral("Forêt"), QStringLiteral("son 2"), QStringLiteral("Son 10")}));
    EXPECT_EQ(column(soundsColumn.filters(), "label"),
              (QStringList{QStringLiteral("Tous · 4"), QStringLiteral("Actifs · 1"), QStringLiteral("Ciel"), QStringLiteral("Nature")}));
    EXPECT_EQ(column(*soundsColumn.sounds(), "subtitle"),
              (QStringList{QStringLiteral("de la scène"), QStringLiteral("Nature"), QStringLiteral("Ambiance"), QStringLiteral("Ambiance")}));
    EXPECT_EQ(column(*soundsColumn.sounds(), "symbol")[1], QStringLiteral("tree.fill"));
    EXPECT_EQ(column(*soundsColumn.sounds(), "on"),
              (QStringList{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")}));

    // the bell joins the mix: listed (in life), then gone again with it
    m.toggleSound(QStringLiteral("K-cloche"), 0.6, true);
    EXPECT_TRUE(titles(soundsColumn.allSounds(SoundFamily::all)).contains(QStringLiteral("Cloche")));
    EXPECT_EQ(titles(soundsColumn.allSounds(SoundFamily::life)), QStringList{QStringLiteral("Cloche")});
    EXPECT_EQ(column(soundsColumn.filters(), "label").last(), QStringLiteral("Vie"));
    page.setSelectedFamily(SoundFamily::life);
    EXPECT_EQ(column(soundsColumn.filters(), "chosen").last(), QStringLiteral("true"));
    m.select(MixerSource::scene()); // the scene's mix, without it
    EXPECT_FALSE(titles(soundsColumn.allSounds(SoundFamily::all)).contains(QStringLiteral("Cloche")));
    // the family left empty stays chosen over an empty grid, its pill gone
    EXPECT_EQ(page.selectedFamily(), SoundFamily::life);
    EXPECT_EQ(soundsColumn.sounds()->count(), 0);
    EXPECT_FALSE(column(soundsColumn.filters(), "family").contains(QStringLiteral("Vie")));

    // subtitles: the weather first, then the scene, then offline, then the family
    const auto vent = *h.library.sound(u"vent");
    EXPECT_EQ(soundsColumn.subtitle(vent, {QStringLiteral("vent")}), QStringLiteral("météo"));
    EXPECT_EQ(soundsColumn.subtitle(vent, {}), QStringLiteral("de la scène"));

    // nothing plays: no "Actifs" pill; the sounds switch's percentage
    scene(std::nullopt, {});
    m.select(MixerSource::scene());
    EXPECT_FALSE(column(soundsColumn.filters(), "family").contains(QStringLiteral("Actifs")));
    m.setSoundsVolume(0.7);
    EXPECT_EQ(soundsColumn.percentText(), QStringLiteral("70 %"));
    m.setSoundsOn(false);
    EXPECT_EQ(soundsColumn.percentText(), QStringLiteral("0 %"));

    // a tile's click adds at 0.6; a drag of a sound not in the mix adds it at the level
    page.setSelectedFamily(SoundFamily::all);
    soundsColumn.toggle(QStringLiteral("x2"));
    EXPECT_EQ(m.current().volume(u"x2"), 0.6);
    soundsColumn.changeVolume(QStringLiteral("x2"), 0.35);
    EXPECT_EQ(m.current().volume(u"x2"), 0.35);
    soundsColumn.changeVolume(QStringLiteral("x10"), 0.05);
    EXPECT_EQ(m.current().volume(u"x10"), 0.05);
}

TEST_F(AmbianceStudioTest, AnOfflineSoundSaysSoAndAnEmptyCatalogueLeavesOnlyAll)
{
    load({}, {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    EXPECT_EQ(column(soundsColumn.filters(), "label"), QStringList{QStringLiteral("Tous · 0")});
    EXPECT_EQ(soundsColumn.sounds()->count(), 0);

    // a sound whose file is missing fails to load: offline, unless the scene holds it
    load({MixerFixtures::sound(QStringLiteral("pluie"))}, {});
    scene(std::nullopt, {});
    h.mixer->play();
    h.mixer->toggleSound(QStringLiteral("pluie"), 0.6, true);
    ASSERT_TRUE(waitUntil([&] { return h.mixer->state(QStringLiteral("pluie")) == SoundState::unavailable; }));
    EXPECT_EQ(soundsColumn.subtitle(*h.library.sound(u"pluie"), {}), QStringLiteral("hors ligne"));
    EXPECT_EQ(column(*soundsColumn.sounds(), "state"), QStringList{QStringLiteral("unavailable")});
}

TEST(AcousticTileMath, ADragSetsTheLevelInStepsAndAClickStaysWithinFivePoints)
{
    struct Row
    {
        double x, width, level;
    };
    for (const auto &r : {Row{107, 200, 0.55}, Row{5, 200, 0.05}, Row{250, 200, 1}, Row{-30, 200, 0.05},
                          Row{37, 100, 0.35}, Row{2, 100, 0.05}, Row{12.5, 100, 0.15}, Row{50, 0, 1}})
        EXPECT_DOUBLE_EQ(AcousticTileMath::levelAt(r.x, r.width), r.level) << r.x << " / " << r.width;

    EXPECT_TRUE(AcousticTileMath::clicks(4, false));
    EXPECT_TRUE(AcousticTileMath::clicks(-5, false));
    EXPECT_FALSE(AcousticTileMath::clicks(6, false));
    EXPECT_FALSE(AcousticTileMath::clicks(0, true)); // back near the start after a drag
    EXPECT_FALSE(AcousticTileMath::drags(5, false));
    EXPECT_TRUE(AcousticTileMath::drags(-6, false));
    EXPECT_TRUE(AcousticTileMath::drags(0, true));

    EXPECT_DOUBLE_EQ(AcousticTileMath::barWidth(0.02, 200), 10);
    EXPECT_DOUBLE_EQ(AcousticTileMath::barWidth(1.4, 200), 200);
    EXPECT_DOUBLE_EQ(AcousticTileMath::barWidth(0.333, 100), 33);
    EXPECT_EQ(AcousticTileMath::percentText(0.02), QStringLiteral("2 %"));
    EXPECT_EQ(AcousticTileMath::percentText(0.125), QStringLiteral("13 %"));
    EXPECT_EQ(AcousticTileMath::help(false, QStringLiteral("Pluie %1")), QStringLiteral("Cliquer pour ajouter « Pluie %1 » au mix"));
    EXPECT_EQ(AcousticTileMath::help(true, QStringLiteral("Pluie")),
              QStringLiteral("Cliquer pour couper · glisser pour doser le volume de « Pluie »"));
    EXPECT_EQ(AcousticTileMath::accessibleValue(false, 0.6), QStringLiteral("coupé"));
    EXPECT_EQ(AcousticTileMath::accessibleValue(true, 0.6), QStringLiteral("60 %"));
}
