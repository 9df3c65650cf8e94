#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The arrow keys of the music progress bar: each moves the track by ten
// seconds, within the track.
class MusicSeek : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double step = 10;

    // Where a press of `key` (Qt::Key) moves the track, from the elapsed
    // time and the duration the bar shows: right and up go forward, left and
    // down back, limited to 0 and the duration. None for another key, a bar
    // that cannot seek, or a track without a duration.
    static std::optional<double> target(int key, double elapsed, double duration, bool seekable);
    // `target` for the interface: undefined when the key does nothing.
    Q_INVOKABLE static QVariant targetFor(int key, double elapsed, double duration, bool seekable);
};
