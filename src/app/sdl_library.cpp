/*
 * Defines the SDL functions the game calls as forwarders into a library opened at run time. One
 * list, ROVER_SDL_FUNCTIONS, is expanded three times: into indexes, into names to look up, and
 * into the function definitions themselves. Open fills a table of pointers in the list's order,
 * and a forwarder takes its own from there by index. Each forwarder first asks its gate, opens or
 * if_open, and returns the list's failure value when the gate says no. The table and the error
 * text are written only inside Open's single run and are published by the atomic state.
 */
#include "app/sdl_library.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

// Every SDL function the game calls, a line each:
// - when a call opens the library: `opens`, or `if_open` for those that end or free what an
//   earlier call made and so have nothing to do before one (SDL_Quit at the end of a headless
//   run must not load the library just to close it);
// - what the call gives when the library cannot be opened (SDL's own failure values);
// - its parameters and the arguments passed on, as SDL's header declares them (a mismatch is a
//   compile error: the definitions below redeclare SDL's).
// A new SDL call in the game is a new line here; the linker points a missing one out.
#define ROVER_SDL_FUNCTIONS(X)                                                                                      \
  X(opens, SDL_CreateWindow, nullptr, (const char* title, int x, int y, int w, int h, Uint32 flags),              \
    (title, x, y, w, h, flags))                                                                                     \
  X(opens, SDL_GL_CreateContext, nullptr, (SDL_Window * window), (window))                                         \
  X(opens, SDL_GL_GetDrawableSize, , (SDL_Window * window, int* w, int* h), (window, w, h))                        \
  X(opens, SDL_GL_SetAttribute, -1, (SDL_GLattr attr, int value), (attr, value))                                   \
  X(opens, SDL_GL_SetSwapInterval, -1, (int interval), (interval))                                                 \
  X(opens, SDL_GL_SwapWindow, , (SDL_Window * window), (window))                                                   \
  X(opens, SDL_GetCurrentDisplayMode, -1, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))          \
  X(opens, SDL_GetCurrentVideoDriver, nullptr, (void), ())                                                         \
  X(opens, SDL_GetDisplayUsableBounds, -1, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))                \
  X(opens, SDL_GetKeyName, "", (SDL_Keycode key), (key))                                                           \
  X(opens, SDL_GetNumTouchDevices, 0, (void), ())                                                                  \
  X(opens, SDL_GetPrefPath, nullptr, (const char* org, const char* app), (org, app))                               \
  X(opens, SDL_GetQueuedAudioSize, 0, (SDL_AudioDeviceID dev), (dev))                                              \
  X(opens, SDL_GetScancodeFromName, SDL_SCANCODE_UNKNOWN, (const char* name), (name))                              \
  X(opens, SDL_GetWindowBordersSize, -1, (SDL_Window * window, int* top, int* left, int* bottom, int* right),      \
    (window, top, left, bottom, right))                                                                             \
  X(opens, SDL_GetWindowDisplayIndex, -1, (SDL_Window * window), (window))                                         \
  X(opens, SDL_GetWindowSize, , (SDL_Window * window, int* w, int* h), (window, w, h))                             \
  X(opens, SDL_HapticName, nullptr, (int device_index), (device_index))                                            \
  X(opens, SDL_HapticNewEffect, -1, (SDL_Haptic * haptic, SDL_HapticEffect * effect), (haptic, effect))            \
  X(opens, SDL_HapticOpen, nullptr, (int device_index), (device_index))                                            \
  X(opens, SDL_HapticQuery, 0, (SDL_Haptic * haptic), (haptic))                                                    \
  X(opens, SDL_HapticRumbleInit, -1, (SDL_Haptic * haptic), (haptic))                                              \
  X(opens, SDL_HapticRumblePlay, -1, (SDL_Haptic * haptic, float strength, Uint32 length), (haptic, strength, length)) \
  X(opens, SDL_HapticRunEffect, -1, (SDL_Haptic * haptic, int effect, Uint32 iterations), (haptic, effect, iterations)) \
  X(opens, SDL_InitSubSystem, -1, (Uint32 flags), (flags))                                                         \
  X(opens, SDL_NumHaptics, -1, (void), ())                                                                         \
  X(opens, SDL_OpenAudioDevice, 0,                                                                                 \
    (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes), \
    (device, iscapture, desired, obtained, allowed_changes))                                                        \
  X(opens, SDL_PauseAudioDevice, , (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))                         \
  X(opens, SDL_PollEvent, 0, (SDL_Event * event), (event))                                                         \
  X(opens, SDL_QueueAudio, -1, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len))            \
  X(opens, SDL_SetHint, SDL_FALSE, (const char* name, const char* value), (name, value))                           \
  X(opens, SDL_SetHintWithPriority, SDL_FALSE, (const char* name, const char* value, SDL_HintPriority priority),   \
    (name, value, priority))                                                                                        \
  X(opens, SDL_SetWindowPosition, , (SDL_Window * window, int x, int y), (window, x, y))                           \
  X(opens, SDL_SetWindowSize, , (SDL_Window * window, int w, int h), (window, w, h))                               \
  X(opens, SDL_ShowWindow, , (SDL_Window * window), (window))                                                      \
  X(if_open, SDL_CloseAudioDevice, , (SDL_AudioDeviceID dev), (dev))                                               \
  X(if_open, SDL_DestroyWindow, , (SDL_Window * window), (window))                                                 \
  X(if_open, SDL_GL_DeleteContext, , (SDL_GLContext context), (context))                                           \
  X(if_open, SDL_GetError, LoadError(), (void), ())                                                                \
  X(if_open, SDL_HapticClose, , (SDL_Haptic * haptic), (haptic))                                                   \
  X(if_open, SDL_HapticDestroyEffect, , (SDL_Haptic * haptic, int effect), (haptic, effect))                       \
  X(if_open, SDL_Quit, , (void), ())                                                                               \
  X(if_open, SDL_QuitSubSystem, , (Uint32 flags), (flags))                                                         \
  X(if_open, SDL_free, , (void* mem), (mem))

// Makes an enumerator of each entry: SDL_CreateWindow, the first, becomes k_SDL_CreateWindow with
// value 0. kFunctionCount comes after the last one and so equals the number of entries.
#define ROVER_SDL_INDEX(when, name, failure, parameters, arguments) k_##name,
enum : int { ROVER_SDL_FUNCTIONS(ROVER_SDL_INDEX) kFunctionCount };
#undef ROVER_SDL_INDEX

// Turns the same entries into strings in the same order, so kNames[k_SDL_CreateWindow] is
// "SDL_CreateWindow". Open and the forwarders rely on this match between index and name.
#define ROVER_SDL_NAME(when, name, failure, parameters, arguments) #name,
constexpr const char* kNames[kFunctionCount] = {ROVER_SDL_FUNCTIONS(ROVER_SDL_NAME)};
#undef ROVER_SDL_NAME

// The two gates carry the very words of the list's first column, because the forwarder macro
// pastes that word in as the function to call. This one may load the library, and the first call
// through it waits for that.
bool opens() { return app::SdlLibrary::Shared().Open(); }
// Only reads the state, so a clean-up call before the first opening, or after a failed one,
// returns at once.
bool if_open() { return app::SdlLibrary::Shared().opened(); }

// What SDL_GetError says before the library is open: why it could not be, or nothing.
const char* LoadError() {
  const app::SdlLibrary& library = app::SdlLibrary::Shared();
  // The state is checked before the text is touched: once it reads Failed, error_ is complete and
  // Open won't write it again, so the pointer handed out stays good.
  return library.failed() ? library.error().c_str() : "";
}

// Takes the return type out of a function pointer type, so that the list needn't spell it:
// SDL_NumHaptics is int (*)(), which gives int. A function with C variadic arguments doesn't match
// the specialization and fails to compile, which is right, as its arguments couldn't be passed on
// by name.
template <typename F>
struct ResultOf;
template <typename R, typename... A>
struct ResultOf<R (*)(A...)> {
  using type = R;
};

}  // namespace

namespace app {

// Built at the first call, so an SDL call made while other globals are still being initialized
// finds it ready. Its constructor only stores the file name; nothing is loaded here.
SdlLibrary& SdlLibrary::Shared() {
  static SdlLibrary library(kDefaultFile);
  return library;
}

bool SdlLibrary::Open() {
  // A failed attempt returns normally from the lambda and so uses up the flag as well: later calls
  // skip the whole block and report the stored state.
  std::call_once(once_, [this] {
    // RTLD_NOW resolves the library's function symbols here, so one that can't be resolved is a
    // failure of Open and not a crash at some later call. RTLD_LOCAL keeps SDL's symbols out of
    // the lookups of libraries loaded afterwards; dlsym on the handle still finds them.
    void* handle = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      error_ = "cannot load SDL's library " + file_ + " (" + dlerror() + "; Debian's package libsdl2-2.0-0 has it)";
      state_.store(State::Failed, std::memory_order_release);
      return;
    }
    // Sized in full first, as the slots are then filled and read by the k_ indexes.
    functions_.assign(kFunctionCount, nullptr);
    for (int i = 0; i < kFunctionCount; ++i) {
      // The lookup must go through the handle. The executable defines functions of the same names
      // below, and a global search could find those, making a forwarder call itself without end.
      functions_[static_cast<std::size_t>(i)] = dlsym(handle, kNames[i]);
      if (!functions_[static_cast<std::size_t>(i)]) {
        // The version numbers are macros of the SDL header, so they tell what the game was
        // compiled against, not what was found on the machine.
        error_ = "SDL's library " + file_ + " has no " + kNames[i] + ": it is older than SDL " +
                 std::to_string(SDL_MAJOR_VERSION) + "." + std::to_string(SDL_MINOR_VERSION) + "." +
                 std::to_string(SDL_PATCHLEVEL) + ", which the game was built with";
        // One missing function fails the whole opening. The pointers found so far are dropped
        // before the library is closed, since they would point into unloaded code.
        functions_.clear();
        dlclose(handle);
        state_.store(State::Failed, std::memory_order_release);
        return;
      }
    }
    // Has to come last: the release store pairs with the acquire load in opened(), so a thread
    // that sees Open also sees the full table. if_open depends on this, because it never passes
    // through call_once.
    state_.store(State::Open, std::memory_order_release);
  });
  // Gives the thread that did the work and those that came later the same answer.
  return opened();
}

}  // namespace app

// The game's SDL calls land here and go on to the opened library.
#define ROVER_SDL_FORWARD(when, name, failure, parameters, arguments)                                  \
  extern "C" ResultOf<decltype(&::name)>::type name parameters {                                      \
    if (!when()) return failure;                                                                      \
    return reinterpret_cast<decltype(&::name)>(app::SdlLibrary::Shared().function(k_##name)) arguments; \
  }
// For SDL_NumHaptics this yields a function that returns -1 if opens() is false and otherwise
// calls pointer k_SDL_NumHaptics. Where the failure column is empty the function returns void, and
// C++ lets it return the void call's result. With SDL's own names and C linkage, the game's
// ordinary calls link to these.
ROVER_SDL_FUNCTIONS(ROVER_SDL_FORWARD)
#undef ROVER_SDL_FORWARD
