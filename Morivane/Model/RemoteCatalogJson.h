#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace RemoteCatalog {

// A JSON string as it stands in the bytes, between its quotes: valid UTF-8,
// its escapes checked but not yet resolved. Its text is what Qt's reader
// makes of it, compared and decoded alike: a string without escapes is
// decoded whole by Qt's UTF-8 decoder, which drops a byte order mark at its
// start; one with escapes keeps every character.
struct JsonText
{
    const char *data = nullptr;
    qsizetype size = 0;
    bool escaped = false; // holds a backslash escape

    // The bytes are the UTF-8 of the text as they stand.
    bool isVerbatim() const;
    QString toString() const;
    // The text is exactly `ascii`.
    bool is(QLatin1StringView ascii) const;
    bool is(QStringView ascii) const;
    friend bool operator==(const JsonText &a, const JsonText &b);
};

// A strict JSON (RFC 8259) reader that walks the bytes in place, so that its
// caller builds only what it keeps: strings stay views into the bytes until
// asked for as text. Every step answers false on a fault of the JSON itself
// and marks where it lies; a caller's own refusal (a value of the wrong
// shape) leaves no mark, so the two can be told apart.
class JsonCursor
{
public:
    enum class Kind { Object, Array, String, Number, Boolean, Null, Invalid };

    struct Number
    {
        double value = 0;
        std::optional<qint64> integer; // written as a whole number that fits
    };

    explicit JsonCursor(QByteArrayView bytes);

    // The kind of the value that starts at the cursor, after blanks.
    Kind peek();
    // Only blanks are left; marks a fault otherwise.
    bool atEnd();

    bool read(JsonText &out);
    bool read(Number &out);
    bool read(bool &out);
    bool readNull();
    // Any value, checked and passed over.
    bool skip();
    // Any value, built.
    bool read(QJsonValue &out);

    // Reads an object, calling `member(const JsonText &key)` with the cursor
    // on each member's value, which `member` must read or skip; false when
    // the object is malformed or `member` answers false.
    template<typename Member>
    bool object(Member &&member);
    // Reads an array, calling `element(qsizetype index)` with the cursor on
    // each element, which `element` must read or skip.
    template<typename Element>
    bool array(Element &&element);

    // The offset of the fault in the JSON, if one was met.
    std::optional<qsizetype> fault() const { return m_fault; }

private:
    bool fail();
    void blanks();
    bool expect(char c);
    bool enter();
    bool readMember(JsonText &key);
    bool afterMember(bool &more, char close);

    const char *m_begin;
    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    std::optional<qsizetype> m_fault;
};

template<typename Member>
bool JsonCursor::object(Member &&member)
{
    if (!expect('{') || !enter())
        return false;
    blanks();
    if (m_at == m_end)
        return fail();
    bool more = *m_at != '}';
    if (!more)
        ++m_at;
    while (more) {
        JsonText key;
        if (!readMember(key) || !member(key) || !afterMember(more, '}'))
            return false;
    }
    --m_depth;
    return true;
}

template<typename Element>
bool JsonCursor::array(Element &&element)
{
    if (!expect('[') || !enter())
        return false;
    blanks();
    if (m_at == m_end)
        return fail();
    bool more = *m_at != ']';
    if (!more)
        ++m_at;
    for (qsizetype index = 0; more; ++index) {
        blanks();
        if (!element(index) || !afterMember(more, ']'))
            return false;
    }
    --m_depth;
    return true;
}

} // namespace RemoteCatalog
