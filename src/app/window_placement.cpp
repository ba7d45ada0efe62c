/*
 * Scales the size by one factor for both sides, then centres it in what the frame's borders leave
 * of the usable area.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <cmath>

namespace app {

ScreenRect FitWindow(int width, int height, const ScreenRect& usable, const FrameBorders& borders) {
  const int roomW = std::max(1, usable.w - borders.left - borders.right);
  const int roomH = std::max(1, usable.h - borders.top - borders.bottom);
  // 1600x900 in a room of 800x600: min(1, 0.5, 0.67) = 0.5 gives 800x450, 75 below the room's top.
  const double scale = std::min({1.0, static_cast<double>(roomW) / width, static_cast<double>(roomH) / height});
  ScreenRect r;
  r.w = std::max(1, static_cast<int>(std::floor(width * scale)));
  r.h = std::max(1, static_cast<int>(std::floor(height * scale)));
  r.x = usable.x + borders.left + (roomW - r.w) / 2;
  r.y = usable.y + borders.top + (roomH - r.h) / 2;
  return r;
}

}  // namespace app
