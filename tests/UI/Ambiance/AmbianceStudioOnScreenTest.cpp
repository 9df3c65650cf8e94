/*
 * Drives the ambiance page and its sound tile in a window with simulated mouse and keys, and
 * checks both what is shown and what reached the mixer. Two tests load a tile alone, inside an
 * item that records its toggles and levels. The third opens the whole page and runs as one long
 * sequence, where later steps build on the state left by earlier ones: a draft, its saving, the
 * tracks drawer, a family, music off, and the deletion of what was saved. Along the way it saves
 * pictures, some of them in both colour schemes.
 */
#include "../AudioScreensFixture.h"
#include "../TextFit.h"

#include "Await.h"
#include "UI/Ambiance/AmbianceModel.h"
#include "UI/Ambiance/AmbianceSources.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The page is declared without its mixer, library, wallpaper and catalogue; gallery() sets these,
// and the picture, once the QML is loaded.
const char *kGallery = R"(
Rectangle {
    id: gallery
    width: 1100; height: 760
    color: Theme.colors.bg
    property url picture
    Environment.interfaceClaire: Theme.light
    Image { anchors.fill: parent; source: gallery.picture; fillMode: Image.PreserveAspectCrop }
    AmbianceView { objectName: "page"; anchors.fill: parent }
}
)";

// One tile on its own, recording what it reports.
const char *kTile = R"(
Item {
    width: 200; height: 80
    property var levels: []
    property int toggles: 0
    VectorAcousticTile {
        objectName: "tile"
        x: 20; y: 10
        width: 100
        soundID: "pluie"
        title: "Pluie %1"
        symbol: "cloud.rain.fill"
        subtitle: "de la scène"
        onToggle: parent.toggles += 1
        onVolumeChange: (level) => parent.levels = parent.levels.concat([level])
    }
}
)";

// Gives a catalogue sound a French title that differs from its id, so "foret" is shown as "Forêt".
// insert() replaces a title already present under that key.
QJsonObject titled(const QString &id, const QString &title)
{
    auto o = MixerFixtures::sound(id);
    o.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}});
    return o;
}

} // namespace

// Opens the page over a fixed catalogue, finds its items by object name and clicks them where they
// are drawn. The page, model and sources pointers are null until gallery() has run.
class AmbianceStudioOnScreenTest : public AudioScreensFixture
{
protected:
    // A catalogue of seven sounds (three on disk) and tracks in four families.
    void loadStudio()
    {
        // This is the one track with a file behind it, and the scene's jazz style lets it play;
        // the other tracks exist only as catalogue entries.
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.05*sin(2*PI*220*t)"), 30.0);
        for (const auto *id : {"pluie", "vent", "feu"})
            h.sound(QString::fromLatin1(id) + QStringLiteral(".wav"), QStringLiteral("0.05*sin(2*PI*440*t)"), 2.0);
        QJsonArray music{MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"), 184),
                         MixerFixtures::track(QStringLiteral("l1"), QStringLiteral("lofi"), 150)};
        // Nine piano tracks, which the drawer's title later counts as "Piano (9)". Their third
        // argument runs from 67.5 to 127.5 in steps of 7.5.
        for (int i = 1; i <= 9; ++i)
            music.append(MixerFixtures::track(QStringLiteral("p%1").arg(i), QStringLiteral("piano"), 60 + 7.5 * i));
        music.append(MixerFixtures::track(QStringLiteral("g1"), QStringLiteral("guitare"), 95));
        h.load({titled(QStringLiteral("pluie"), QStringLiteral("Pluie")), titled(QStringLiteral("vent"), QStringLiteral("Vent")),
                titled(QStringLiteral("feu"), QStringLiteral("Feu de bois")), titled(QStringLiteral("foret"), QStringLiteral("Forêt")),
                titled(QStringLiteral("oiseaux"), QStringLiteral("Oiseaux")), titled(QStringLiteral("cafe"), QStringLiteral("Café")),
                titled(QStringLiteral("vagues"), QStringLiteral("Vagues"))},
               music);
        h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Lac du soir"), MusicStyle::jazz,
                                                 {{QStringLiteral("pluie"), 0.4}, {QStringLiteral("vent"), 0.25}},
                                                 MixerFixtures::start()));
    }
    // Loads the page, hands it its sources, then fetches the model and sources objects that the
    // page itself exposes. It returns null when the QML does not load, and the casts give null
    // when a property is absent or of another type, so a test has to check root, model and sources
    // before going on.
    QQuickItem *gallery()
    {
        auto *root = load(QString::fromUtf8(kGallery), {1100, 760});
        if (!root)
            return nullptr;
        root->setProperty("picture", QUrl::fromLocalFile(backdrop));
        page = child(root, QStringLiteral("page"));
        setObject(page, "mixer", h.mixer.get());
        setObject(page, "library", &h.library);
        setObject(page, "wallpaper", &engine);
        setObject(page, "catalog", &catalog);
        model = qobject_cast<AmbianceModel *>(page->property("model").value<QObject *>());
        sources = qobject_cast<AmbianceSources *>(page->property("sources").value<QObject *>());
        // Gives bindings and opening animations time to settle before positions are read for
        // clicks.
        spin(600ms);
        return root;
    }
    QPoint centreOf(QQuickItem *item) const
    {
        // Mouse events are sent in window coordinates, so the item's centre is mapped out of its
        // own.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        // A null item is recorded as a failure but leaves only this helper; the calling test goes
        // on with its next step.
        ASSERT_TRUE(item);
        QTest::mouseClick(window.get(), button, {}, centreOf(item));
        spin(80ms);
    }
    // Every item under the window's content (the page and the open popups)
    // with that object name.
    QList<QQuickItem *> all(const QString &name, QQuickItem *from = nullptr)
    {
        QList<QQuickItem *> found;
        // A std::function, because the lambda has to call itself by name. It visits parents before
        // their children and takes hidden items too, so callers that want the shown one must
        // filter by visibility.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name)
                found.append(item);
            for (auto *c : item->childItems())
                walk(c);
        };
        walk(from ? from : window->contentItem());
        return found;
    }
    // Finds a tile by the sound it stands for, since the tiles share one object name. The result
    // is null when no tile has that id.
    QQuickItem *tileOf(const QString &soundID)
    {
        for (auto *tile : all(QStringLiteral("acousticTile")))
            if (tile->property("soundID").toString() == soundID)
                return tile;
        return nullptr;
    }
    // Pills of one kind share an object name and are told apart by their accessible name. That is
    // an attached property, so it is read by evaluating an expression in the pill's context.
    QQuickItem *pillLabelled(const QString &name, const QString &label)
    {
        for (auto *pill : all(name))
            if (pill->isVisible() && evaluate(pill, QStringLiteral("Accessible.name")).toString() == label)
                return pill;
        return nullptr;
    }
    // Takes the pending message and clears it, so a later call cannot pass on an old one. The copy
    // is made before the clearing; with no message the text is empty.
    QString notice()
    {
        const auto n = engine.notice();
        engine.clearNotice();
        return n ? n->text : QString();
    }

    // The same image serves as the posted scene and as the picture behind the page.
    QString backdrop = writeBackdrop(TestEnvironment::path(QStringLiteral("soir.png")));
    QQuickItem *page = nullptr;
    AmbianceModel *model = nullptr;
    AmbianceSources *sources = nullptr;
};

TEST_F(AmbianceStudioOnScreenTest, TheTileClicksWithinFivePointsAndDragsLevelsInSteps)
{
    auto *root = load(QString::fromUtf8(kTile), {200, 80});
    ASSERT_TRUE(root);
    auto *tile = child(root, QStringLiteral("tile"));
    // The tile is 100 wide, so x can be read as hundredths of the level: 37 means 0.37. The
    // mapping is done at each call.
    const auto at = [&](double x, double y = 25) { return tile->mapToScene(QPointF(x, y)).toPoint(); };
    const auto levels = [&] {
        QList<double> out;
        for (const auto &v : root->property("levels").toList())
            out.append(v.toDouble());
        return out;
    };

    // off: no bar, no percentage, its help and value
    EXPECT_FALSE(child(tile, QStringLiteral("levelBar"))->isVisible());
    EXPECT_FALSE(child(tile, QStringLiteral("percent"))->isVisible());
    // The title holds a literal %1 that must come through untouched; a help text built by chained
    // arg() calls would take it for a placeholder.
    EXPECT_EQ(tile->property("help").toString(), QStringLiteral("Cliquer pour ajouter « Pluie %1 » au mix"));
    EXPECT_EQ(tile->property("accessibleValue").toString(), QStringLiteral("coupé"));

    // a press moved 4 sideways and 20 down is a click
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at(50));
    QTest::mouseMove(window.get(), at(54, 45));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(54, 45));
    EXPECT_EQ(root->property("toggles").toInt(), 1);
    EXPECT_TRUE(levels().isEmpty());

    // a drag sets levels from the pointer, also back near its start, and toggles nothing
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at(50));
    QTest::mouseMove(window.get(), at(37));
    QTest::mouseMove(window.get(), at(2));
    QTest::mouseMove(window.get(), at(49));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(49));
    EXPECT_EQ(levels(), (QList<double>{0.35, 0.05, 0.5}));
    EXPECT_EQ(root->property("toggles").toInt(), 1);

    // on at 0.02: a bar of a twentieth, 2 %
    tile->setProperty("on", true);
    tile->setProperty("volume", 0.02);
    spin(50ms);
    // The bar has a least width: 0.02 of 100 would be 2, but 5 is drawn, while the text keeps the
    // true 2 %.
    EXPECT_DOUBLE_EQ(child(tile, QStringLiteral("levelBar"))->width(), 5);
    EXPECT_EQ(child(tile, QStringLiteral("percent"))->property("text").toString(), QStringLiteral("2 %"));
    EXPECT_EQ(tile->property("accessibleValue").toString(), QStringLiteral("2 %"));

    // preparing: the spinner stands for the symbol; unavailable: half drawn, still a click
    tile->setProperty("soundState", QStringLiteral("preparing"));
    spin(50ms);
    EXPECT_TRUE(child(tile, QStringLiteral("spinner"))->isVisible());
    EXPECT_FALSE(child(tile, QStringLiteral("symbol"))->isVisible());
    tile->setProperty("soundState", QStringLiteral("unavailable"));
    spin(50ms);
    EXPECT_DOUBLE_EQ(tile->opacity(), 0.5);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(50));
    // The count is the first click plus this one; the drag in between added nothing.
    EXPECT_EQ(root->property("toggles").toInt(), 2);
}

// The tile's help says what a click does: once clicked it goes, and comes
// back only when the pointer comes back.
TEST_F(AmbianceStudioOnScreenTest, TheTilesHelpGoesOnAClickUntilThePointerComesBack)
{
    // room above the tile for its help, as in the studio
    auto *root = load(QString::fromUtf8(kTile), {200, 80});
    ASSERT_TRUE(root);
    // Loading sets the window to 200 by 80, so the resize has to come after it and before the tile
    // moves down to 150.
    window->resize(400, 240);
    auto *tile = child(root, QStringLiteral("tile"));
    tile->setY(150);
    spin(100ms);
    const auto at = [&](double x, double y = 25) { return tile->mapToScene(QPointF(x, y)).toPoint(); };
    // the help drawn in the window's overlay
    const auto help = [&] {
        // The search goes by the words that open both helps, the one for adding and the one for
        // muting, so it finds the text whichever state the tile is in.
        for (const auto &text : TextFit::shownTexts(window->contentItem())) {
            const QString shown = text.item->property("text").toString();
            if (shown.startsWith(QStringLiteral("Cliquer pour")))
                return shown;
        }
        return QString();
    };
    const auto helpShown = [&] { return !help().isEmpty(); };

    QTest::mouseMove(window.get(), at(50));
    ASSERT_TRUE(waitUntil(helpShown));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(50));
    EXPECT_EQ(root->property("toggles").toInt(), 1);
    // The item around the tile only counts toggles, so the test turns the tile on itself. This
    // changes the help's wording, and the change must not bring the help back.
    tile->setProperty("on", true); // the sound was added
    // An absence cannot be polled for, so a fixed wait leaves time for a delayed help to reappear.
    spin(900ms);
    EXPECT_FALSE(helpShown());

    // This corner is outside the tile, so the next move counts as the pointer coming back.
    QTest::mouseMove(window.get(), QPoint(390, 230));
    spin(50ms);
    QTest::mouseMove(window.get(), at(50));
    EXPECT_TRUE(waitUntil(helpShown));
    // The tile is on by now, so its help speaks of muting and of dragging, no longer of adding.
    EXPECT_EQ(help(), QStringLiteral("Cliquer pour couper · glisser pour doser le volume de « Pluie %1 »"));
}

TEST_F(AmbianceStudioOnScreenTest, TheStudioInBothSchemesWithItsPillsDialogsDrawerAndTiles)
{
    loadStudio();
    // The scene is posted and the music playing before the page opens, so the page has to pick up
    // a state that already exists and not only later changes.
    ASSERT_TRUE(await(engine.apply(postedScene(backdrop), displays.displays(), nullptr, true)));
    h.mixer->play();
    ASSERT_TRUE(waitUntil([&] { return h.mixer->nowPlaying().has_value(); }));
    h.run(2s, 100ms);
    setAppearance(QStringLiteral("light"));
    auto *root = gallery();
    ASSERT_TRUE(root && model && sources);
    auto &m = *h.mixer;

    // the studio's widths: 1044 across the panel
    auto *studio = child(page, QStringLiteral("studioColumns"));
    // That is 56 less than the window's 1100.
    EXPECT_DOUBLE_EQ(studio->width(), 1044);
    EXPECT_DOUBLE_EQ(child(page, QStringLiteral("musicColumn"))->width(), 428);
    EXPECT_EQ(child(page, QStringLiteral("soundsColumn"))->property("columns").toInt(), 3);

    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
        setAppearance(i == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
        // The wait lets the colours settle after the scheme changes, so the picture does not catch
        // them halfway.
        spin(400ms);
        shots[i] = grab();
    }
    save(pair(shots[0], shots[1]), QStringLiteral("studio.png"));
    setAppearance(QStringLiteral("light"));

    // fresh: the scene chosen, "+ Enregistrer" quiet
    EXPECT_EQ(model->selectedFamily(), SoundFamily::all);
    // This pointer is used again once the mix is a draft, so the page has to restyle the same pill
    // and not build a new one.
    auto *savePill = child(page, QStringLiteral("savePill"));
    EXPECT_EQ(savePill->property("kind").toInt(), 3); // quiet
    EXPECT_FALSE(child(page, QStringLiteral("revertPill"))->isVisible());

    // a tile's click adds its sound at 0.6; a drag of another adds it at the level
    click(tileOf(QStringLiteral("feu")));
    EXPECT_EQ(m.current().volume(u"feu"), 0.6);
    auto *foret = tileOf(QStringLiteral("foret"));
    ASSERT_TRUE(foret);
    const auto y = foret->height() / 2;
    // Positions are fractions of the tile's width, as the layout decides that width here. The
    // press at 0.5 sets nothing; the moves to 0.3 and 0.2 set levels, and the last one stays.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, foret->mapToScene(QPointF(foret->width() / 2, y)).toPoint());
    QTest::mouseMove(window.get(), foret->mapToScene(QPointF(foret->width() * 0.3, y)).toPoint());
    QTest::mouseMove(window.get(), foret->mapToScene(QPointF(foret->width() * 0.2, y)).toPoint());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, foret->mapToScene(QPointF(foret->width() * 0.2, y)).toPoint());
    spin(50ms);
    EXPECT_EQ(m.current().volume(u"foret"), 0.2);
    // The first move already adds the sound to the mix. If that rebuilt the tile, the item holding
    // the mouse would be gone and the rest of the drag lost.
    EXPECT_EQ(tileOf(QStringLiteral("foret")), foret) << "the tile lives on through the drag";

    // the draft: "+ Enregistrer" is the action, the revert pill shows
    EXPECT_EQ(savePill->property("kind").toInt(), 0); // action
    EXPECT_TRUE(child(page, QStringLiteral("revertPill"))->isVisible());

    // the save dialog, with the suggested name; a name typed over it
    click(savePill);
    ASSERT_TRUE(waitUntil([&] { return evaluate(child(page, QStringLiteral("dialogs")), QStringLiteral("saveDialog.opened")).toBool(); }));
    auto fields = all(QStringLiteral("ambianceName"));
    QQuickItem *field = nullptr;
    // The object name alone may match more than one field, so the visible one is taken.
    for (auto *f : fields)
        if (f->isVisible())
            field = f;
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    // The suggestion joins the style to "pluie", although "feu" is louder at 0.6 against 0.4.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Jazz et pluie"));
    save(grab(), QStringLiteral("studio-save-dialog.png"));
    // Selecting everything first makes the typed name replace the suggestion instead of adding to
    // it.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("  Nuit  "))
        QTest::keyClick(window.get(), c);
    // The model keeps the spaces as typed; they are dropped on saving, where the name becomes
    // "Nuit".
    EXPECT_EQ(model->saveName(), QStringLiteral("  Nuit  "));
    QQuickItem *action = nullptr;
    for (auto *a : all(QStringLiteral("actionButton")))
        if (a->isVisible())
            action = a;
    click(action);
    ASSERT_TRUE(waitUntil([&] { return !model->askName(); }));
    EXPECT_EQ(m.saved().size(), 1);
    EXPECT_EQ(m.saved()[0].name, QStringLiteral("Nuit"));
    EXPECT_EQ(notice(), QStringLiteral("Ambiance « Nuit » enregistrée."));

    // the saved pill's menu on a right click; the scene's has none
    spin(300ms);
    auto *nuit = pillLabelled(QStringLiteral("sourcePill"), QStringLiteral("Nuit"));
    ASSERT_TRUE(nuit);
    EXPECT_TRUE(evaluate(nuit, QStringLiteral("modelData.chosen")).toBool());
    click(nuit, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return evaluate(nuit, QStringLiteral("menu.opened")).toBool(); }));
    spin(300ms);
    {
        // The menu is looked up as a QObject child because all() walks visual items only.
        const QStringList faults = TextFit::menuFaults(nuit->findChild<QObject *>(QStringLiteral("ambianceMenu")));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    save(grab(), QStringLiteral("studio-menu.png"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    spin(200ms);
    // Without a saved source at this point, the check after the next click would prove nothing:
    // that click is on the scene's pill and must not switch to it.
    ASSERT_TRUE(m.source().isSaved());
    click(pillLabelled(QStringLiteral("sourcePill"), QStringLiteral("Suivre la scène")), Qt::RightButton);
    EXPECT_TRUE(m.source().isSaved()) << "a right click selects nothing";

    // the tracks drawer of what plays
    click(child(page, QStringLiteral("tracksPill")));
    EXPECT_EQ(model->expandedStyle(), MusicStyle::jazz);
    EXPECT_TRUE(child(page, QStringLiteral("tracksDrawer"))->isVisible());
    EXPECT_TRUE(child(page, QStringLiteral("backPill"))->isVisible());
    EXPECT_FALSE(child(page, QStringLiteral("soundsOnlyPill"))->isVisible());
    click(child(page, QStringLiteral("backPill")));
    EXPECT_EQ(model->expandedStyle(), std::nullopt);
    // piano: chosen with a click on its card, its drawer opened by a second
    QQuickItem *piano = nullptr;
    for (auto *card : all(QStringLiteral("styleCard")))
        if (card->property("style").toString() == QStringLiteral("piano"))
            piano = card;
    click(piano);
    EXPECT_EQ(m.current().style, MusicStyle::piano);
    // The card found before the first click is clicked again: the same press chooses a style that
    // is not current and opens the drawer of one that is.
    click(piano);
    EXPECT_EQ(model->expandedStyle(), MusicStyle::piano);
    EXPECT_EQ(child(page, QStringLiteral("drawerTitle"))->property("text").toString(), QStringLiteral("Piano (9)"));

    // a family chosen
    click(pillLabelled(QStringLiteral("familyPill"), QStringLiteral("Nature")));
    EXPECT_EQ(model->selectedFamily(), SoundFamily::nature);
    spin(300ms);
    // all() counts hidden items as well, so the other five tiles must have left the tree and not
    // just be invisible.
    EXPECT_EQ(all(QStringLiteral("acousticTile")).size(), 2); // the forest and the birds

    for (int i = 0; i < 2; ++i) {
        setAppearance(i == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
        spin(400ms);
        shots[i] = grab();
    }
    save(pair(shots[0], shots[1]), QStringLiteral("studio-drawer-family.png"));
    setAppearance(QStringLiteral("light"));

    // music off: 0 % in gray, the cards dimmed, "Sons seuls" chosen
    click(child(page, QStringLiteral("backPill")));
    // The volume is set to 0.8 before the switch goes off, so the 0 % shown comes from the switch
    // and not from the level.
    m.setMusicVolume(0.8);
    m.setMusicOn(false);
    spin(100ms);
    EXPECT_EQ(child(page, QStringLiteral("musicPercent"))->property("text").toString(), QStringLiteral("0 %"));
    EXPECT_DOUBLE_EQ(child(page, QStringLiteral("styleGrid"))->opacity(), 0.45);
    EXPECT_EQ(child(page, QStringLiteral("soundsOnlyPill"))->property("kind").toInt(), 1); // chosen
    // the music switch follows the mixer both ways
    auto *musicVolume = child(page, QStringLiteral("musicVolume"));
    EXPECT_FALSE(musicVolume->property("on").toBool());
    click(child(musicVolume, QStringLiteral("mute")));
    EXPECT_TRUE(m.musicOn());
    // The change now comes from the mixer, after a click on the switch. In QML an assignment to a
    // bound property ends its binding, so a switch that set its own state on a click would stop
    // following here.
    m.setMusicOn(false);
    spin(50ms);
    EXPECT_FALSE(musicVolume->property("on").toBool());

    // deleting the ambiance that plays: the scene again
    sources->select(MixerSource::saved(m.saved()[0].id).word());
    sources->askDelete(MixerSource::saved(m.saved()[0].id).word());
    ASSERT_TRUE(waitUntil([&] { return evaluate(child(page, QStringLiteral("dialogs")), QStringLiteral("deleteDialog.opened")).toBool(); }));
    // The dialogs' buttons share one object name, so the visible one is looked for afresh.
    for (auto *a : all(QStringLiteral("actionButton")))
        if (a->isVisible())
            action = a;
    click(action);
    // An invalid variant means that no deletion is waiting for an answer any more.
    ASSERT_TRUE(waitUntil([&] { return !model->confirmDelete().isValid(); }));
    EXPECT_TRUE(m.saved().isEmpty());
    EXPECT_TRUE(m.source().isScene());
    EXPECT_EQ(notice(), QStringLiteral("Ambiance « Nuit » supprimée."));
}
