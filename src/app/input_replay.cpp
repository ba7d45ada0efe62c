#include "app/input_replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/world.h"

namespace app {

namespace {

constexpr double kTimeSlack = 1e-6;

struct Keyword {
  std::string_view word;
  ReplayEventKind kind;
};
constexpr Keyword kKeywords[] = {
    {"down", ReplayEventKind::Down},     {"move", ReplayEventKind::Move},
    {"up", ReplayEventKind::Up},         {"key", ReplayEventKind::Key},
    {"pause", ReplayEventKind::Pause},   {"resume", ReplayEventKind::Resume},
    {"focus-lost", ReplayEventKind::FocusLost}, {"focus-gained", ReplayEventKind::FocusGained},
    {"quit", ReplayEventKind::Quit},
};

std::string_view Word(ReplayEventKind kind) {
  for (const auto& k : kKeywords)
    if (k.kind == kind) return k.word;
  return "?";
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next whitespace-separated token.
std::string_view NextToken(std::string_view* rest) {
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
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Reads one event line (not blank, not a comment); returns an error text or empty.
std::string ParseLine(std::string_view line, double previousTime, ReplayEvent* e) {
  std::string_view rest = line;
  const std::string_view timeText = NextToken(&rest);
  if (!ParseNumber(timeText, &e->time)) return "expected a time in seconds first, got " + Quote(timeText);
  if (e->time < 0) return "the time " + Quote(timeText) + " is negative";
  if (e->time < previousTime) return "the time " + Quote(timeText) + " is earlier than the line before";
  const std::string_view word = NextToken(&rest);
  if (word.empty()) return "expected an event after the time";
  const Keyword* found = nullptr;
  for (const auto& k : kKeywords)
    if (k.word == word) found = &k;
  if (!found)
    return "unknown event " + Quote(word) + " (expected down, move, up, key, pause, resume, focus-lost, focus-gained or quit)";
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
      e->position = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
      break;
    }
    case ReplayEventKind::Key: {
      const std::string_view name = Trim(rest);
      if (name.empty()) return "key needs a key name";
      e->key.clear();
      for (char c : name) e->key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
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
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ReplayEvent e;
    const std::string error = ParseLine(line, previousTime, &e);
    if (!error.empty()) {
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
  char buf[96];
  std::string line;
  std::snprintf(buf, sizeof buf, "%.6f %s", e.time, std::string(Word(e.kind)).c_str());
  line = buf;
  if (e.kind == ReplayEventKind::Down || e.kind == ReplayEventKind::Move) {
    std::snprintf(buf, sizeof buf, " %.6f %.6f", e.position.x, e.position.y);
    line += buf;
  } else if (e.kind == ReplayEventKind::Key) {
    line += " " + e.key;
  }
  return line;
}

void ApplyReplayEvent(const ReplayEvent& e, eng::World& world) {
  eng::Input& input = world.input();
  const eng::vec2 pixels(e.position.x * static_cast<float>(input.screenWidth()),
                         (1.0f - e.position.y) * static_cast<float>(input.screenHeight()));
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
  }
}

std::vector<ReplayEvent> InputReplay::TakeDue(double now) {
  std::vector<ReplayEvent> due;
  while (!quit_ && next_ < events_.size() && events_[next_].time <= now + kTimeSlack) {
    due.push_back(events_[next_]);
    quit_ = events_[next_].kind == ReplayEventKind::Quit;
    ++next_;
  }
  return due;
}

}  // namespace app
