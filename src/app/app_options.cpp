/*
 * Turns the command line into an AppOptions value, or into a text and an exit code when there is
 * nothing to run. CLI11 first parses the arguments and enforces ranges, allowed values and options
 * that exclude or need one another. Resolution, seconds and seed arrive as text and go through the
 * strict parsers at the top, which leave their output alone on failure, so the defaults stand
 * until a whole value is accepted. Last come the rules between options, and the first one broken
 * ends the parse with its own message.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>

#include <CLI/CLI.hpp>

#include "engine/number_text.h"

namespace app {

namespace {
// Largest width or height accepted. The --resolution message below spells out the same number, so
// change both together.
constexpr int kMaxSize = 16384;

// The whole text must be one number: from_chars stops at the first foreign character, so "540px"
// leaves end short of the text's end and is refused. Empty text and numbers too big for an int
// come back as an error code, and "-5" parses but falls to the lower bound.
bool ParsePositive(std::string_view s, int* out) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxSize) return false;
  *out = v;
  return true;
}
// Seconds of frames: a plain decimal number, 0 or more (a year at most).
bool ParseSeconds(std::string_view s, double* out) {
  double v = 0;
  // The fixed format takes no exponent, so "1e3" stops at the e and fails the end test.
  auto [end, ec] = eng::FromChars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  // The finite test is needed beside the bounds, since NaN compares false with both of them and
  // would pass.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 365 * 86400.0)
    return false;
  *out = v;
  return true;
}

// Covers the full 64-bit range. Reading into an unsigned type takes no minus sign, so "-1" is
// refused instead of wrapping to a huge seed, and 18446744073709551616 is refused as overflow.
bool ParseSeed(std::string_view s, unsigned long long* out) {
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

// Lowers only ASCII letters in a copy of the last four characters, so "shot.PNG" passes whatever
// the locale and the caller's path keeps its case.
bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".png";
}
}  // namespace

// Splits at the first lowercase x: "540x960x2" gives "540" and "960x2", and the second half is
// refused. Both halves are parsed before either output is written, so a bad height cannot leave a
// new width behind.
bool ParseResolution(const std::string& text, int* width, int* height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParsePositive(std::string_view(text).substr(0, x), &w) || !ParsePositive(std::string_view(text).substr(x + 1), &h))
    return false;
  *width = w;
  *height = h;
  return true;
}

OptionsResult ParseAppOptions(int argc, const char* const* argv) {
  AppOptions o;
  CLI::App cli{"rover: drill a planet's mine, build a rocket and fly it"};
  cli.set_help_flag("-h,--help", "Print this help and exit");
  // Held as text so that the parsers above decide the syntax and the message; each stays empty
  // when its option is absent.
  std::string resolution, seconds, seed;
  bool windowed = false;
  auto* headless = cli.add_flag("--headless", o.headless,
                                "Run without a window at a fixed frame time, as fast as possible; "
                                "with --screenshot the picture is drawn offscreen");
  // The value of windowed is not read later, as a window is the default; the flag counts through
  // its exclusions.
  auto* win = cli.add_flag("--windowed", windowed, "Run in a window (the default)");
  auto* full = cli.add_flag("--fullscreen", o.fullscreen, "Run full screen at the desktop's resolution");
  // An exclusion works in both directions, so these two statements cover all three pairs of modes.
  headless->excludes(win)->excludes(full);
  win->excludes(full);
  cli.add_option("--resolution", resolution, "Window or picture size WxH in pixels (default 540x960)");
  cli.add_option("--fixed-fps", o.fixedFps, "Frames per second of the fixed frame time of headless runs (default 60)")
      ->check(CLI::Range(1, 1000));
  auto* fixedStep = cli.add_flag("--fixed-step", o.fixedStep,
                                 "A window's frames take the fixed frame time of --fixed-fps and --seconds counts their "
                                 "time, as in a headless run: the same input plays the same game");
  headless->excludes(fixedStep);
  cli.add_option("--max-fps", o.maxFps, "Cap of the windowed frame rate (default: the display's refresh rate)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--msaa", o.msaa,
                 "Samples per pixel for smooth edges: 0, 2, 4 or 8 (default: 4 on a graphics card, 0 on a "
                 "software rasteriser)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  cli.add_option("--seconds", seconds, "End after N seconds of frames (real time when windowed) with the application's quit");
  cli.add_option("--seed", seed, "Seed of the random source, a whole number from 0 to 18446744073709551615 (default 1)");
  // The option itself is kept because its count, unlike the string, tells an absent folder from an
  // empty one.
  auto* dataDir = cli.add_option("--data-dir", o.dataDir,
                                 "Folder of the saved game (default: the user's preference folder; headless: a fresh "
                                 "temporary folder, removed at the end)");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
  cli.add_option("--audio-out", o.audioOut, "Write the mixed sound to this WAV file instead of the sound device");
  cli.add_flag("--mute", o.mute, "Start silent (the game's own sound switch is left as it is)");
  cli.add_flag("--dev", o.dev,
               "The makers' keys act (Q skips the tutorial, E wipes all progress, N clears the level, Space adds 100 money, "
               "shakes the camera and switches the mining difficulty, L the next background) and --set creative.* applies");
  cli.add_option("--record", o.record, "Write the session's input to this file");
  auto* replay = cli.add_option("--replay", o.replay, "Feed the input recorded in this file");
  auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                "The game plays itself through the pointer, as a player would: from any save to the "
                                "won planets (--levels), a line per milestone and a summary at the end");
  autoplay->excludes(replay);
  // The need runs one way: --levels without --autoplay is an error, while --autoplay alone is
  // fine.
  cli.add_option("--levels", o.levels, "Autoplay: planets to win in a row, pressing on after each (default 1)")
      ->check(CLI::Range(1, 1000))
      ->needs(autoplay);
  cli.add_option("--shots", o.shotsDir, "Autoplay: write a picture at every milestone into this folder (made if missing)")
      ->needs(autoplay);
  cli.add_option("--autoplay-limit", o.autoplayLimit,
                 "Autoplay without --seconds: seconds of game time per planet after which it gives up, with exit code 4 "
                 "(default 1200)")
      ->check(CLI::Range(1.0, 365 * 86400.0))
      ->needs(autoplay);
  cli.add_option("--scene", o.scene,
                 "Scene to play: planet (the default); runner, a crowd racing along a track of tiles; or "
                 "physics-bench / physics-bench-20k, a physics-only world of 2,000 or 20,000 static boxes with a driven "
                 "body and 50 small bodies, for measuring")
      ->check(CLI::IsMember({"planet", "runner", "physics-bench", "physics-bench-20k"}));
  cli.add_option("--font", o.font, "TrueType font of the interface text")->check(CLI::ExistingFile);
  cli.add_flag("--stats", o.stats, "Print the frame times at the end: frame_ms median=M p99=P frames=N");
  cli.add_flag("--print-rows", o.printRows,
               "Print every saved row of the store at the end, sorted by key: row<TAB>KEY<TAB>KIND<TAB>VALUE");
  cli.add_flag("--verbose", o.verbose, "Print every line of the log, not only warnings (all go to rover.log in the data folder)");
  cli.add_option("--set", o.sets, "Override a scene tunable, NAME=VALUE (repeatable; see --list-settings)");
  cli.add_flag("--list-settings", o.listSettings, "Print the scene tunables with their values and exit");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for help
    // would end with code 2.
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string(e.what()) + "\nRun with --help for the options."};
  }
  // From here on the parse has filled the strings, and an empty one skips its check.
  if (!resolution.empty() && !ParseResolution(resolution, &o.width, &o.height))
    return {std::nullopt, 2, "--resolution: expected WxH with whole numbers from 1 to 16384, like 540x960, got '" + resolution + "'"};
  if (!seconds.empty() && !ParseSeconds(seconds, &o.seconds))
    return {std::nullopt, 2, "--seconds: expected a number of seconds, 0 or more, like 10 or 2.5, got '" + seconds + "'"};
  if (!seed.empty() && !ParseSeed(seed, &o.seed))
    return {std::nullopt, 2, "--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'"};
  if (dataDir->count() > 0 && o.dataDir.empty()) return {std::nullopt, 2, "--data-dir: expected a folder, got an empty name"};
  if (!o.screenshot.empty() && !EndsWithPng(o.screenshot))
    return {std::nullopt, 2, "--screenshot: the picture is a PNG; give a file name ending in .png, got '" + o.screenshot + "'"};
  // This depends on the value of --scene, which excludes and needs cannot express, so it is tested
  // after the parse.
  if (autoplay->count() > 0 && o.scene != "planet")
    return {std::nullopt, 2, "--autoplay plays the planet scene, not '" + o.scene + "'"};
  // The empty test comes first because both names are equal, and empty, when neither option is
  // given.
  if (!o.record.empty() && o.record == o.replay)
    return {std::nullopt, 2, "--record and --replay name the same file '" + o.record + "'"};
  return {o, 0, {}};
}

}  // namespace app
