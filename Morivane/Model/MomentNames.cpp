/*
 * Keeps the default day position and darkness of known moment names, and finds a display title for
 * a name. The two are independent: title() also knows names the table lacks, such as "cle".
 */
#include "Model/MomentNames.h"

#include "Model/Texts.h"
#include "Model/DayMoment.h"

namespace MomentNames {

const QHash<QString, Entry> &table()
{
    // Positions are fractions of a day with midday at 0.5, so 0.9 is about 21:36. Only "nuit" is
    // dark.
    static const QHash<QString, Entry> names = {
        {QStringLiteral("aube"), {0.23, false}},
        {QStringLiteral("matin"), {0.35, false}},
        {QStringLiteral("jour"), {0.5, false}},
        {QStringLiteral("midi"), {0.5, false}},
        {QStringLiteral("apresmidi"), {0.65, false}},
        {QStringLiteral("soir"), {0.78, false}},
        {QStringLiteral("nuit"), {0.9, true}},
        {QStringLiteral("pluie"), {0.55, false}},
        {QStringLiteral("brume"), {0.3, false}},
    };
    return names;
}

QString title(const QString &name)
{
    // Must come before the DayMoment lookup, which also knows "aube" but titles it "aube" instead
    // of "aurore".
    if (name == u"aube")
        return Texts::tr("aurore");
    if (name == u"soir")
        return Texts::tr("coucher de soleil");
    if (const auto moment = fromRaw<DayMoment>(name))
        return ::title(*moment);
    if (name == u"matin")
        return Texts::tr("matin");
    if (name == u"midi")
        return Texts::tr("midi");
    if (name == u"apresmidi")
        return Texts::tr("après-midi");
    if (name == u"pluie")
        return Texts::tr("pluie");
    if (name == u"brume")
        return Texts::tr("brume");
    if (name == u"cle")
        return Texts::tr("image de référence");
    return name;
}

} // namespace MomentNames
