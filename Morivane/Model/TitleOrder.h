#pragma once

#include "Model/Piece.h"

#include <QList>
#include <QString>

// The order of scene titles wherever a list is sorted by name: the current
// locale's collation, capitals aside, runs of digits by their value
// ("Vue 9" before "Vue 10").
namespace TitleOrder {

// Negative, 0 or positive.
int compare(const QString &a, const QString &b);
// Sorts by title; equal titles keep their order.
void sort(QList<Piece> &pieces);

} // namespace TitleOrder
