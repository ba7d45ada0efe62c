#pragma once
// The page's URL parameters as the game's command line, for the browser:
//   ?seed=1&seconds=20&replay=replays/drive-into-mine.replay
//   -> --seed=1 --seconds=20 --replay=/replays/drive-into-mine.replay --fixed-step
// Only options that name no file of the player's are taken: seed, seconds, scene, levels, msaa,
// fixed-fps, autoplay-limit and set (NAME=VALUE, repeatable) with a value; stats, autoplay, mute,
// verbose, fixed-step and print-rows as switches (no value, 1, true or yes; 0, false or no leave
// them off); replay only as one of the packaged recordings, replays/NAME.replay. A recording
// plays on the fixed frame time, as a headless run does, so that it gives the same game as on the
// desktop. The option parser then checks the values as it does on the command line.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct UrlArguments {
  std::vector<std::string> args;     // for ParseAppOptions, after the program's name
  std::vector<std::string> ignored;  // "name (why)" of every parameter that was left out
};

// `query` is the URL's search part, with or without its '?'; %XX and '+' are decoded.
UrlArguments ArgumentsFromQuery(std::string_view query);

}  // namespace app
