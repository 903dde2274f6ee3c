// Reading the settings files' fields: a field that is absent or of the wrong type leaves the
// value as it was.
#pragma once
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::services::json_fields {

using nlohmann::json;

// A finite number, held within [lo, hi].
inline void ReadNumber(const json& o, const char* key, double& out, double lo, double hi) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return;
  out = std::clamp(v, lo, hi);
}
inline void ReadBool(const json& o, const char* key, bool& out) {
  auto it = o.find(key);
  if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}
inline void ReadString(const json& o, const char* key, std::string& out) {
  auto it = o.find(key);
  if (it != o.end() && it->is_string()) out = it->get<std::string>();
}
// The strings of an array (anything else in it is skipped).
inline void ReadStrings(const json& o, const char* key, std::vector<std::string>& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_array()) return;
  std::vector<std::string> v;
  for (auto& e : *it)
    if (e.is_string()) v.push_back(e.get<std::string>());
  out = std::move(v);
}
// The object under a key; an empty one when there is none.
inline const json& Section(const json& o, const char* key) {
  static const json empty = json::object();
  auto it = o.find(key);
  return it != o.end() && it->is_object() ? *it : empty;
}
// The text as a JSON object, or null (with a reason) when it is not one.
inline std::optional<json> ParseObject(const std::string& text, std::string& error) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return root;
}

}  // namespace engine::services::json_fields
