#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the line slider and of the volume row: where the thumb sits
// for a level and a width, which level a pointer position means, how the
// arrow keys and the assistive actions move the level, and what is read out.
class SliderMath : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double thumbDiameter = 11;
    static constexpr double height = 16;
    static constexpr double stepValue = 0.05;
    Q_PROPERTY(double step READ step CONSTANT)
    static double step() { return stepValue; }

    // The distance the thumb's centre can move: never less than 1.
    Q_INVOKABLE static double travel(double width);
    // The level clamped to 0…1; a level that is not a number counts as 0.
    Q_INVOKABLE static double fraction(double level);
    // The thumb's leading edge, to the nearest whole pixel.
    Q_INVOKABLE static double thumbX(double level, double width);
    // The filled part ends under the thumb's centre.
    Q_INVOKABLE static double fillWidth(double level, double width);
    // Track and fill thickness, thicker while hovered or dragged.
    Q_INVOKABLE static double thickness(bool active) { return active ? 5.5 : 4; }
    // The level under a pointer at `x` from the leading edge, within 0…1.
    Q_INVOKABLE static double levelAt(double x, double width);
    // An arrow key: up and right raise, down and left lower, each bounded
    // only on the side it moves towards.
    Q_INVOKABLE static double arrowStep(double level, bool raise);
    // The assistive increment and decrement, clamped to 0…1.
    Q_INVOKABLE static double accessibleStep(double level, bool raise);
    // The percentage read out: the level × 100 to the nearest integer,
    // halves away from zero, not clamped; 0 for a level that is not a number.
    Q_INVOKABLE static int percentValue(double level);
    Q_INVOKABLE static QString percentText(double level);
    // The focus ring shows on a focused slider once an arrow moved it or
    // when focus came from the keyboard.
    Q_INVOKABLE static bool ringVisible(bool focused, bool movedByKeyboard, bool keyboardFocus)
    {
        return focused && (movedByKeyboard || keyboardFocus);
    }

    // The volume row's texts for a channel.
    Q_INVOKABLE static QString muteText(bool on, const QString &channel);
    Q_INVOKABLE static QString volumeText(const QString &channel);
};
