/*
 * Drives a HotKeyService with a fake key grabber and the shared settings store. The stored switch
 * decides whether the three combinations are held, and a press travels from the fake grabber by
 * its number to the service, which turns it into an Action for the callback. Settings are written
 * before the service is built to test its start, and afterwards to test how it reacts to changes.
 * Captured log lines back up the counts.
 */
#include "Services/System/HotKeyService.h"

#include "Foundation/Defaults.h"
#include "Platform/Testing/TestHotKeys.h"

#include "LogCapture.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using Action = HotKeyService::Action;
using Platform::Testing::TestHotKeys;

namespace {

const QKeyCombination kCtrlAltR(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);

// Each test builds its service as a local, so the service is gone before these members are
// destroyed. The log capture already runs by then and also sees the lines written while the
// service is constructed.
class HotKeyServiceTest : public ::testing::Test
{
protected:
    Defaults &defaults = Defaults::standard();
    TestHotKeys keys;
    LogCapture log{"hotkeys"};
};

} // namespace

TEST_F(HotKeyServiceTest, FirstLaunchStoresTheSwitchOnAndRegistersTheThreeKeys)
{
    // The rest of the test means something only if no switch is stored yet, since the service
    // writes its default of true just in that case.
    ASSERT_FALSE(defaults.contains(HotKeyService::kSettingKey));
    HotKeyService service(keys, defaults);
    EXPECT_EQ(defaults.boolean(HotKeyService::kSettingKey), true);
    EXPECT_EQ(service.registered(), (QList<Action>{Action::Next, Action::Random, Action::BareDesktop}));
    const auto modifiers = Qt::ControlModifier | Qt::AltModifier;
    // Held combinations are looked up by number, and the numbers are the raw values of Action: 1
    // is Next on N, 2 is Random on R, 3 is BareDesktop on B.
    EXPECT_EQ(keys.held().value(1), QKeyCombination(modifiers, Qt::Key_N));
    EXPECT_EQ(keys.held().value(2), QKeyCombination(modifiers, Qt::Key_R));
    EXPECT_EQ(keys.held().value(3), QKeyCombination(modifiers, Qt::Key_B));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("raccourcis globaux enregistrés : 3")});
}

TEST_F(HotKeyServiceTest, ThePressedKeyReachesTheCallbackAsItsAction)
{
    HotKeyService service(keys, defaults);
    QList<Action> actions;
    keys.press(3); // no callback yet: logged and dropped
    service.setOnAction([&](Action action) { actions.append(action); });
    keys.press(3);
    keys.press(1);
    keys.press(2);
    // Numbers outside 1 to 3 match no action, so they reach neither the callback nor the log.
    keys.deliver(0);
    keys.deliver(4);
    EXPECT_EQ(actions, (QList<Action>{Action::BareDesktop, Action::Next, Action::Random}));
    EXPECT_EQ(log.count(QStringLiteral("raccourci reçu : bareDesktop")), 2);
    // Four presses give four lines: 3 before the callback was set, then 3, 1 and 2. The two
    // unknown numbers add none.
    EXPECT_EQ(log.countStartingWith(QStringLiteral("raccourci reçu")), 4);
}

TEST_F(HotKeyServiceTest, TheSwitchReleasesAndRegistersAgainAndOtherSettingsChangeNothing)
{
    // Stored before construction, so the service must keep the false instead of writing its
    // default, and must not grab anything.
    defaults.set(HotKeyService::kSettingKey, false);
    HotKeyService service(keys, defaults);
    EXPECT_TRUE(service.registered().isEmpty());
    EXPECT_EQ(keys.grabCalls(), 0);
    QList<Action> actions;
    service.setOnAction([&](Action action) { actions.append(action); });

    defaults.set(HotKeyService::kSettingKey, true);
    EXPECT_EQ(keys.held().size(), 3);
    EXPECT_EQ(keys.grabCalls(), 3);
    // Neither an unrelated setting nor writing the same true again may grab or release, so the
    // grab count stays at 3.
    defaults.set(QStringLiteral("autoplay"), false);
    defaults.set(HotKeyService::kSettingKey, true);
    EXPECT_EQ(keys.grabCalls(), 3);
    EXPECT_EQ(keys.releaseCalls(), 0);

    defaults.set(HotKeyService::kSettingKey, false);
    EXPECT_TRUE(keys.held().isEmpty());
    EXPECT_TRUE(service.registered().isEmpty());
    keys.deliver(1); // a press still on its way is not answered
    EXPECT_TRUE(actions.isEmpty());
    // With the switch off, an unrelated change must not bring the keys back.
    defaults.set(QStringLiteral("autoplay"), true);
    EXPECT_EQ(keys.grabCalls(), 3);

    defaults.set(HotKeyService::kSettingKey, true);
    EXPECT_EQ(keys.held().size(), 3);
    // The callback set at the beginning survives the off and on cycle; nobody sets it again.
    keys.press(2);
    EXPECT_EQ(actions, QList<Action>{Action::Random});
}

TEST_F(HotKeyServiceTest, ACombinationHeldElsewhereLeavesTheOthersWorking)
{
    // R is refused, so actions 1 and 3 are registered and the log reports 2.
    keys.holdElsewhere(kCtrlAltR);
    HotKeyService service(keys, defaults);
    EXPECT_EQ(service.registered(), (QList<Action>{Action::Next, Action::BareDesktop}));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("raccourcis globaux enregistrés : 2")});

    // partly registered counts as registered: no retry until the switch goes off and on
    keys.freeElsewhere();
    defaults.set(QStringLiteral("autoplay"), false);
    EXPECT_EQ(keys.held().size(), 2);
    defaults.set(HotKeyService::kSettingKey, false);
    defaults.set(HotKeyService::kSettingKey, true);
    EXPECT_EQ(keys.held().size(), 3);
}

TEST_F(HotKeyServiceTest, WhenEveryKeyIsRefusedEachSettingsChangeRetries)
{
    for (const auto key : {Qt::Key_N, Qt::Key_R, Qt::Key_B})
        keys.holdElsewhere(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key));
    HotKeyService service(keys, defaults);
    EXPECT_TRUE(service.registered().isEmpty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("raccourcis globaux enregistrés : 0")});

    keys.freeElsewhere();
    // Freeing the keys alone registers nothing that the test relies on. With none registered, a
    // change to any setting is enough for a new try, unlike the partly registered case above.
    defaults.set(QStringLiteral("autoplay"), false);
    EXPECT_EQ(service.registered().size(), 3);
}

TEST_F(HotKeyServiceTest, ANonBooleanSwitchIsLeftAsStoredAndReadsAsOff)
{
    // A text counts as a stored value, so the default does not overwrite it, yet it is no boolean
    // true, so no key is held.
    defaults.set(HotKeyService::kSettingKey, QStringLiteral("oui"));
    HotKeyService service(keys, defaults);
    EXPECT_EQ(defaults.string(HotKeyService::kSettingKey), QStringLiteral("oui"));
    EXPECT_TRUE(keys.held().isEmpty());
}

TEST_F(HotKeyServiceTest, TheServiceGivesItsKeysBackWhenItGoes)
{
    {
        // The inner block ends the service while the grabber lives on, which lets the test look at
        // what is still held afterwards.
        HotKeyService service(keys, defaults);
        EXPECT_EQ(keys.held().size(), 3);
    }
    EXPECT_TRUE(keys.held().isEmpty());
    keys.deliver(1); // nobody listens any more
}

TEST(HotKeyServiceActions, RawValuesAndNames)
{
    EXPECT_EQ(HotKeyService::fromRaw(1), Action::Next);
    EXPECT_EQ(HotKeyService::fromRaw(2), Action::Random);
    EXPECT_EQ(HotKeyService::fromRaw(3), Action::BareDesktop);
    // The valid raw values run from 1 to 3; the neighbours 0 and 4 give an empty optional rather
    // than a wrong action.
    EXPECT_EQ(HotKeyService::fromRaw(0), std::nullopt);
    EXPECT_EQ(HotKeyService::fromRaw(4), std::nullopt);
    EXPECT_EQ(HotKeyService::name(Action::BareDesktop), QStringLiteral("bareDesktop"));
}
