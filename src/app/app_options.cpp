#include "app/app_options.h"

#include <charconv>

#include <CLI/CLI.hpp>

namespace app {

namespace {
constexpr int kMaxSize = 16384;

bool ParsePositive(std::string_view s, int* out) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxSize) return false;
  *out = v;
  return true;
}
}  // namespace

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
  std::string resolution;
  bool windowed = false;
  auto* headless = cli.add_flag("--headless", o.headless,
                                "Run without a window at a fixed frame time, as fast as possible; "
                                "with --screenshot the picture is drawn offscreen");
  auto* win = cli.add_flag("--windowed", windowed, "Run in a window (the default)");
  auto* full = cli.add_flag("--fullscreen", o.fullscreen, "Run full screen at the desktop's resolution");
  headless->excludes(win)->excludes(full);
  win->excludes(full);
  cli.add_option("--resolution", resolution, "Window or picture size WxH in pixels (default 540x960)");
  cli.add_option("--fixed-fps", o.fixedFps, "Frames per second of the fixed frame time of headless runs (default 60)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--max-fps", o.maxFps, "Cap of the windowed frame rate (default: the display's refresh rate)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--msaa", o.msaa,
                 "Samples per pixel for smooth edges: 0, 2, 4 or 8 (default: 4 on a graphics card, 0 on a "
                 "software rasteriser)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  cli.add_option("--seconds", o.seconds,
                 "End after N seconds of frames (real time when windowed) with the application's quit")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", o.seed, "Seed of the random source (default 1)");
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: the user's preference folder)");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
  cli.add_option("--record", o.record, "Write the session's input to this file");
  cli.add_option("--replay", o.replay, "Feed the input recorded in this file");
  cli.add_option("--font", o.font, "TrueType font of the interface text")->check(CLI::ExistingFile);
  cli.add_flag("--stats", o.stats, "Print the frame times at the end: frame_ms median=M p99=P frames=N");
  cli.add_flag("--verbose", o.verbose, "Print every line of the log, not only warnings (all go to rover.log in the data folder)");
  cli.add_option("--set", o.sets, "Override a scene tunable, NAME=VALUE (repeatable; see --list-settings)");
  cli.add_flag("--list-settings", o.listSettings, "Print the scene tunables with their values and exit");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string(e.what()) + "\nRun with --help for the options."};
  }
  if (!resolution.empty() && !ParseResolution(resolution, &o.width, &o.height))
    return {std::nullopt, 2, "--resolution: expected WxH with whole numbers from 1 to 16384, like 540x960, got '" + resolution + "'"};
  if (!o.record.empty() && o.record == o.replay)
    return {std::nullopt, 2, "--record and --replay name the same file '" + o.record + "'"};
  return {o, 0, {}};
}

}  // namespace app
