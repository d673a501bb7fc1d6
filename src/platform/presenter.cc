#include "platform/presenter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/half_block_renderer.h"
#include "platform/sdl_picture_window.h"
#include "platform/sixel_encoder.h"

namespace korval {
namespace {

// How often the window's events are looked at while the terminal is waited for.
constexpr std::chrono::milliseconds kWindowPollInterval{20};

// Whole screen, cursor hidden, no scroll region, plain colours.
constexpr std::string_view kPictureMode = "\x1b[0m\x1b[r\x1b[?25l";
constexpr std::string_view kTextMode = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";

// A terminal that does not tell its size is taken as 80 x 25 cells of 8 x 16 pixels.
TerminalSize KnownSize(TerminalSize size) {
  if (size.columns <= 0) size.columns = 80;
  if (size.rows <= 0) size.rows = 25;
  return size;
}

// A cell's width over its height.
double CellAspect(const TerminalSize& size) {
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0) return 0.5;
  return (static_cast<double>(size.pixelWidth) / size.columns) /
         (static_cast<double>(size.pixelHeight) / size.rows);
}

std::string HalfBlockView(const IndexedPicture& picture, const TerminalSize& size,
                          CellColors colors) {
  return std::string(kPictureMode) +
         HalfBlockScreen(picture, size.columns, size.rows, CellAspect(size), colors);
}

// The picture at the 4:3 shape of its screen, as large as its width (a 640-pixel screen shows
// 640 x 480) but no larger than the terminal's pixels less one text row; nullopt when it cannot
// be encoded.
std::optional<std::string> SixelView(const IndexedPicture& picture, const TerminalSize& size,
                                     CellColors colors) {
  int width = picture.width;
  int height = static_cast<int>(picture.width / kScreenDisplayAspect + 0.5);
  if (size.pixelWidth > 0 && size.pixelHeight > 0) {
    width = std::min(width, size.pixelWidth);
    height = std::min(height, size.pixelHeight - size.pixelHeight / size.rows);
  }
  const PixelSize shown = FitDisplayAspect(width, height, 1.0, kScreenDisplayAspect);
  const auto sixel = EncodeSixel(ScaleKeepingLitPixels(picture, shown.width, shown.height));
  if (!sixel) return std::nullopt;
  return std::string(kPictureMode) + ClearInColor(picture.palette[0], colors) + "\x1b[H" + *sixel;
}

}  // namespace

int PresentPicture(Terminal& terminal, const Framebuffer& picture,
                   const PresenterEnvironment& environment, const PresenterLibraries& libraries) {
  const IndexedPicture indexed = PictureOf(picture);
  const CellColors colors = ChooseCellColors(environment);
  PresenterKind kind = ChoosePresenter(environment, terminal.DeviceAttributes(), libraries);

  std::unique_ptr<SdlPictureWindow> window;
  if (kind == PresenterKind::kWindow) {
    window = SdlPictureWindow::Open(indexed, "KORVAL");
    if (!window) kind = PresenterKind::kHalfBlocks;
  }
  // What the terminal shows; nothing while a window shows the picture.
  const auto draw = [&] {
    if (kind == PresenterKind::kWindow) return;
    const TerminalSize size = KnownSize(terminal.Size());
    std::optional<std::string> view;
    if (kind == PresenterKind::kSixel) view = SixelView(indexed, size, colors);
    if (!view) view = HalfBlockView(indexed, size, colors);
    terminal.Write(*view);
    terminal.Flush();
  };

  draw();
  int key = 0;
  for (;;) {
    const TerminalInput input = terminal.ReadInput(
        window ? std::optional<std::chrono::milliseconds>(kWindowPollInterval) : std::nullopt);
    if (input.kind == TerminalInput::Kind::kKey) {
      key = input.key;
      break;
    }
    if (input.kind == TerminalInput::Kind::kResize) draw();
    if (window) {
      if (const std::optional<int> windowKey = window->PollKey()) {
        key = *windowKey;
        break;
      }
    }
  }
  window.reset();
  terminal.Write(kTextMode);
  terminal.Flush();
  return key;
}

}  // namespace korval
