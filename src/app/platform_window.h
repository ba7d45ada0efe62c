#pragma once
// The SDL side of the game: the window with its GL context (or a hidden one on SDL's offscreen
// driver, which needs no X server), and the events that become the world's input and its
// application notifications (close, focus, minimise).
#include <memory>
#include <string>
#include <vector>

#include "app/gl_context.h"
#include "app/input_replay.h"
#include "engine/math.h"

struct SDL_Window;
union SDL_Event;

namespace eng {
class World;
}

namespace app {

struct WindowConfig {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool offscreen = false;  // SDL's offscreen driver: no window shown, no display needed
  // Multisampling; retried without when the driver refuses. -1: 4 on a graphics card, none on a
  // software rasteriser, where it would cost more than the rest of the frame.
  int samples = -1;
  std::string title = "Rover";
};

class PlatformWindow {
 public:
  PlatformWindow() = default;
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  bool Open(const WindowConfig& config, std::string* error);
  GlContext& gl() { return *gl_; }
  // Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // The display's refresh rate, 60 when unknown.
  int refreshRate() const;
  bool minimized() const { return minimized_; }
  // Makes the world's screen the drawable's size.
  void ApplySize(eng::World& world);

  struct Events {
    bool quit = false;                // the window was closed
    std::vector<ReplayEvent> record;  // what a recording of this session writes
  };
  // Feeds every pending event to the world; `now` is seconds since the start, for the record.
  // Without `feedInput` (while a replay plays its recorded frames) only closing and resizing
  // the window count.
  Events Pump(eng::World& world, double now, bool feedInput = true);

 private:
  bool CreateWindowAndContext(const WindowConfig& config, unsigned flags, int samples, std::string* error);
  // Shrinks the window, keeping its shape, into the display's usable area with its frame.
  void FitToDisplay(const WindowConfig& config);
  void Handle(const SDL_Event& e, eng::World& world, double now, Events& out);
  eng::vec2 ToPixels(float windowX, float windowY) const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GlContext> gl_;
  bool videoStarted_ = false;
  bool minimized_ = false;
  int width_ = 0, height_ = 0;
  std::vector<long long> fingers_;  // touches down, in order
  long long primaryFinger_ = -1;   // the touch that drives the primary pointer
};

}  // namespace app
