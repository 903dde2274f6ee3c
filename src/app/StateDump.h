// The JSON state dump: frame count, scene loads, the class-wide game state, the store, what is shown.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

class StateDump {
 public:
  using Json = nlohmann::ordered_json;
  // Adds a named section, filled when a dump is written; the program adds the game's at start-up.
  // A section added again under its name is replaced where it stands.
  void AddSection(const std::string& name, std::function<Json()> fill);
  Json Build() const;
  bool Write(const std::string& path) const;

 private:
  std::vector<std::pair<std::string, std::function<Json()>>> sections_;
};
