// Showing a finished picture: the sixel image, half-block cells and the choice between them and
// a desktop window.

#include "platform/presenter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/framebuffer.h"
#include "platform/half_block_renderer.h"
#include "platform/image_protocols.h"
#include "platform/png_writer.h"
#include "platform/presenter_choice.h"
#include "platform/presenter_picture.h"
#include "platform/sixel_encoder.h"
#include "support/pipe_terminal.h"

#if KORVAL_HAVE_SIXEL
#include <sixel.h>
#endif
#include <png.h>

namespace korval {
namespace {

// A picture with every colour of the palette and some single pixels.
Framebuffer Sampler(int width, int height, int colors) {
  Framebuffer picture(width, height, colors);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Lights about four of every eleven pixels along diagonals, with the colour cycling with x +
      // y; for example (0,0) gives 0 < 4 and gets colour 0, while (1,0) gives 7 and is left unset.
      if ((x * 7 + y * 3) % 11 < 4)
        picture.SetPixel(x, y, static_cast<std::uint8_t>((x + y) % colors));
    }
  }
  // Forces the last palette entry into the bottom-right corner, so one lone edge pixel is always
  // checked.
  picture.SetPixel(width - 1, height - 1, static_cast<std::uint8_t>(colors - 1));
  return picture;
}

#if KORVAL_HAVE_SIXEL
TEST(SixelEncoder, DecodesToTheSamePixels) {
  // The cases are a 16-colour sample, a two-colour picture 13 rows high (not a whole number of
  // six-row sixel bands) and a full 640 x 200 two-colour screen.
  for (const auto& [width, height, colors, background] :
       {std::tuple{64, 30, 16, 1}, std::tuple{41, 13, 2, 0}, std::tuple{640, 200, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height << " x " << colors);
    Framebuffer picture = Sampler(width, height, colors);
    picture.SetBackgroundColor(background);
    const auto sixel = EncodeSixel(PictureOf(picture));
    ASSERT_TRUE(sixel.has_value());

    // sixel_decode_raw takes a mutable buffer, so the encoded text is copied first.
    std::string bytes = *sixel;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int decodedWidth = 0;
    int decodedHeight = 0;
    int decodedColors = 0;
    ASSERT_FALSE(SIXEL_FAILED(sixel_decode_raw(
        reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &pixels,
        &decodedWidth, &decodedHeight, &palette, &decodedColors, nullptr)));
    // No allocator was passed to the decoder, so its buffers are released with std::free, and the
    // owners release them on every exit, including a failed ASSERT below.
    std::unique_ptr<unsigned char, void (*)(void*)> ownPixels(pixels, std::free);
    std::unique_ptr<unsigned char, void (*)(void*)> ownPalette(palette, std::free);
    ASSERT_EQ(decodedWidth, width);
    ASSERT_EQ(decodedHeight, height);
    // Sixel colours are given in whole percent, so a channel may come back one step off.
    const auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The decoded pixels are one palette index per byte, row by row, and the palette holds RGB
        // triples, hence 3 * index below.
        const std::size_t index = pixels[y * width + x];
        ASSERT_LT(index, static_cast<std::size_t>(decodedColors));
        const Rgb expected = picture.ColorOf(picture.Pixel(x, y));
        const unsigned char* got = palette + 3 * index;
        if (!near(got[0], expected.red) || !near(got[1], expected.green) ||
            !near(got[2], expected.blue)) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
#endif

// Decodes base64 separately from the encoder under test. Decoding stops at the first '=', and any
// character outside the alphabet gives "not base64", which then fails the PNG read.
std::string FromBase64(std::string_view text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string::npos) return "not base64";
    // Six bits come in per digit, and a byte goes out whenever eight are pending. For example "Zg"
    // (25, 32) gives 12 bits and emits 0x66 'f', and the 4 leftover bits are dropped. Unsigned
    // shifting lets old bits fall off the top, while only the low bits are read.
    bits = (bits << 6) | static_cast<unsigned>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// The number of pixels of a PNG image in memory that differ from `picture`; -1 when it cannot
// be read or its size differs.
int PixelsDifferingFromPng(const Framebuffer& picture, const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // The simplified libpng reader needs version set before it begins.
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return -1;
  // Asking for PNG_FORMAT_RGB has libpng convert any stored format to three bytes per pixel, so
  // palette PNGs are compared by colour.
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format set above, so the buffer holds 3 * width * height bytes.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed one after another.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return -1;
  if (static_cast<int>(image.width) != picture.width() ||
      static_cast<int>(image.height) != picture.height()) {
    return -1;
  }
  int wrong = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::size_t at = 3 * static_cast<std::size_t>(y * picture.width() + x);
      if (Rgb{rgb[at], rgb[at + 1], rgb[at + 2]} != picture.ColorOf(picture.Pixel(x, y))) ++wrong;
    }
  }
  return wrong;
}

// The key=value parameters of a kitty graphics command ("a=T,f=100,...").
std::map<std::string, std::string> KittyParameters(std::string_view control) {
  std::map<std::string, std::string> parameters;
  while (!control.empty()) {
    const std::size_t comma = control.find(',');
    const std::string_view item = control.substr(0, comma);
    const std::size_t equals = item.find('=');
    // An item without '=' maps its whole text to itself, because npos + 1 wraps to 0. For example
    // "m" gives m -> "m".
    parameters[std::string(item.substr(0, equals))] = std::string(item.substr(equals + 1));
    // Without a further comma the rest is done; a trailing comma leaves an empty view and also
    // ends the loop.
    control = comma == std::string_view::npos ? std::string_view{} : control.substr(comma + 1);
  }
  return parameters;
}

TEST(ImageProtocols, KittyStreamDecodesToThePicture) {
  // A 2-colour CGA screen, non-square pixels: shown stretched over 12 x 5 cells.
  for (const auto& [width, height, colors] : {std::tuple{640, 200, 2}, std::tuple{64, 30, 16}}) {
    Framebuffer picture = Sampler(width, height, colors);
    picture.SetBackgroundColor(1);
    // The asserts below show what the numbers must become: image id 7, 12 columns and 5 rows.
    const std::string stream = KittyImage(EncodePng(picture), 7, 12, 5);
    // Commands ESC _ G control ; payload ESC \, the data in chunks, m=1 on all but the last.
    std::string data;
    std::map<std::string, std::string> first;
    std::size_t at = 0;
    int chunks = 0;
    bool last = false;
    while (at < stream.size()) {
      // Each command must begin exactly where the previous one ended, so no bytes may lie between
      // chunks.
      ASSERT_EQ(stream.compare(at, 3, "\x1b_G"), 0) << at;
      const std::size_t end = stream.find("\x1b\\", at);
      ASSERT_NE(end, std::string::npos);
      const std::string_view command(stream.data() + at + 3, end - at - 3);
      const std::size_t semicolon = command.find(';');
      const auto parameters = KittyParameters(command.substr(0, semicolon));
      // Without a ';', semicolon is npos, npos + 1 wraps to 0, and the whole command is taken as
      // the payload.
      const std::string_view payload = command.substr(semicolon + 1);
      EXPECT_LE(payload.size(), 4096u);
      // Only the first command is checked for the image parameters; the later ones are checked
      // just for their size and m.
      if (chunks++ == 0) first = parameters;
      ASSERT_FALSE(last) << "a chunk after the last";
      // at() throws when a chunk has no m, which fails the test.
      last = parameters.at("m") == "0";
      data += payload;
      at = end + 2;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(first["a"], "T");
    EXPECT_EQ(first["f"], "100");
    EXPECT_EQ(first["i"], "7");
    EXPECT_EQ(first["c"], "12");
    EXPECT_EQ(first["r"], "5");
    // The payloads are joined and decoded as one base64 text, then compared pixel by pixel with
    // the picture.
    EXPECT_EQ(PixelsDifferingFromPng(picture, FromBase64(data)), 0);
  }
  // Deletion names the same id with d=I, and q=2 keeps the terminal from replying.
  EXPECT_EQ(KittyDelete(7), "\x1b_Ga=d,d=I,i=7,q=2\x1b\\");
}

TEST(ImageProtocols, ItermStreamDecodesToThePicture) {
  Framebuffer picture = Sampler(720, 348, 2);
  const std::string png = EncodePng(picture);
  const std::string stream = ItermImage(png, 40, 15);
  // The header gives the PNG's byte count before the base64 text, and preserveAspectRatio=0 lets
  // the image fill the 40 x 15 cells.
  const std::string head = "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
                           ";width=40;height=15;preserveAspectRatio=0:";
  ASSERT_EQ(stream.substr(0, head.size()), head);
  // The sequence ends with BEL, so the base64 text is everything between the header and the last
  // byte.
  ASSERT_EQ(stream.back(), '\a');
  EXPECT_EQ(PixelsDifferingFromPng(picture, FromBase64(std::string_view(stream).substr(
                                                head.size(), stream.size() - head.size() - 1))),
            0);
}

TEST(ImageProtocols, Base64OfEveryLengthModuloThree) {
  EXPECT_EQ(Base64(""), "");
  // One leftover byte gives two '=' and two leftover bytes give one.
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  // The explicit length keeps the embedded NUL, and the bytes above 0x7F check that the encoder
  // does not treat char as signed.
  EXPECT_EQ(Base64(std::string_view("\xff\xfe\x00\x80", 4)), "//4AgA==");
}

// The cells a terminal shows for some output.
class VirtualTerminal {
 public:
  // UTF-8 input is switched on so that block characters decode into single cells.
  VirtualTerminal(int rows, int columns) : terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_reset(screen_, 1);
  }
  ~VirtualTerminal() { vterm_free(terminal_); }
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(terminal_, bytes.data(), bytes.size()); }

  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    // Both colours are turned into RGB, so cells can be compared with Rgb values whether the
    // output used direct or indexed colours.
    vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
    vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
    return cell;
  }

  // The colour the terminal shows for `color` written in `colors`.
  Rgb Shown(Rgb color, CellColors colors) const {
    // In true colour the terminal shows the exact value. Otherwise it shows the renderer's nearest
    // 256-colour entry as libvterm's own palette renders it, so the tests expect what is actually
    // displayed.
    if (colors == CellColors::kTrueColor) return color;
    VTermColor indexed;
    vterm_color_indexed(&indexed, static_cast<std::uint8_t>(NearestPalette256(color)));
    vterm_screen_convert_color_to_rgb(screen_, &indexed);
    return {indexed.rgb.red, indexed.rgb.green, indexed.rgb.blue};
  }

  // The cell is an upper half block with `color` in its top or bottom half.
  bool Shows(int row, int column, Rgb color) const {
    const VTermScreenCell cell = Cell(row, column);
    const auto is = [&](const VTermColor& c) {
      return c.rgb.red == color.red && c.rgb.green == color.green && c.rgb.blue == color.blue;
    };
    // 0x2580 is the upper half block: the foreground colours the top half and the background the
    // bottom half, so either one may carry the colour.
    return cell.chars[0] == 0x2580 && (is(cell.fg) || is(cell.bg));
  }

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
};

TEST(HalfBlockRenderer, KeepsOnePixelLinesVisible) {
  // A 640 x 480 screen shown on 80 x 24 cells: 8 x 10 pixels per half cell at best.
  Framebuffer picture(640, 480, 16);
  picture.SetBackgroundColor(1);
  // A one-pixel horizontal line in colour 15 at y = 201 and a one-pixel vertical line in colour 14
  // at x = 333.
  for (int x = 0; x < 640; ++x) picture.SetPixel(x, 201, 15);
  for (int y = 0; y < 480; ++y) picture.SetPixel(333, y, 14);

  for (const CellColors colors : {CellColors::kTrueColor, CellColors::kPalette256}) {
    VirtualTerminal terminal(24, 80);
    terminal.Feed(HalfBlockScreen(PictureOf(picture), 80, 24, 0.5, colors));
    // The expected colours go through Shown, so palette rounding in 256-colour mode does not fail
    // the comparison.
    const Rgb white = terminal.Shown(Rgb{0xFF, 0xFF, 0xFF}, colors);
    const Rgb yellow = terminal.Shown(Rgb{0xFF, 0xFF, 0x55}, colors);

    // The picture is 64 cells wide (4:3 in 48 half rows), from column 9.
    int lineRows = 0;
    // Columns 8 to 71 are the 64 picture columns: 640 x 480 is 4:3, 48 half rows give a width of
    // 64, and (80 - 64) / 2 = 8.
    for (int row = 0; row < 24; ++row) {
      int lit = 0;
      for (int column = 8; column < 72; ++column) lit += terminal.Shows(row, column, white) ? 1 : 0;
      // Lines the vertical one crosses count at 63 of 64 cells; for the vertical line, 23 of 24
      // rows below.
      if (lit >= 63) ++lineRows;  // one cell is taken by the crossing vertical line
    }
    // Exactly one row: the line must not vanish when ten pixel rows fold into a half cell, nor
    // spread over two rows.
    EXPECT_EQ(lineRows, 1);
    int lineColumns = 0;
    for (int column = 0; column < 80; ++column) {
      int lit = 0;
      for (int row = 0; row < 24; ++row) lit += terminal.Shows(row, column, yellow) ? 1 : 0;
      if (lit >= 23) ++lineColumns;
    }
    EXPECT_EQ(lineColumns, 1);
  }
}

TEST(PresenterPicture, ScalingKeepsTheCommonestLitColour) {
  const std::vector<Rgb> palette(StandardPalette().begin(), StandardPalette().end());
  // Left block: one pixel of 2; right block: two of 3.
  const IndexedPicture picture{4, 2, {0, 0, 3, 0, 2, 0, 3, 0}, palette};
  const IndexedPicture half = ScaleKeepingLitPixels(picture, 2, 1);
  EXPECT_EQ(half.pixels, (std::vector<std::uint8_t>{2, 3}));
}

TEST(PresenterPicture, FitsTheScreenShape) {
  // Half cells of an 80 x 24 terminal with cells twice as high as wide are square.
  EXPECT_EQ(FitDisplayAspect(80, 48, 1.0, kScreenDisplayAspect).width, 64);
  EXPECT_EQ(FitDisplayAspect(80, 48, 1.0, kScreenDisplayAspect).height, 48);
  // A wide area is limited by its height: 50 * 4 / 3 = 66.7, which rounds to 67.
  EXPECT_EQ(FitDisplayAspect(200, 50, 1.0, kScreenDisplayAspect).width, 67);
  // A tall area is limited by its width: 40 * 3 / 4 = 30.
  EXPECT_EQ(FitDisplayAspect(40, 100, 1.0, kScreenDisplayAspect).height, 30);
}

// Builds the environment from the variables a case names; TERM defaults to "xterm", so the other
// fields alone decide.
PresenterEnvironment Environment(std::string display, std::string wayland,
                                 std::string presenter = "", std::string termProgram = "",
                                 std::string lcTerminal = "", std::string term = "xterm") {
  PresenterEnvironment environment;
  environment.display = std::move(display);
  environment.waylandDisplay = std::move(wayland);
  environment.presenter = std::move(presenter);
  environment.termProgram = std::move(termProgram);
  environment.lcTerminal = std::move(lcTerminal);
  environment.term = std::move(term);
  return environment;
}

TEST(PresenterChoice, FollowsTerminalDisplayAndLibraries) {
  const PresenterLibraries both{true, true};
  const PresenterLibraries windowOnly{false, true};
  const PresenterLibraries sixelOnly{true, false};
  const PresenterLibraries none{false, false};
  // The numbers are the terminal's device attributes after its class; 4 among them marks sixel
  // support, and the flag tells whether a kitty graphics query was answered.
  const TerminalReplies sixelTerminal{{62, 4, 22}, false};
  const TerminalReplies plainTerminal{{1, 2}, false};
  const TerminalReplies kittyTerminal{{62, 22}, true};
  const TerminalReplies kittyAndSixel{{62, 4, 22}, true};
  struct Case {
    PresenterEnvironment environment;
    TerminalReplies replies;
    PresenterLibraries libraries;
    PresenterKind expected;
  };
  // When KORVAL_PRESENTER is empty, the order the cases show is: kitty, then iTerm2 by
  // TERM_PROGRAM or LC_TERMINAL, then sixel when its library is present, then a window when
  // DISPLAY or WAYLAND_DISPLAY is set and its library is present, else cells. Kitty and iTerm2
  // need neither library, as the cases with none show.
  const Case cases[] = {
      {Environment("", ""), sixelTerminal, both, PresenterKind::kSixel},
      {Environment(":0", ""), sixelTerminal, both, PresenterKind::kSixel},
      {Environment(":0", ""), sixelTerminal, windowOnly, PresenterKind::kWindow},
      {Environment(":0", ""), plainTerminal, both, PresenterKind::kWindow},
      {Environment("", "wayland-0"), plainTerminal, both, PresenterKind::kWindow},
      {Environment("", ""), plainTerminal, both, PresenterKind::kCells},
      {Environment("", ""), {}, both, PresenterKind::kCells},
      {Environment(":0", ""), plainTerminal, sixelOnly, PresenterKind::kCells},
      {Environment("", ""), sixelTerminal, none, PresenterKind::kCells},
      {Environment("", ""), {{64, 1, 2, 6, 9, 15, 18, 21, 22}, false}, both, PresenterKind::kCells},
      // The first number is the device class, not a feature.
      {Environment("", ""), {{4, 6}, false}, both, PresenterKind::kCells},
      // The terminal's own images come first, kitty's before iTerm2's before sixels.
      {Environment(":0", ""), kittyTerminal, both, PresenterKind::kKitty},
      {Environment("", ""), kittyAndSixel, both, PresenterKind::kKitty},
      {Environment("", "", "", "WezTerm"), kittyAndSixel, both, PresenterKind::kKitty},
      {Environment(":0", "", "", "iTerm.app"), sixelTerminal, both, PresenterKind::kIterm},
      {Environment("", "", "", "", "iTerm2"), plainTerminal, none, PresenterKind::kIterm},
      {Environment("", "", "", "mintty"), plainTerminal, none, PresenterKind::kIterm},
      {Environment("", "", "", "Apple_Terminal"), plainTerminal, none, PresenterKind::kCells},
      // tmux and screen pass no images on, whatever the terminal around them is.
      {Environment("", "", "", "", "iTerm2", "tmux-256color"), plainTerminal, none,
       PresenterKind::kCells},
      {Environment("", "", "", "", "iTerm2", "screen.xterm-256color"), sixelTerminal, both,
       PresenterKind::kSixel},
      // KORVAL_PRESENTER forces one, in any case; what the build lacks gives the cell picture.
      {Environment(":0", "", "blocks"), kittyAndSixel, both, PresenterKind::kHalfBlocks},
      {Environment("", "", "Kitty"), plainTerminal, none, PresenterKind::kKitty},
      {Environment("", "", "iterm"), plainTerminal, none, PresenterKind::kIterm},
      {Environment("", "", "CELLS"), kittyAndSixel, both, PresenterKind::kCells},
      {Environment("", "", "sixel"), plainTerminal, both, PresenterKind::kSixel},
      {Environment("", "", "sixel"), sixelTerminal, windowOnly, PresenterKind::kCells},
      {Environment("", "", "window"), sixelTerminal, both, PresenterKind::kWindow},
      {Environment(":0", "", "window"), plainTerminal, sixelOnly, PresenterKind::kCells},
  };
  for (const Case& c : cases) {
    const PresenterEnvironment& e = c.environment;
    SCOPED_TRACE(testing::Message()
                 << "DISPLAY=" << e.display << " WAYLAND_DISPLAY=" << e.waylandDisplay
                 << " KORVAL_PRESENTER=" << e.presenter << " TERM_PROGRAM=" << e.termProgram
                 << " LC_TERMINAL=" << e.lcTerminal << " TERM=" << e.term << " attributes "
                 << testing::PrintToString(c.replies.deviceAttributes) << " kitty "
                 << c.replies.kittyGraphics);
    // A forced presenter wins even over a missing display ("window" with no DISPLAY gives a
    // window); only a missing library turns it into cells.
    EXPECT_EQ(ChoosePresenter(c.environment, c.replies, c.libraries), c.expected);
  }
  // Only "x11" and "wayland" count as desktop drivers here; "offscreen", "dummy" and an empty name
  // do not.
  EXPECT_TRUE(IsDesktopVideoDriver("x11"));
  EXPECT_TRUE(IsDesktopVideoDriver("wayland"));
  EXPECT_FALSE(IsDesktopVideoDriver("offscreen"));
  EXPECT_FALSE(IsDesktopVideoDriver("dummy"));
  EXPECT_FALSE(IsDesktopVideoDriver(""));
  PresenterEnvironment colors;
  colors.colorTerm = "truecolor";
  // COLORTERM "truecolor" or "24bit" selects direct colour; any other value, empty included, gives
  // the 256-colour palette.
  EXPECT_EQ(ChooseCellColors(colors), CellColors::kTrueColor);
  colors.colorTerm = "24bit";
  EXPECT_EQ(ChooseCellColors(colors), CellColors::kTrueColor);
  colors.colorTerm = "";
  EXPECT_EQ(ChooseCellColors(colors), CellColors::kPalette256);
}

TEST(PresenterSetting, NamesEveryPresenterAndRefusesOthers) {
  // An empty setting forces nothing yet counts as known, so an unset variable is accepted.
  EXPECT_FALSE(PresenterForSetting("").forced.has_value());
  EXPECT_TRUE(PresenterForSetting("").known);
  // Every entry of kPresenterNames must map back to its own kind.
  for (const NamedPresenter& named : kPresenterNames) {
    EXPECT_EQ(PresenterForSetting(named.name).forced, named.kind) << named.name;
  }
  EXPECT_EQ(PresenterForSetting("BLOCKS").forced, PresenterKind::kHalfBlocks);
  // Matching ignores only case: a plural, a prefix, a leading space and LC_TERMINAL's "iTerm2" are
  // refused.
  for (const char* unknown : {"sixels", "half", " cells", "iTerm2"}) {
    EXPECT_FALSE(PresenterForSetting(unknown).known) << unknown;
  }
  EXPECT_EQ(PresenterNameList(), "sixel, kitty, iterm, window, cells or blocks");
  // The kitty query is refused on the linux console's TERM and allowed on xterm-kitty's.
  EXPECT_FALSE(MayAskKittyGraphics(Environment("", "", "", "", "", "linux")));
  EXPECT_TRUE(MayAskKittyGraphics(Environment("", "", "", "", "", "xterm-kitty")));
}

// The whole way from a picture to the key that ends it, on a terminal over pipes that answers
// as recorded.
TEST(PresentPicture, EachWayShowsThePictureAndLeavesTheTerminalCleared) {
  Framebuffer picture = Sampler(64, 30, 16);
  // The circle mark gives the cell picture its U+25CF character, which the cells cases look for.
  picture.record().marks.push_back({20, 10, 2, 2, Marker::kCircle, 15});
  // The kitty reply answers the graphics query for id 31 and then gives device attributes; the
  // plain reply offers neither kitty nor sixel.
  constexpr std::string_view kKittyReply = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
  constexpr std::string_view kPlainReply = "\x1b[?64;1;2;6;22c";
  struct Case {
    const char* what;
    std::string presenter;
    std::string termProgram;
    std::string_view reply;
    std::string shown;  // in what the terminal is sent
  };
  const Case cases[] = {
      {"kitty, asked", "", "", kKittyReply, "\x1b_Ga=T,f=100,t=d,i=4057,"},
      {"iTerm2, by its name", "", "iTerm.app", kPlainReply, "\x1b]1337;File=inline=1;"},
      {"cells, in a terminal without images", "", "", kPlainReply, "\u25CF"},
      {"cells, forced", "cells", "", "", "\u25CF"},
      {"blocks, forced", "blocks", "", "", "\u2580"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PipeTerminal pipe;
    // The recorded reply is typed first, then 'q' as the key that ends the picture, which
    // PresentPicture returns.
    pipe.Type(std::string(c.reply) + "q");
    PresenterEnvironment environment;
    environment.term = "xterm-256color";
    environment.presenter = c.presenter;
    environment.termProgram = c.termProgram;
    // With neither library, sixel and a window cannot be chosen, so the cases cover kitty, iTerm2,
    // cells and blocks.
    EXPECT_EQ(PresentPicture(pipe.terminal(), picture, environment, {false, false}), 'q');
    const std::string sent = pipe.Displayed();
    // The terminal is asked only when the choice is its own.
    EXPECT_EQ(sent.find("\x1b[c") != std::string::npos, c.presenter.empty());
    EXPECT_NE(sent.find(c.shown), std::string::npos);
    // A kitty image is deleted when the key comes; then the terminal is cleared.
    const std::string end = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
    // 4057 is the id the kitty case's image command carries, so its deletion must come just before
    // the clearing.
    const std::string kittyEnd = KittyDelete(4057) + end;
    EXPECT_TRUE(sent.ends_with(c.reply == kKittyReply ? kittyEnd : end));
    // Only the kitty case may end with a deletion.
    EXPECT_EQ(sent.ends_with(kittyEnd), c.reply == kKittyReply);
  }
}

}  // namespace
}  // namespace korval
