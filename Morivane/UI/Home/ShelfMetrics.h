#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How many cards of the home shelf fit a width and how wide each is: cards
// of at least 168 points with 12 between them, always one at least.
class ShelfMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double gap = 12;
    static constexpr double step = 180; // smallest card and its gap

    struct Columns
    {
        int count = 1;
        double width = 1;
        friend bool operator==(const Columns &, const Columns &) = default;
    };

    // A width that is not a finite number counts as 0.
    static Columns columns(double width);

    using QObject::QObject;
    Q_INVOKABLE int count(double width) const { return columns(width).count; }
    Q_INVOKABLE double cardWidth(double width) const { return columns(width).width; }
};
