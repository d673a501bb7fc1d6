// The graphics console (80 x 25 cells over the picture) and the switch between text and
// graphics display.
#include <cmath>
#include <string>

#include "plot/plot_kernel.h"
#include "ui/text_screen.h"

namespace korval {

void PlotKernel::GraphicsConsole::MoveCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  kernel_.state_.consoleColumn = static_cast<std::int16_t>(column);
  kernel_.state_.consoleRow = static_cast<std::int16_t>(row);
}

int PlotKernel::GraphicsConsole::ReadKey() {
  // The user is looking at the picture while the program waits for a key.
  return kernel_.console_.ShowPictureUntilKey(kernel_.device_.Picture());
}

void PlotKernel::ResumeGraphics() {
  if (!state_.graphicsActive) {
    device_.DeviceSetMode(device_.DeviceGetMode());
    state_.graphicsActive = true;
  }
  device_.DeviceTextLayout();
  RedirectConsoleOutput();
}

void PlotKernel::CloseGraphics() {
  RestoreConsoleOutput();
  device_.DeviceRestoreText();
  state_.graphicsActive = false;
}

void PlotKernel::RedirectConsoleOutput() {
  // A second redirection keeps the sink saved by the first, so that restoring always leads
  // back to the text console.
  ConsoleSink* previous = console_.RedirectOutput(&graphicsConsole_);
  if (!outputRedirected_) savedSink_ = previous;
  outputRedirected_ = true;
}

void PlotKernel::RestoreConsoleOutput() {
  if (!outputRedirected_) return;
  console_.RedirectOutput(savedSink_);
  savedSink_ = nullptr;
  outputRedirected_ = false;
}

void PlotKernel::GraphicsConsoleWrite(std::string_view text) {
  device_.DeviceTextLayout();
  PlotState& s = state_;
  ForEachCharacter(text, [&](char32_t ch) {
    switch (ch) {
      case U'\b':
        if (s.consoleColumn > 1) --s.consoleColumn;
        break;
      case U'\n':
        if (s.consoleRow < kScreenRows) ++s.consoleRow;
        break;
      case U'\r':
        s.consoleColumn = 1;
        break;
      default:
        DrawConsoleChar(ch);
        if (s.consoleColumn < kScreenColumns) ++s.consoleColumn;
        break;
    }
  });
}

void PlotKernel::DrawConsoleChar(char32_t ch) {
  const PlotState& s = state_;
  device_.DeviceMoveTo((s.consoleColumn - 1) * s.consoleCellWidth,
                       static_cast<int>(std::lround((s.consoleRow - 1) * s.consoleRowHeight)));
  device_.DeviceOutText(EncodeUtf8(ch));
}

}  // namespace korval
