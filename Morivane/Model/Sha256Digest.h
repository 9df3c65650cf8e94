#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

// A SHA-256 digest as its 32 bytes. One read from a text that is not 64
// lower-case hexadecimal digits matches no file.
class Sha256Digest
{
public:
    Sha256Digest() = default; // matches no file
    static Sha256Digest fromHex(QStringView text);
    static Sha256Digest fromHex(QByteArrayView text);
    // 32 bytes; any other length matches no file.
    static Sha256Digest fromBytes(QByteArrayView bytes);

    bool isValid() const { return m_valid; }
    // Both are digests, and the same one.
    bool matches(const Sha256Digest &other) const { return m_valid && other.m_valid && m_bytes == other.m_bytes; }
    // 64 lower-case hexadecimal digits; empty when it matches no file.
    QString toHex() const;

    // The same digest, or both match no file.
    friend bool operator==(const Sha256Digest &, const Sha256Digest &) = default;

private:
    std::array<uchar, 32> m_bytes{};
    bool m_valid = false;
};
