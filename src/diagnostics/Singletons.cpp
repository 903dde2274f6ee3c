/*
 * Returns an object already bearing the name as it is, and marks only a newly created one to
 * survive scene loads.
 */
#include "diagnostics/Singletons.h"

namespace singleton_detail {

engine::GameObject* FindOrCreateSurvivor(const std::string& name) {
  engine::World& w = engine::World::Current();
  if (engine::GameObject* g = w.Find(name, true)) return g;
  engine::GameObject* g = w.Create(name);
  w.DontDestroyOnLoad(g);
  return g;
}

}  // namespace singleton_detail
