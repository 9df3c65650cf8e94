/*
 * Decodes the 128-byte base block of a monitor's EDID into its manufacturer, product code, name
 * and serial number. parse checks the length and the fixed header first, then reads the numeric
 * fields and walks the four 18-byte descriptors for the texts.
 */
#include "Edid.h"

namespace Platform::Edid {

namespace {
constexpr int kBlockSize = 128;
constexpr unsigned char kHeader[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};

quint8 byteAt(const QByteArray &data, int index)
{
    return static_cast<quint8>(data.at(index));
}

// A display descriptor's text: up to 13 bytes, ended by a line feed, padded with spaces.
QString descriptorText(const QByteArray &data, int offset)
{
    QString text;
    for (int i = offset + 5; i < offset + 18; ++i) {
        const auto c = byteAt(data, i);
        if (c == 0x0a || c == 0x00)
            break;
        if (c >= 0x20 && c < 0x7f)
            text.append(QChar(c));
    }
    return text.trimmed();
}

// Three letters of five bits each, 1 for A to 26 for Z: 0x10AC splits into 4, 5 and 12, which is
// "DEL". A value outside that range makes the whole identifier empty.
QString manufacturerId(quint16 packed)
{
    QString id;
    for (int shift : {10, 5, 0}) {
        const int letter = (packed >> shift) & 0x1f;
        if (letter < 1 || letter > 26)
            return {};
        id.append(QChar('A' + letter - 1));
    }
    return id;
}
} // namespace

std::optional<EdidFacts> parse(const QByteArray &data)
{
    // This is the bounds check for every read below; the last descriptor starts at 108 and ends at
    // byte 125.
    if (data.size() < kBlockSize)
        return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (byteAt(data, i) != kHeader[i])
            return std::nullopt;
    }

    EdidFacts facts;
    // The manufacturer is stored high byte first, the product code and the serial number low byte
    // first.
    facts.manufacturer = manufacturerId(quint16(byteAt(data, 8) << 8 | byteAt(data, 9)));
    facts.productCode = quint16(byteAt(data, 10) | byteAt(data, 11) << 8);
    const quint32 serial = quint32(byteAt(data, 12)) | quint32(byteAt(data, 13)) << 8
        | quint32(byteAt(data, 14)) << 16 | quint32(byteAt(data, 15)) << 24;

    QString serialText;
    for (int offset : {54, 72, 90, 108}) {
        // a display descriptor starts with two zero bytes; a detailed timing does not
        if (byteAt(data, offset) != 0 || byteAt(data, offset + 1) != 0)
            continue;
        const auto tag = byteAt(data, offset + 3);
        if (tag == 0xfc && facts.model.isEmpty())
            facts.model = descriptorText(data, offset);
        else if (tag == 0xff && serialText.isEmpty())
            serialText = descriptorText(data, offset);
    }
    // The text descriptor wins over the number, and a numeric serial of zero counts as none.
    if (!serialText.isEmpty())
        facts.serialNumber = serialText;
    else if (serial != 0)
        facts.serialNumber = QString::number(serial);
    return facts;
}

} // namespace Platform::Edid
