#pragma once

#include "Shared/SharedDate.h"
#include "Shared/WidgetCommand.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <array>

// The widget's buttons: the seven actions it can ask for, the same whichever
// process performs them, since they act only through the shared container.
// The six that command the audio send a command issued at `now` and wait on
// `wait` for the application's answer (at most about 1.5 s); the face action
// only writes the face. None of them ever fails.
namespace WidgetIntents {

enum class Intent { PlayPause, PreviousTrack, NextTrack, ToggleSound, Timer, ToggleMusic, Face };

inline constexpr std::array<Intent, 7> allIntents = {Intent::PlayPause, Intent::PreviousTrack, Intent::NextTrack,
                                                     Intent::ToggleSound, Intent::Timer, Intent::ToggleMusic,
                                                     Intent::Face};

// The localised title ("Écouter ou mettre en pause"…).
QString title(Intent intent);

QCoro::Task<> playPause(SharedDate now, WidgetCommand::Wait wait);
QCoro::Task<> previousTrack(SharedDate now, WidgetCommand::Wait wait);
QCoro::Task<> nextTrack(SharedDate now, WidgetCommand::Wait wait);
// The identifier goes out as it is given.
QCoro::Task<> toggleSound(QString soundID, SharedDate now, WidgetCommand::Wait wait);
// Shows the playback face first, then sends the minutes in decimal digits.
QCoro::Task<> timer(qint64 minutes, SharedDate now, WidgetCommand::Wait wait);
QCoro::Task<> toggleMusic(SharedDate now, WidgetCommand::Wait wait);
// Writes the face word as it is given; sends nothing.
void face(const QString &word);

} // namespace WidgetIntents
