#pragma once

#include <QDateTime>

// Dates as the stored sound records write them: seconds, with a fraction,
// since 2001-01-01 00:00:00 UTC. (The files shared with the widget and the
// saver count the same way with their own type, which the model cannot use.)
namespace ReferenceDate {

double seconds(const QDateTime &date);
// To the nearest millisecond, in UTC; invalid for a number that is no date.
QDateTime dateTime(double seconds);

} // namespace ReferenceDate
