/*
 * Loads scenes in two steps: a request only records an index in the running engine's registry, and
 * ProcessPending later unloads the old scene and runs the new one's builder. A second request
 * before then replaces the first. LoadNow does both steps in one call.
 */
#include "platform/SceneManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine {
namespace {
const std::string kNone;

SceneRegistry& registry() { return Engine::Running().scenes(); }

int indexOf(const SceneRegistry& r, const std::string& name) {
  for (size_t i = 0; i < r.scenes.size(); ++i)
    if (r.scenes[i].name == name) return int(i);
  return -1;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  SceneRegistry& r = registry();
  int i = indexOf(r, name);
  // A name registered again keeps its index and changes only its builder, so an active or pending
  // index still means the same scene.
  if (i >= 0)
    r.scenes[size_t(i)].builder = std::move(builder);
  else
    r.scenes.push_back({name, std::move(builder)});
}

bool SceneManager::LoadScene(int index) {
  SceneRegistry& r = registry();
  if (index < 0 || index >= int(r.scenes.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " couldn't be loaded");
    return false;
  }
  r.pending = index;
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  int i = indexOf(registry(), name);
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

bool SceneManager::ProcessPending() {
  Engine& e = Engine::Running();
  SceneRegistry& r = e.scenes();
  if (r.pending < 0) return false;
  int index = r.pending;
  // Cleared before the builder runs, so a LoadScene called from inside it stays pending for the
  // next ProcessPending.
  r.pending = -1;
  World& w = e.world();
  w.UnloadScene();
  r.active = index;
  ++r.loads;
  w.BeginBatch();
  r.scenes[size_t(index)].builder();
  w.EndBatch();
  return true;
}

bool SceneManager::HasPending() { return registry().pending >= 0; }
int SceneManager::activeSceneIndex() { return registry().active; }
const std::string& SceneManager::activeSceneName() {
  const SceneRegistry& r = registry();
  // Until the first load active is -1, which gives kNone; the result is a reference, so kNone has
  // to outlive the call.
  return r.active >= 0 && r.active < int(r.scenes.size()) ? r.scenes[size_t(r.active)].name : kNone;
}
int SceneManager::loadCount() { return registry().loads; }

}  // namespace engine
