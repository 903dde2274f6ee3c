#include "platform/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace engine {
namespace {
std::string& folder() {
  static std::string f = "data";
  return f;
}
std::map<std::string, ObjectRef>& templates() {
  static std::map<std::string, ObjectRef> t;
  return t;
}
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void Resources::SetDataFolder(const std::string& dir) { folder() = dir; }
const std::string& Resources::DataFolder() { return folder(); }

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return std::nullopt;
  std::string base = folder() + "/" + name;
  if (auto t = readFile(base)) return t;
  if (name.find('.') == std::string::npos)
    for (const char* ext : {".csv", ".txt", ".json"})
      if (auto t = readFile(base + ext)) return t;
  return std::nullopt;
}

void Resources::RegisterTemplate(const std::string& name, GameObject* templateObject) {
  templates()[name] = templateObject;
}

GameObject* Resources::LoadTemplate(const std::string& name) {
  auto it = templates().find(name);
  return it == templates().end() ? nullptr : it->second.get();
}

void Resources::ClearTemplates() {
  for (auto& [name, ref] : templates())
    if (GameObject* g = ref.get()) World::Templates().DestroyImmediate(g);
  templates().clear();
  World::Templates().FlushDestroyed();
}

}  // namespace engine
