#pragma once

#include <string_view>

#include "platform/graphics_device.h"
#include "platform/support_files.h"
#include "plot/kit_reporter.h"
#include "plot/plot_state.h"
#include "ui/console.h"

namespace korval {

// Procedure numbers and error codes of kit errors (ReportKitError).
inline constexpr int kProcInitGraphic = 0;
inline constexpr int kProcSetWorldRect = 1;
inline constexpr int kProcUseWorld = 2;
inline constexpr int kProcSetWindowRect = 3;
inline constexpr int kProcUseWindow = 4;
inline constexpr int kProcFitWorldToData = 7;
inline constexpr int kProcDrawPolygon = 18;

inline constexpr int kErrMessageFileMissing = 0;
inline constexpr int kErrFontFileMissing = 1;
inline constexpr int kErrIndexOutOfRange = 2;
inline constexpr int kErrBadRectangle = 3;
inline constexpr int kErrTooFewPoints = 4;

// The plotting kernel: windows and worlds with their map, clipping and patterned lines, point
// symbols and circles, text in the 4 x 6 dot-matrix font, window frames with header bars, the
// graphics console, graphics start-up and kit error reports. It owns its PlotState and draws
// through a graphics device; console text goes through `console`, and while graphics is active
// the console's output is redirected to the graphics console drawn over the picture. What the
// kit has to tell a person goes to its reporter.
//
// Coordinates are passed as int but hold 16-bit values, as the state record's fields do.
// Ending the program (a fatal kit error, missing hardware) throws ProgramStop(0) after the
// graphics screen has been closed.
class PlotKernel {
 public:
  // The kit's reports go to the console, with their waits.
  PlotKernel(Console& console, GraphicsDevice& device,
             SupportFiles supportFiles = SupportFiles::Standard());
  // The kit's reports go to `reporter`.
  PlotKernel(Console& console, GraphicsDevice& device, KitReporter& reporter,
             SupportFiles supportFiles = SupportFiles::Standard());
  ~PlotKernel();
  PlotKernel(const PlotKernel&) = delete;
  PlotKernel& operator=(const PlotKernel&) = delete;

  PlotState& state() { return state_; }
  const PlotState& state() const { return state_; }
  GraphicsDevice& device() { return device_; }
  Console& console() { return console_; }

  // --- Graphics start-up ---
  // Opens the graphics screen for one graph (hardware test, message file, device, geometry,
  // default worlds and windows, font, console redirection). Does not return when the adapter
  // is missing or the device cannot open (ProgramStop).
  void InitGraphic(int driver, int mode);
  // DeviceDetect reports driver 1, 3, 7, 9 or 10, or graphDriver/graphMode are 8/5.
  bool GraphicsHardwarePresent();

  // --- Windows, worlds, clipping and lines ---
  void SetWorldRect(int i, double x1, double y1, double x2, double y2);
  void UseWorld(int i);
  void SetWindowRect(int i, int x1, int y1, int x2, int y2);
  void SetWindowRectUntitled(int i, int x1, int y1, int x2, int y2);
  void SetWindowTitle(int i, std::string_view text);
  void UseWindow(int i);
  int WorldToScreenX(double x) const;
  int WorldToScreenY(double y) const;
  // True when the segment is to be drawn; end points outside the window are moved onto it.
  bool ClipScreenLine(int& x1, int& y1, int& x2, int& y2) const;
  void SetLinePattern(int style);
  // Four-connected pixel walk with the line pattern; the end point is not plotted.
  void WalkLine(int x1, int y1, int x2, int y2);
  void DrawWorldLine(double x1, double y1, double x2, double y2);
  void DrawScreenLine(int x1, int y1, int x2, int y2);
  void DrawScreenRect(int x1, int y1, int x2, int y2, bool fill);
  void DrawRect(int x1, int y1, int x2, int y2);
  void PlotPixel(int x, int y);
  void DrawDeviceSpan(int x1, int x2, int y);
  void SetDrawColor(int color);

  // --- Point symbols and circles ---
  void DrawPlusSymbol(int x, int y, int s);
  void DrawCrossSymbol(int x, int y, int s);
  void DrawYSymbol(int x, int y, int s);
  void DrawDiamondSymbol(int x, int y, int s);
  void DrawStarSymbol(int x, int y, int s);
  // 52 chords: horizontal semi-axis r pixels, vertical r * circleAspect.
  void DrawChordCircle(int x, int y, int r);
  void SetCircleAspect(double aspect);

  // --- Text in the 4 x 6 font, window frames ---
  // One glyph with its reference point at (x, y); x advances by 6 * scale.
  void DrawFontChar(int& x, int y, int scale, char ch);
  // Up to 80 characters; ESC d and ESC d @ s draw point symbols.
  void DrawFontText(int x, int y, int scale, std::string_view text);
  void DrawWindowFrame();
  void EnableWindowHeaders();

  // --- Kit errors ---
  // Reports a failure of procedure `procedure` with error `code`. Before InitGraphic has
  // completed the report waits for Enter and returns; afterwards it closes graphics and ends
  // the program.
  void ReportKitError(int procedure, int code);

  // --- Graphics console and mode switching ---
  void ResumeGraphics();
  void CloseGraphics();
  void RedirectConsoleOutput();
  void RestoreConsoleOutput();
  // The sink of console text while graphics is active: control characters move the cursor,
  // others are drawn at it. No scrolling, no wrapping.
  void GraphicsConsoleWrite(std::string_view text);
  void DrawConsoleChar(char32_t ch);

 private:
  // Takes console text, cursor moves and key reads while graphics is active.
  class GraphicsConsole final : public ConsoleSink {
   public:
    explicit GraphicsConsole(PlotKernel& kernel) : kernel_(kernel) {}
    void Write(std::string_view text) override { kernel_.GraphicsConsoleWrite(text); }
    void MoveCursor(int column, int row) override;
    int ReadKey() override;

   private:
    PlotKernel& kernel_;
  };

  // The run-time failure of a support file that opens but cannot be read.
  static constexpr int kReadFailure = 100;

  void LoadMessageFile();
  void LoadFont();
  void ClippedSpan(int xa, int xb, int y);
  void UnclippedSpan(int xa, int xb, int y);
  void DrawFontSymbol(int& x, int y, int scale, int symbol, int size);
  [[noreturn]] void StopProgram();

  Console& console_;
  GraphicsDevice& device_;
  ConsoleKitReporter consoleReporter_;
  KitReporter& reporter_;
  SupportFiles supportFiles_;
  PlotState state_;
  GraphicsConsole graphicsConsole_;
  bool outputRedirected_ = false;
  ConsoleSink* savedSink_ = nullptr;
};

}  // namespace korval
