#pragma once
// Where a window goes: the size asked for, shrunk (keeping its shape) to fit the display's
// usable area with the window's frame, and centred in that area.

namespace app {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Space the window manager's frame takes around the drawable area.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The drawable area of a window of `width` x `height` placed inside `usable`: never larger
// than asked, never smaller than 1 pixel, the ratio of width to height kept.
ScreenRect FitWindow(int width, int height, const ScreenRect& usable, const FrameBorders& borders);

}  // namespace app
