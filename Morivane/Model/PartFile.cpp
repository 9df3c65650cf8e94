#include "Model/PartFile.h"

namespace PartFile {

namespace {

constexpr qsizetype kTagLength = 8;
constexpr QLatin1StringView kTail(".part");

bool isHex(QStringView text)
{
    for (const QChar c : text) {
        const auto u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

// The destination named by a part file, or a null view.
QStringView destinationOf(QStringView candidate)
{
    // "." + at least one character + "." + tag + ".part"
    if (candidate.size() < 3 + kTagLength + kTail.size() || !candidate.startsWith(QLatin1Char('.'))
        || !candidate.endsWith(kTail))
        return {};
    const qsizetype dot = candidate.size() - kTail.size() - kTagLength - 1;
    if (candidate[dot] != QLatin1Char('.') || !isHex(candidate.sliced(dot + 1, kTagLength)))
        return {};
    return candidate.sliced(1, dot - 1);
}

} // namespace

// Built and read without patterns: a name may hold any character, "%", "*"
// and "[" included.
QString name(QStringView destination, quint32 tag)
{
    QString out;
    out.reserve(destination.size() + 2 + kTagLength + kTail.size());
    out.append(QLatin1Char('.')).append(destination).append(QLatin1Char('.'));
    out.append(QStringLiteral("%1").arg(tag, int(kTagLength), 16, QLatin1Char('0'))).append(kTail);
    return out;
}

bool isOf(QStringView candidate, QStringView destination)
{
    const auto named = destinationOf(candidate);
    return !named.isNull() && named == destination;
}

bool is(QStringView candidate)
{
    return !destinationOf(candidate).isNull();
}

} // namespace PartFile
