/*
 * Gives each intent its outside names and title, and finds an intent back from a name. The reverse
 * lookups run the forward functions over the list of all intents, so each spelling is written
 * once. The outside words can differ from the enumerator: ToggleLoop is "toggle-animation" on the
 * command line and "ToggleAnimation" on the bus.
 */
#include "App/Intent.h"

#include "Model/Texts.h"

namespace Intents {

namespace {
// The intent whose `name` is exactly `text`.
template <typename Name>
std::optional<Intent> findBy(QStringView text, Name name)
{
    // The first match wins, so names must stay distinct within one naming function. An intent left
    // out of the list is never found, even if the switches name it.
    for (const auto intent : all) {
        // The comparison is case-sensitive: "Next-Wallpaper" finds nothing.
        if (text == name(intent))
            return intent;
    }
    return std::nullopt;
}
} // namespace

QString commandName(Intent intent)
{
    switch (intent) {
    case Intent::NextWallpaper: return QStringLiteral("next-wallpaper");
    case Intent::RandomWallpaper: return QStringLiteral("random-wallpaper");
    case Intent::ToggleLoop: return QStringLiteral("toggle-animation");
    case Intent::ToggleBareDesktop: return QStringLiteral("bare-desktop");
    case Intent::ToggleSound: return QStringLiteral("toggle-ambiance");
    case Intent::NextMusic: return QStringLiteral("next-track");
    case Intent::SleepTimer: return QStringLiteral("sleep-timer");
    case Intent::PlaySavedAmbiance: return QStringLiteral("play-ambiance");
    }
    // Reached only by a value outside the enumerators; the answer is then an empty string.
    return {};
}

std::optional<Intent> fromCommandName(QStringView name)
{
    return findBy(name, commandName);
}

QString method(Intent intent)
{
    switch (intent) {
    case Intent::NextWallpaper: return QStringLiteral("NextWallpaper");
    case Intent::RandomWallpaper: return QStringLiteral("RandomWallpaper");
    case Intent::ToggleLoop: return QStringLiteral("ToggleAnimation");
    case Intent::ToggleBareDesktop: return QStringLiteral("ToggleBareDesktop");
    case Intent::ToggleSound: return QStringLiteral("ToggleAmbiance");
    case Intent::NextMusic: return QStringLiteral("NextTrack");
    case Intent::SleepTimer: return QStringLiteral("SleepTimer");
    case Intent::PlaySavedAmbiance: return QStringLiteral("PlaySavedAmbiance");
    }
    return {};
}

std::optional<Intent> fromMethod(QStringView name)
{
    // "ToggleAmbiance" fails against the first four methods and matches the fifth, giving
    // ToggleSound.
    return findBy(name, method);
}

QString title(Intent intent)
{
    switch (intent) {
    case Intent::NextWallpaper: return Texts::tr("Fond suivant");
    case Intent::RandomWallpaper: return Texts::tr("Fond au hasard");
    case Intent::ToggleLoop: return Texts::tr("Mettre l'animation en pause ou la reprendre");
    case Intent::ToggleBareDesktop: return Texts::tr("Mode Œuvre (masquer ou afficher les icônes du bureau)");
    case Intent::ToggleSound: return Texts::tr("Lancer ou mettre en pause l'ambiance");
    case Intent::NextMusic: return Texts::tr("Morceau suivant");
    case Intent::SleepTimer: return Texts::tr("Minuteur de veille");
    case Intent::PlaySavedAmbiance: return Texts::tr("Lancer une ambiance enregistrée");
    }
    return {};
}

bool takesValue(Intent intent)
{
    // A new intent that needs a value must be added here, otherwise it is reported as taking none.
    return intent == Intent::SleepTimer || intent == Intent::PlaySavedAmbiance;
}

} // namespace Intents
