/*
 * Splits a query at '&', decodes each name and value, and sorts the pieces into options, `set`
 * values and refusals with their reasons. Options share one list that holds a name at most once,
 * so a repeat overwrites and a switch can be taken out again; `set` values have their own list
 * because repeats all count. Arguments are written only once the whole query is read, since a
 * later part can still change an earlier one.
 */
#include "app/url_options.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace app {

namespace {

constexpr std::array<std::string_view, 7> kValued = {"seed", "seconds", "scene", "levels", "msaa", "fixed-fps", "autoplay-limit"};
// Also consulted when the arguments are written: a name listed here goes out bare, while any
// other, `replay` included, gets "=value".
constexpr std::array<std::string_view, 6> kSwitches = {"stats", "autoplay", "mute", "verbose", "fixed-step", "print-rows"};
constexpr std::string_view kReplayFolder = "replays/", kReplayEnd = ".replay";
// Where the packaged recordings are in the page's file system.
constexpr std::string_view kPackagedReplays = "/replays/";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a '/'. A '%' without two hex digits after it is kept as it
      // stands, so "50%" stays "50%".
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// replays/NAME.replay, NAME of letters, digits, '-' and '_': nothing can leave the folder.
bool IsPackagedReplay(const std::string& value) {
  // The folder and ending take 8 + 7 = 15 characters, so a value must have at least 16. That
  // refuses an empty name and keeps the length subtracted below from wrapping round.
  if (value.size() <= kReplayFolder.size() + kReplayEnd.size() || value.rfind(kReplayFolder, 0) != 0 ||
      value.compare(value.size() - kReplayEnd.size(), kReplayEnd.size(), kReplayEnd) != 0)
    return false;
  const std::string_view name =
      std::string_view(value).substr(kReplayFolder.size(), value.size() - kReplayFolder.size() - kReplayEnd.size());
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

// A shown text of a parameter's name, which may hold anything.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return "'" + out + (text.size() > 40 ? "...'" : "'");
}

}  // namespace

UrlArguments ArgumentsFromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  // In the order first given; a later value of the same option replaces the earlier one.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> sets;
  UrlArguments out;
  // A replaced value keeps its first position: "seed=1&msaa=4&seed=2" gives --seed=2 --msaa=4.
  auto put = [&](const std::string& name, std::string value) {
    for (auto& [n, v] : options)
      if (n == name) {
        v = std::move(value);
        return;
      }
    options.emplace_back(name, std::move(value));
  };
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    // The last part needs its own case: npos + 1 wraps to 0, which would hand back the same query
    // and loop for ever.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    // Decoding comes after the splitting, so an encoded '&' or '=' stays inside its value. With no
    // '=', `eq` is npos and the whole part is the name.
    const std::string name = Decoded(part.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? Decoded(part.substr(eq + 1)) : std::string();
    if (OneOf(kSwitches, name)) {
      // Lowered in a copy, so that a refusal shows the value as it was typed.
      std::string v = value;
      for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (v.empty() || v == "1" || v == "true" || v == "yes")
        put(name, {});
      else if (v != "0" && v != "false" && v != "no")
        out.ignored.push_back(name + " (a switch: 1 or 0, got " + Shown(value) + ")");
      else
        options.erase(std::remove_if(options.begin(), options.end(), [&](const auto& o) { return o.first == name; }), options.end());
    } else if (OneOf(kValued, name)) {
      if (hasValue)
        put(name, value);
      else
        out.ignored.push_back(name + " (needs a value)");
    } else if (name == "set") {
      if (hasValue)
        sets.push_back(value);
      else
        out.ignored.push_back("set (needs NAME=VALUE)");
    } else if (name == "replay") {
      // A `replay` without a value is empty here and is refused like any other bad path.
      if (IsPackagedReplay(value)) {
        put(name, std::string(kPackagedReplays) + value.substr(kReplayFolder.size()));
        put("fixed-step", {});
      } else {
        out.ignored.push_back("replay (only a packaged recording, replays/NAME.replay, got " + Shown(value) + ")");
      }
    } else {
      out.ignored.push_back(Shown(name) + " (not an option of the page)");
    }
  }
  // Values joined to their names, so that none can be read as another option.
  for (const auto& [name, value] : options) out.args.push_back("--" + name + (OneOf(kSwitches, name) ? "" : "=" + value));
  for (const std::string& s : sets) out.args.push_back("--set=" + s);
  return out;
}

}  // namespace app
