/*
 * Converts a sleep-timer choice to its raw word, its displayed name and its length in minutes, and
 * a raw word back to a choice. A new choice needs a case in each of the three switches and an
 * entry in the list of all choices.
 */
#include "App/SleepTimerChoice.h"

#include "Model/Texts.h"

QString toRaw(SleepTimerChoice choice)
{
    switch (choice) {
    case SleepTimerChoice::off: return QStringLiteral("off");
    case SleepTimerChoice::m15: return QStringLiteral("m15");
    case SleepTimerChoice::m25: return QStringLiteral("m25");
    case SleepTimerChoice::m30: return QStringLiteral("m30");
    case SleepTimerChoice::m45: return QStringLiteral("m45");
    case SleepTimerChoice::h1: return QStringLiteral("h1");
    case SleepTimerChoice::h2: return QStringLiteral("h2");
    }
    // Reached only by a number cast to the type without being one of its choices; the word is then
    // a null string.
    return {};
}

template <>
std::optional<SleepTimerChoice> fromRaw<SleepTimerChoice>(QStringView raw)
{
    return caseWithRaw(allSleepTimerChoices, raw);
}

size_t qHash(SleepTimerChoice choice, size_t seed) noexcept
{
    // Calls the overload for strings, not itself; equal choices have equal words, hence equal
    // hashes.
    return qHash(toRaw(choice), seed);
}

QString displayName(SleepTimerChoice choice)
{
    switch (choice) {
    case SleepTimerChoice::off: return Texts::tr("Désactivé");
    case SleepTimerChoice::m15: return Texts::tr("15 minutes");
    case SleepTimerChoice::m25: return Texts::tr("25 min · Focus");
    case SleepTimerChoice::m30: return Texts::tr("30 minutes");
    case SleepTimerChoice::m45: return Texts::tr("45 min · Focus");
    case SleepTimerChoice::h1: return Texts::tr("1 heure");
    case SleepTimerChoice::h2: return Texts::tr("2 heures");
    }
    return {};
}

int minutes(SleepTimerChoice choice)
{
    switch (choice) {
    case SleepTimerChoice::off: return 0;
    case SleepTimerChoice::m15: return 15;
    case SleepTimerChoice::m25: return 25;
    case SleepTimerChoice::m30: return 30;
    case SleepTimerChoice::m45: return 45;
    case SleepTimerChoice::h1: return 60;
    case SleepTimerChoice::h2: return 120;
    }
    // An unlisted value counts as no timer, like off.
    return 0;
}
