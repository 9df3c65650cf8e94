/*
 * Computes the time an arrow key leads to, with no state of its own; targetFor() wraps the same
 * result for QML.
 */
#include "UI/Audio/MusicSeek.h"

#include <algorithm>
#include <cmath>

std::optional<double> MusicSeek::target(int key, double elapsed, double duration, bool seekable)
{
    // also false for a duration that is not a number
    if (!seekable || !(duration > 0) || std::isnan(elapsed))
        return std::nullopt;
    double move = 0;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: move = step; break;
    case Qt::Key_Left:
    case Qt::Key_Down: move = -step; break;
    default: return std::nullopt;
    }
    // From 195 s of a 200 s track, a step forward gives 205, limited to 200; from 4 s, a step back
    // gives 0.
    return std::clamp(elapsed + move, 0.0, duration);
}

QVariant MusicSeek::targetFor(int key, double elapsed, double duration, bool seekable)
{
    const auto to = target(key, elapsed, duration, seekable);
    return to ? QVariant(*to) : QVariant();
}
