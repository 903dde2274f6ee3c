/*
 * Finds or creates the component that holds the worn skin's index. FindOrCreate ignores its index
 * when one exists, and reuses a named object that lacks the component.
 */
#include "ui/NowSkinIndex.h"

#include "platform/World.h"

NowSkinIndex* NowSkinIndex::Find() {
  engine::GameObject* g = engine::World::Current().Find("NowSkinIndex", true);
  return g ? g->GetComponent<NowSkinIndex>() : nullptr;
}

NowSkinIndex* NowSkinIndex::FindOrCreate(int index) {
  if (NowSkinIndex* n = Find()) return n;
  engine::World& w = engine::World::Current();
  engine::GameObject* g = w.Find("NowSkinIndex", true);
  if (!g) {
    g = w.Create("NowSkinIndex");
    w.DontDestroyOnLoad(g);
  }
  auto* n = g->AddComponent<NowSkinIndex>();
  n->NowIndex = index;
  return n;
}
