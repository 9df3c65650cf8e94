#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Every audio control takes its sizes from one size its caller gives (the
// play button's diameter), rounded to whole pixels, halves away from zero,
// so that a row looks the same wherever it is shown.
class AudioControlSizes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The play button's disc.
    Q_INVOKABLE static int disc(double playSize);
    // The play and pause glyphs: 52 % of the disc.
    Q_INVOKABLE static int playGlyph(double playSize);
    // The play triangle is moved right by 3.3 % of the size (not rounded)
    // so that it looks centred; the pause glyph stays put.
    Q_INVOKABLE static double glyphShift(double playSize, bool playing);
    // A skip button's square (and round hit area): 80 % of the play size.
    Q_INVOKABLE static int skipSquare(double playSize);
    // A skip button's glyph: 38 % of the play size.
    Q_INVOKABLE static int skipGlyph(double playSize);
    // The gap between the buttons of a transport row: 20 % of the play size.
    Q_INVOKABLE static int spacing(double playSize);

    // Halves away from zero; 0 for a value that is not a number.
    Q_INVOKABLE static int rounded(double value);
};
