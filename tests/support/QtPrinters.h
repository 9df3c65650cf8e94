/*
 * PrintTo overloads for GoogleTest: strings are quoted so that empty or padded text shows, and a
 * rectangle reads as position then size, for example 10,20 300x200.
 */
#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QUrl>

#include <ostream>

// Readable GoogleTest failure messages for common Qt values.
inline void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QUrl &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}

inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}

inline void PrintTo(const QRect &value, std::ostream *out)
{
    *out << value.x() << ',' << value.y() << ' ' << value.width() << 'x' << value.height();
}
