#pragma once

#include <optional>
#include <string>

#include "platform/framebuffer.h"

namespace korval {

// The picture as an SVG drawing made from its record (Framebuffer::record), not its pixels, in
// the screen's own coordinates (the viewBox is the screen in pixels, a pixel's centre at its
// number + 0.5), shown at the screen's 4:3 shape: the background and header bars as rectangles,
// every line as a line (the points of a polyline joined in one polyline, a patterned line
// dashed), point symbols as ellipses and paths, texts as text in a monospace font stretched to
// the width the picture's font gives them, exponents raised. Colours are the picture's palette.
// Each element's class says what it is: frame, axis, tick, arrow, zero-line, curve, stick,
// line, marker, bar, title, label, exponent, text, console.
std::string SvgOf(const Framebuffer& picture);

// Writes SvgOf(picture) to `path` as data files are saved (a new file beside it that then takes
// its place). Returns why it could not, as "cannot write PATH: REASON"; nothing when written.
std::optional<std::string> WriteSvg(const Framebuffer& picture, const std::string& path);

}  // namespace korval
