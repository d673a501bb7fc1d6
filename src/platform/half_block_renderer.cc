/*
 * Turns an indexed picture into terminal escape text in which each cell shows two vertically
 * stacked pixels with the upper half block. The top pixel is the foreground and the bottom pixel
 * the background. Colours are written as 24-bit SGR or as the nearest 256-palette index.
 * HalfBlockScreen fits and scales the picture to the terminal, clears the screen and centres the
 * output of RenderHalfBlocks.
 */
#include "platform/half_block_renderer.h"

#include <cstdlib>

namespace korval {
namespace {

constexpr std::string_view kUpperHalfBlock = "\u2580";

// The levels of one channel of the 6 x 6 x 6 cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestCubeStep(int value) {
  int best = 0;
  // The comparison is strict, so ties keep the lower step: 115 is 20 from both 95 and 135 and
  // gives step 1.
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

// This is squared distance; comparisons need no square root.
int Distance(Rgb a, int red, int green, int blue) {
  const int dr = a.red - red;
  const int dg = a.green - green;
  const int db = a.blue - blue;
  return dr * dr + dg * dg + db * db;
}

std::string ColorParameters(Rgb color, CellColors colors, bool foreground) {
  // For example, foreground (10, 20, 30) in true colour gives "38;2;10;20;30".
  std::string text = foreground ? "38;" : "48;";
  if (colors == CellColors::kTrueColor) {
    text += "2;" + std::to_string(color.red) + ";" + std::to_string(color.green) + ";" +
            std::to_string(color.blue);
  } else {
    text += "5;" + std::to_string(NearestPalette256(color));
  }
  return text;
}

std::string MoveTo(int column, int row) {
  // The row comes first, as the cursor-position sequence requires; both are 1-based.
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

int NearestPalette256(Rgb color) {
  const int r = NearestCubeStep(color.red);
  const int g = NearestCubeStep(color.green);
  const int b = NearestCubeStep(color.blue);
  // For example, pure red gives r 5, g 0 and b 0, which is 16 + 180 = 196.
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cubeDistance = Distance(color, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  // Grey ramp: 232 + i shows 8 + 10 i.
  const int mean = (color.red + color.green + color.blue) / 3;
  // This rounds to the nearest step: a mean of 128 gives 125 / 10 = 12, so level 128. Grey wins
  // only when strictly closer than the cube.
  int step = (mean - 8 + 5) / 10;
  step = step < 0 ? 0 : step > 23 ? 23 : step;
  const int level = 8 + 10 * step;
  return Distance(color, level, level, level) < cubeDistance ? 232 + step : cube;
}

std::string ClearInColor(Rgb color, CellColors colors) {
  return "\x1b[0m\x1b[" + ColorParameters(color, colors, false) + "m\x1b[2J";
}

std::string RenderHalfBlocks(const IndexedPicture& picture, CellColors colors, int firstColumn,
                             int firstRow) {
  std::string out;
  // Odd heights round up: 5 pixel rows give 3 cell rows.
  const int cellRows = (picture.height + 1) / 2;
  for (int row = 0; row < cellRows; ++row) {
    // Positioning each row explicitly keeps the layout independent of terminal wrapping.
    out += MoveTo(firstColumn, firstRow + row);
    bool haveColors = false;
    Rgb lastTop{};
    Rgb lastBottom{};
    for (int x = 0; x < picture.width; ++x) {
      const Rgb top = picture.ColorAt(x, 2 * row);
      const Rgb bottom =
          2 * row + 1 < picture.height ? picture.ColorAt(x, 2 * row + 1) : picture.palette[0];
      // At the start of every row haveColors is false, so both colours are written for the row's
      // first cell.
      if (!haveColors || top != lastTop || bottom != lastBottom) {
        std::string parameters;
        if (!haveColors || top != lastTop) parameters = ColorParameters(top, colors, true);
        if (!haveColors || bottom != lastBottom) {
          if (!parameters.empty()) parameters += ';';
          parameters += ColorParameters(bottom, colors, false);
        }
        out += "\x1b[" + parameters + "m";
        haveColors = true;
        lastTop = top;
        lastBottom = bottom;
      }
      out += kUpperHalfBlock;
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string HalfBlockScreen(const IndexedPicture& picture, int columns, int rows, double cellAspect,
                            CellColors colors) {
  // Half a cell is the unit: cellAspect wide for one half high.
  const PixelSize area = FitDisplayAspect(columns, 2 * rows, 2 * cellAspect, kScreenDisplayAspect);
  const IndexedPicture scaled = ScaleKeepingLitPixels(picture, area.width, area.height);
  // The clear uses the unscaled picture's colour 0, which is the same colour used to pad an odd
  // last row.
  std::string out = ClearInColor(picture.palette[0], colors);
  // For example, 80 columns and a width of 64 start at column 9. For 25 rows and a height of 40
  // (20 cell rows), the picture starts at row 3.
  const int firstColumn = 1 + (columns - area.width) / 2;
  const int firstRow = 1 + (rows - (area.height + 1) / 2) / 2;
  out += RenderHalfBlocks(scaled, colors, firstColumn, firstRow);
  return out;
}

}  // namespace korval
