/*
 * Converts a part of the day to and from its raw word, its position name and its localised title.
 * The raw word is the base: parsing, hashing and position names go through toRaw(), while title()
 * is for display alone.
 */
#include "Model/DayMoment.h"

#include "Model/Texts.h"

QString toRaw(DayMoment moment)
{
    switch (moment) {
    case DayMoment::aube: return QStringLiteral("aube");
    case DayMoment::jour: return QStringLiteral("jour");
    case DayMoment::crepuscule: return QStringLiteral("crepuscule");
    case DayMoment::nuit: return QStringLiteral("nuit");
    }
    // The switch has no default, so compilers can warn when an enumerator lacks a case. A value
    // outside the enumeration must not reach this point.
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<DayMoment> fromRaw<DayMoment>(QStringView raw)
{
    return caseWithRaw(allDayMoments, raw);
}

size_t qHash(DayMoment moment, size_t seed) noexcept
{
    return qHash(toRaw(moment), seed);
}

QString title(DayMoment moment)
{
    switch (moment) {
    case DayMoment::aube: return Texts::tr("aube");
    case DayMoment::jour: return Texts::tr("jour");
    case DayMoment::crepuscule: return Texts::tr("crépuscule");
    case DayMoment::nuit: return Texts::tr("nuit");
    }
    Q_UNREACHABLE();
    return {};
}

QString positionName(DayMoment moment)
{
    return moment == DayMoment::crepuscule ? QStringLiteral("soir") : toRaw(moment);
}

// Undoes positionName() for all four moments. "midi", "Nuit" or an empty text falls through to
// jour, so a caller can't tell an unknown name from a real "jour".
DayMoment dayMomentFromPosition(QStringView position)
{
    if (position == u"aube")
        return DayMoment::aube;
    if (position == u"soir" || position == u"crepuscule")
        return DayMoment::crepuscule;
    if (position == u"nuit")
        return DayMoment::nuit;
    return DayMoment::jour;
}
