/*
 * Looks up a catalogue title, keeping an unknown sound distinct from an empty title.
 */
#include "Model/AudioStateView.h"

std::optional<QString> AudioStateView::soundTitle(const QString &soundID) const
{
    const auto it = soundTitles.constFind(soundID);
    if (it == soundTitles.cend())
        return std::nullopt;
    return *it;
}
