/*
 * Converts seasons to and from raw words, gives their display words and works out the season of a
 * date. The month first picks a northern season, then the hemisphere decides whether it is swapped
 * for the opposite one. Lookup and hashing rest on the raw words, which do not follow the language
 * as the titles do.
 */
#include "Model/Season.h"

#include "Model/Texts.h"

QString toRaw(Season season)
{
    switch (season) {
    case Season::printemps: return QStringLiteral("printemps");
    case Season::ete: return QStringLiteral("ete");
    case Season::automne: return QStringLiteral("automne");
    case Season::hiver: return QStringLiteral("hiver");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<Season> fromRaw<Season>(QStringView raw)
{
    return caseWithRaw(allSeasons, raw);
}

size_t qHash(Season season, size_t seed) noexcept
{
    return qHash(toRaw(season), seed);
}

QString title(Season season)
{
    switch (season) {
    case Season::printemps: return Texts::tr("printemps");
    case Season::ete: return Texts::tr("été");
    case Season::automne: return Texts::tr("automne");
    case Season::hiver: return Texts::tr("hiver");
    }
    Q_UNREACHABLE();
    return {};
}

namespace {

// Matches by prefix, so "Australia/" covers "Australia/Sydney"; a zone outside the list counts as
// northern.
bool southernZone(const QTimeZone &zone)
{
    static const char *const prefixes[] = {"Australia/", "Pacific/Auckland", "America/Argentina/",
                                           "America/Santiago", "America/Sao_Paulo", "Africa/Johannesburg"};
    const auto id = zone.id();
    for (const auto *prefix : prefixes) {
        if (id.startsWith(prefix))
            return true;
    }
    return false;
}

Season swapped(Season season)
{
    switch (season) {
    case Season::printemps: return Season::automne;
    case Season::ete: return Season::hiver;
    case Season::automne: return Season::printemps;
    case Season::hiver: return Season::ete;
    }
    Q_UNREACHABLE();
    return season;
}

} // namespace

Season seasonAt(const QDateTime &date, std::optional<double> latitude, const QTimeZone &zone)
{
    // Converted first, since the zone can change the month: 31 May 23:00 UTC is already 1 June in
    // Tokyo, hence `ete`.
    const int month = date.toTimeZone(zone).date().month();
    Season northern = Season::hiver;
    if (month >= 3 && month <= 5)
        northern = Season::printemps;
    else if (month >= 6 && month <= 8)
        northern = Season::ete;
    else if (month >= 9 && month <= 11)
        northern = Season::automne;
    // A latitude wins over the zone, and 0 counts as northern. In July, −33.9 turns `ete` into
    // `hiver`.
    const bool southern = latitude ? *latitude < 0 : southernZone(zone);
    return southern ? swapped(northern) : northern;
}
