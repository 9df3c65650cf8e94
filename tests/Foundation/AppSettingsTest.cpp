/*
 * Checks how old setting keys are moved or removed, and how the battery setting is read from
 * whatever is stored. Both tests work on the standard settings, which the first one empties before
 * each case.
 */
#include "Foundation/AppSettings.h"
#include "Foundation/Defaults.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {
const QString kPause = QStringLiteral("pauseOnBattery");
const QString kLegacyPause = QStringLiteral("audio.pauseOnLowBattery");
const QString kLoopSpeed = QStringLiteral("loopSpeed");
} // namespace

TEST(AppSettings, MigratesTheLegacyKeysOnce)
{
    struct Case
    {
        const char *name;
        QVariant pause;       // invalid: absent
        QVariant legacyPause; // invalid: absent
        QVariant pauseAfter;  // invalid: absent
        bool answer;
    };
    // A legacy value moves only if it is a boolean and the current key is absent. With true stored
    // and legacy false, true stays; the legacy text "false" is dropped, so the answer falls back
    // to true.
    const Case cases[] = {
        {"legacy false moves", {}, false, false, false},
        {"legacy true moves", {}, true, true, true},
        {"current value wins", true, false, true, true},
        {"current value of another type still wins", QStringLiteral("oui"), false, QStringLiteral("oui"), true},
        {"legacy text is not copied", {}, QStringLiteral("false"), {}, true},
        {"legacy number is not copied", {}, 0, {}, true},
        {"nothing to move", {}, {}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &defaults = Defaults::standard();
        for (const auto &key : defaults.keys())
            defaults.remove(key);
        defaults.set(kPause, c.pause);
        defaults.set(kLegacyPause, c.legacyPause);
        defaults.set(kLoopSpeed, 1.5);

        AppSettings::migrateLegacyKeys(defaults);
        // The second run has to leave the result of the first as it is, even though the legacy key
        // is gone by then.
        AppSettings::migrateLegacyKeys(defaults); // every launch runs it again

        EXPECT_EQ(defaults.value(kPause), c.pauseAfter);
        EXPECT_FALSE(defaults.contains(kLegacyPause));
        // The loop speed is removed without being moved anywhere.
        EXPECT_FALSE(defaults.contains(kLoopSpeed));
        EXPECT_EQ(AppSettings::pauseOnLowBattery(defaults), c.answer);
    }
}

TEST(AppSettings, PauseOnBatteryIsOnUnlessAFalseBooleanIsStored)
{
    auto &defaults = Defaults::standard();
    // Nothing is stored yet, so this is the default.
    EXPECT_TRUE(AppSettings::pauseOnLowBattery(defaults));
    // The type decides, not the truth of the value: the text "false", the number 0 and an empty
    // list are no booleans and leave the pause on.
    const std::pair<QVariant, bool> cases[] = {
        {false, false}, {true, true}, {QStringLiteral("false"), true}, {0, true}, {QVariantList{}, true}};
    for (const auto &[stored, answer] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        defaults.set(kPause, stored);
        EXPECT_EQ(AppSettings::pauseOnLowBattery(defaults), answer);
    }
}
