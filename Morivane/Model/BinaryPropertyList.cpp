/*
 * Turns a QVariant tree into the bytes of a binary property list in two passes. The first pass
 * flattens the tree into a numbered list of objects; the second encodes them in that order and
 * notes where each one starts. The table of those offsets and a 32-byte trailer close the output.
 * Object numbers and their width must be settled before any encoding, since containers store
 * numbers of that width.
 */
#include "Model/BinaryPropertyList.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <bit>

namespace {

// Objects are laid out depth-first, each container before its children; a
// container refers to its children by their numbers.
class Writer
{
public:
    QByteArray run(const QVariant &root)
    {
        collect(root);
        // One width serves every reference, so it has to fit the highest object number: 300
        // objects give numbers up to 299 and take two bytes each.
        m_refSize = m_objects.size() < 256 ? 1 : (m_objects.size() < 65536 ? 2 : 4);
        QByteArray out = QByteArrayLiteral("bplist00");
        QList<quint64> offsets;
        for (const auto &object : std::as_const(m_objects)) {
            offsets << quint64(out.size());
            encode(object, out);
        }
        const quint64 tableOffset = quint64(out.size());
        // Objects all start before the table, so a width that holds the table's own position holds
        // every offset too.
        const int offsetSize = tableOffset < 256 ? 1 : (tableOffset < 65536 ? 2 : (tableOffset < (1ull << 32) ? 4 : 8));
        for (quint64 offset : offsets)
            appendSized(out, offset, offsetSize);
        // The trailer is 32 bytes: six zeros, the two widths, then object count, root number and
        // table position in eight bytes each. The root number is 0 because collect() appends the
        // root first.
        out.append(6, '\0');
        out.append(char(offsetSize));
        out.append(char(m_refSize));
        appendSized(out, quint64(m_objects.size()), 8);
        appendSized(out, 0, 8);
        appendSized(out, tableOffset, 8);
        return out;
    }

private:
    struct Object
    {
        QVariant value;
        QList<int> refs; // containers: keys then values, or items
    };

    // Numbers a value and, recursively, what it contains, and returns its number. Equal values are
    // not shared: each occurrence becomes an object of its own.
    int collect(const QVariant &value)
    {
        // The object is appended before its children to claim its number. Its refs are filled in
        // by index afterwards, because the recursion grows m_objects and may move its elements.
        const int number = int(m_objects.size());
        m_objects.append({value, {}});
        QList<int> refs;
        if (value.typeId() == QMetaType::QVariantMap) {
            const auto map = value.toMap();
            QList<int> keys;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                keys << collect(it.key());
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                refs << collect(it.value());
            // A map {a: 1, b: 2} at number 0 has keys 1 and 2 and values 3 and 4, so its refs are
            // 1, 2, 3, 4. Both loops walk the same sorted map, which keeps the nth key paired with
            // the nth value.
            refs = keys + refs;
        } else if (value.typeId() == QMetaType::QVariantList) {
            for (const auto &item : value.toList())
                refs << collect(item);
        }
        m_objects[number].refs = refs;
        return number;
    }

    // Writes the low `size` bytes, most significant first: 0x1234 in two bytes gives 0x12 0x34.
    static void appendSized(QByteArray &out, quint64 value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            out.append(char((value >> (8 * i)) & 0xff));
    }

    static void appendInteger(QByteArray &out, qint64 value)
    {
        // Negative numbers always take eight bytes.
        int power = 3;
        if (value >= 0 && value < 0x100)
            power = 0;
        else if (value >= 0 && value < 0x10000)
            power = 1;
        else if (value >= 0 && value < 0x100000000ll)
            power = 2;
        // The low half of the marker is the power of two of the byte count: 300 gives power 1,
        // hence 0x11 0x01 0x2C.
        out.append(char(0x10 | power));
        appendSized(out, quint64(value), 1 << power);
    }

    static void appendMarker(QByteArray &out, int kind, qsizetype count)
    {
        // Counts up to 14 fit in the marker; 0xF there announces an integer object holding the
        // count. A text of 15 ASCII characters starts 0x5F 0x10 0x0F.
        if (count < 15) {
            out.append(char((kind << 4) | int(count)));
        } else {
            out.append(char((kind << 4) | 0xf));
            appendInteger(out, count);
        }
    }

    void encode(const Object &object, QByteArray &out) const
    {
        const QVariant &value = object.value;
        switch (value.typeId()) {
        case QMetaType::QVariantMap:
            // refs holds keys and values, so half its size is the number of pairs.
            appendMarker(out, 0xd, object.refs.size() / 2);
            break;
        case QMetaType::QVariantList:
            appendMarker(out, 0xa, object.refs.size());
            break;
        case QMetaType::Bool:
            out.append(char(value.toBool() ? 0x09 : 0x08));
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            appendInteger(out, value.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            out.append(char(0x23));
            appendSized(out, std::bit_cast<quint64>(value.toDouble()), 8);
            return;
        }
        default: {
            const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
            bool ascii = true;
            for (QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            if (ascii) {
                appendMarker(out, 0x5, text.size());
                out.append(text.toLatin1());
            } else {
                // The count is in UTF-16 units, not bytes: "é" becomes 0x61 0x00 0xE9, and a
                // character outside the basic plane counts as two.
                appendMarker(out, 0x6, text.size());
                for (QChar c : text)
                    appendSized(out, c.unicode(), 2);
            }
            return;
        }
        }
        // Only maps and lists get here; the other cases have returned.
        for (int ref : object.refs)
            appendSized(out, quint64(ref), m_refSize);
    }

    QList<Object> m_objects;
    int m_refSize = 1;
};

} // namespace

namespace BinaryPropertyList {

QByteArray write(const QVariant &root)
{
    return Writer().run(root);
}

} // namespace BinaryPropertyList
