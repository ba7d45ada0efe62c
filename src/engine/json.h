#pragma once
// JSON for plain records: compact text, members in record order, floats as the shortest text
// that reads back to the same float (0.1f is written 0.1).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

// Wraps an array of records as {"Items":[...]} and back. A record type provides
//   void to_json(Json&, const T&) and void from_json(const Json&, T&).
namespace JsonHelper {

template <class T>
std::string ToJson(const std::vector<T>& items) {
  Json arr = Json::array();
  for (const auto& it : items) arr.push_back(Json(it));
  Json root = Json::object();
  root["Items"] = std::move(arr);
  return root.dump();
}

// Empty on text that does not parse or does not have the wrapper's form.
template <class T>
std::optional<std::vector<T>> FromJson(const std::string& text) {
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  auto it = root.find("Items");
  if (it == root.end() || !it->is_array()) return std::nullopt;
  std::vector<T> out;
  out.reserve(it->size());
  try {
    for (const auto& e : *it) out.push_back(e.template get<T>());
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return out;
}

// Like FromJson, but a record that does not read is left out and counted in *skipped instead
// of making the whole text unreadable. Empty only when the text itself does not parse or does
// not have the wrapper's form.
template <class T>
std::optional<std::vector<T>> FromJsonSkippingBadItems(const std::string& text, std::size_t* skipped) {
  *skipped = 0;
  auto records = [&](const auto& root, auto&& read) -> std::optional<std::vector<T>> {
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    auto it = root.find("Items");
    if (it == root.end() || !it->is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(it->size());
    for (const auto& e : *it) {
      try {
        out.push_back(read(e));
      } catch (const Json::exception&) {
        ++*skipped;
      }
    }
    return out;
  };
  Json root = Json::parse(text, nullptr, false);
  if (!root.is_discarded()) return records(root, [](const Json& e) { return e.template get<T>(); });
  // A number beyond the float range fails the whole text: read it with doubles, and each record
  // on its own.
  const auto wide = nlohmann::ordered_json::parse(text, nullptr, false);
  return records(wide, [](const nlohmann::ordered_json& e) { return Json::parse(e.dump()).template get<T>(); });
}

}  // namespace JsonHelper
}  // namespace eng
