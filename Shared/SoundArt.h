#pragma once

#include <QHash>
#include <QString>

// The symbol drawn for each ambient sound: a fixed table from a sound's
// identifier to a system-symbol name, shared by the application and the widget.
namespace SoundArt {

// Built once, on first use, from any thread.
const QHash<QString, QString> &symbols();

// The symbol of `soundID`, looked up exactly as written;
// "speaker.wave.2.fill" for a sound the table lacks.
QString symbol(const QString &soundID);

} // namespace SoundArt
