#pragma once

#include "Shared/SharedDate.h"

#include <QString>
#include <QUrl>

#include <optional>

// The face the widget shows, kept as one word in "widget-face.txt" of the
// shared container: "play" (playback), "sounds" or "timer". A face other than
// "play" falls back to it by itself five minutes after it was chosen.
namespace WidgetFace {

inline constexpr double staleAfterSeconds = 300;

// None without a container.
std::optional<QUrl> url();

// Writes `word` unchanged, in one step; every failure is silent.
void save(const QString &word);

// The face to show at `now`: the word in the file, trimmed, or "play" when
// there is no readable word or a word other than "play" was written more
// than 300 s before `now`.
QString load(SharedDate now);

} // namespace WidgetFace
