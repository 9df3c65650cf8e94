#include "Model/ContentPath.h"

#include <QByteArray>

namespace ContentPath {

QUrl appending(const QUrl &base, const QString &relativePath)
{
    if (!base.isValid() || base.isRelative())
        return {};
    // One pass over the UTF-8 bytes: what a path segment may hold as it is
    // stays, "/" separates the segments, everything else, "?", "#" and "%"
    // included, is percent-encoded. The catalogue builds tens of thousands
    // of addresses at a time: the path is made in one string, sized once,
    // and not parsed again.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto kept = [](uchar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
               || c == '_' || c == '~' || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')'
               || c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@' || c == '/';
    };
    const QByteArray utf8 = relativePath.toUtf8();
    qsizetype length = 0;
    for (const char byte : utf8)
        length += kept(uchar(byte)) ? 1 : 3;
    QString path = base.path(QUrl::FullyEncoded);
    const bool slash = !path.endsWith(QLatin1Char('/'));
    path.reserve(path.size() + (slash ? 1 : 0) + length); // the address keeps this string: no spare room
    if (slash)
        path += QLatin1Char('/');
    for (const char byte : utf8) {
        const auto c = uchar(byte);
        if (kept(c)) {
            path += QLatin1Char(byte);
        } else {
            const char encoded[3] = {'%', kHex[c >> 4], kHex[c & 0xF]};
            path += QLatin1String(encoded, 3);
        }
    }
    QUrl url = base;
    url.setFragment({});
    url.setPath(path, QUrl::TolerantMode); // well formed by construction
    return url.isValid() ? url : QUrl();
}

} // namespace ContentPath
