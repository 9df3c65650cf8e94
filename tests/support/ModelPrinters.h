/*
 * Overloads that GoogleTest finds by argument-dependent lookup when it has to show one of these
 * model values; each converts the value with toRaw and streams the word bare, without the quotes
 * the QString printer adds.
 */
#pragma once

#include "Model/Piece.h"
#include "QtPrinters.h"

#include <ostream>

// Failure messages that name the model's cases by their raw words.
inline void PrintTo(Weather value, std::ostream *out) { *out << toRaw(value).toStdString(); }
inline void PrintTo(DayMoment value, std::ostream *out) { *out << toRaw(value).toStdString(); }
inline void PrintTo(Season value, std::ostream *out) { *out << toRaw(value).toStdString(); }
inline void PrintTo(Piece::Shelf value, std::ostream *out) { *out << toRaw(value).toStdString(); }
inline void PrintTo(Piece::Mood value, std::ostream *out) { *out << toRaw(value).toStdString(); }
inline void PrintTo(Piece::DominantColor value, std::ostream *out) { *out << toRaw(value).toStdString(); }
