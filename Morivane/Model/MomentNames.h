#pragma once

#include <QHash>
#include <QString>

// The moment and position names of time-of-day series, with their default
// place in the day, their darkness and their display titles.
namespace MomentNames {

struct Entry
{
    double dayFraction = 0;
    bool isDark = false;

    friend bool operator==(const Entry &, const Entry &) = default;
};

// "aube", "matin", "jour", "midi", "apresmidi", "soir", "nuit", "pluie",
// "brume"; a name missing here has no default (the caller chooses one).
const QHash<QString, Entry> &table();

// The localised title of a moment or position name ("aube" → "aurore",
// "soir" → "coucher de soleil", "cle" → "image de référence"); any other
// text, capitalised names included, comes back unchanged.
QString title(const QString &name);

} // namespace MomentNames
