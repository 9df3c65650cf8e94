/*
 * Checks the texts, enabled flags and actions of PanelModel against the engine, mixer, rotation
 * and updater behind it. A test usually takes the model first, then changes a service and reads
 * the properties again, which shows that the values follow the services and are not frozen at
 * construction. Poses are asynchronous and awaited, while delays run on the test clock or the
 * mixer harness. Expected texts are French except where a test switches the language, and that
 * test must switch it back.
 */
#include "PanelFixture.h"

#include "Foundation/AppLanguage.h"
#include "UI/Design/KeyText.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using PanelModelTest = PanelFixture;


// Only a named key is translated, so "Ctrl+Alt+Right" becomes "Ctrl+Alt+Droite". "Ctrl++" guards
// the case where the separator is itself the key: splitting on every plus sign would lose it. An
// empty shortcut stays empty.
TEST(KeyText, NamedKeysInTheInterfaceLanguageModifiersAndLettersAsTheyAre)
{
    const QList<std::pair<const char *, const char *>> cases = {
        {"Ctrl+Alt+B", "Ctrl+Alt+B"}, {"Ctrl+0", "Ctrl+0"},           {"Ctrl+,", "Ctrl+,"},
        {"Ctrl+Q", "Ctrl+Q"},         {"Space", "Espace"},             {"Return", "Entrée"},
        {"Ctrl+Return", "Ctrl+Entrée"}, {"Ctrl+Alt+Right", "Ctrl+Alt+Droite"}, {"Ctrl++", "Ctrl++"},
        {"", ""},
    };
    for (const auto &[portable, shown] : cases)
        EXPECT_EQ(KeyText::display(QString::fromUtf8(portable)), QString::fromUtf8(shown)) << portable;
}

TEST_F(PanelModelTest, TheSceneSectionWithNothingPosedAPieceAndAForeignPicture)
{
    auto &m = model();
    EXPECT_EQ(m.title(), QStringLiteral("Aucun fond posé"));
    EXPECT_EQ(m.sceneNote(), QString()); // no place: no temperature
    EXPECT_FALSE(m.pieceValue().isValid());
    EXPECT_FALSE(m.bareDesktopEnabled());
    EXPECT_FALSE(m.favoriteEnabled());
    EXPECT_FALSE(m.animated());
    // Both tiles work with no wallpaper posed, since the loaded catalogue still has two pieces to
    // offer.
    EXPECT_TRUE(m.nextEnabled());
    EXPECT_TRUE(m.randomEnabled());

    // The spy starts after the first reads, so what it holds comes from the pose below.
    QSignalSpy changes(&m, &PanelModel::changed);
    // This id is not in the loaded catalogue: the title and category come from the piece that was
    // applied.
    auto mine = scene(QStringLiteral("mes-fonds/5e1c"), QStringLiteral("Mon jardin"));
    mine.still = picture(QStringLiteral("import/jardin-5k.jpg"));
    ASSERT_TRUE(await(applyOn(mine, {kMainDisplay})));
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(m.title(), QStringLiteral("Mon jardin"));
    EXPECT_EQ(m.sceneNote(), QStringLiteral("Montagnes"));
    EXPECT_TRUE(m.bareDesktopEnabled());
    EXPECT_TRUE(m.favoriteEnabled());

    // after a restart the engine no longer holds that piece: the file names it
    drop();
    // The old model refers to the old engine, which is why it was dropped before this call.
    restart();
    auto &after = model();
    // The title is now derived from the picture's file name: "jardin-5k.jpg" loses its extension
    // and its "-5k" suffix and gives "jardin".
    EXPECT_EQ(after.title(), QStringLiteral("jardin"));
    EXPECT_EQ(after.sceneNote(), QStringLiteral("fond d'un autre catalogue"));
    // A favourite needs a known piece, whereas showing the bare desktop only needs a picture to be
    // posed.
    EXPECT_FALSE(after.favoriteEnabled());
    EXPECT_TRUE(after.bareDesktopEnabled());
}

TEST_F(PanelModelTest, ALivingSceneUnderAForcedSkyNotesCategoryThenSky)
{
    auto &m = model();
    auto living = scene(QStringLiteral("phare"), QStringLiteral("Phare"));
    // The piece gets an image for exactly the weather and moment forced below.
    living.states.insert(Piece::stateKey(Weather::pluie, DayMoment::crepuscule), cacheFile(QStringLiteral("pluie.jpg")));
    ASSERT_TRUE(await(applyOn(living, {kMainDisplay})));
    engine().weather()->force(Sky{Weather::pluie, DayMoment::crepuscule}, std::nullopt, std::nullopt);
    // The parts come in a fixed order: category, weather, moment, then the mark for a forced sky.
    // The moment has its own wording, "coucher de soleil", and not the enumerator's name.
    EXPECT_EQ(m.sceneNote(), QStringLiteral("Montagnes · pluie · coucher de soleil (forcé)"));
}

TEST_F(PanelModelTest, TheTilesFollowThePoolTheCatalogueAndAPoseInProgress)
{
    auto &m = model();
    pose(QStringLiteral("lac"));
    EXPECT_TRUE(m.favoriteEnabled());

    // an empty pool: only "Suivant" is off
    rotation->setPool(RotationPool::favorites());
    // Nothing has been made a favourite yet, so this pool is empty. The next tile depends on the
    // pool and the random one on the catalogue, so only the first goes off.
    EXPECT_FALSE(m.nextEnabled());
    EXPECT_TRUE(m.randomEnabled());
    rotation->setPool(RotationPool::all());

    // while a pose runs neither tile poses
    auto dune = catalog.piece(u"dune").value();
    // The pose() helper is not used here, because the connection below has to be in place before
    // the pose starts.
    dune.still = picture(QStringLiteral("scenes/dune/still.jpg"));
    QList<std::pair<bool, bool>> whileApplying;
    // Samples both tiles from inside the pose, a state that is over once await returns. The
    // isApplying() test leaves out the changes reported when no pose is running, so exactly one
    // pair is expected.
    QObject::connect(&engine(), &WallpaperService::applyingPieceIDChanged, &m, [&] {
        if (engine().isApplying())
            whileApplying.append({m.nextEnabled(), m.randomEnabled()});
    });
    EXPECT_TRUE(await(applyOn(dune, {kMainDisplay})));
    EXPECT_EQ(whileApplying, (QList<std::pair<bool, bool>>{{false, false}}));
    EXPECT_TRUE(m.nextEnabled());

    // an empty catalogue: "Au hasard" is off as well
    loadCatalog({});
    // The pool was set back to all pieces, so it is the missing catalogue that turns both tiles
    // off here.
    EXPECT_FALSE(m.randomEnabled());
    EXPECT_FALSE(m.nextEnabled());
}

TEST_F(PanelModelTest, TheFavouriteBouncesForItsTimeOnTheClockAndNotWithReduceMotion)
{
    auto &m = model();
    m.toggleFavorite(); // nothing posted: nothing happens
    EXPECT_FALSE(m.favBounce());
    pose(QStringLiteral("lac"));
    m.toggleFavorite();
    EXPECT_TRUE(m.isFavorite());
    EXPECT_TRUE(m.favBounce());
    // The bounce lasts 220 ms: it still holds at 219 and has ended one millisecond later, which
    // pins the boundary from both sides.
    clock.advance(219ms);
    EXPECT_TRUE(m.favBounce());
    clock.advance(1ms);
    EXPECT_FALSE(m.favBounce());

    m.setReduceMotion(true);
    // With reduced motion the favourite still changes, here from on to off, but the bounce
    // property must not even signal. The spy starts after the setting so that it covers the toggle
    // alone.
    QSignalSpy bounces(&m, &PanelModel::favBounceChanged);
    m.toggleFavorite();
    EXPECT_FALSE(m.isFavorite());
    EXPECT_TRUE(bounces.isEmpty());
}

TEST_F(PanelModelTest, TheAnimationRowOnlyForAnimatedScenesAndItsTwoTitles)
{
    auto &m = model();
    pose(QStringLiteral("lac"));
    EXPECT_FALSE(m.animated());
    auto moving = scene(QStringLiteral("cascade"), QStringLiteral("Cascade"));
    // One loop is enough to make a scene count as animated; "lac" was posed without any.
    moving.loopStates.insert(QStringLiteral("pluie-jour"), cacheFile(QStringLiteral("cascade.mp4")));
    ASSERT_TRUE(await(applyOn(moving, {kMainDisplay})));
    EXPECT_TRUE(m.animated());
    // The row's title names what a click will do, not the present state: loops off offers to
    // resume them, loops on offers to pause them.
    engine().setAnimateLoops(false);
    EXPECT_EQ(m.animationTitle(), QStringLiteral("Reprendre l'animation"));
    m.toggleAnimation();
    EXPECT_TRUE(engine().animateLoops());
    EXPECT_EQ(m.animationTitle(), QStringLiteral("Mettre l'animation en pause"));
}

TEST_F(PanelModelTest, TheTitleLineAndTheNoteGiveWayToThePostedScenesTitleOnly)
{
    auto &m = model();
    ambiance(QStringLiteral("Lac"), std::nullopt, {{QStringLiteral("pluie"), 0.5}});
    h.mixer->say(QStringLiteral("Les sons de Lac au matin"));
    // no scene posted: both shown
    EXPECT_TRUE(m.showTitleLine());
    EXPECT_TRUE(m.showNote());
    EXPECT_EQ(m.note(), QStringLiteral("Les sons de Lac au matin"));

    struct Case
    {
        QString ambianceName;
        QString cause;
        bool titleLine;
        bool note;
    };
    const auto posted = pose(QStringLiteral("lac"));
    const QString t = posted.title;
    // The comparison is exact and case-sensitive. With the scene's own title, the title line and
    // the note would repeat it, so both hide. In lower case neither matches and both show. With an
    // "s" added the name differs, so the title line shows, but the note still contains the posted
    // title and stays hidden.
    for (const auto &c : {Case{t, QStringLiteral("Les sons de ") + t, false, false},
                          Case{t.toLower(), QStringLiteral("Les sons de ") + t.toLower(), true, true},
                          Case{t + QStringLiteral("s"), t + QStringLiteral("s"), true, false}}) {
        ambiance(c.ambianceName, std::nullopt, {{QStringLiteral("pluie"), 0.5}});
        // Said after the ambiance is set, so the note being judged is the one the case gives.
        h.mixer->say(c.cause);
        EXPECT_EQ(m.showTitleLine(), c.titleLine) << qPrintable(c.ambianceName);
        EXPECT_EQ(m.showNote(), c.note) << qPrintable(c.cause);
    }
}

TEST_F(PanelModelTest, TheMusicAndSoundsLinesAndTheRowsValues)
{
    auto &m = model();
    // Neither music nor sounds: each line must say so in words and not come out empty.
    ambiance(QStringLiteral("Calme"), std::nullopt, {});
    EXPECT_EQ(m.musicLine(), QStringLiteral("Aucune musique"));
    EXPECT_EQ(m.soundsLine(), QStringLiteral("Aucun son"));
    EXPECT_EQ(m.soundsValue(), QStringLiteral("Aucun"));

    // a sound held at level 0 still counts and is still checked
    ambiance(QStringLiteral("Calme"), MusicStyle::jazz, {{QStringLiteral("pluie"), 0.0}, {QStringLiteral("vent"), 0.4}});
    // Only the presence of a named style is checked here, not its wording.
    EXPECT_NE(m.musicLine(), QStringLiteral("Aucune musique"));
    EXPECT_TRUE(m.soundsLine().at(0).isUpper()) << qPrintable(m.soundsLine());
    // Both held sounds count, "pluie" at 0.0 included: being in the mix decides, not the level.
    EXPECT_EQ(m.soundsValue(), QStringLiteral("2 sons"));
    EXPECT_EQ(names(m.soundItems(), QStringLiteral("title")), (QStringList{"Son pluie✓", "Son vent✓"}));
}

TEST_F(PanelModelTest, TheSourceMenuPutsSavedAmbiancesAfterADividerOnly)
{
    auto &m = model();
    ambiance(QStringLiteral("Lac"), std::nullopt, {{QStringLiteral("pluie"), 0.5}});
    // With nothing saved there is no divider, so the menu never ends on one.
    EXPECT_EQ(names(m.sourceItems()), (QStringList{"De la scène✓"}));
    EXPECT_EQ(m.sourceValue(), QStringLiteral("De la scène"));

    h.mixer->setVolume(QStringLiteral("pluie"), 0.3); // a draft
    // Changing a level turns the scene's mix into a draft, which gets a row of its own and takes
    // the check mark. It is not a saved ambiance, so there is still no divider.
    EXPECT_EQ(names(m.sourceItems()), (QStringList{"De la scène", "Tes réglages✓"}));
    h.mixer->saveCurrent(QStringLiteral("Soir"));
    h.mixer->saveCurrent(QStringLiteral("Matin"));
    // Saving turned the draft into a saved ambiance, so the draft's row is gone. Saved rows keep
    // the order in which they were saved, and the latest is the current one.
    EXPECT_EQ(names(m.sourceItems()), (QStringList{"De la scène", "—", "Soir", "Matin✓"}));

    // picking an item selects its source
    const auto items = m.sourceItems();
    // The row's own "index" value is passed, not its place in the list, because the divider takes
    // a place too. Place 2 is "Soir".
    m.selectSource(items.at(2).toMap().value(QStringLiteral("index")).toInt());
    EXPECT_EQ(h.mixer->title(), QStringLiteral("Soir"));
    m.selectSource(99); // no such item: nothing
    EXPECT_EQ(h.mixer->title(), QStringLiteral("Soir"));
}

TEST_F(PanelModelTest, ASceneOnlySoundIsListedWhileHeldAndAnUncheckedSoundJoinsAtSixTenths)
{
    auto &m = model();
    ambiance(QStringLiteral("Plage"), std::nullopt, {{QStringLiteral("ressac"), 0.8}});
    // The scene's sound comes after the ordinary ones, although the catalogue holds it between
    // "pluie" and "vent".
    EXPECT_EQ(names(m.soundItems(), QStringLiteral("title")), (QStringList{"Son pluie", "Son vent", "Son ressac✓"}));
    // Unchecking it removes it from the mix and thereby from the list, so the menu no longer
    // offers it.
    m.toggleSound(QStringLiteral("ressac"));
    EXPECT_EQ(names(m.soundItems(), QStringLiteral("title")), (QStringList{"Son pluie", "Son vent"}));

    ambiance(QStringLiteral("Plage"), std::nullopt, {{QStringLiteral("pluie"), 0.8}});
    h.mixer->play();
    m.toggleSound(QStringLiteral("vent"));
    // The level is not given by the caller: a sound checked from the panel enters at 0.6.
    EXPECT_EQ(h.mixer->current().volume(QStringLiteral("vent")), std::optional<double>(0.6));
}

TEST_F(PanelModelTest, TheTimerValueOffForAFocusCycleAndForASleepTimer)
{
    auto &m = model();
    EXPECT_EQ(m.timerValue(), QStringLiteral("Désactivé"));
    ambiance(QStringLiteral("Lac"), std::nullopt, {{QStringLiteral("pluie"), 0.5}});
    h.mixer->setTimer(SleepTimer::m25);
    // The value must still read 25 min after 50 seconds of the cycle, not 24.
    h.run(50s);
    EXPECT_EQ(m.timerValue(), QStringLiteral("Focus · 25 min"));
    h.mixer->setTimer(SleepTimer::h2);
    // A sleep timer replaces the focus cycle directly, without passing through off, and two hours
    // are shown as 2 × 60 = 120 minutes.
    EXPECT_EQ(m.timerValue(), QStringLiteral("120 min"));
}

// The panel's own texts in English when the interface is.
TEST_F(PanelModelTest, EnglishTexts)
{
    // The model is built before the language changes, so its texts have to be looked up at each
    // read.
    auto &m = model();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    // The default locale belongs to the whole process. The texts are copied first and French is
    // restored before the checks, because the other tests expect French.
    const QString title = m.title();
    const QString timer = m.timerValue();
    const QString music = m.musicLine();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();

    EXPECT_EQ(title, QStringLiteral("No wallpaper set"));
    EXPECT_EQ(timer, QStringLiteral("Off"));
    EXPECT_EQ(music, QStringLiteral("No music"));
}

TEST_F(PanelModelTest, TheSaveRowSuggestsTrimsSavesAndKeepsTheFormWhenTheMixEmptied)
{
    auto &m = model();
    ambiance(QStringLiteral("Lac"), std::nullopt, {});
    // An empty mix cannot be saved, so the form does not open at all and startNaming() has no
    // effect.
    EXPECT_FALSE(m.canStartSaving());
    m.startNaming();
    EXPECT_FALSE(m.naming());

    ambiance(QStringLiteral("Lac"), std::nullopt, {{QStringLiteral("pluie"), 0.5}});
    EXPECT_TRUE(m.canStartSaving());
    m.startNaming();
    EXPECT_TRUE(m.naming());
    // The suggestion is made from the mix: a single sound gives its title followed by "seule".
    EXPECT_EQ(m.saveName(), QStringLiteral("Son pluie seule"));

    // blanks only: nothing saved, nothing said, the form stays
    m.setSaveName(QStringLiteral(" \t "));
    // The name is judged after trimming, so blanks count as empty and save() refuses.
    EXPECT_FALSE(m.canSave());
    EXPECT_FALSE(m.save());
    EXPECT_TRUE(m.naming());
    EXPECT_EQ(noticeText(), QString());

    // Escape: back to the button, the name kept
    m.setSaveName(QStringLiteral("  Pluie du soir\t"));
    m.cancelNaming();
    EXPECT_FALSE(m.naming());
    EXPECT_EQ(m.saveName(), QStringLiteral("  Pluie du soir\t"));
    EXPECT_TRUE(h.mixer->saved().isEmpty());

    m.startNaming();
    // The name is set again because the form was reopened; the test does not rely on what a
    // reopened form holds.
    m.setSaveName(QStringLiteral("  Pluie du soir\t"));
    EXPECT_TRUE(m.canSave());
    EXPECT_TRUE(m.save());
    EXPECT_FALSE(m.naming());
    ASSERT_EQ(h.mixer->saved().size(), 1);
    // The two leading spaces and the trailing tab are gone from the stored name, and the notice
    // quotes the trimmed form.
    EXPECT_EQ(h.mixer->saved().first().name, QStringLiteral("Pluie du soir"));
    EXPECT_EQ(m.noticeText(), QStringLiteral("Ambiance « Pluie du soir » enregistrée."));
    EXPECT_FALSE(m.noticeIsError());

    // the mix empties while the form is open (the sound menu, a widget command)
    m.startNaming();
    m.setSaveName(QStringLiteral("Vide"));
    // The only sound is removed through the mixer, behind the form's back. The form was opened
    // legitimately, so save() has to check the mix again and cannot rely on the check made at
    // opening.
    h.mixer->toggleSound(QStringLiteral("pluie"), 0.6, false);
    // A precondition: with a mix that could still be saved, the refusals below would prove
    // nothing.
    ASSERT_FALSE(h.mixer->canSave());
    EXPECT_FALSE(m.canSave());
    EXPECT_FALSE(m.save());
    // The refusal is told as an error and the form stays open, so the name typed is not lost.
    EXPECT_TRUE(m.naming());
    EXPECT_EQ(h.mixer->saved().size(), 1);
    EXPECT_EQ(m.noticeText(), QStringLiteral("Rien à enregistrer : l'ambiance est vide."));
    EXPECT_TRUE(m.noticeIsError());
}

TEST_F(PanelModelTest, TheFooterTellsANewerVersionAndItsRowsCloseThePanelFirst)
{
    auto &m = model();
    EXPECT_EQ(m.updateTitle(), QString());
    EXPECT_EQ(m.openKeys(), QStringLiteral("Ctrl+0"));
    EXPECT_EQ(m.settingsKeys(), QStringLiteral("Ctrl+,"));
    EXPECT_EQ(m.quitKeys(), QStringLiteral("Ctrl+Q"));

    server.reply(QStringLiteral("/feed.json"), {200, R"({"version": "99.1"})", "application/json"});
    // The feed address is read from the settings, so pointing it at the local server keeps the
    // check off the network.
    defaults.set(UpdaterService::kFeedKey, server.baseUrl().toString() + QStringLiteral("/feed.json"));
    QSignalSpy changes(&m, &PanelModel::changed);
    // The model is not asked to refresh: it has to hear of the result from the updater and signal
    // the change itself.
    await(updater.checkQuietly());
    EXPECT_EQ(m.updateTitle(), QStringLiteral("Mise à jour 99.1 disponible…"));
    EXPECT_FALSE(changes.isEmpty());

    QSignalSpy dismissed(&m, &PanelModel::dismissRequested);
    m.openSettings();
    // One click does three things: it asks the panel to close, opens the gallery and leaves
    // "settings" pending in the navigator as the page to show.
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_EQ(galleryOpened, 1);
    EXPECT_EQ(navigator.pending(), QStringLiteral("settings"));
    m.update();
    EXPECT_EQ(dismissed.size(), 2);
    EXPECT_EQ(activations, 1);
}

TEST_F(PanelModelTest, QuitEndsAtOnceUnlessASheetIsOpenInTheGallery)
{
    auto &m = model();
    int hostQuits = 0;
    // Two ways of ending are counted apart: the model's own hook in terminations, and the scene
    // host's in hostQuits.
    host.setTerminate([&] { ++hostQuits; });
    m.quit();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(hostQuits, 0);

    host.sheetOpened(QStringLiteral("credits"));
    m.quit();
    EXPECT_EQ(terminations, 1);
    // With a sheet open the request goes through the host and the model's hook is left alone, so
    // terminations stays at 1.
    EXPECT_EQ(hostQuits, 1);
}
