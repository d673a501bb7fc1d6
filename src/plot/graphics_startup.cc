// Opening the graphics screen for a graph.
#include "plot/plot_kernel.h"
#include "ui/prompts.h"

namespace korval {
namespace {

// The adapter's aspect factor by driver code; other codes keep the present value.
double HardwareAspectFor(int driver, double present) {
  // The EGA and VGA drivers share one factor; an unknown driver keeps the value already there,
  // which is 0 before any start-up.
  switch (driver) {
    case kCgaDriver:
      return 0.44;
    case kEgaDriver:
    case kEga64Driver:
    case kEgaMonoDriver:
    case kVgaDriver:
      return 0.86;
    case kHerculesDriver:
      return 0.6667;
    case kAtt400Driver:
      return 0.88;
    case kPc3270Driver:
      return 0.65;
    default:
      return present;
  }
}

// The screen height divided into 25 text rows.
double ConsoleRowHeightFor(int maxPixelY) {
  // Pixel rows over 25: 479 gives 480 / 25 = 19.2 and 347 gives 348 / 25 = 13.92; any other height
  // gets 8.
  switch (maxPixelY) {
    case 347:
      return 13.92;
    case 349:
      return 14.0;
    case 399:
      return 16.0;
    case 479:
      return 19.2;
    default:
      return 8.0;
  }
}

}  // namespace

// For the five drivers listed first the request does not matter; otherwise, apart from CGA on a
// detected AT&T adapter, only a request for the AT&T adapter's mode 5 passes.
bool PlotKernel::GraphicsHardwarePresent(int requestedDriver, int requestedMode) {
  std::int16_t driver = 0;
  std::int16_t mode = 0;
  device_.DeviceDetect(driver, mode);
  switch (driver) {
    case kCgaDriver:
    case kEgaDriver:
    case kHerculesDriver:
    case kVgaDriver:
    case kPc3270Driver:
      return true;
    case kAtt400Driver:
      // The AT&T adapter also shows CGA's modes: the graph dialogue's CGA resolution works on
      // it rather than ending the program.
      if (requestedDriver == kCgaDriver) return true;
      [[fallthrough]];
    default:
      return requestedDriver == kAtt400Driver && requestedMode == 5;
  }
}

void PlotKernel::InitGraphic(int driver, int mode) {
  PlotState& s = state_;
  // With messagesOn set and kernelReady cleared, a kit error during start-up, such as a missing
  // message or font file, is shown and the kit goes on.
  RestoreConsoleOutput();
  s.messagesOn = true;
  s.kernelReady = false;
  s.graphicsActive = false;
  GotoTextPosition(console_, 1, 1);
  s.graphDriver = static_cast<std::int16_t>(driver);
  s.graphMode = static_cast<std::int16_t>(mode);

  if (!GraphicsHardwarePresent(s.graphDriver, s.graphMode)) {
    reporter_.Tell({KitReport::Kind::kNoHardware,
                    {"Fatal Error: Graphics hardware not found or not supported."}});
    StopProgram();
  }

  LoadMessageFile();

  device_.DeviceOpen(s.graphDriver, s.graphMode, "");
  if (const int result = device_.DeviceResult(); result != kDeviceOk) {
    reporter_.Tell(
        {KitReport::Kind::kDeviceFailure, {"Graphics Error: " + device_.DeviceErrorText(result)}});
    StopProgram();
  }

  s.graphicsActive = true;
  s.hardwareAspect = HardwareAspectFor(s.graphDriver, s.hardwareAspect);

  s.maxPixelX = static_cast<std::int16_t>(device_.DeviceMaxX());
  // A 640-pixel screen (maxPixelX 639) gives byte column 79 and 8-pixel cells; a 720-pixel one
  // gives 89 and 9-pixel cells, 80 cells either way.
  s.lastByteColumn = static_cast<std::int16_t>((s.maxPixelX + 1) / 8 - 1);
  s.consoleCellWidth = s.lastByteColumn == 89 ? 9 : 8;
  s.maxPixelY = static_cast<std::int16_t>(device_.DeviceMaxY());
  s.consoleRowHeight = ConsoleRowHeightFor(s.maxPixelY);

  // Every world and window starts as the whole screen, but only number 1 is accepted by UseWorld
  // and UseWindow.
  for (int i = 1; i <= kMaxWorlds; ++i) SetWorldRect(i, 0, 0, s.maxPixelX, s.maxPixelY);
  s.maxWorldDefined = 1;
  for (int i = 1; i <= kMaxWindows; ++i) {
    SetWindowRectUntitled(i, 0, 0, s.lastByteColumn, s.maxPixelY);
  }
  s.maxWindowDefined = 1;

  LoadFont();

  // From here every kit error, including one from the selections below, closes graphics and ends
  // the program.
  s.kernelReady = true;
  s.currentWindow = 1;
  UseWorld(1);
  UseWindow(1);

  s.drawColor = static_cast<std::uint8_t>(device_.DeviceMaxColor());
  s.clippingOn = true;
  SetCircleAspect(s.hardwareAspect);
  s.screenCoordinates = false;
  s.messagesOn = true;
  s.headersOn = false;
  s.lastKitError = -1;
  SetLinePattern(kSolidLine);

  // graphicsActive is already set, so the mode is not set again; this lays out text and sends
  // console output to the graphics console.
  ResumeGraphics();
  GotoTextPosition(console_, 1, 1);

  s.axisMarginLeft = 0;
  s.axisMarginRight = 0;
  s.axisMarginTop = 0;
  s.axisMarginBottom = 0;
  s.axesDrawn = false;
}

}  // namespace korval
