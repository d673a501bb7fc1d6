#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/graphics_device.h"
#include "platform/support_files.h"
#include "plot/axes.h"
#include "plot/kit_reporter.h"
#include "plot/plot_state.h"
#include "plot/polygon.h"
#include "plot/world_fit.h"
#include "ui/console.h"

namespace korval {

// Line styles of SetLinePattern; 2 to 4 are further built-in dashes, 5 and above the pattern of
// their low eight bits.
inline constexpr int kSolidLine = 0;
inline constexpr int kDottedLine = 1;

// The plotting kit: windows and worlds with their map, clipping and patterned lines, point
// symbols and circles, text in the 4 x 6 dot-matrix font, window frames with header bars,
// scaled axes, polylines, worlds fitted to point sets, the graphics console, graphics start-up
// and kit errors. It keeps its state to itself and draws through a graphics device; console
// text goes through `console`, and while graphics is active the console's output is redirected
// to the graphics console drawn over the picture. Beside the pixels it notes in the device's
// picture record what it drew: every line with what it belongs to, the texts (title, scale
// labels, exponent marks) with their boxes, the point symbols and the header bars.
//
// Worlds are numbered 1 to 4 and windows 1 to 16. Coordinates are passed as int but hold
// 16-bit values. A failing operation reports a kit error through the kit's reporter and leaves
// the tables and the selection as they were; once InitGraphic has completed, a kit error closes
// the graphics screen and ends the program (ProgramStop(0)), as do a missing adapter and a
// device that cannot open.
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

  // --- Graphics start-up ---
  // Opens the graphics screen for one graph (hardware test, message file, device, geometry,
  // default worlds and windows, font, console redirection). Does not return when the adapter
  // is missing or the device cannot open (ProgramStop).
  void InitGraphic(int driver, int mode);
  // Whether InitGraphic can open the screen it is asked for: DeviceDetect reports driver 1, 3,
  // 7, 9 or 10, or the request is the AT&T adapter's mode 5 (or CGA where the AT&T adapter is
  // found).
  bool GraphicsHardwarePresent(int requestedDriver, int requestedMode);
  // The open screen: its last byte column (window x) and its last pixel row.
  int LastByteColumn() const { return state_.lastByteColumn; }
  int MaxPixelY() const { return state_.maxPixelY; }

  // --- Windows, worlds, clipping and lines ---
  void SetWorldRect(int world, double x1, double y1, double x2, double y2);
  void UseWorld(int world);
  void SetWindowRect(int window, int x1, int y1, int x2, int y2);
  void SetWindowRectUntitled(int window, int x1, int y1, int x2, int y2);
  void SetWindowTitle(int window, std::string_view text);
  void UseWindow(int window);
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
  void SetBackgroundColor(int color);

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
  // One glyph with its reference point at (x, y); x advances by 6 * scale. Characters outside
  // 32..126 have no glyph: nothing is drawn, the room is taken.
  void DrawFontChar(int& x, int y, int scale, char32_t ch);
  // Up to 80 characters of UTF-8 text; ESC d and ESC d @ s draw point symbols.
  void DrawFontText(int x, int y, int scale, std::string_view text);
  void DrawWindowFrame();
  void EnableWindowHeaders();

  // --- Scaled axes (axes.cc) ---
  // Axes in the current window reduced by the insets: the vertical axis on the left and the
  // horizontal axis at the bottom, ticks every 7 (vertical) and 30 (horizontal) pixels, scale
  // labels, the power-of-ten marks, the zero lines and the arrowheads that `axes` asks for.
  // On return the window has its rectangle of entry again, the line style and the drawing
  // switches are as on entry, and the next DrawPolygon draws into the plotting area inside
  // these axes.
  void DrawScaledAxes(const ScaledAxes& axes);

  // --- Point sets (polygon.cc, world_fit.cc) ---
  // One point symbol at screen position (x, y) of size `size`, drawn solid. The dot is kept
  // inside the window when `clip` is set.
  void DrawMarker(int x, int y, Marker marker, int size, bool clip);
  // `points` as a polyline in the selected world and window. After DrawScaledAxes the points
  // go into the plotting area inside the axes with y growing upwards, and the axes are used
  // up; without axes the world is shown with y1 at the top. Fewer than three points are a kit
  // error, and nothing is drawn.
  void DrawPolygon(std::span<const PolygonPoint> points, const PolygonStyle& style);
  // Defines world `world` as the bounding rectangle of `points` scaled about its centre by
  // `scale`, and selects it; the map follows with the next UseWindow. Fewer than two points,
  // or a world number out of range, are kit errors; so is a rectangle of no width or height.
  void FitWorldToData(int world, std::span<const PolygonPoint> points, ExtentScale scale = {});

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
  friend class PlotKernelProbe;  // the kit's tests look at its state

  // The kit's procedures and errors, numbered as its reports and its message file number them.
  enum class Procedure {
    kInitGraphic = 0,
    kSetWorldRect = 1,
    kUseWorld = 2,
    kSetWindowRect = 3,
    kUseWindow = 4,
    kFitWorldToData = 7,
    kDrawPolygon = 18,
  };
  enum class KitError {
    kMessageFileMissing = 0,
    kFontFileMissing = 1,
    kNumberOutOfRange = 2,
    kBadRectangle = 3,
    kTooFewPoints = 4,
  };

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

  // Scope guards of the drawing state: each puts back what it saved when it goes out of scope.
  // The line style, through SetLinePattern (which also restarts the pattern).
  class LineStyleScope {
   public:
    LineStyleScope(PlotKernel& kernel, int style);
    ~LineStyleScope();
    LineStyleScope(const LineStyleScope&) = delete;
    LineStyleScope& operator=(const LineStyleScope&) = delete;

   private:
    PlotKernel& kernel_;
    int saved_;
  };
  // What the lines drawn meanwhile belong to in the picture record; nullopt notes none (the
  // strokes of a point symbol, which is noted as a mark, or the spans of a header bar).
  class LineRoleScope {
   public:
    LineRoleScope(PlotKernel& kernel, std::optional<LineRole> role)
        : kernel_(kernel), saved_(kernel.lineRole_) {
      kernel.lineRole_ = role;
    }
    ~LineRoleScope() { kernel_.lineRole_ = saved_; }
    LineRoleScope(const LineRoleScope&) = delete;
    LineRoleScope& operator=(const LineRoleScope&) = delete;

   private:
    PlotKernel& kernel_;
    std::optional<LineRole> saved_;
  };
  // A switch of the state record (screen coordinates, clipping, header bars).
  class SwitchScope {
   public:
    SwitchScope(bool& field, bool value) : field_(field), saved_(field) { field = value; }
    ~SwitchScope() { field_ = saved_; }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

   private:
    bool& field_;
    bool saved_;
  };
  // The rectangle of the selected window, stored and selected again (its header bar no longer
  // marked as drawn, as SetWindowRect does).
  class WindowRectScope {
   public:
    explicit WindowRectScope(PlotKernel& kernel);
    ~WindowRectScope();
    WindowRectScope(const WindowRectScope&) = delete;
    WindowRectScope& operator=(const WindowRectScope&) = delete;

   private:
    PlotKernel& kernel_;
    int window_;
    WindowRecord saved_;
  };

  // The run-time failure of a support file that opens but cannot be read.
  static constexpr int kReadFailure = 100;

  // Records the error and reports it. Before InitGraphic has started nothing is shown; during
  // InitGraphic the report waits and the kit goes on; once a graph is open the graphics screen
  // is closed and the program ends after the report.
  void RaiseKitError(Procedure procedure, KitError error);
  void LoadMessageFile();
  void LoadFont();
  // Stores a rectangle already checked, and selects a defined window: the unchecked parts of
  // SetWindowRect and UseWindow.
  void StoreWindowRect(int window, int x1, int y1, int x2, int y2);
  void SelectWindow(int window);
  void SelectWorld(int world);
  // Turns the selected world upside down, and selects it and the window again.
  void SwapWorldVertically();
  void ClippedSpan(int xa, int xb, int y);
  void UnclippedSpan(int xa, int xb, int y);
  void DrawFontSymbol(int& x, int y, int scale, int symbol, int size);
  // DrawFontText, noted in the picture record as a text of `role` keeping its `anchor`.
  void DrawNotedText(int x, int y, int scale, std::string_view text, TextRole role,
                     TextAnchor anchor);
  // Notes in the picture record, in the drawing colour: a line walked or spanned (with the
  // present line role and pattern), a text with its box, a point symbol.
  void NoteLine(int x1, int y1, int x2, int y2, std::uint8_t pattern);
  void NoteText(std::string text, std::string raised, int x, int y, int width, int height,
                TextRole role, TextAnchor anchor);
  void NoteMark(int x, int y, Marker marker, int size);
  void DrawAxesInReducedWindow(const ScaledAxes& axes);
  void DrawZeroLines(const ScaledAxes& axes);
  void DrawPolygonPoints(std::span<const PolygonPoint> points, const PolygonStyle& style);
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
  std::optional<LineRole> lineRole_ = LineRole::kOther;
};

}  // namespace korval
