#pragma once

#include <QObject>
#include <cmath>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of a sound tile: what a press does (a click toggles, a sideways
// drag sets the level in steps of 5 %), how wide its level bar is and what
// it says.
class AcousticTileMath : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double threshold = 5;

    // A move of the press by `dx` sideways: whether it sets the level (the
    // drag has begun, or goes on).
    Q_INVOKABLE static bool drags(double dx, bool dragging) { return dragging || std::abs(dx) > threshold; }
    // A release after `dx` sideways: whether it toggles the sound.
    Q_INVOKABLE static bool clicks(double dx, bool dragging) { return !dragging && std::abs(dx) <= threshold; }
    // The level for a pointer at `x` on a tile `width` wide: 0.05 to 1 in
    // steps of 0.05.
    Q_INVOKABLE static double levelAt(double x, double width);
    Q_INVOKABLE static int percent(double volume);
    Q_INVOKABLE static QString percentText(double volume);
    // The level bar's width: the level kept within 0.05…1, to the whole pixel.
    Q_INVOKABLE static double barWidth(double volume, double width);
    Q_INVOKABLE static QString help(bool on, const QString &title);
    Q_INVOKABLE static QString accessibleValue(bool on, double volume);
};
