/*
 * Converts sound families to and from their raw words, gives their translated titles and decides
 * which families a sound belongs to. `matches` answers "all" and "active" directly; for the others
 * it takes the family's keyword lists and searches the sound's identifier first, then the symbol
 * name from `SoundArt`. Families are tested independently of each other, so one sound can match
 * several.
 */
#include "UI/Ambiance/SoundFamily.h"

#include "Shared/SoundArt.h"

#include <QCoreApplication>

#include <QStringList>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Both raw conversions read this one table, so they stay inverse as long as each family and each
// word appears once. These words are not translated, unlike those of `title`.
constexpr std::array<std::pair<SoundFamily, const char16_t *>, 6> words{{
    {SoundFamily::all, u"Tous"},
    {SoundFamily::active, u"Actifs"},
    {SoundFamily::water, u"Eau"},
    {SoundFamily::sky, u"Ciel"},
    {SoundFamily::nature, u"Nature"},
    {SoundFamily::life, u"Vie"},
}};

struct Keywords
{
    QStringList inID;
    QStringList inSymbol;
};

const Keywords &keywords(SoundFamily family)
{
    // The lists are built once, at the first call, and live until the program ends; the function
    // returns a reference, so `none` has to be static as well.
    static const Keywords water{{u"pluie"_s, u"vitre"_s, u"ruisseau"_s, u"torrent"_s, u"vagues"_s, u"cascade"_s,
                                 u"mer"_s, u"lac"_s, u"ponton"_s, u"galets"_s},
                                {u"rain"_s, u"drizzle"_s, u"waves"_s, u"humidity"_s, u"drop"_s, u"umbrella"_s,
                                 u"sailboat"_s, u"ferry"_s}};
    static const Keywords sky{{u"vent"_s, u"neige"_s, u"orage"_s, u"tonnerre"_s, u"tempete"_s, u"foudre"_s, u"aube"_s,
                               u"soir"_s, u"hiver"_s, u"B3"_s, u"C7"_s, u"F4"_s, u"H27"_s, u"A8"_s, u"A10"_s, u"B5"_s,
                               u"C6"_s, u"D6"_s, u"E5"_s, u"G7"_s, u"H28"_s, u"H29"_s, u"K-hiver"_s, u"K-ventmont"_s},
                              {u"wind"_s, u"snow"_s, u"sleet"_s, u"bolt"_s, u"fog"_s, u"haze"_s, u"tropicalstorm"_s,
                               u"thermometer"_s, u"sunrise"_s, u"sunset"_s, u"sun."_s, u"moon"_s, u"sparkles"_s}};
    static const Keywords nature{{u"foret"_s, u"oiseaux"_s, u"nuit-ete"_s, u"cigale"_s, u"grenouille"_s,
                                  u"insectes"_s, u"arbres"_s, u"feuilles"_s, u"grillon"_s},
                                 {u"tree"_s, u"bird"_s, u"leaf"_s, u"ladybug"_s, u"ant"_s, u"mountain"_s,
                                  u"camera.macro"_s, u"moon.stars"_s}};
    static const Keywords life{{u"feu"_s, u"brasier"_s, u"ville"_s, u"cafe"_s, u"marche"_s, u"train"_s, u"gare"_s,
                                u"pas"_s, u"foule"_s, u"cloche"_s},
                               {u"fireplace"_s, u"flame"_s, u"building"_s, u"cup"_s, u"basket"_s, u"bell"_s, u"tent"_s,
                                u"figure.walk"_s, u"tram"_s, u"clock"_s}};
    static const Keywords none;
    switch (family) {
    case SoundFamily::water: return water;
    case SoundFamily::sky: return sky;
    case SoundFamily::nature: return nature;
    case SoundFamily::life: return life;
    case SoundFamily::all:
    case SoundFamily::active: break;
    }
    return none;
}

bool holdsAny(const QString &text, const QStringList &words)
{
    // A case-sensitive substring search: "moon.stars" contains "moon" and so counts for the sky as
    // well as for nature, while "b3" would not match "B3". A short keyword also hits inside a
    // longer name, which matters when adding one.
    for (const auto &word : words)
        if (text.contains(word))
            return true;
    return false;
}
} // namespace

QString toRaw(SoundFamily family)
{
    for (const auto &[f, word] : words)
        if (f == family)
            return QString::fromUtf16(word);
    return {};
}

std::optional<SoundFamily> soundFamilyFromRaw(const QString &raw)
{
    // The match is exact, case included: "Eau" gives water, while "eau" or an unknown word gives
    // no family.
    for (const auto &[f, word] : words)
        if (raw == QStringView(word))
            return f;
    return std::nullopt;
}

QString title(SoundFamily family)
{
    // Without a `default`, a compiler can warn when a new family has no title here.
    switch (family) {
    case SoundFamily::all: return QCoreApplication::translate("SoundFamily", "Tous");
    case SoundFamily::active: return QCoreApplication::translate("SoundFamily", "Actifs");
    case SoundFamily::water: return QCoreApplication::translate("SoundFamily", "Eau");
    case SoundFamily::sky: return QCoreApplication::translate("SoundFamily", "Ciel");
    case SoundFamily::nature: return QCoreApplication::translate("SoundFamily", "Nature");
    case SoundFamily::life: return QCoreApplication::translate("SoundFamily", "Vie");
    }
    return {};
}

bool matches(SoundFamily family, const QString &soundID, bool isActive)
{
    switch (family) {
    case SoundFamily::all: return true;
    case SoundFamily::active: return isActive;
    default: break;
    }
    const auto &words = keywords(family);
    if (holdsAny(soundID, words.inID))
        return true;
    const auto symbol = SoundArt::symbol(soundID);
    // A symbol such as "cloud.bolt.rain" contains "rain" and would otherwise count as water. The
    // test comes after the identifier's, so a sound with "pluie" in its identifier stays a water
    // sound whatever its symbol.
    if (family == SoundFamily::water && symbol.contains(u"bolt"))
        return false;
    return holdsAny(symbol, words.inSymbol);
}
