#include "platform/presenter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/cell_picture.h"
#include "platform/half_block_renderer.h"
#include "platform/image_protocols.h"
#include "platform/png_writer.h"
#include "platform/sdl_picture_window.h"
#include "platform/sixel_encoder.h"

namespace korval {
namespace {

// How often the window's events are looked at while the terminal is waited for.
constexpr std::chrono::milliseconds kWindowPollInterval{20};

// The kitty graphics protocol's number of the picture shown.
constexpr int kKittyImageId = 4057;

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

std::string MoveTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string HalfBlockView(const IndexedPicture& picture, const TerminalSize& size,
                          CellColors colors) {
  return std::string(kPictureMode) +
         HalfBlockScreen(picture, size.columns, size.rows, CellAspect(size), colors);
}

std::string CellView(const Framebuffer& picture, const TerminalSize& size, bool colors) {
  return std::string(kPictureMode) + "\x1b[2J" +
         RenderCellPicture(DrawCellPicture(picture, size.columns, size.rows), colors);
}

// The terminal cleared in the picture's background colour, with the cursor where an image at
// the screen's 4:3 shape, as large as the terminal less `spareRows` at its bottom allows,
// starts centred; the image's size in cells.
std::string PrepareImageArea(const IndexedPicture& picture, const TerminalSize& size,
                             CellColors colors, int spareRows, PixelSize& cells) {
  const int rows = std::max(size.rows - spareRows, 1);
  cells = FitDisplayAspect(size.columns, rows, CellAspect(size), kScreenDisplayAspect);
  return std::string(kPictureMode) + ClearInColor(picture.palette[0], colors) +
         MoveTo(1 + (size.columns - cells.width) / 2, 1 + (rows - cells.height) / 2);
}

std::string KittyView(const IndexedPicture& picture, const std::string& png,
                      const TerminalSize& size, CellColors colors) {
  PixelSize cells{};
  std::string view = KittyDelete(kKittyImageId) + PrepareImageArea(picture, size, colors, 0, cells);
  return view + KittyImage(png, kKittyImageId, cells.width, cells.height);
}

// iTerm2 moves the cursor below an image: the last row stays free, so that nothing scrolls.
std::string ItermView(const IndexedPicture& picture, const std::string& png,
                      const TerminalSize& size, CellColors colors) {
  PixelSize cells{};
  const std::string view = PrepareImageArea(picture, size, colors, 1, cells);
  return view + ItermImage(png, cells.width, cells.height);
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
  // The terminal is asked only when the choice is left to it.
  TerminalReplies replies;
  if (!PresenterForSetting(environment.presenter).forced) {
    if (MayAskKittyGraphics(environment)) replies.kittyGraphics = terminal.AnswersKittyGraphics();
    replies.deviceAttributes = terminal.DeviceAttributes();
  }
  PresenterKind kind = ChoosePresenter(environment, replies, libraries);

  std::unique_ptr<SdlPictureWindow> window;
  if (kind == PresenterKind::kWindow) {
    window = SdlPictureWindow::Open(indexed, "KORVAL");
    if (!window) kind = PresenterKind::kCells;
  }
  std::string png;
  if (kind == PresenterKind::kKitty || kind == PresenterKind::kIterm) {
    png = EncodePng(picture);
    if (png.empty()) kind = PresenterKind::kCells;
  }
  // What the terminal shows; nothing while a window shows the picture.
  const auto draw = [&] {
    const TerminalSize size = KnownSize(terminal.Size());
    std::optional<std::string> view;
    switch (kind) {
      case PresenterKind::kWindow:
        return;
      case PresenterKind::kKitty:
        view = KittyView(indexed, png, size, colors);
        break;
      case PresenterKind::kIterm:
        view = ItermView(indexed, png, size, colors);
        break;
      case PresenterKind::kSixel:
        view = SixelView(indexed, size, colors);
        break;
      case PresenterKind::kHalfBlocks:
        view = HalfBlockView(indexed, size, colors);
        break;
      case PresenterKind::kCells:
        break;
    }
    if (!view) view = CellView(picture, size, !environment.noColor);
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
  if (kind == PresenterKind::kKitty) terminal.Write(KittyDelete(kKittyImageId));
  terminal.Write(kTextMode);
  terminal.Flush();
  return key;
}

}  // namespace korval
