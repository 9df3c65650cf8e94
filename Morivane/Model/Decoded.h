#pragma once

#include <QString>

#include <optional>
#include <utility>

// The outcome of decoding outside data: the value, or a French text that
// says what was wrong with it.
template <typename T>
class Decoded
{
public:
    Decoded(T value) : m_value(std::move(value)) {}
    static Decoded failure(QString error)
    {
        Decoded decoded;
        decoded.m_error = std::move(error);
        return decoded;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const & { return *m_value; }
    // Empty when the decoding succeeded.
    const QString &error() const { return m_error; }

private:
    Decoded() = default;
    std::optional<T> m_value;
    QString m_error;
};
