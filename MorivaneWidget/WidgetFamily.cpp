/*
 * Converts a widget size between its forms: command-line and settings word, bus word, displayed
 * title and window size. toRaw is the base, since fromRaw and busWord derive their results from
 * it, so a change to its words reaches both.
 */
#include "WidgetFamily.h"

#include <QCoreApplication>

namespace WidgetFamilies {

QString toRaw(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return QStringLiteral("small");
    case WidgetFamily::Medium:
        return QStringLiteral("medium");
    case WidgetFamily::Large:
        return QStringLiteral("large");
    }
    return {};
}

// Compares against toRaw of each size, case included: "medium" matches, while "Medium" or an empty
// word gives none.
std::optional<WidgetFamily> fromRaw(const QString &word)
{
    for (const auto family : {WidgetFamily::Small, WidgetFamily::Medium, WidgetFamily::Large}) {
        if (toRaw(family) == word)
            return family;
    }
    return std::nullopt;
}

QString busWord(WidgetFamily family)
{
    QString word = toRaw(family);
    // Needs a non-empty word, which toRaw gives for each of the three sizes.
    word[0] = word[0].toUpper();
    return word;
}

QString title(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return QCoreApplication::translate("WidgetFamily", "Petit");
    case WidgetFamily::Medium:
        return QCoreApplication::translate("WidgetFamily", "Moyen");
    case WidgetFamily::Large:
        return QCoreApplication::translate("WidgetFamily", "Grand");
    }
    return {};
}

QSize size(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return {170, 170};
    case WidgetFamily::Medium:
        return {364, 170};
    case WidgetFamily::Large:
        return {364, 382};
    }
    return {};
}

} // namespace WidgetFamilies
