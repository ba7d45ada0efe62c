#pragma once
// SDL's shared library, opened at the game's first SDL call instead of linked: it pulls in some
// fifty others (X11, Wayland, the sound servers, codecs), which cost every start of the
// executable about 9 ms, and a headless run needs none of them. sdl_library.cpp defines each SDL
// function the game calls, passing the call on to the opened library; when it cannot be opened,
// the calls fail as SDL's own do (-1, null) and SDL_GetError says why. The desktop build only: the
// browser's links SDL in.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace app {

class SdlLibrary {
 public:
  // Debian's runtime library of SDL 2 (the package libsdl2-2.0-0, which libsdl2-dev brings).
  static constexpr const char* kDefaultFile = "libSDL2-2.0.so.0";

  explicit SdlLibrary(std::string file) : file_(std::move(file)) {}
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  // The one the game's SDL calls go through.
  static SdlLibrary& Shared();

  // Opens the library and finds every function the game calls in it, once: on whichever thread
  // asks first, the others waiting for it. False when that failed, error() saying why; it is not
  // tried again. The library stays open to the end of the process (SDL's threads and exit
  // handlers live in it).
  bool Open();
  // Whether Open has succeeded, without opening anything.
  bool opened() const { return state_.load(std::memory_order_acquire) == State::Open; }
  // Whether Open has failed, without opening anything.
  bool failed() const { return state_.load(std::memory_order_acquire) == State::Failed; }
  // Why the library could not be opened; empty unless failed().
  const std::string& error() const { return error_; }
  // The function of the game's list at `index`, after Open has succeeded.
  void* function(int index) const { return functions_[static_cast<std::size_t>(index)]; }
  // The file Open opens; tests point the shared library at one that does not exist. Only before
  // the first Open.
  void UseFile(std::string file) { file_ = std::move(file); }

 private:
  enum class State { NotTried, Open, Failed };

  std::string file_;
  std::once_flag once_;
  std::atomic<State> state_{State::NotTried};
  std::string error_;
  std::vector<void*> functions_;
};

}  // namespace app
