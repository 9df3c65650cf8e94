/*
 * Walks JSON bytes in place, handing strings back as views and numbers and booleans as values, so
 * that text and QJsonValue trees are built only on request. A JsonCursor carries one position, one
 * nesting depth and the first fault; its readers pass the blanks, check what follows against the
 * grammar and move on, or mark the spot and answer false. peek() chooses the reader for skip() and
 * for the building read(), which recurse through object() and array(). JsonText decodes without
 * checking again, so a text holding escapes or multi-byte characters must come from the cursor's
 * string reader.
 */
#include "Model/RemoteCatalogJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cstring>

namespace RemoteCatalog {

namespace {

// As deep as Qt's own reader goes.
constexpr int kDepthLimit = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hexadecimal digits of a \u escape at `at`, or -1.
int codeUnit(const char *at, const char *end)
{
    // Checked before the loop, so that at[i] stays short of `end`.
    if (end - at < 4)
        return -1;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(at[i]);
        if (digit < 0)
            return -1;
        // Each digit moves the earlier ones four bits up: "00E9" gives 0, 0, 14, then 14 * 16 + 9
        // = 233, which is é.
        unit = unit << 4 | digit;
    }
    return unit;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong form,
// no surrogate, nothing past U+10FFFF), or 0.
int utf8Length(const uchar *at, const uchar *end)
{
    const uchar lead = at[0];
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the bounds of the second byte
    // Lead bytes 0x80 to 0xC1 and those from 0xF5 up match no branch: the first are continuation
    // bytes or could only start an overlong form, the last lie past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte under 0xA0 would be an overlong form; after 0xED one over 0x9F
        // would encode a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte under 0x90 would be overlong; after 0xF4 one over 0x8F would
        // pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so at[1] is read only when it exists. The loop below starts at
    // the third byte, as the second has its own bounds.
    if (end - at < length || at[1] < low || at[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (at[i] < 0x80 || at[i] > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

bool JsonText::isVerbatim() const
{
    return !escaped && !(size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0);
}

QString JsonText::toString() const
{
    if (!escaped)
        return QString::fromUtf8(data, size);
    // The whole text in one pass: no more UTF-16 units than bytes. Decoding
    // the runs between escapes apart would drop a byte order mark at the
    // start of each.
    QString out(size, Qt::Uninitialized);
    auto *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = begin;
    const auto *at = reinterpret_cast<const uchar *>(data);
    const auto *const end = at + size;
    while (at < end) {
        const uchar c = *at;
        if (c < 0x80 && c != '\\') {
            *to++ = c;
            ++at;
        } else if (c == '\\') {
            const uchar kind = at[1];
            at += 2;
            switch (kind) {
            case 'b':
                *to++ = u'\b';
                break;
            case 'f':
                *to++ = u'\f';
                break;
            case 'n':
                *to++ = u'\n';
                break;
            case 'r':
                *to++ = u'\r';
                break;
            case 't':
                *to++ = u'\t';
                break;
            case 'u': // checked when read: a surrogate comes in pairs
                *to++ = char16_t(codeUnit(reinterpret_cast<const char *>(at), reinterpret_cast<const char *>(end)));
                at += 4;
                break;
            default: // '"', '\\' or '/'
                *to++ = kind;
                break;
            }
        } else if (c < 0xE0) { // well formed, checked when read
            *to++ = char16_t((c & 0x1F) << 6 | (at[1] & 0x3F));
            at += 2;
        } else if (c < 0xF0) {
            *to++ = char16_t((c & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
            at += 3;
        } else {
            // The bytes F0 9F 98 80 give 0x1F000 + 0x600 = U+1F600, past what one UTF-16 unit
            // holds, so it is written as the pair D83D DE00.
            const char32_t code = char32_t(c & 0x07) << 18 | char32_t(at[1] & 0x3F) << 12 | char32_t(at[2] & 0x3F) << 6 | (at[3] & 0x3F);
            *to++ = QChar::highSurrogate(code);
            *to++ = QChar::lowSurrogate(code);
            at += 4;
        }
    }
    out.truncate(to - begin);
    return out;
}

bool JsonText::is(QLatin1StringView ascii) const
{
    if (!isVerbatim())
        return toString() == ascii;
    return size == ascii.size() && std::memcmp(data, ascii.data(), size_t(size)) == 0;
}

bool JsonText::is(QStringView ascii) const
{
    // `ascii` must really be ASCII: the size shortcut counts one byte for each character. A string
    // that is not verbatim may have any size, so it is compared as decoded text.
    if (!isVerbatim() || size != ascii.size())
        return !isVerbatim() && toString() == ascii;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = ascii[i].unicode();
        if (c >= 0x80)
            return toString() == ascii;
        if (char16_t(uchar(data[i])) != c)
            return false;
    }
    return true;
}

bool operator==(const JsonText &a, const JsonText &b)
{
    if (a.isVerbatim() && b.isVerbatim())
        return a.size == b.size && std::memcmp(a.data, b.data, size_t(a.size)) == 0;
    return a.toString() == b.toString();
}

// Nothing is copied: the bytes must outlive the cursor and each JsonText read from it. m_begin
// stays in front of a byte order mark, so fault offsets count its three bytes.
JsonCursor::JsonCursor(QByteArrayView bytes)
    : m_begin(bytes.data())
    , m_at(bytes.data())
    , m_end(bytes.data() + bytes.size())
{
    if (bytes.startsWith("\xEF\xBB\xBF")) // a byte order mark, as Qt's reader allows
        m_at += 3;
}

bool JsonCursor::fail()
{
    // The first fault is kept, so a later call on a stopped cursor cannot move the mark.
    if (!m_fault)
        m_fault = m_at - m_begin;
    return false;
}

void JsonCursor::blanks()
{
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
}

bool JsonCursor::expect(char c)
{
    blanks();
    if (m_at == m_end || *m_at != c)
        return fail();
    ++m_at;
    return true;
}

bool JsonCursor::enter()
{
    // Bounds the recursion of skip() and of the building read(): 1024 nested levels pass, the next
    // one fails. object() and array() lower the depth only when they finish well, so a cursor that
    // answered false is not to be read further.
    if (++m_depth > kDepthLimit)
        return fail();
    return true;
}

bool JsonCursor::readMember(JsonText &key)
{
    if (!read(key) || !expect(':'))
        return false;
    // Leaves the cursor on the value itself, as the member callback expects.
    blanks();
    return true;
}

bool JsonCursor::afterMember(bool &more, char close)
{
    blanks();
    if (m_at == m_end)
        return fail();
    // After a comma another member is due: in {"a":1,} readMember() then meets '}' where a quote
    // must stand, and fails.
    if (*m_at == ',') {
        ++m_at;
        more = true;
        return true;
    }
    if (*m_at == close) {
        ++m_at;
        more = false;
        return true;
    }
    return fail();
}

// Judges by the first character alone, without consuming it, so the value may still prove
// malformed when read. Invalid, which also stands for the end of the bytes, marks no fault here.
JsonCursor::Kind JsonCursor::peek()
{
    blanks();
    if (m_at == m_end)
        return Kind::Invalid;
    switch (*m_at) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Boolean;
    case 'n':
        return Kind::Null;
    default:
        return *m_at == '-' || isDigit(*m_at) ? Kind::Number : Kind::Invalid;
    }
}

// To be called after the outermost value, since the readers stop where their value ends and do not
// look at what follows.
bool JsonCursor::atEnd()
{
    blanks();
    return m_at == m_end || fail();
}

bool JsonCursor::read(JsonText &out)
{
    if (!expect('"'))
        return false;
    const char *start = m_at;
    bool escaped = false;
    // Each turn runs over plain ASCII, then deals with the one byte that stopped it: the closing
    // quote, a multi-byte character or an escape.
    for (;;) {
        while (m_at < m_end) {
            const auto c = uchar(*m_at);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++m_at;
        }
        if (m_at == m_end)
            return fail();
        const auto c = uchar(*m_at);
        if (c == '"')
            break;
        if (c < 0x20)
            return fail(); // a control character must be escaped
        if (c >= 0x80) {
            const int length = utf8Length(reinterpret_cast<const uchar *>(m_at), reinterpret_cast<const uchar *>(m_end));
            if (length == 0)
                return fail();
            m_at += length;
            continue;
        }
        escaped = true;
        // Kept so that a broken surrogate pair is marked at its first half.
        const char *escape = m_at;
        if (m_end - m_at < 2)
            return fail();
        switch (m_at[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            m_at += 2;
            break;
        case 'u': {
            const int unit = codeUnit(m_at + 2, m_end);
            // A low surrogate here has no high one before it, since a pair is consumed whole
            // below.
            if (unit < 0 || isLowSurrogate(unit))
                return fail();
            m_at += 6;
            if (isHighSurrogate(unit)) {
                if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u' || !isLowSurrogate(codeUnit(m_at + 2, m_end))) {
                    m_at = escape;
                    return fail();
                }
                m_at += 6;
            }
            break;
        }
        default:
            return fail();
        }
    }
    // The view leaves out both quotes; the cursor then steps over the closing one.
    out = {start, m_at - start, escaped};
    ++m_at;
    return true;
}

// Checks the grammar by hand first, because std::from_chars also takes forms that JSON forbids,
// such as "1." or "01". The cursor moves past the number only on success.
bool JsonCursor::read(Number &out)
{
    blanks();
    const char *start = m_at;
    const char *at = m_at;
    const bool negative = at < m_end && *at == '-';
    if (negative)
        ++at;
    const auto digitsFrom = [&](const char *from) {
        while (at < m_end && isDigit(*at))
            ++at;
        return at - from;
    };
    if (at == m_end || !isDigit(*at)) {
        m_at = at;
        return fail();
    }
    const char *integral = at;
    // A leading zero stands alone: "012" is read as 0, and the '1' left behind is refused by the
    // step that expects a comma or a close.
    if (*at == '0')
        ++at;
    else
        digitsFrom(at);
    const char *integralEnd = at;
    // The power of ten of the leading digit, to tell a number too large for
    // a double from one too small.
    qint64 magnitude = *integral == '0' ? 0 : integralEnd - integral - 1;
    bool whole = true;
    if (at < m_end && *at == '.') {
        const char *fraction = ++at;
        if (digitsFrom(fraction) == 0) {
            m_at = at;
            return fail();
        }
        if (*integral == '0') {
            const char *firstSignificant = fraction;
            while (firstSignificant < at && *firstSignificant == '0')
                ++firstSignificant;
            // In 0.004 two zeros precede the 4, so the magnitude is -2 - 1 = -3.
            magnitude = -(firstSignificant - fraction) - 1;
        }
        whole = false;
    }
    if (at < m_end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool lowering = at < m_end && *at == '-';
        if (at < m_end && (*at == '+' || *at == '-'))
            ++at;
        const char *exponent = at;
        if (digitsFrom(exponent) == 0) {
            m_at = at;
            return fail();
        }
        qint64 power = 0;
        // Stops once the power reaches 100000, so it has at most six digits and a long exponent
        // cannot overflow it.
        for (const char *d = exponent; d < at && power < 100000; ++d)
            power = power * 10 + (*d - '0');
        // 25e-3 starts at magnitude 1 and ends at 1 - 3 = -2, as 0.025 should.
        magnitude += lowering ? -power : power;
        whole = false;
    }
    // Cleared first, since the caller may reuse a Number that still holds an earlier integer.
    out.integer.reset();
    if (whole) {
        qint64 value = 0;
        bool fits = true;
        // Negative numbers are built by subtraction, so that -9223372036854775808 fits although
        // its positive twin does not. On overflow the integer stays empty and only the double is
        // given.
        for (const char *d = integral; d < integralEnd && fits; ++d) {
            const int digit = *d - '0';
            fits = !__builtin_mul_overflow(value, 10, &value)
                   && !(negative ? __builtin_sub_overflow(value, digit, &value) : __builtin_add_overflow(value, digit, &value));
        }
        if (fits)
            out.integer = value;
    }
    const auto [end, error] = std::from_chars(start, at, out.value);
    // from_chars leaves the value untouched when out of range, so the magnitude decides: 1e-400
    // has -400 and becomes zero, 1e400 has 400 and is refused.
    if (error == std::errc::result_out_of_range && magnitude < 0) {
        out.value = negative ? -0.0 : 0.0; // below the smallest double
    } else if (error != std::errc() || end != at) {
        m_at = start; // beyond the largest double: Qt's reader refuses it too
        return fail();
    }
    m_at = at;
    return true;
}

bool JsonCursor::read(bool &out)
{
    blanks();
    // Only the word's own bytes are compared: "truex" reads as true here, and the 'x' fails at the
    // next step.
    const auto literal = [&](const char *word, size_t length) {
        if (size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
            return false;
        m_at += length;
        return true;
    };
    if (literal("true", 4))
        out = true;
    else if (literal("false", 5))
        out = false;
    else
        return fail();
    return true;
}

bool JsonCursor::readNull()
{
    blanks();
    if (m_end - m_at < 4 || std::memcmp(m_at, "null", 4) != 0)
        return fail();
    m_at += 4;
    return true;
}

// Goes through the same readers as a real read, so a value nobody keeps must still be well formed.
bool JsonCursor::skip()
{
    switch (peek()) {
    case Kind::Object:
        return object([this](const JsonText &) { return skip(); });
    case Kind::Array:
        return array([this](qsizetype) { return skip(); });
    case Kind::String: {
        JsonText text;
        return read(text);
    }
    case Kind::Number: {
        Number number;
        return read(number);
    }
    case Kind::Boolean: {
        bool value = false;
        return read(value);
    }
    case Kind::Null:
        return readNull();
    case Kind::Invalid:
        break;
    }
    return fail();
}

// `out` is assigned only once the whole value has been read; a fault deep inside leaves it as it
// was.
bool JsonCursor::read(QJsonValue &out)
{
    switch (peek()) {
    case Kind::Object: {
        QJsonObject built;
        if (!object([&](const JsonText &key) {
                QJsonValue value;
                if (!read(value))
                    return false;
                // Keys are compared as decoded text, so two spellings of one key, escaped and
                // plain, also count as repeated.
                built.insert(key.toString(), value); // a repeated key: the later value
                return true;
            }))
            return false;
        out = built;
        return true;
    }
    case Kind::Array: {
        QJsonArray built;
        if (!array([&](qsizetype) {
                QJsonValue value;
                if (!read(value))
                    return false;
                built.append(value);
                return true;
            }))
            return false;
        out = built;
        return true;
    }
    case Kind::String: {
        JsonText text;
        if (!read(text))
            return false;
        out = text.toString();
        return true;
    }
    case Kind::Number: {
        Number number;
        if (!read(number))
            return false;
        // A whole number stays an integer when it fits: as a double, 9007199254740993 would lose
        // its last unit.
        out = number.integer ? QJsonValue(*number.integer) : QJsonValue(number.value);
        return true;
    }
    case Kind::Boolean: {
        bool value = false;
        if (!read(value))
            return false;
        out = value;
        return true;
    }
    case Kind::Null:
        if (!readNull())
            return false;
        out = QJsonValue(QJsonValue::Null);
        return true;
    case Kind::Invalid:
        break;
    }
    return fail();
}

} // namespace RemoteCatalog
