// The game's executable: parses the command line and runs the frame loop.
#include <chrono>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/log.h"
#include "engine/world.h"

int main(int argc, char** argv) {
  CLI::App cli{"rover: drill a planet's mine, build a rocket and fly it"};
  bool headless = false;
  int fixedFps = 60;
  double seconds = 0;
  unsigned long long seed = 1;
  std::string dataDir;
  cli.add_flag("--headless", headless, "Run the frame loop without a window, at a fixed frame time");
  cli.add_option("--fixed-fps", fixedFps, "Frames per second of the fixed frame time")->check(CLI::Range(1, 1000));
  cli.add_option("--seconds", seconds, "End after this many seconds of frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_option("--data-dir", dataDir, "Folder of the saved game");
  CLI11_PARSE(cli, argc, argv);

  eng::World world;
  world.random().Seed(seed);
  world.AddScene({"Empty", [](eng::World&) {}});
  world.LoadSceneNow(0);
  const float dt = 1.0f / static_cast<float>(fixedFps);
  const long long frames = static_cast<long long>(seconds * fixedFps + 0.5);
  const auto start = std::chrono::steady_clock::now();
  for (long long i = 0; i < frames; ++i) world.Frame(dt);
  world.NotifyQuit();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("frames=%lld game_time=%.3f wall_time=%.3f\n", frames, world.time().time, wall);
  return 0;
}
