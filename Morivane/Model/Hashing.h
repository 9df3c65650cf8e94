#pragma once

#include <QHashFunctions>
#include <QMap>

#include <optional>

// Hash helpers shared by the model's value types: `Hashing::value(x, seed)`
// hashes numbers, optionals and maps the way their equality compares them.
namespace Hashing {

template <typename T>
size_t value(const T &value, size_t seed);
inline size_t value(double value, size_t seed);
template <typename T>
size_t value(const std::optional<T> &value, size_t seed);
template <typename K, typename V>
size_t value(const QMap<K, V> &value, size_t seed);

template <typename T>
size_t value(const T &value, size_t seed)
{
    return qHash(value, seed);
}

// −0.0 and 0.0 compare equal, so they must hash alike.
inline size_t value(double value, size_t seed)
{
    return qHash(value == 0.0 ? 0.0 : value, seed);
}

// An absent value hashes apart from every present one.
template <typename T>
size_t value(const std::optional<T> &value, size_t seed)
{
    return value ? Hashing::value(*value, qHash(1, seed)) : qHash(0, seed);
}

// Keys come in order, so equal maps hash alike whatever their insertion order.
template <typename K, typename V>
size_t value(const QMap<K, V> &value, size_t seed)
{
    size_t hash = qHash(value.size(), seed);
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        hash = Hashing::value(it.value(), Hashing::value(it.key(), hash));
    return hash;
}

} // namespace Hashing
