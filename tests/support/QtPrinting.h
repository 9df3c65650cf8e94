#pragma once

#include <QRect>
#include <QString>
#include <QUrl>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest (found by argument-dependent lookup).
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl &url, std::ostream *out)
{
    *out << url.toString().toStdString();
}
inline void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
