#pragma once

#include <cstdlib>

namespace korval {

// Visits the points of the straight line from (x1, y1) to (x2, y2), both ends included, in
// order (Bresenham's line).
template <class Visit>
void ForEachLinePoint(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    visit(x, y);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace korval
