#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korval {

inline constexpr int kMaxWorlds = 4;
inline constexpr int kMaxWindows = 16;
inline constexpr int kProcedureCount = 28;
inline constexpr int kErrorCodeCount = 8;
inline constexpr std::size_t kFontFileBytes = 285;  // 95 glyphs of 3 bytes, characters 32..126
inline constexpr std::size_t kMaxHeaderLength = 80;

// A rectangle of real user coordinates.
struct WorldRecord {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// A rectangle of the screen: x in byte columns of 8 pixels (column c covers pixels 8c..8c+7),
// y in pixel rows; with the text of its header bar.
struct WindowRecord {
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;
  std::string headerText;
  // The bar is on the screen and the rectangle above excludes its 10 rows.
  bool headerDrawn = false;
};

// The plotting kit's one state record, kept by PlotKernel to itself. Every field is zero or
// false until InitGraphic sets it up. Worlds and windows are numbered from 1, as the kit's
// operations number them; World(n) and Window(n) find their records.
struct PlotState {
  WorldRecord& World(int number) { return worlds[static_cast<std::size_t>(number - 1)]; }
  const WorldRecord& World(int number) const {
    return worlds[static_cast<std::size_t>(number - 1)];
  }
  WindowRecord& Window(int number) { return windows[static_cast<std::size_t>(number - 1)]; }
  const WindowRecord& Window(int number) const {
    return windows[static_cast<std::size_t>(number - 1)];
  }

  // Screen geometry.
  std::int16_t maxPixelX = 0;
  std::int16_t maxPixelY = 0;
  std::int16_t lastByteColumn = 0;  // (maxPixelX + 1) div 8 - 1

  // Worlds and windows, and the highest number that UseWorld / UseWindow accept.
  std::array<WorldRecord, kMaxWorlds> worlds{};
  std::array<WindowRecord, kMaxWindows> windows{};
  std::int16_t maxWorldDefined = 0;
  std::int16_t maxWindowDefined = 0;

  // The selection (by number, 0 before the first): copies of the selected world and window,
  // and the map between them.
  std::int16_t currentWorld = 0;
  double worldX1 = 0;
  double worldY1 = 0;
  double worldX2 = 0;
  double worldY2 = 0;
  std::int16_t currentWindow = 0;
  std::int16_t windowX1 = 0;
  std::int16_t windowY1 = 0;
  std::int16_t windowX2 = 0;
  std::int16_t windowY2 = 0;
  double scaleX = 0;
  double scaleY = 0;
  double offsetX = 0;
  double offsetY = 0;

  // Line pattern: the style kept by SetLinePattern (0 solid), its eight on/off flags (index 0
  // is the most significant bit of the pattern byte) and the position in it, carried from
  // pixel to pixel and from line to line.
  std::int16_t lineStyle = 0;
  std::array<bool, 8> linePatternBits{};
  std::uint8_t linePatternPos = 0;

  // Drawing flags.
  bool screenCoordinates = false;  // DrawWorldLine takes screen pixels, unclipped
  bool clippingOn = false;         // lines and glyph cells are clipped to the selected window

  // Axes (set by DrawScaledAxes, consumed by DrawPolygon): margins in byte columns (left,
  // right) and pixel rows (top, bottom).
  bool axesDrawn = false;
  std::int16_t axisMarginLeft = 0;
  std::int16_t axisMarginRight = 0;
  std::int16_t axisMarginTop = 0;
  std::int16_t axisMarginBottom = 0;

  std::uint8_t drawColor = 0;

  // Kit errors: code of the last report (-1 none), and the switches of the reports.
  std::int16_t lastKitError = 0;
  bool messagesOn = false;
  bool kernelReady = false;  // InitGraphic has completed: every kit error ends the program
  bool headersOn = false;    // DrawWindowFrame draws header bars
  bool graphicsActive = false;

  // Adapter.
  std::int16_t graphDriver = 0;
  std::int16_t graphMode = 0;
  double hardwareAspect = 0;
  double circleAspect = 0;  // vertical semi-axis of a circle over its horizontal one

  // Graphics console: cursor (column 1..80, row 1..25) and cell size in pixels.
  std::int16_t consoleColumn = 0;
  std::int16_t consoleRow = 0;
  std::int16_t consoleCellWidth = 0;
  double consoleRowHeight = 0;

  // Message tables from the message file.
  std::array<std::string, kProcedureCount> procedureNames{};
  std::array<std::string, kErrorCodeCount> errorTexts{};

  // The 4 x 6 dot-matrix font as read from its file.
  std::array<std::uint8_t, kFontFileBytes> fontGlyphs{};
};

}  // namespace korval
