/*
 * Turns replay text into events and back, and deals the events out to whoever runs the frames.
 * Reading goes from ReadReplayFile, which vets the file's bytes, through ParseReplay, which splits
 * lines, to ParseLine, which checks one event; the first error ends the parse and travels back up
 * as text. FormatReplayEvent is the reverse path and shares the keyword table with the parser.
 * InputReplay then walks the parsed events once, front to back, relying on the time order the
 * parser enforces, and ApplyReplayEvent carries one event into the world.
 */
#include "app/input_replay.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "engine/number_text.h"
#include "engine/world.h"

namespace app {

namespace {

// Seconds. Times are written with six decimals, so a frame at 1/60 s is recorded as 0.016667,
// slightly later than it ran; the slack still makes it due at that frame.
constexpr double kTimeSlack = 1e-6;
constexpr double kMaxTime = 365 * 86400.0;             // seconds; the longest run --seconds takes
constexpr float kMaxStep = 1;                          // seconds; the window's frames are capped far below
constexpr std::size_t kMaxFileBytes = 256u << 20;      // hours of frames; more is no replay
constexpr std::size_t kMaxQuoted = 40;

struct Keyword {
  std::string_view word;
  ReplayEventKind kind;
};
// Read in both directions, by ParseLine from word to kind and by Word from kind to word, so a new
// kind needs a row here to be written and read back.
constexpr Keyword kKeywords[] = {
    {"down", ReplayEventKind::Down},     {"move", ReplayEventKind::Move},
    {"up", ReplayEventKind::Up},         {"key", ReplayEventKind::Key},
    {"pause", ReplayEventKind::Pause},   {"resume", ReplayEventKind::Resume},
    {"focus-lost", ReplayEventKind::FocusLost}, {"focus-gained", ReplayEventKind::FocusGained},
    {"quit", ReplayEventKind::Quit},     {"frame", ReplayEventKind::Frame},
};

std::string_view Word(ReplayEventKind kind) {
  for (const auto& k : kKeywords)
    if (k.kind == kind) return k.word;
  return "?";
}

// '\r' counts as space so that files with CRLF line ends parse the same; '\n' is absent because
// lines are already split.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next whitespace-separated token.
std::string_view NextToken(std::string_view* rest) {
  // Leaves *rest at the whitespace after the token, and returns an empty token once nothing is
  // left, which callers take as a missing field.
  std::string_view s = Trim(*rest);
  std::size_t n = 0;
  while (n < s.size() && !IsSpace(s[n])) ++n;
  *rest = s.substr(n);
  return s.substr(0, n);
}

bool ParseNumber(std::string_view s, double* out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = eng::FromChars(s.data(), s.data() + s.size(), v);
  // The whole token must be consumed, so "1.5x" fails, and the finite check keeps out "inf" and
  // "nan", which would slip past range comparisons.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Parsed straight to float, the type Exact wrote it from, so the step comes back bit for bit
// without a detour through double. *out is untouched on failure.
bool ParseStep(std::string_view s, float* out) {
  float v = 0;
  auto [end, ec] = eng::FromChars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0 || v > kMaxStep) return false;
  *out = v;
  return true;
}

// Shortest text that reads back to the same value.
template <typename T>
std::string Exact(T v) {
  // The shortest form of a double needs at most 24 characters, so the buffer has room to spare.
  char buf[32];
  return std::string(buf, eng::ToChars(buf, buf + sizeof buf, v).ptr);
}

// The cast matters where char is signed: bytes of UTF-8 characters would be negative there and
// count as control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Quoted for a message: control bytes become '?', and a long token is cut short.
std::string Quote(std::string_view s) {
  std::string q;
  // The 5 extra bytes are the two quotes and the three dots.
  q.reserve(std::min(s.size(), kMaxQuoted) + 5);
  q += '\'';
  for (char c : s.substr(0, kMaxQuoted)) q += IsControl(c) ? '?' : c;
  if (s.size() > kMaxQuoted) q += "...";
  q += '\'';
  return q;
}

// Names the window gives keys: SDL's key names in lower case, or one printed character.
bool IsKeyName(const std::string& name) {
  if (SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN) return true;
  const auto lead = static_cast<unsigned char>(name[0]);
  // The length of a UTF-8 character, from the high bits of its first byte: 0xC3 >> 5 is 6, so "é"
  // (C3 A9) takes 2 bytes. Any other lead gives 0, which matches no name, as the caller has
  // refused empty ones.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length != name.size() || (length == 1 && (IsControl(name[0]) || name[0] == ' '))) return false;
  // Continuation bytes have the form 10xxxxxx, hence 2 after the shift.
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(name[i]) >> 6) != 2) return false;
  return true;
}

// Reads one event line (not blank, not a comment); returns an error text or empty.
std::string ParseLine(std::string_view line, double previousTime, ReplayEvent* e) {
  std::string_view rest = line;
  const std::string_view timeText = NextToken(&rest);
  if (!ParseNumber(timeText, &e->time)) return "expected a time in seconds first, got " + Quote(timeText);
  if (e->time < 0) return "the time " + Quote(timeText) + " is negative";
  if (e->time > kMaxTime) return "the time " + Quote(timeText) + " is beyond a year (31536000 seconds)";
  // Equal times are fine: several events may fall in the same instant, and file order then
  // decides.
  if (e->time < previousTime) return "the time " + Quote(timeText) + " is earlier than the line before";
  const std::string_view word = NextToken(&rest);
  if (word.empty()) return "expected an event after the time";
  const Keyword* found = nullptr;
  for (const auto& k : kKeywords)
    if (k.word == word) found = &k;
  if (!found)
    return "unknown event " + Quote(word) +
           " (expected down, move, up, key, pause, resume, focus-lost, focus-gained, quit or frame)";
  e->kind = found->kind;
  switch (e->kind) {
    case ReplayEventKind::Down:
    case ReplayEventKind::Move: {
      double xy[2];
      for (double& v : xy) {
        const std::string_view t = NextToken(&rest);
        if (!ParseNumber(t, &v) || v < 0 || v > 1)
          return std::string(word) + " needs X and Y from 0 to 1, got " + (t.empty() ? std::string("nothing") : Quote(t));
      }
      e->position = {xy[0], xy[1]};
      break;
    }
    case ReplayEventKind::Frame: {
      const std::string_view t = NextToken(&rest);
      if (!ParseStep(t, &e->step))
        return "frame needs its time step in seconds, above 0 and at most 1, got " + (t.empty() ? std::string("nothing") : Quote(t));
      break;
    }
    case ReplayEventKind::Key: {
      // A key name takes the whole rest of the line, since names such as "left ctrl" contain
      // spaces.
      const std::string_view name = Trim(rest);
      if (name.empty()) return "key needs a key name";
      e->key.clear();
      // Lowers ASCII letters only, which leaves the bytes of UTF-8 characters intact and does not
      // depend on the locale.
      for (char c : name) e->key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (!IsKeyName(e->key)) return "unknown key " + Quote(name) + " (keys are named as the engine spells them: a, 1, space, escape, left ctrl, ...)";
      // The name used up the line, so the check for trailing text below must find nothing.
      rest = {};
      break;
    }
    default:
      break;
  }
  if (!Trim(rest).empty()) return "unexpected " + Quote(Trim(rest)) + " after " + std::string(word);
  return {};
}

}  // namespace

ReplayParseResult ParseReplay(std::string_view text) {
  ReplayParseResult result;
  int lineNumber = 0;
  double previousTime = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number in an error matches what a
    // text editor shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ReplayEvent e;
    const std::string error = ParseLine(line, previousTime, &e);
    if (!error.empty()) {
      // A bad line discards the events before it too, so a caller never gets half a replay.
      result.events.clear();
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      return result;
    }
    previousTime = e.time;
    result.events.push_back(std::move(e));
  }
  return result;
}

std::string FormatReplayEvent(const ReplayEvent& e) {
  // Sized to the number, so that no time, however large, loses the event word.
  const int length = std::snprintf(nullptr, 0, "%.6f ", e.time);
  // One byte more than the text for snprintf's terminating zero, dropped again by pop_back: 1.5
  // gives "1.500000 ", 9 characters in a buffer of 10.
  std::string line(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(line.data(), line.size(), "%.6f ", e.time);
  line.pop_back();
  line += Word(e.kind);
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about " " + a temporary string.
  auto add = [&](const std::string& field) {
    line += ' ';
    line += field;
  };
  if (e.kind == ReplayEventKind::Down || e.kind == ReplayEventKind::Move) {
    add(Exact(e.position.x));
    add(Exact(e.position.y));
  } else if (e.kind == ReplayEventKind::Key) {
    add(e.key);
  } else if (e.kind == ReplayEventKind::Frame) {
    add(Exact(e.step));
  }
  return line;
}

ReplayParseResult ReadReplayFile(const std::string& path) {
  ReplayParseResult result;
  auto fail = [&](const std::string& why) {
    result.error = "cannot read the replay '" + path + "': " + why;
    return result;
  };
  std::error_code ec;
  // Checked first because some systems open a folder for reading and fail only at the read, with a
  // less clear reason.
  if (std::filesystem::is_directory(path, ec)) return fail("it is a folder");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(std::strerror(errno));
  std::string text;
  char chunk[1 << 16];
  // The size is tested before each append, so reading stops at most one chunk past the limit, and
  // a text longer than the limit is how the check below recognises a file that is too large.
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= kMaxFileBytes) text.append(chunk, n);
  const bool readError = std::ferror(file) != 0;
  // Saved before fclose, which may overwrite errno.
  const int readErrno = errno;
  std::fclose(file);
  if (readError) return fail(std::strerror(readErrno));
  if (text.size() > kMaxFileBytes) return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  for (char c : text)
    if (IsControl(c) && c != '\n' && c != '\r' && c != '\t') return fail("not a text file (a replay is text, one event a line)");
  result = ParseReplay(text);
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

void ApplyReplayEvent(const ReplayEvent& e, eng::World& world) {
  eng::Input& input = world.input();
  // Y is flipped from a top to a bottom origin: on a 1280x720 screen, 0.25 0.25 becomes pixel
  // (320, 540). The product is taken in double and narrowed last. Kinds without a position ignore
  // the result.
  const eng::vec2 pixels(static_cast<float>(e.position.x * input.screenWidth()),
                         static_cast<float>((1 - e.position.y) * input.screenHeight()));
  switch (e.kind) {
    case ReplayEventKind::Down: input.PointerDown(pixels); break;
    case ReplayEventKind::Move: input.PointerMove(pixels); break;
    case ReplayEventKind::Up: input.PointerUp(); break;
    case ReplayEventKind::Key: input.KeyPress(e.key); break;
    case ReplayEventKind::Pause: world.NotifyPause(true); break;
    case ReplayEventKind::Resume: world.NotifyPause(false); break;
    case ReplayEventKind::FocusLost: world.NotifyFocus(false); break;
    case ReplayEventKind::FocusGained: world.NotifyFocus(true); break;
    case ReplayEventKind::Quit: world.NotifyQuit(); break;
    case ReplayEventKind::Frame: break;
  }
}

InputReplay::InputReplay(std::vector<ReplayEvent> events) : events_(std::move(events)) {
  for (const ReplayEvent& e : events_) hasFrames_ = hasFrames_ || e.kind == ReplayEventKind::Frame;
}

std::vector<ReplayEvent> InputReplay::TakeDue(double now) {
  std::vector<ReplayEvent> due;
  // Stops at the first event still in the future, which is why the events must be in time order.
  // The quit itself is handed out; setting quit_ then holds back whatever follows it.
  while (!quit_ && next_ < events_.size() && events_[next_].time <= now + kTimeSlack) {
    due.push_back(events_[next_]);
    quit_ = events_[next_].kind == ReplayEventKind::Quit;
    ++next_;
  }
  return due;
}

// Goes by file order alone and ignores times. With down, frame, up, quit, the first call appends
// down and returns true; the second appends up and quit and returns false, leaving *frame as it
// was. *due is not cleared here.
bool InputReplay::TakeFrame(std::vector<ReplayEvent>* due, ReplayEvent* frame) {
  while (!quit_ && next_ < events_.size()) {
    const ReplayEvent& e = events_[next_++];
    if (e.kind == ReplayEventKind::Frame) {
      *frame = e;
      return true;
    }
    due->push_back(e);
    quit_ = e.kind == ReplayEventKind::Quit;
  }
  return false;
}

}  // namespace app
