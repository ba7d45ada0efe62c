/*
 * Opens an SDL window with its GL context and turns SDL's events into calls on the world and its
 * input. Open must succeed before the window is pumped. Pump then drains the event queue, and
 * Handle feeds each event on and, for those a replay needs, adds a record to the result. Pointer
 * positions are in drawable pixels with y going up, scaled by width_ and height_, which Open and
 * ApplySize refresh.
 */
#include "app/platform_window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/gl_api.h"
// SDL after the GL header, so that no other GL header comes first.
#include <SDL.h>

#include "app/browser_page.h"
#include "app/window_placement.h"
#include "engine/world.h"

namespace app {

namespace {
// Empty for a key SDL has no name for, which the callers skip. The cast to unsigned char is needed
// because tolower is undefined for negative values.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
}  // namespace

// The context goes before its window, and the window before the video subsystem. The subsystem is
// left only if Open started it.
PlatformWindow::~PlatformWindow() {
  gl_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlatformWindow::Open(const WindowConfig& config, std::string* error) {
  // Must come before the video starts, which is when SDL picks its driver; the override priority
  // also beats a driver set in the environment.
  if (config.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches come as touches; no copies of them as mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const std::string noVideo = "cannot start SDL's video (no display? --headless draws without one)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = noVideo + ": " + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees would
  // play on until it is killed.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!config.offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    *error = noVideo + ": SDL found only its " + driver + " driver, which shows no window";
    return false;
  }
  // Hidden until the context is settled: a software rasteriser makes the window again without
  // multisampling, and a player should not see a first one flash by.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!config.offscreen) flags |= SDL_WINDOW_RESIZABLE | (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifdef __EMSCRIPTEN__
  // A page's canvas keeps its first context's settings, so the choice comes before it is made.
  const int wanted = config.samples < 0 ? (BrowserDrawsInSoftware() ? 0 : 4) : config.samples;
#else
  // A negative sample count leaves the choice to this code; zero or more is taken as asked.
  const int wanted = config.samples < 0 ? 4 : config.samples;
#endif
  if (!CreateWindowAndContext(config, flags, wanted, error)) return false;
  // Whether the renderer is software is known only once a context exists, so the window is made
  // first and replaced if need be. A sample count the config sets itself is kept even then.
  if (config.samples < 0 && wanted > 0 && gl_->IsSoftware()) {
    gl_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (!CreateWindowAndContext(config, flags, 0, error)) return false;
  }
  if (!config.offscreen) {
    SDL_ShowWindow(window_);
#ifndef __EMSCRIPTEN__
    // In the browser the page sizes the canvas.
    if (!config.fullscreen) FitToDisplay(config);
#endif
  }
  // A first try may have left its message here although the second one succeeded.
  error->clear();
  // On a high-density display the drawable has more pixels than the window has units, so
  // config.width can't stand in for it.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  return true;
}

void PlatformWindow::FitToDisplay(const WindowConfig& config) {
  SDL_Rect usable;
  // With no usable bounds to fit into, the window keeps the size and place it was created with.
  if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) != 0) return;
  FrameBorders b;
  // Borders that can't be measured count as none.
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
  const ScreenRect r = FitWindow(config.width, config.height, {usable.x, usable.y, usable.w, usable.h}, b);
  SDL_SetWindowSize(window_, r.w, r.h);
  SDL_SetWindowPosition(window_, r.x, r.y);
}

// Tries the wanted multisampling, then none. On success both window_ and gl_ are set; on failure
// both are null, so the destructor has nothing left to destroy twice.
bool PlatformWindow::CreateWindowAndContext(const WindowConfig& config, unsigned flags, int wanted, std::string* error) {
  for (int samples : {wanted, 0}) {
    // The attributes must be set before the window is made, since SDL uses them when it creates a
    // GL window.
    GlContext::SetAttributes(samples);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!window_) continue;
    gl_ = std::make_unique<GlContext>();
    if (gl_->Create(window_, error)) break;
    gl_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    // A message from creating the context is kept; SDL's own error is used only when there is
    // none.
    if (error->empty()) *error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

int PlatformWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // SDL reports a rate of 0 when it doesn't know it, which falls through to 60, as does a failed
  // query.
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void PlatformWindow::ApplySize(eng::World& world) {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  world.input().SetScreenSize(width_, height_);
  world.input().SetTouchSupported(SDL_GetNumTouchDevices() > 0);
}

// Scales window units to drawable pixels and turns y to go up: in an 800 x 600 window with a 1600
// x 1200 drawable, (100, 50) becomes (200, 1100).
eng::vec2 PlatformWindow::ToPixels(float windowX, float windowY) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const float sx = static_cast<float>(width_) / static_cast<float>(std::max(w, 1));
  const float sy = static_cast<float>(height_) / static_cast<float>(std::max(h, 1));
  // A drag that leaves the window holds at its edge, so that a record of it plays back the same.
  return {std::clamp(windowX * sx, 0.0f, static_cast<float>(width_)),
          std::clamp(static_cast<float>(height_) - windowY * sy, 0.0f, static_cast<float>(height_))};
}

// Without `feedInput` the queue is still drained, but only quitting and resizing take effect;
// other events are dropped and nothing is recorded.
PlatformWindow::Events PlatformWindow::Pump(eng::World& world, double now, bool feedInput) {
  Events out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (feedInput) {
      Handle(e, world, now, out);
    } else if (e.type == SDL_QUIT) {
      out.quit = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      ApplySize(world);
    }
  }
  return out;
}

void PlatformWindow::Handle(const SDL_Event& e, eng::World& world, double now, Events& out) {
  eng::Input& input = world.input();
  // Stores positions as fractions of the drawable with y going down again, so they don't depend on
  // its size: (200, 1100) in 1600 x 1200 becomes about (0.125, 0.083). Events without a position
  // pass the default, which is stored as (0, 1).
  auto record = [&](ReplayEventKind kind, eng::vec2 pixels = eng::vec2(0), std::string key = {}) {
    ReplayEvent r;
    r.time = now;
    r.kind = kind;
    // In double, so that the replay gives back the very same pixel.
    r.position = {std::clamp(static_cast<double>(pixels.x) / std::max(width_, 1), 0.0, 1.0),
                  std::clamp(1 - static_cast<double>(pixels.y) / std::max(height_, 1), 0.0, 1.0)};
    r.key = std::move(key);
    out.record.push_back(std::move(r));
  };
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ApplySize(world);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          world.NotifyFocus(false);
          record(ReplayEventKind::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world.NotifyFocus(true);
          record(ReplayEventKind::FocusGained);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag is shared with the background events below, so a window that is both
          // minimized and sent to the background pauses the world once.
          if (!minimized_) {
            minimized_ = true;
            world.NotifyPause(true);
            record(ReplayEventKind::Pause);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // A window can be maximized without having been minimized; only one that was paused
          // resumes.
          if (minimized_) {
            minimized_ = false;
            world.NotifyPause(false);
            record(ReplayEventKind::Resume);
          }
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!minimized_) {
        minimized_ = true;
        world.NotifyPause(true);
        record(ReplayEventKind::Pause);
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (minimized_) {
        minimized_ = false;
        world.NotifyPause(false);
        record(ReplayEventKind::Resume);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events made from touches are skipped, as the finger events below already carry them,
      // and only the left button counts as the pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.PointerDown(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      record(ReplayEventKind::Down, input.mousePosition());
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PointerMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      record(ReplayEventKind::Move, input.mousePosition());
      break;
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // A record's up is where the pointer last was: a release elsewhere is written as a move first.
      const eng::vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Compared before PointerUp is given the new position. The up record itself carries no
      // position of its own.
      if (p != input.mousePosition()) record(ReplayEventKind::Move, p);
      input.PointerUp(p);
      record(ReplayEventKind::Up);
      break;
    }
    case SDL_FINGERDOWN: {
      // SDL gives finger positions as fractions of the window, so they scale straight to the
      // drawable without ToPixels: (0.25, 0.25) in 1600 x 1200 is (400, 900).
      const eng::vec2 p(e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_));
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      // The first finger to land while no other is down becomes the primary one. Input gets every
      // finger, but the record follows only this one, as a single pointer.
      if (fingers_.empty()) primaryFinger_ = id;
      fingers_.push_back(id);
      // A browser's touch screen is known only from its first touch.
      input.SetTouchSupported(true);
      input.TouchDown(static_cast<int>(id), p);
      if (id == primaryFinger_) record(ReplayEventKind::Down, p);
      break;
    }
    case SDL_FINGERMOTION: {
      const eng::vec2 p(e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_));
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      input.TouchMove(static_cast<int>(id), p);
      if (id == primaryFinger_) record(ReplayEventKind::Move, p);
      break;
    }
    case SDL_FINGERUP: {
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      // Removed before the next touch, so that an empty list again means no finger is down.
      std::erase(fingers_, id);
      input.TouchUp(static_cast<int>(id));
      if (id == primaryFinger_) {
        record(ReplayEventKind::Up);
        // No remaining finger takes over: until all are lifted and a new one lands, touches reach
        // the input but not the record.
        primaryFinger_ = -1;
      }
      break;
    }
    case SDL_KEYDOWN:
      // Holding a key makes SDL repeat its down event; only the first counts as a press.
      if (e.key.repeat) break;
      if (std::string name = KeyName(e.key.keysym.sym); !name.empty()) {
        input.KeyDown(name);
        record(ReplayEventKind::Key, {}, name);
      }
      break;
    case SDL_KEYUP:
      // Releases go to the input but are not recorded, so a record holds presses alone.
      if (std::string name = KeyName(e.key.keysym.sym); !name.empty()) input.KeyUp(name);
      break;
    default:
      break;
  }
}

}  // namespace app
