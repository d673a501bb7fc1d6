// Text in the 4 x 6 dot-matrix font, and window frames with header bars.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "plot/plot_kernel.h"
#include "ui/characters.h"
#include "ui/failures.h"

namespace korval {
namespace {

// Inside text this character starts a symbol command (ESC d or ESC d @ s) instead of a glyph.
constexpr char kEscape = 27;
// Pixel rows a header bar takes from the top of the window; the window's rectangle is moved down
// by this much while the bar is shown.
constexpr int kHeaderBarRows = 10;

// The six rows of a glyph (top first) as 4-bit values, bit 3 the leftmost dot: row 0 is the
// low nibble of the third byte, row 1 its high nibble, then the second byte, then the first.
std::array<int, 6> GlyphRows(const std::array<std::uint8_t, kFontFileBytes>& font, char32_t ch) {
  // Three bytes per glyph, starting at the space, so 'A' (65) starts at byte 99; callers pass only
  // 32 to 126.
  const std::size_t at = 3 * static_cast<std::size_t>(ch - 32);
  std::array<int, 6> rows{};
  for (std::size_t r = 0; r < 6; ++r) {
    // Rows 0 and 1 come from byte at + 2, rows 2 and 3 from at + 1, rows 4 and 5 from at.
    const int byte = font[at + 2 - r / 2];
    rows[r] = r % 2 == 0 ? byte & 0x0F : byte >> 4;
  }
  return rows;
}

// A non-digit gives 0, which DrawFontSymbol treats as no symbol but still advances past.
int DigitValue(char32_t ch) {
  return ch >= U'0' && ch <= U'9' ? static_cast<int>(ch - U'0') : 0;
}

// The first kMaxHeaderLength characters of UTF-8 text.
std::vector<char32_t> TextCharacters(std::string_view text) {
  std::vector<char32_t> characters;
  ForEachCharacter(text, [&](char32_t ch) {
    // Later characters are dropped, so DrawWindowFrame's width test counts exactly the characters
    // that are drawn.
    if (characters.size() < kMaxHeaderLength) characters.push_back(ch);
  });
  return characters;
}

}  // namespace

void PlotKernel::LoadFont() {
  const std::filesystem::path path = supportFiles_.Find("4x6.fon");
  std::ifstream file(path, std::ios::binary);
  // Without the file only a kit error is raised and the glyphs loaded before are kept; a file that
  // is too short throws instead.
  if (!file) {
    RaiseKitError(Procedure::kInitGraphic, KitError::kFontFileMissing);
    return;
  }
  std::array<std::uint8_t, kFontFileBytes> glyphs{};
  file.read(reinterpret_cast<char*>(glyphs.data()), static_cast<std::streamsize>(glyphs.size()));
  if (file.gcount() != static_cast<std::streamsize>(glyphs.size())) {
    throw RunTimeFailure(kReadFailure, path.string());
  }
  state_.fontGlyphs = glyphs;
}

void PlotKernel::DrawFontChar(int& x, int y, int scale, char32_t ch) {
  // A negative or oversized scale wraps into 0 to 255; at 0 nothing is drawn and x does not move.
  scale &= 255;
  if (ch >= 32 && ch <= 126) {
    const std::array<int, 6> rows = GlyphRows(state_.fontGlyphs, ch);
    for (int r = 0; r < 6; ++r) {
      for (int k = 0; k < 4; ++k) {
        if ((rows[static_cast<std::size_t>(r)] & (8 >> k)) == 0) continue;
        int left = x + scale * k;
        int right = left + scale - 1;
        // Dot row r spans scale rows from y + 1 + scale * (r - 2), so at scale 1 and y = 100 the
        // glyph covers rows 99 to 104.
        int top = y + 1 + scale * (r - 2);
        int bottom = top + scale - 1;
        if (state_.clippingOn) {
          // Window columns are byte columns, so the window's pixel span is 8 * windowX1 to 8 *
          // windowX2 + 7.
          left = std::max(left, 8 * state_.windowX1);
          right = std::min(right, 8 * state_.windowX2 + 7);
          top = std::max(top, static_cast<int>(state_.windowY1));
          bottom = std::min(bottom, static_cast<int>(state_.windowY2));
        }
        for (int py = top; py <= bottom; ++py) {
          for (int px = left; px <= right; ++px) PlotPixel(px, py);
        }
      }
    }
  }
  // Four dots and a two-dot gap per character, applied even for characters outside 32 to 126,
  // which draw nothing.
  x += 6 * scale;
}

void PlotKernel::DrawFontSymbol(int& x, int y, int scale, int symbol, int size) {
  switch (symbol) {
    case 1:
      DrawPlusSymbol(x + size, y + scale, size);
      break;
    case 2:
      DrawCrossSymbol(x + size, y + scale, size);
      break;
    case 3:
      DrawScreenRect(x, y + 2 * size - 1, x + 2 * size, y - 1, false);
      break;
    case 4:
      DrawScreenRect(x, y + 2 * size - 1, x + 2 * size, y - 1, true);
      break;
    case 5:
      DrawDiamondSymbol(x + static_cast<int>(1.5 * size), y + size - 1, size + 1);
      x += size;
      break;
    case 6:
      DrawYSymbol(x + size, y + size - 1, size);
      break;
    case 7:
      DrawStarSymbol(x + 2 * size, y + size - 1, size);
      x += 2 * size;
      break;
    case 8:
      DrawChordCircle(x + size, y + size / 2, size + 1);
      break;
    default:
      break;
  }
  // Every symbol, even an unknown one, advances 3 * size; symbols 5 and 7 add their extra width
  // above.
  x += 3 * size;
}

void PlotKernel::DrawFontText(int x, int y, int scale, std::string_view text) {
  DrawNotedText(x, y, scale, text, TextRole::kText, TextAnchor::kStart);
}

void PlotKernel::DrawNotedText(int x, int y, int scale, std::string_view text, TextRole role,
                               TextAnchor anchor) {
  scale &= 255;
  const std::vector<char32_t> characters = TextCharacters(text);
  const SwitchScope screenCoordinates(state_.screenCoordinates, true);
  const LineStyleScope solid(*this, kSolidLine);
  // The text is noted without its symbols, whose strokes are not noted either.
  const LineRoleScope symbolStrokes(*this, std::nullopt);
  std::string noted;
  const int left = x;
  int right = x;  // just past the last glyph
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] != kEscape) {
      DrawFontChar(x, y, scale, characters[i]);
      noted += EncodeUtf8(characters[i]);
      // The end of the last glyph's four dots: at scale 1, starting at x = 10, one glyph leaves x
      // = 16 and right = 14.
      right = x - 2 * scale;
      continue;
    }
    // ESC d, or ESC d @ s: symbol d at the text's scale, or at size s.
    if (i + 1 >= characters.size()) break;
    const int symbol = DigitValue(characters[++i]);
    int size = scale;
    // Only when both '@' and the size character follow; otherwise the '@' is drawn as an ordinary
    // glyph next.
    if (i + 2 < characters.size() && characters[i + 1] == U'@') {
      size = DigitValue(characters[i + 2]);
      i += 2;
    }
    DrawFontSymbol(x, y, scale, symbol, size);
  }
  // A glyph covers rows y - 2 * scale + 1 to y + 4 * scale.
  if (!noted.empty() && scale > 0) {
    NoteText(std::move(noted), {}, left, y + 1 - 2 * scale, right - left, 6 * scale, role, anchor);
  }
}

void PlotKernel::EnableWindowHeaders() {
  state_.headersOn = true;
}

void PlotKernel::DrawWindowFrame() {
  PlotState& s = state_;
  if (s.currentWindow == 0) return;  // before the first InitGraphic no window is selected
  const SwitchScope screenCoordinates(s.screenCoordinates, true);
  const SwitchScope clipping(s.clippingOn, false);
  const int px1 = 8 * s.windowX1;
  const int px2 = 8 * s.windowX2 + 7;
  WindowRecord& w = s.Window(s.currentWindow);
  const LineRoleScope frame(*this, LineRole::kFrame);
  const int n = static_cast<int>(TextCharacters(w.headerText).size());
  // A bar needs headers enabled, a non-empty header, a window taller than the bar and a header at
  // least 4 pixels narrower than the window.
  if (s.headersOn && n > 0 && w.y2 - w.y1 > kHeaderBarRows && 6 * n < std::abs(px2 - px1) - 4) {
    // The window is still shrunk by the previous bar; without this step each redraw would take
    // another 10 rows.
    if (w.headerDrawn) {
      // Give the window its bar rows back before taking them again.
      SetWindowRect(s.currentWindow, s.windowX1, s.windowY1 - kHeaderBarRows, s.windowX2,
                    s.windowY2);
      UseWindow(s.currentWindow);
    }
    const int barTop = s.windowY1;
    const int barBottom = s.windowY1 + kHeaderBarRows - 1;
    SetWindowRect(s.currentWindow, s.windowX1, s.windowY1 + kHeaderBarRows, s.windowX2, s.windowY2);
    UseWindow(s.currentWindow);
    {
      const LineRoleScope bar(*this, std::nullopt);  // noted whole
      for (int row = barTop; row <= barBottom; ++row) DrawDeviceSpan(px1, px2, row);
      device_.Record().bars.push_back(
          {px1, barTop, px2, barBottom, static_cast<std::uint8_t>(device_.DeviceGetColor())});
    }
    const int color = s.drawColor;
    // The header is drawn in 0 when the draw colour is the device's highest, otherwise in 15; both
    // frames are then drawn in 15 and the caller's colour is restored.
    SetDrawColor(color == device_.DeviceMaxColor() ? 0 : 15);
    DrawNotedText(px1 + 2 + (px2 - px1 - 6 * n) / 2, barTop + 3, 1, w.headerText, TextRole::kTitle,
                  TextAnchor::kCentre);
    SetDrawColor(15);
    DrawRect(px1, barTop, px2, barBottom);
    DrawRect(px1, s.windowY1, px2, s.windowY2);
    SetDrawColor(color);
    w.headerDrawn = true;
  } else {
    // Without a bar the window's rectangle is left as it stands, and a later bar will not try to
    // give rows back.
    w.headerDrawn = false;
    DrawRect(px1, s.windowY1, px2, s.windowY2);
  }
}

}  // namespace korval
