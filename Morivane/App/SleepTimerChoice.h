#pragma once

#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QString>

#include <array>

// The sleep-timer lengths an outside request may choose, in the order they
// are offered. The raw word ("m25") is what requests carry.
enum class SleepTimerChoice { off, m15, m25, m30, m45, h1, h2 };

inline constexpr std::array<SleepTimerChoice, 7> allSleepTimerChoices = {
    SleepTimerChoice::off, SleepTimerChoice::m15, SleepTimerChoice::m25, SleepTimerChoice::m30,
    SleepTimerChoice::m45, SleepTimerChoice::h1,  SleepTimerChoice::h2};

QString toRaw(SleepTimerChoice choice);
template <>
std::optional<SleepTimerChoice> fromRaw<SleepTimerChoice>(QStringView raw);
size_t qHash(SleepTimerChoice choice, size_t seed = 0) noexcept;

// The localised name offered to the user ("25 min · Focus", "Désactivé").
QString displayName(SleepTimerChoice choice);
// The length in minutes, 0 for off: the audio engine's timer of the same name.
int minutes(SleepTimerChoice choice);
