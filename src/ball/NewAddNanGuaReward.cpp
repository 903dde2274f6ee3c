/*
 * Shows a picture pop-up per reward, mapping the name to a slot in m_SpriteList; the list runs
 * oldest first, and Remove() drops an entry when its pop-up ends.
 */
#include "ball/NewAddNanGuaReward.h"

#include <algorithm>

#include "platform/Widgets.h"
#include "platform/World.h"

int NewAddNanGuaReward::SpriteIndex(const std::string& name) {
  // The order must match m_SpriteList, since the position found here is used as its index.
  static const char* names[] = {"boost", "flash", "spirit", "revivemoney", "frank", "lihua", "vampire"};
  for (int i = 0; i < 7; ++i)
    if (name == names[i]) return i;
  // The slot of "lihua".
  return 5;
}

void NewAddNanGuaReward::Add(const std::string& spriteName) {
  std::erase_if(_List, [](const engine::ObjectRef& r) { return !r || r->pendingDestroy(); });
  if (_List.size() > 2) {
    if (engine::GameObject* old = _List.front().get()) {
      old->SetActive(false);
      engine::World::Current().Destroy(old);
    }
    _List.erase(_List.begin());
  }
  if (!popupTemplate) return;
  engine::GameObject* p = engine::World::Current().Instantiate(popupTemplate, gameObject());
  p->SetActive(true);
  // With a shorter m_SpriteList the template's own picture stays.
  const size_t i = size_t(SpriteIndex(spriteName));
  if (auto* img = p->GetComponentInChildren<engine::Image>(true))
    if (i < m_SpriteList.size()) img->sprite = m_SpriteList[i];
  _List.push_back(p);
}

void NewAddNanGuaReward::Remove(engine::GameObject* popup) {
  std::erase_if(_List, [popup](const engine::ObjectRef& r) { return r.get() == popup; });
}
