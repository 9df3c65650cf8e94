#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One step of the home shelf's focus: which scene the focus moves to and
// which card then starts the row, one card before the focus so that its left
// neighbour stays visible, but never so far that fewer than `columns` cards
// would fill the row.
namespace ShelfStepper {

struct Step
{
    int focus = 0; // index of the newly focused scene
    int first = 0; // index of the row's first card
    friend bool operator==(const Step &, const Step &) = default;
};

// `ids` the shelf's scenes in order; `active` the scene the page shows (the
// first of the shelf counts when none, or when the shelf does not hold it);
// `delta` −1 or +1, wrapping. Nothing for an empty shelf.
std::optional<Step> step(const QStringList &ids, const std::optional<QString> &active, int delta, int columns);

} // namespace ShelfStepper
