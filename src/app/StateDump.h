// The JSON state dump: frame count, scene loads, the class-wide game state, the store, what is shown.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace StateDump {
using Json = nlohmann::ordered_json;
// Adds a named section, filled when a dump is written; modules register theirs at start-up.
void AddSection(const std::string& name, std::function<Json()> fill);
Json Build();
bool Write(const std::string& path);
}  // namespace StateDump
