#pragma once

#include <QStringView>

#include <optional>

// Enumerations with raw words: `fromRaw<Weather>(u"pluie")` gives the case
// whose word is exactly that text, nothing for any other. Each enumeration
// declares its specialisation beside its `toRaw` overload.
template <typename Enum>
std::optional<Enum> fromRaw(QStringView raw);
