#pragma once

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <zlib.h>

// A real, valid black RGB PNG of any size, written in a moment: its
// compressed rows are one block, made once and repeated (each block ends in
// a full flush, so it refers to nothing before it). Decoding it takes as
// long as any PNG of that size. False when the file cannot be written.
inline bool writeHugePng(const QString &path, QSize size)
{
    const qint64 rowBytes = 1 + qint64(size.width()) * 3; // a filter byte, then the pixels
    const int rowsPerBlock = 16;
    if (size.isEmpty() || size.height() % rowsPerBlock != 0)
        return false;

    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray typed = QByteArray(type, 4) + data;
        out += typed;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                              crc.data());
        return out + crc;
    };

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return false;
    QByteArray zeros(rowBytes * rowsPerBlock, '\0');
    QByteArray block(deflateBound(&stream, uLong(zeros.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(zeros.data());
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef *>(block.data());
    stream.avail_out = uInt(block.size());
    const int flushed = deflate(&stream, Z_FULL_FLUSH);
    block.truncate(block.size() - stream.avail_out);
    deflateEnd(&stream);
    if (flushed != Z_OK || stream.avail_in != 0)
        return false;

    // the zlib header opens the first block; an empty final block and the
    // checksum of the rows close the stream (Adler-32 of n zero bytes is
    // n mod 65521 in its high half and 1 in its low half)
    const QByteArray header = block.left(2);
    const QByteArray body = block.mid(2);
    QByteArray compressed = header;
    compressed.reserve(2 + body.size() * (size.height() / rowsPerBlock) + 6);
    for (int i = 0; i < size.height() / rowsPerBlock; ++i)
        compressed += body;
    compressed += QByteArray("\x03\x00", 2);
    QByteArray adler(4, '\0');
    qToBigEndian<quint32>(quint32(((rowBytes * size.height()) % 65521) << 16 | 1), adler.data());
    compressed += adler;

    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), ihdr.data());
    qToBigEndian<quint32>(quint32(size.height()), ihdr.data() + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = 2; // RGB
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", compressed)
        + chunk("IEND", QByteArray());
    return file.write(png) == png.size();
}
