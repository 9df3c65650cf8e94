/*
 * Compares and sorts scene titles with one collator setup, so both functions agree on the order.
 */
#include "Model/TitleOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace TitleOrder {

namespace {

QCollator collator()
{
    // Reads the default locale at each call, so a changed default applies from the next one.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

int compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

void sort(QList<Piece> &pieces)
{
    // Built once per sort, not per comparison.
    const QCollator order = collator();
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](const Piece &a, const Piece &b) { return order.compare(a.title, b.title) < 0; });
}

} // namespace TitleOrder
