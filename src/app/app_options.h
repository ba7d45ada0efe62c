#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 540;  // pixels; portrait like a phone
  int height = 960;
  int fixedFps = 60;       // frames per second of the fixed frame time of headless runs
  bool fixedStep = false;  // a window's frames take the fixed frame time too, as in a headless run
  int maxFps = 0;          // cap of the windowed frame rate; 0: the display's refresh rate
  int msaa = -1;           // samples per pixel for smooth edges; 0 turns it off, -1 picks (see WindowConfig)
  double seconds = -1;     // end after this many seconds of frames; negative: no limit
  unsigned long long seed = 1;
  std::string dataDir;     // empty: the user's preference folder (headless: a fresh temporary folder)
  std::string screenshot;  // PNG written from the last frame
  std::string audioOut;  // WAV file of the mixed sound instead of the device
  bool mute = false;     // start silent; the stored sound switch stays as it is
  bool dev = false;      // the makers' keys and presentation set-up act
  std::string record;
  std::string replay;
  bool autoplay = false;  // the game plays itself through the pointer, as a player would
  int levels = 1;         // autoplay: planets to win in a row
  std::string shotsDir;   // autoplay: a picture at every milestone into this folder
  double autoplayLimit = 1200;  // autoplay: seconds of game time per planet before it gives up
  std::string scene = "planet";  // the scene played: planet, runner, or a physics-only benchmark world
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool stats = false;
  bool printRows = false;  // every saved row on stdout at the end
  bool verbose = false;  // every log line on the terminal, not only the player's warnings
  bool listSettings = false;
  std::vector<std::string> sets;  // NAME=VALUE scene tunable overrides, in order
};

struct OptionsResult {
  std::optional<AppOptions> options;  // empty: exit with exitCode after printing message
  int exitCode = 0;
  std::string message;  // help text or the error, for stdout (help) or stderr (errors)
};

// Parses argv. --help gives exit code 0 with the help text; any bad option or value gives
// exit code 2 with a message that names it.
OptionsResult ParseAppOptions(int argc, const char* const* argv);

// "540x960" -> 540, 960; false for anything else (sizes 1..16384).
bool ParseResolution(const std::string& text, int* width, int* height);

}  // namespace app
