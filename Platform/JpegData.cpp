#include "Platform/JpegData.h"

namespace Platform::JpegData {

bool isComplete(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return false;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xff)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd9)
            return true;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { // no length
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            return false;
        const qsizetype length = (qsizetype(data[at + 2]) << 8) | data[at + 3];
        if (length < 2)
            return false;
        at += 2 + length;
        if (marker != 0xda)
            continue;
        // Compressed data: a 0xff is followed by a stuffed 0x00 or a restart
        // marker inside the scan; anything else is the next marker.
        while (at + 1 < size) {
            if (data[at] == 0xff && data[at + 1] != 0x00 && !(data[at + 1] >= 0xd0 && data[at + 1] <= 0xd7)
                && data[at + 1] != 0xff)
                break;
            ++at;
        }
    }
    return false;
}

} // namespace Platform::JpegData
