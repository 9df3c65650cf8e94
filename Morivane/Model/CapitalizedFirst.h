#pragma once

#include <QString>

// The text with its first character upper-cased and the rest unchanged, for
// a lower-case title that starts a line.
inline QString capitalizedFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
