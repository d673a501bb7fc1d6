#pragma once

#include <string>

#include "platform/presenter_picture.h"

namespace korval {

// How cell colours are written: 24-bit SGR colours, or the nearest of the 256-colour palette.
enum class CellColors { kTrueColor, kPalette256 };

// The nearest colour of the 256-colour palette: its 6 x 6 x 6 cube (16..231) or its grey ramp
// (232..255).
int NearestPalette256(Rgb color);

// Clears the terminal in `color` (the cells keep it as their background).
std::string ClearInColor(Rgb color, CellColors colors);

// The picture drawn with Unicode upper half blocks (U+2580): each cell shows two pixels, the top
// one as its foreground and the bottom one as its background. Cell row r (from 0) goes to
// terminal row firstRow + r from column firstColumn (both from 1); an odd last pixel row is
// paired with the background. Colours are written only where they change; ends with SGR 0.
std::string RenderHalfBlocks(const IndexedPicture& picture, CellColors colors, int firstColumn,
                             int firstRow);

// The whole terminal of columns x rows cells as one graphics screen: cleared in the picture's
// background colour, with the picture scaled to fit at the 4:3 shape of the screen it was drawn
// for (cellAspect: a cell's width over its height) and centred, keeping lit pixels.
std::string HalfBlockScreen(const IndexedPicture& picture, int columns, int rows, double cellAspect,
                            CellColors colors);

}  // namespace korval
