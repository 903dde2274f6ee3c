#include "ball/PumpkinRewardPopups.h"

#include <algorithm>

#include "platform/Widgets.h"
#include "platform/World.h"

int PumpkinRewardPopups::SpriteIndex(const std::string& name) {
  static const char* names[] = {"boost", "flash", "spirit", "revivemoney", "frank", "lihua", "vampire"};
  for (int i = 0; i < 7; ++i)
    if (name == names[i]) return i;
  return 5;
}

void PumpkinRewardPopups::Add(const std::string& spriteName) {
  std::erase_if(popups, [](const engine::ObjectRef& r) { return !r || r->pendingDestroy(); });
  if (popups.size() > 2) {
    if (engine::GameObject* old = popups.front().get()) {
      old->SetActive(false);
      engine::World::Current().Destroy(old);
    }
    popups.erase(popups.begin());
  }
  if (!popupTemplate) return;
  engine::GameObject* p = engine::World::Current().Instantiate(popupTemplate, gameObject());
  p->SetActive(true);
  const size_t i = size_t(SpriteIndex(spriteName));
  if (auto* img = p->GetComponentInChildren<engine::Image>(true))
    if (i < sprites.size()) img->sprite = sprites[i];
  popups.push_back(p);
}

void PumpkinRewardPopups::Remove(engine::GameObject* popup) {
  std::erase_if(popups, [popup](const engine::ObjectRef& r) { return r.get() == popup; });
}
