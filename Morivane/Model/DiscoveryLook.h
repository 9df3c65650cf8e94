#pragma once

#include "Model/Piece.h"

#include <QString>

// How the discovery menus draw a mood and a dominant colour.
// The system symbol name that stands for a mood.
QString symbol(Piece::Mood mood);
// The colour's swatch, 24-bit sRGB.
quint32 hex(Piece::DominantColor color);
