/*
 * Converts sleep-timer choices to and from minutes, and gives their titles and hashes. The
 * enumerator values are the minutes themselves, so a new length must also join `allSleepTimers` to
 * be found and the switch in `title` to be named.
 */
#include "Model/SleepTimer.h"

#include "Model/Texts.h"

namespace SleepTimers {

int minutes(SleepTimer timer)
{
    return int(timer);
}

std::optional<SleepTimer> fromMinutes(qint64 minutes)
{
    // Searched rather than cast, so 20 gives nothing while 0 gives `off`.
    for (const auto timer : allSleepTimers) {
        if (int(timer) == minutes)
            return timer;
    }
    return std::nullopt;
}

bool isFocus(SleepTimer timer)
{
    return timer == SleepTimer::m25 || timer == SleepTimer::m45;
}

QString title(SleepTimer timer)
{
    switch (timer) {
    case SleepTimer::off: return Texts::tr("Minuteur");
    case SleepTimer::m15: return Texts::tr("15 minutes");
    case SleepTimer::m25: return Texts::tr("25 min · Focus");
    case SleepTimer::m30: return Texts::tr("30 minutes");
    case SleepTimer::m45: return Texts::tr("45 min · Focus");
    case SleepTimer::h1: return Texts::tr("1 heure");
    case SleepTimer::h2: return Texts::tr("2 heures");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace SleepTimers

size_t qHash(SleepTimer timer, size_t seed) noexcept
{
    return qHash(int(timer), seed);
}
