#pragma once

#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// Enumerations with raw words: `fromRaw<Weather>(u"pluie")` gives the case
// whose word is exactly that text, nothing for any other. Each enumeration
// declares its specialisation beside its `toRaw` overload.
template <typename Enum>
std::optional<Enum> fromRaw(QStringView raw);

// The case of `cases` whose `toRaw` word is exactly `raw`: what every
// `fromRaw` specialisation does with its enumeration's list of cases.
template <typename Enum, std::size_t N>
std::optional<Enum> caseWithRaw(const std::array<Enum, N> &cases, QStringView raw)
{
    for (const auto value : cases) {
        if (raw == toRaw(value))
            return value;
    }
    return std::nullopt;
}
