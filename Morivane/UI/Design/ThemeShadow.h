/*
 * Carries one shadow's colour, blur radius and vertical offset as a value that C++ and QML can
 * both hold.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a view passes to its drop shadow.
struct ThemeShadow
{
    Q_GADGET
    QML_VALUE_TYPE(themeShadow)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)

public:
    // Keep the order of these three fields: shadows are built by position, as {color, radius, y}.
    QColor color;
    double radius = 0;
    double y = 0;

    friend bool operator==(const ThemeShadow &, const ThemeShadow &) = default;
};
