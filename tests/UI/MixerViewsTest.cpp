/*
 * Checks two views of the audio mixer: the sleep timer menu, a list model, and the wording that
 * describes what is heard. A harness loads one sound and one jazz track, then a test changes the
 * mixer or triggers a menu row and reads the other side back. The views hold no copy the tests
 * could set: what they show has to come from the mixer they are attached to. Expected texts are
 * French, except in the last test, which switches the process-wide locale and puts French back
 * before it ends.
 */
#include "MixerFixtures.h"

#include "Foundation/AppLanguage.h"
#include "UI/Audio/AudioWording.h"
#include "UI/Audio/SleepTimerChoices.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace MixerFixtures;

namespace {

// An absent value reads as an empty string, so dividers have an empty title and unchecked rows
// compare equal to QString().
QString value(const SleepTimerChoices &menu, int row, int role)
{
    return menu.data(menu.index(row), role).toString();
}

// Each row as "kind title", checked rows marked with "✓".
QStringList drawn(const SleepTimerChoices &menu)
{
    QStringList rows;
    for (int row = 0; row < menu.rowCount(); ++row) {
        const bool checked = menu.data(menu.index(row), SleepTimerChoices::CheckedRole).toBool();
        // The symbol and the checked flag must agree on every row, so each call to drawn also
        // tests that pair.
        EXPECT_EQ(value(menu, row, SleepTimerChoices::SymbolRole), checked ? QStringLiteral("checkmark") : QString());
        rows.append((checked ? QStringLiteral("✓ ") : QString()) + value(menu, row, SleepTimerChoices::KindRole)
                    + QLatin1Char(' ') + value(menu, row, SleepTimerChoices::TitleRole));
    }
    return rows;
}

// Matches the whole title exactly and returns the first hit. An absent title gives -1, a row that
// trigger is expected to ignore.
int rowOf(const SleepTimerChoices &menu, const QString &title)
{
    for (int row = 0; row < menu.rowCount(); ++row)
        if (value(menu, row, SleepTimerChoices::TitleRole) == title)
            return row;
    return -1;
}

} // namespace

// The menu and the wording over a real mixer and its sound catalogue.
class MixerViewsTest : public ::testing::Test
{
protected:
    // The identifiers matter: the ambiances below refer to "pluie" by name and reach the track
    // through its style, jazz.
    void SetUp() override { h.load({sound(QStringLiteral("pluie"))}, {track(QStringLiteral("j1"), QStringLiteral("jazz"))}); }
    Harness h;
};
using SleepTimerChoicesTest = MixerViewsTest;
using AudioWordingTest = MixerViewsTest;

TEST_F(SleepTimerChoicesTest, TheOrderedMenuWithOneTimerChecked)
{
    SleepTimerChoices menu(*h.mixer);
    // Two independent checks show at the start: the timer is off and the bell is on. A divider has
    // no title, which leaves the space after its kind.
    EXPECT_EQ(drawn(menu), (QStringList{
                               QStringLiteral("✓ item Désactivé"),
                               QStringLiteral("divider "),
                               QStringLiteral("section Cycle Focus"),
                               QStringLiteral("item 25 min · Focus"),
                               QStringLiteral("item 45 min · Focus"),
                               QStringLiteral("section Minuteur de veille"),
                               QStringLiteral("item 15 minutes"),
                               QStringLiteral("item 30 minutes"),
                               QStringLiteral("item 1 heure"),
                               QStringLiteral("item 2 heures"),
                               QStringLiteral("divider "),
                               QStringLiteral("✓ item Cloche japonaise en fin de session"),
                           }));

    // The spy has to exist before the trigger, or the redraw it causes would go unseen.
    QSignalSpy redraws(&menu, &QAbstractItemModel::dataChanged);
    menu.trigger(rowOf(menu, QStringLiteral("45 min · Focus")));
    EXPECT_EQ(h.mixer->timer(), SleepTimer::m45);
    EXPECT_FALSE(redraws.isEmpty());
    auto rows = drawn(menu);
    // The check has left "Désactivé" for the chosen timer, while the bell keeps its own.
    EXPECT_EQ(rows.filter(QStringLiteral("✓")), (QStringList{QStringLiteral("✓ item 45 min · Focus"),
                                                            QStringLiteral("✓ item Cloche japonaise en fin de session")}));

    // every timer item sets its own timer; headings and dividers do nothing
    for (const auto &[title, timer] : {std::pair{QStringLiteral("2 heures"), SleepTimer::h2},
                                       std::pair{QStringLiteral("Cycle Focus"), SleepTimer::h2},
                                       std::pair{QStringLiteral("15 minutes"), SleepTimer::m15},
                                       std::pair{QStringLiteral("25 min · Focus"), SleepTimer::m25},
                                       std::pair{QStringLiteral("30 minutes"), SleepTimer::m30},
                                       std::pair{QStringLiteral("1 heure"), SleepTimer::h1},
                                       std::pair{QStringLiteral("Désactivé"), SleepTimer::off}}) {
        // The heading "Cycle Focus" comes right after "2 heures" and still expects h2, so a
        // heading that changed the timer would show up here.
        menu.trigger(rowOf(menu, title));
        EXPECT_EQ(h.mixer->timer(), timer) << title.toStdString();
        // Two checks again: one timer and the bell, which this loop never touches. A timer left
        // checked by the previous pass would make three.
        EXPECT_EQ(drawn(menu).filter(QStringLiteral("✓")).size(), 2) << title.toStdString();
    }
    // Row 1 is the first divider; -1 and rowCount() lie just outside the list on either side. The
    // timer must stay off after all three.
    menu.trigger(1);
    menu.trigger(-1);
    menu.trigger(menu.rowCount());
    EXPECT_EQ(h.mixer->timer(), SleepTimer::off);

    // a timer set elsewhere shows here
    h.mixer->setTimer(SleepTimer::h1);
    EXPECT_TRUE(drawn(menu).contains(QStringLiteral("✓ item 1 heure")));
}

TEST_F(SleepTimerChoicesTest, TheChimeSwitchHoldsAcrossARestart)
{
    {
        SleepTimerChoices menu(*h.mixer);
        const int chime = rowOf(menu, QStringLiteral("Cloche japonaise en fin de session"));
        // The bell starts on, so one trigger turns it off. That differs from the default, which is
        // what makes the later reading meaningful.
        menu.trigger(chime);
        EXPECT_FALSE(h.mixer->timerChime());
        EXPECT_FALSE(menu.data(menu.index(chime), SleepTimerChoices::CheckedRole).toBool());
        // The second store reads the file, so the change must be written out first. Without that
        // the rest of the test would prove nothing.
        ASSERT_TRUE(h.defaults.sync());
    }
    // the next run: its own settings store read from the same file, a new mixer
    Defaults defaults(TestEnvironment::path(QStringLiteral("settings.json")));
    // The library, vault and clock are shared with the first mixer; the settings store is the new
    // part, so the bell's state can only come from there.
    AudioMixer mixer(h.library, h.vault, defaults, h.clock, nullptr, true);
    SleepTimerChoices menu;
    // Attaches the mixer after construction, where the other menus here receive it in their
    // constructor.
    menu.setMixerObject(&mixer);
    const int chime = rowOf(menu, QStringLiteral("Cloche japonaise en fin de session"));
    EXPECT_FALSE(menu.data(menu.index(chime), SleepTimerChoices::CheckedRole).toBool());
    menu.trigger(chime);
    EXPECT_TRUE(mixer.timerChime());
    EXPECT_TRUE(menu.data(menu.index(chime), SleepTimerChoices::CheckedRole).toBool());
}

TEST_F(AudioWordingTest, FollowsTheMixerAndItsCatalogue)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Chalet"), MusicStyle::jazz, {{QStringLiteral("pluie"), 0.5}}, start()));
    AudioWording words;
    // Watches from before the mixer is attached; the count is cleared later, when a quiet change
    // has to be told from a heard one.
    QSignalSpy told(&words, &AudioWording::wordsChanged);
    words.setMixerObject(&m);
    EXPECT_EQ(words.title(), QStringLiteral("Chalet"));
    EXPECT_EQ(words.sounds(), QStringLiteral("Son pluie"));
    EXPECT_EQ(words.state(), QStringLiteral("Prêt"));
    EXPECT_EQ(words.sourceKind(), QStringLiteral("Ambiance de la scène"));
    // Stops here on an empty list, because first() below needs an element.
    ASSERT_EQ(words.choices().size(), 1);
    EXPECT_EQ(words.choices().first().toMap().value(QStringLiteral("source")), QStringLiteral("scene"));
    EXPECT_TRUE(words.choices().first().toMap().value(QStringLiteral("on")).toBool());

    // a change the words do not read tells nothing
    told.clear();
    // The volume appears in none of the texts, so wordsChanged must stay silent.
    m.setMusicVolume(0.2);
    EXPECT_TRUE(told.isEmpty());
    m.setMusicOn(false);
    EXPECT_FALSE(told.isEmpty());
    EXPECT_EQ(words.music(), QStringLiteral("Musique coupée"));
    // Music is already off at this point, so this leaves nothing to hear and the note asks for one
    // of the two.
    m.setSoundsOn(false);
    EXPECT_EQ(words.sounds(), QStringLiteral("sons coupés"));
    EXPECT_EQ(words.note(), QStringLiteral("Allume la musique ou les sons pour écouter."));

    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Vide"), std::nullopt, {}, start()));
    // Without a style the music text is empty, not "Musique coupée": there is no music to call
    // muted.
    EXPECT_EQ(words.music(), QString());
    EXPECT_EQ(words.title(), QStringLiteral("Vide"));
}

TEST_F(MixerViewsTest, EnglishTextsWithTheirValues)
{
    // The default locale is set first, then the translations are updated to follow it. Both act on
    // the whole process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Chalet"), MusicStyle::jazz, {{QStringLiteral("pluie"), 0.5}}, start()));
    m.setTimer(SleepTimer::m30);
    // 29 × 60 + 30 is 1770 seconds, or 29.5 minutes, which the note below tells as 30 min.
    m.setTimerLeft(29 * 60 + 30);
    m.refreshTimerMinutes();
    AudioWording words(m);
    SleepTimerChoices menu(m);
    // The texts are copied while English is active, then compared after the switch back, so a
    // failed comparison cannot leave English set for later tests.
    const auto note = words.note();
    const auto name = words.suggestedName();
    // Rows are taken by place, first and last, because their titles are not the French ones here.
    const auto off = menu.data(menu.index(0), SleepTimerChoices::TitleRole).toString();
    const auto chime = menu.data(menu.index(menu.rowCount() - 1), SleepTimerChoices::TitleRole).toString();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();

    EXPECT_EQ(note, QStringLiteral("Stops in 30 min"));
    // The joining word is translated, but the sound keeps its French name from the catalogue.
    EXPECT_EQ(name, QStringLiteral("Jazz and son pluie"));
    EXPECT_EQ(off, QStringLiteral("Off"));
    EXPECT_EQ(chime, QStringLiteral("Japanese bell at the end of the session"));
}
