/*
 * Checks the texts, buttons, menu entries and tiles that the mini player's model offers its
 * layouts, with no window or scene graph involved. A test changes the state behind the model,
 * through the mini player's size, the mixer's ambiance or the library's catalogue, then reads the
 * model's values back. Calls to the model go the other way: trigger() must change the mini player
 * and toggleTile() the mixer. The fixture's load() fills the catalogue and connects mixer and
 * library to the model, so tests using it call it before setting an ambiance. The key mapping is
 * checked apart, from a static function.
 */
#include "App/MiniPlayer.h"
#include "UI/MiniPlayer/MiniPlayerModel.h"
#include "UI/MiniPlayer/QuickMiniPlayerWindow.h"

#include "Model/SleepTimer.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestWidgetCenter.h"

#include "MixerFixtures.h"
#include "TestEnvironment.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Size = MiniPlayerControl::Size;

namespace {

// Collects one key from each map of the list. An entry without that key gives an empty string
// instead of being skipped, so positions in the result match positions in the list.
QStringList field(const QVariantList &list, const char *key)
{
    QStringList out;
    for (const auto &entry : list)
        out.append(entry.toMap().value(QString::fromLatin1(key)).toString());
    return out;
}

// The layouts' model over a real mini player (no window: sizes change at
// once) and a mixer on a small sound catalogue.
class MiniPlayerModelTest : public ::testing::Test
{
protected:
    // The model receives plain pointers while the harness keeps ownership, so a mixer put in place
    // later has to be passed to setMixer() again.
    void load(const QJsonArray &sounds, const QJsonArray &music = {})
    {
        h.load(sounds, music);
        model.setMixer(h.mixer.get());
        model.setLibrary(&h.library);
    }
    // A normal fixture sound with the scene flag added: the tiles leave it out until the current
    // ambiance contains it.
    static QJsonObject sceneOnly(const QString &id)
    {
        auto o = MixerFixtures::sound(id);
        o.insert(QStringLiteral("scene"), true);
        return o;
    }

    MixerFixtures::Harness h;
    Platform::Testing::TestMotionPreference motion;
    Platform::Testing::TestWidgetCenter widgets;
    // Built from the members above it, so it has to stay declared after them.
    MiniPlayer mini{h.defaults, h.clock, motion, widgets};
    // Declared last and therefore destroyed first, while the mixer, library and mini player it was
    // pointed at still exist.
    MiniPlayerModel model;
};

TEST_F(MiniPlayerModelTest, MenuAndCornerButtonsFollowTheSize)
{
    // Neither mixer nor library is set: the size of the mini player is enough for everything read
    // in this test.
    model.setMini(&mini);
    struct Case
    {
        Size size;
        QString layout;
        QSize dims;
        QStringList menu;
        QStringList corners;
        QStringList helps;
        int cornersWidth;
    };
    // A separator has no title to show and reads back through field() as an empty string, which
    // equals this default-built QString. The expected menus thus check where the separators fall
    // too.
    const QString divider;
    const Case cases[] = {
        {Size::compact, QStringLiteral("compact"), {356, 64},
         {QStringLiteral("Ouvrir Morivane"), divider, QStringLiteral("Plus grand"), divider, QStringLiteral("Fermer le mini-lecteur")},
         {QStringLiteral("grow"), QStringLiteral("close")},
         {QStringLiteral("Plus grand"), QStringLiteral("Fermer le mini-lecteur")}, 48},
        {Size::normal, QStringLiteral("normal"), {356, 152},
         {QStringLiteral("Ouvrir Morivane"), divider, QStringLiteral("Plus grand"), QStringLiteral("Plus petit"), divider,
          QStringLiteral("Fermer le mini-lecteur")},
         {QStringLiteral("shrink"), QStringLiteral("grow"), QStringLiteral("close")},
         {QStringLiteral("Plus petit"), QStringLiteral("Plus grand"), QStringLiteral("Fermer le mini-lecteur")}, 74},
        {Size::expanded, QStringLiteral("expanded"), {416, 432},
         {QStringLiteral("Ouvrir Morivane"), divider, QStringLiteral("Plus petit"), divider, QStringLiteral("Fermer le mini-lecteur")},
         {QStringLiteral("shrink"), QStringLiteral("close")},
         {QStringLiteral("Plus petit"), QStringLiteral("Fermer le mini-lecteur")}, 48},
    };
    // The order of the cases matters: the loop ends on expanded, and the checks after it start
    // from there, shrinking to normal and then growing back to expanded.
    for (const auto &c : cases) {
        mini.setSize(c.size);
        SCOPED_TRACE(c.layout.toStdString());
        EXPECT_EQ(model.layout(), c.layout);
        EXPECT_EQ(QSize(model.panelWidth(), model.panelHeight()), c.dims);
        EXPECT_EQ(field(model.menu(), "title"), c.menu);
        EXPECT_EQ(field(model.corners(), "id"), c.corners);
        EXPECT_EQ(field(model.corners(), "help"), c.helps);
        EXPECT_EQ(model.cornersWidth(), c.cornersWidth);
    }
    // the shrink chevron points the other way
    EXPECT_EQ(model.corners().first().toMap().value(QStringLiteral("rotation")).toInt(), 180);

    // the items act on the mini player
    model.trigger(QStringLiteral("shrink"));
    EXPECT_EQ(mini.size(), Size::normal);
    model.trigger(QStringLiteral("grow"));
    EXPECT_EQ(mini.size(), Size::expanded);
    // Shown first, otherwise the last check could pass on a player that had never been opened.
    mini.show();
    model.trigger(QStringLiteral("close"));
    EXPECT_FALSE(mini.isOpen());
}

TEST_F(MiniPlayerModelTest, LinesFallBackWhenThereIsNoMusic)
{
    load({MixerFixtures::sound(QStringLiteral("pluie"))},
         {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    // No music style here, although the catalogue has a jazz track: the fallback text depends on
    // the ambiance, not on what could be played.
    h.mixer->setSceneAmbiance(
        Ambiance::make(QStringLiteral("Lac"), std::nullopt, {{QStringLiteral("pluie"), 0.4}}, MixerFixtures::start()));
    EXPECT_EQ(model.musicLine(), QStringLiteral("Aucune musique"));
    EXPECT_FALSE(model.soundsLine().isEmpty());
    EXPECT_TRUE(model.soundsLine().front().isUpper());
    // the compact strip shows the sounds line in its place
    EXPECT_EQ(model.compactLine(), model.soundsLine());

    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Lac"), MusicStyle::jazz, {{QStringLiteral("pluie"), 0.4}},
                                             MixerFixtures::start()));
    EXPECT_NE(model.musicLine(), QStringLiteral("Aucune musique"));
    // The compact line puts its first letter in upper case, so the music line's own first letter
    // is raised before comparing.
    EXPECT_EQ(model.compactLine().front(), model.musicLine().front().toUpper());
    EXPECT_EQ(model.title(), h.mixer->title());
}

TEST_F(MiniPlayerModelTest, TimerTextsByState)
{
    EXPECT_EQ(MiniPlayerModel::timerText(std::nullopt, false), QStringLiteral("Focus & Minuteur"));
    // The flag adds the "Focus · " prefix to the minutes: 12 with false gives "12 min", 25 with
    // true gives "Focus · 25 min".
    EXPECT_EQ(MiniPlayerModel::timerText(12, false), QStringLiteral("12 min"));
    EXPECT_EQ(MiniPlayerModel::timerText(25, true), QStringLiteral("Focus · 25 min"));
}

TEST_F(MiniPlayerModelTest, TilesShowTheFirstTwelveOfTheShelfWithTheirBars)
{
    QJsonArray sounds;
    for (int i = 0; i < 14; ++i)
        sounds.append(MixerFixtures::sound(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'))));
    // The padded names run from s00 to s13, and the scene-only sound goes in second place. If it
    // counted towards the twelve tiles, the last would be s10 instead of s11.
    sounds.insert(1, sceneOnly(QStringLiteral("orage")));
    // the one the test switches on plays from a real file
    h.sound(QStringLiteral("s03.wav"), QStringLiteral("0.05*sin(2*PI*440*t)"), 1.0);
    load(sounds);

    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Lac"), std::nullopt,
                                             {{QStringLiteral("s00"), 0.05}, {QStringLiteral("s01"), 1.0}},
                                             MixerFixtures::start()));
    auto tiles = model.tiles();
    ASSERT_EQ(tiles.size(), 12);
    EXPECT_EQ(field(tiles, "id").first(), QStringLiteral("s00"));
    EXPECT_FALSE(field(tiles, "id").contains(QStringLiteral("orage")));
    EXPECT_EQ(field(tiles, "id").last(), QStringLiteral("s11"));
    // A sound that is on keeps a visible bar: its volume of 0.05 is raised to 0.08, while 1.0
    // stays as it is and a sound that is off gets 0.
    EXPECT_DOUBLE_EQ(tiles[0].toMap().value(QStringLiteral("bar")).toDouble(), 0.08);
    EXPECT_DOUBLE_EQ(tiles[1].toMap().value(QStringLiteral("bar")).toDouble(), 1.0);
    EXPECT_FALSE(tiles[2].toMap().value(QStringLiteral("on")).toBool());
    EXPECT_DOUBLE_EQ(tiles[2].toMap().value(QStringLiteral("bar")).toDouble(), 0.0);
    EXPECT_FALSE(tiles[0].toMap().value(QStringLiteral("symbol")).toString().isEmpty());

    // a scene-only sound while the ambiance holds it
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Orage"), std::nullopt, {{QStringLiteral("orage"), 0.5}},
                                             MixerFixtures::start()));
    // The list read earlier is a copy, so it has to be fetched again after the ambiance changes.
    tiles = model.tiles();
    const auto orage = field(tiles, "id").indexOf(QStringLiteral("orage"));
    // Stops the test when the tile is missing, since indexOf() would return -1 and the next line
    // uses it as an index.
    ASSERT_GE(orage, 0);
    EXPECT_TRUE(tiles[orage].toMap().value(QStringLiteral("on")).toBool());

    // a click adds the sound at 0.6, a second takes it away
    model.toggleTile(QStringLiteral("s03"));
    EXPECT_EQ(h.mixer->current().volume(QStringLiteral("s03")), 0.6);
    model.toggleTile(QStringLiteral("s03"));
    EXPECT_FALSE(h.mixer->current().contains(QStringLiteral("s03")));
}

TEST_F(MiniPlayerModelTest, WithoutSoundsTheStatusSaysWhy)
{
    model.setLibrary(&h.library);
    // load() is not used, so the library has no catalogue yet. The new mixer replaces the
    // harness's own before the model is given a pointer to it.
    h.mixer = std::make_unique<AudioMixer>(h.library, h.vault, h.defaults, h.clock, nullptr, true);
    model.setMixer(h.mixer.get());
    EXPECT_TRUE(model.tiles().isEmpty());
    EXPECT_EQ(model.tilesStatus(), QStringLiteral("Catalogue audio en cours de chargement…"));

    // a failed load tells its error
    await(h.library.load(QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("nulle-part")))));
    // Must be an ASSERT, because the next line dereferences the optional error.
    ASSERT_TRUE(h.library.lastError());
    EXPECT_EQ(model.tilesStatus(), *h.library.lastError());
}

TEST(MiniPlayerKeys, SpaceAloneAndEscapeWithAnyModifier)
{
    using Key = QuickMiniPlayerWindow::Key;
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        Key expected;
    };
    // Space counts with no modifier at all, so even the keypad flag rejects it, whereas Escape is
    // accepted with Shift and Control held.
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, Key::space},
        {Qt::Key_Space, Qt::ShiftModifier, Key::none},
        {Qt::Key_Space, Qt::ControlModifier, Key::none},
        {Qt::Key_Space, Qt::AltModifier, Key::none},
        {Qt::Key_Space, Qt::MetaModifier, Key::none},
        {Qt::Key_Space, Qt::KeypadModifier, Key::none},
        {Qt::Key_Escape, Qt::NoModifier, Key::cancel},
        {Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier, Key::cancel},
        {Qt::Key_Menu, Qt::NoModifier, Key::menu},
        {Qt::Key_Return, Qt::NoModifier, Key::none},
        {Qt::Key_P, Qt::NoModifier, Key::none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickMiniPlayerWindow::keyAction(c.key, c.modifiers), c.expected) << c.key << " " << int(c.modifiers);
}

} // namespace
