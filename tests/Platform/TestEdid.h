#pragma once

#include <QByteArray>

// EDID blocks as monitors send them, made by the tests.
namespace TestEdid {

// A base EDID block with the given facts; descriptors only where asked.
inline QByteArray block(const char *pnp, quint16 product, quint32 serial, const QByteArray &name = {},
                const QByteArray &serialText = {})
{
    QByteArray block(128, '\0');
    const char header[] = {0, char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), 0};
    block.replace(0, 8, QByteArray(header, 8));
    const quint16 packed = quint16((pnp[0] - 'A' + 1) << 10 | (pnp[1] - 'A' + 1) << 5 | (pnp[2] - 'A' + 1));
    block[8] = char(packed >> 8);
    block[9] = char(packed & 0xff);
    block[10] = char(product & 0xff);
    block[11] = char(product >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = char((serial >> (8 * i)) & 0xff);
    block[18] = 1; // EDID 1.4
    block[19] = 4;
    block[23] = char(0x78); // gamma 2.2, then sRGB's chromaticity
    const unsigned char chromaticity[] = {0xee, 0x91, 0xa3, 0x54, 0x4c, 0x99, 0x26, 0x0f, 0x50, 0x54};
    for (int i = 0; i < 10; ++i)
        block[25 + i] = char(chromaticity[i]);
    // a detailed timing first, as real monitors have
    block[54] = char(0x3a);
    block[55] = char(0x02);
    const auto descriptor = [&](int offset, char tag, const QByteArray &text) {
        block[offset + 3] = tag;
        QByteArray padded = text + '\n';
        padded = padded.leftJustified(13, ' ', true);
        block.replace(offset + 5, 13, padded);
    };
    if (!name.isEmpty())
        descriptor(72, char(0xfc), name);
    if (!serialText.isEmpty())
        descriptor(90, char(0xff), serialText);
    return block;
}

} // namespace TestEdid
