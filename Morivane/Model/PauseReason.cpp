/*
 * Turns pause reasons into fixed, untranslated words and back, and hashes them by enumerator
 * number.
 */
#include "Model/PauseReason.h"

QString toRaw(PauseReason reason)
{
    switch (reason) {
    case PauseReason::user: return QStringLiteral("user");
    case PauseReason::call: return QStringLiteral("call");
    case PauseReason::battery: return QStringLiteral("battery");
    case PauseReason::sleep: return QStringLiteral("sleep");
    case PauseReason::timer: return QStringLiteral("timer");
    }
    // The switch has no default, so a new reason needs its own case or reaches this undefined
    // point.
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<PauseReason> fromRaw<PauseReason>(QStringView raw)
{
    return caseWithRaw(allPauseReasons, raw);
}

size_t qHash(PauseReason reason, size_t seed) noexcept
{
    return qHash(int(reason), seed);
}
