/*
 * Looks the object up by name and adds whichever is missing, the object or its component.
 */
#include "ball/WornSkinModel.h"

#include "platform/World.h"

WornSkinModel* WornSkinModel::Find() {
  engine::GameObject* g = engine::World::Current().Find(kObjectName, true);
  return g ? g->GetComponent<WornSkinModel>() : nullptr;
}

WornSkinModel* WornSkinModel::FindOrCreate(int index) {
  if (WornSkinModel* n = Find()) return n;
  engine::World& w = engine::World::Current();
  // Looked up again because Find also gives null for an object without the component, and that
  // object is reused.
  engine::GameObject* g = w.Find(kObjectName, true);
  if (!g) {
    g = w.Create(kObjectName);
    w.DontDestroyOnLoad(g);
  }
  auto* n = g->AddComponent<WornSkinModel>();
  n->index = index;
  return n;
}
