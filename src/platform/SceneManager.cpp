#include "platform/SceneManager.h"

#include <vector>

#include "platform/Log.h"
#include "platform/World.h"

namespace engine {
namespace {
struct Entry {
  std::string name;
  SceneManager::Builder builder;
};
std::vector<Entry>& registry() {
  static std::vector<Entry> r;
  return r;
}
int g_active = -1;
int g_pending = -1;
int g_loads = 0;
const std::string kNone;

int indexOf(const std::string& name) {
  auto& r = registry();
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return int(i);
  return -1;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  int i = indexOf(name);
  if (i >= 0)
    registry()[size_t(i)].builder = std::move(builder);
  else
    registry().push_back({name, std::move(builder)});
}

void SceneManager::ClearRegistry() {
  registry().clear();
  g_active = g_pending = -1;
  g_loads = 0;
}

bool SceneManager::LoadScene(int index) {
  if (index < 0 || index >= int(registry().size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " couldn't be loaded");
    return false;
  }
  g_pending = index;
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  return LoadScene(i);
}

bool SceneManager::LoadNow(int index) {
  if (!LoadScene(index)) return false;
  ProcessPending();
  return true;
}

void SceneManager::ProcessPending() {
  if (g_pending < 0) return;
  int index = g_pending;
  g_pending = -1;
  World& w = World::Current();
  w.UnloadScene();
  g_active = index;
  ++g_loads;
  w.BeginBatch();
  registry()[size_t(index)].builder();
  w.EndBatch();
}

bool SceneManager::HasPending() { return g_pending >= 0; }
int SceneManager::activeSceneIndex() { return g_active; }
const std::string& SceneManager::activeSceneName() {
  return g_active >= 0 && g_active < int(registry().size()) ? registry()[size_t(g_active)].name : kNone;
}
int SceneManager::loadCount() { return g_loads; }

}  // namespace engine
