#pragma once

#include "Model/AudioStateView.h"
#include "Model/MixerSource.h"

#include <QList>
#include <QString>

#include <optional>

// The one wording of the audio state: every page, the menu-bar panel and
// the widget say what plays with these, so the same state reads the same
// everywhere.
namespace AudioWords {

// One source the user can pick.
struct Choice
{
    MixerSource source;
    QString name;
    bool on = false; // the source in force, and no preview plays

    friend bool operator==(const Choice &, const Choice &) = default;
};

// The music line: none when the ambiance has no music family.
std::optional<QString> music(const AudioStateView &audio);
QString sounds(const AudioStateView &audio);
// The scene, the draft when there is one, then the saved ambiances.
QList<Choice> choices(const AudioStateView &audio);
// The name proposed when the mix is saved.
QString suggestedName(const AudioStateView &audio);
QString state(const AudioStateView &audio);
// The hint beside the transport controls.
QString note(const AudioStateView &audio);
// The short name of the source ("De la scène", or the ambiance's name).
QString sourceName(const AudioStateView &audio);
// The kind of the source ("Ambiance de la scène", "Ton ambiance"…).
QString source(const AudioStateView &audio);
QString title(const AudioStateView &audio);

} // namespace AudioWords
