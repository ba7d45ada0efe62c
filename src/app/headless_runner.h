#pragma once
// The frame loop without a window: a fixed frame time, as fast as the machine goes. Only when
// a screenshot is asked for does it open a GL context (on SDL's offscreen driver) and draw the
// last frame; otherwise no GL or video is touched at all.
#include <string>

#include "app/app_options.h"

namespace eng {
class World;
}

namespace app {

class AutoplayDriver;
class InputReplay;
class InputRecorder;

// Runs until --seconds of frames have passed, or (without --seconds) until the replay ends, or the
// autoplay is done, or one frame when there is none of them; the autoplay plays before each frame,
// its events recorded like any other, with a progress line on a terminal; a replay with frame lines gives the steps of its frames; ends with the application's quit. Prints the one-line
// summary (and the --stats line, and with --print-rows the saved rows). Returns the process exit code: 3 when the run saved and none of
// its saves was stored.
int RunHeadless(eng::World& world, const AppOptions& options, InputReplay* replay, InputRecorder* recorder,
                AutoplayDriver* autoplay = nullptr);

// The one-line summary of a run: "frames=N game_time=S wall_time=S saves=N not_stored=N".
std::string RunSummary(const eng::World& world, long long frames, double wallSeconds);

}  // namespace app
