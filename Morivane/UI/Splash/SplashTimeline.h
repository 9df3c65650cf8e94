#pragma once

#include <QColor>
#include <QPointF>

// Every value the launch splash draws, as a function of one number: the time
// in seconds since the splash began. Pure; negative times count as 0.
struct SplashTimeline
{
    double t = 0;

    // (v − a) / (b − a) held to [0, 1]; not a number gives 0.
    static double seg(double v, double a, double b);
    // A cosine ease of an already clamped u.
    static double ease(double u);
    static double smooth(double v, double a, double b);

    // How far glyph i (from 0) has appeared.
    double letter(int i) const;
    // Extra letter spacing, in ems of the 62 px word.
    double tracking() const;
    // The sun as fractions of the picture: x from the left, y up from the bottom.
    QPointF sun() const;
    double daylight() const;
    // The sun's light on the word.
    double titleSunlight() const;
    double night() const;
    double lantern() const;
    double lamp() const;
    double exit() const;
    // How far the word's ink has turned to its daylight colour.
    double dayInk() const;

    // The word's colour: cream at night, dark brown in full daylight.
    QColor ink() const;
    // The legal line's colour (before its 0.72 opacity).
    QColor legalInk() const;
    // Points the word's letters spread apart by, from their settled places.
    double spread() const { return (tracking() + 0.015) * 62; }
};
