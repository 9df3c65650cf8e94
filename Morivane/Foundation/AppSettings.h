#pragma once

class Defaults;

// Settings shared by several services, and the move of the keys written by
// earlier versions to their current names.
namespace AppSettings {

// Once at every launch, before any service reads the store: a Boolean under
// "audio.pauseOnLowBattery" becomes "pauseOnBattery" unless that already has a
// value; "audio.pauseOnLowBattery" and "loopSpeed" are removed.
void migrateLegacyKeys(Defaults &defaults);

// "pauseOnBattery": true when absent or not a Boolean.
bool pauseOnLowBattery(const Defaults &defaults);

} // namespace AppSettings
