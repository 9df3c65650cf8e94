/*
 * Splits a key combination at its plus signs, replaces each named key by its translated name and
 * joins the parts again. Parts not found in the table pass through unchanged.
 */
#include "UI/Design/KeyText.h"

#include <QStringList>

namespace {

struct Named
{
    const char *portable;
    const char *shown;
};

// The macro only marks the texts for translation; `shown` translates them at each call.
const Named kNamed[] = {
    {"Space", QT_TRANSLATE_NOOP("KeyText", "Espace")},
    {"Return", QT_TRANSLATE_NOOP("KeyText", "Entrée")},
    {"Enter", QT_TRANSLATE_NOOP("KeyText", "Entrée")},
    {"Esc", QT_TRANSLATE_NOOP("KeyText", "Échap")},
    {"Escape", QT_TRANSLATE_NOOP("KeyText", "Échap")},
    {"Left", QT_TRANSLATE_NOOP("KeyText", "Gauche")},
    {"Right", QT_TRANSLATE_NOOP("KeyText", "Droite")},
    {"Up", QT_TRANSLATE_NOOP("KeyText", "Haut")},
    {"Down", QT_TRANSLATE_NOOP("KeyText", "Bas")},
    {"Backspace", QT_TRANSLATE_NOOP("KeyText", "Retour arrière")},
    {"Del", QT_TRANSLATE_NOOP("KeyText", "Suppr")},
    {"Delete", QT_TRANSLATE_NOOP("KeyText", "Suppr")},
    {"Meta", "Super"},
};

QString shown(const QString &part)
{
    for (const auto &named : kNamed) {
        if (part.compare(QLatin1String(named.portable), Qt::CaseInsensitive) == 0)
            return KeyText::tr(named.shown);
    }
    return part;
}

} // namespace

QString KeyText::display(const QString &portable)
{
    if (portable.isEmpty())
        return {};
    // "+" is a key of its own at the end ("Ctrl++")
    QString rest = portable;
    // Set aside because the split drops empty parts: "Ctrl++" leaves "Ctrl", and the key is
    // appended again before joining.
    QString last;
    if (rest.endsWith(QLatin1String("++"))) {
        last = QStringLiteral("+");
        rest.chop(2);
    } else if (rest == QLatin1String("+")) {
        // Alone, the plus key would split into nothing.
        return rest;
    }
    QStringList parts = rest.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (auto &part : parts)
        part = shown(part);
    if (!last.isEmpty())
        parts.append(last);
    return parts.join(QLatin1Char('+'));
}
