/*
 * Gives each rotation mode its stored word and the two labels the user reads, and finds the mode
 * again from a stored word. The switches have no default, so a new mode needs a case in each of
 * them: falling through to Q_UNREACHABLE() is undefined behaviour.
 */
#include "Model/RotationMode.h"

#include "Model/Texts.h"

// Settings already saved hold these words, so changing one orphans them.
QString toRaw(RotationMode mode)
{
    switch (mode) {
    case RotationMode::off: return QStringLiteral("off");
    case RotationMode::wake: return QStringLiteral("wake");
    case RotationMode::daily: return QStringLiteral("daily");
    case RotationMode::interval: return QStringLiteral("interval");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<RotationMode> fromRaw<RotationMode>(QStringView raw)
{
    // A new mode must also join allRotationModes, the list searched here.
    return caseWithRaw(allRotationModes, raw);
}

QString title(RotationMode mode)
{
    switch (mode) {
    case RotationMode::off: return Texts::tr("Jamais");
    case RotationMode::wake: return Texts::tr("À chaque réveil de l'ordinateur");
    case RotationMode::daily: return Texts::tr("Une fois par jour");
    case RotationMode::interval: return Texts::tr("À intervalle régulier");
    }
    Q_UNREACHABLE();
    return {};
}

QString shortTitle(RotationMode mode)
{
    switch (mode) {
    case RotationMode::off: return Texts::tr("Jamais");
    case RotationMode::wake: return Texts::tr("Au réveil");
    case RotationMode::daily: return Texts::tr("Chaque jour");
    case RotationMode::interval: return Texts::tr("Régulièrement");
    }
    Q_UNREACHABLE();
    return {};
}
