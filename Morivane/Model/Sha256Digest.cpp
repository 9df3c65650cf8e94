/*
 * Reads a digest from hexadecimal text or raw bytes and writes it back as text. Both text forms
 * share one template, then go through `fromBytes`, the one place that marks a digest valid.
 * Refused input gives a default digest, so callers test validity instead of handling an error.
 */
#include "Model/Sha256Digest.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

char16_t unitOf(QChar c)
{
    return c.unicode();
}

char16_t unitOf(char c)
{
    // Through `uchar`, byte 0xE9 becomes 0x00E9; a signed `char` would extend to 0xFFE9.
    return char16_t(uchar(c));
}

template<typename Text>
std::optional<std::array<uchar, 32>> digestBytes(Text text)
{
    std::array<uchar, 32> bytes{};
    // Checked before the loop, which indexes up to character 63 without further tests.
    if (text.size() != 2 * qsizetype(bytes.size()))
        return std::nullopt;
    const auto nibble = [](char16_t c) {
        return c >= u'0' && c <= u'9' ? int(c - u'0') : c >= u'a' && c <= u'f' ? int(c - u'a') + 10 : -1;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = nibble(unitOf(text[qsizetype(2 * i)])), low = nibble(unitOf(text[qsizetype(2 * i + 1)]));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a7" gives 10 and 7, hence 10 × 16 + 7 = 167.
        bytes[i] = uchar(high << 4 | low);
    }
    return bytes;
}

} // namespace

Sha256Digest Sha256Digest::fromHex(QStringView text)
{
    const auto bytes = digestBytes(text);
    return bytes ? fromBytes(QByteArrayView(bytes->data(), qsizetype(bytes->size()))) : Sha256Digest();
}

Sha256Digest Sha256Digest::fromHex(QByteArrayView text)
{
    const auto bytes = digestBytes(text);
    return bytes ? fromBytes(QByteArrayView(bytes->data(), qsizetype(bytes->size()))) : Sha256Digest();
}

Sha256Digest Sha256Digest::fromBytes(QByteArrayView bytes)
{
    Sha256Digest digest;
    if (bytes.size() != qsizetype(digest.m_bytes.size()))
        return digest;
    std::copy(bytes.begin(), bytes.end(), digest.m_bytes.begin());
    digest.m_valid = true;
    return digest;
}

QString Sha256Digest::toHex() const
{
    if (!m_valid)
        return {};
    // The raw array borrows `m_bytes` without copying, which holds because `toHex` finishes within
    // this expression.
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char *>(m_bytes.data()), qsizetype(m_bytes.size())).toHex());
}
