#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

// The sleep-timer choices; the value is the length in minutes.
enum class SleepTimer { off = 0, m15 = 15, m25 = 25, m30 = 30, m45 = 45, h1 = 60, h2 = 120 };

inline constexpr std::array<SleepTimer, 7> allSleepTimers = {SleepTimer::off, SleepTimer::m15, SleepTimer::m25,
                                                             SleepTimer::m30, SleepTimer::m45, SleepTimer::h1,
                                                             SleepTimer::h2};

namespace SleepTimers {
int minutes(SleepTimer timer);
// Exactly the minutes of one choice; nothing for any other number.
std::optional<SleepTimer> fromMinutes(qint64 minutes);
// The focus lengths: 25 and 45 minutes.
bool isFocus(SleepTimer timer);
// The localised title ("Minuteur", "25 min · Focus", "1 heure"…).
QString title(SleepTimer timer);
} // namespace SleepTimers

size_t qHash(SleepTimer timer, size_t seed = 0) noexcept;
