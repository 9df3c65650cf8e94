/*
 * Moves settings from their old keys to the current one and reads the battery setting with its
 * default.
 */
#include "Foundation/AppSettings.h"

#include "Foundation/Defaults.h"

namespace AppSettings {

namespace {
const QString kPauseOnBattery = QStringLiteral("pauseOnBattery");
const QString kLegacyPauseOnBattery = QStringLiteral("audio.pauseOnLowBattery");
const QString kLegacyLoopSpeed = QStringLiteral("loopSpeed");
} // namespace

void migrateLegacyKeys(Defaults &defaults)
{
    // A value under the current key wins over the old one, which must be copied before the
    // removals below.
    if (!defaults.contains(kPauseOnBattery)) {
        if (const auto legacy = defaults.boolean(kLegacyPauseOnBattery))
            defaults.set(kPauseOnBattery, *legacy);
    }
    defaults.remove(kLegacyPauseOnBattery);
    defaults.remove(kLegacyLoopSpeed);
}

bool pauseOnLowBattery(const Defaults &defaults)
{
    return defaults.boolean(kPauseOnBattery).value_or(true);
}

} // namespace AppSettings
