// Any text through the replay parser: no crash, and every text it accepts formats and parses back
// to the same events (times to the microsecond the format keeps, everything else to the bit).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/input_replay.h"
#include "fuzz_check.h"

namespace {

std::string Format(const std::vector<app::ReplayEvent>& events) {
  std::string text;
  for (const app::ReplayEvent& e : events) {
    text += app::FormatReplayEvent(e);
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ReplayParseResult first = app::ParseReplay(text);
  if (!first.ok()) {
    fuzz::Check(first.events.empty(), "a text with a bad line still gave events");
    return 0;
  }
  const std::string formatted = Format(first.events);
  const app::ReplayParseResult second = app::ParseReplay(formatted);
  fuzz::Check(second.ok(), "the formatted events do not parse: " + second.error);
  fuzz::Check(second.events.size() == first.events.size(), "the formatted events parse to another count");
  for (std::size_t i = 0; i < first.events.size(); ++i) {
    const app::ReplayEvent& a = first.events[i];
    const app::ReplayEvent& b = second.events[i];
    const std::string where = "event " + std::to_string(i) + " (" + app::FormatReplayEvent(a) + "): ";
    fuzz::Check(a.kind == b.kind, where + "another kind");
    // Half a microsecond from the format's rounding, and the last bit of reading that back.
    fuzz::Check(std::fabs(a.time - b.time) <= 5e-7 + std::fabs(a.time) * 1e-15, where + "another time");
    fuzz::Check(a.position == b.position, where + "another position");
    fuzz::Check(a.key == b.key, where + "another key");
    fuzz::Check(a.step == b.step, where + "another frame step");
  }
  fuzz::Check(Format(second.events) == formatted, "formatting the parsed text again gives another text");

  // Playing the events back in both ways stops at the end.
  app::InputReplay byFrames(first.events);
  std::vector<app::ReplayEvent> due;
  app::ReplayEvent frame;
  std::size_t taken = 0;
  while (byFrames.TakeFrame(&due, &frame)) ++taken;
  fuzz::Check(taken + due.size() <= first.events.size(), "the frames took more events than there are");
  app::InputReplay byTime(first.events);
  const std::size_t dueAtEnd = byTime.TakeDue(first.events.empty() ? 0 : first.events.back().time).size();
  fuzz::Check(dueAtEnd <= first.events.size() && byTime.finished(), "the events due by the last time are not all");
  return 0;
}
