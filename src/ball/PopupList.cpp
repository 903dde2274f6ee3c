/*
 * Keeps a caller's list of pop-ups short: Push() prunes it, makes room and appends, and Remove()
 * drops an entry without touching the object.
 */
#include "ball/PopupList.h"

#include <algorithm>

#include "platform/World.h"

namespace PopupList {

engine::GameObject* Push(std::vector<engine::ObjectRef>& popups, engine::GameObject* popupTemplate,
                         engine::GameObject* parent) {
  // Dead entries go first, or they would count towards the three and push out a visible pop-up.
  std::erase_if(popups, [](const engine::ObjectRef& r) { return !r || r->pendingDestroy(); });
  if (popups.size() > 2) {
    // Hidden at once as well as destroyed, so it does not overlap the new one.
    if (engine::GameObject* old = popups.front().get()) {
      old->SetActive(false);
      engine::World::Current().Destroy(old);
    }
    popups.erase(popups.begin());
  }
  if (!popupTemplate) return nullptr;
  engine::GameObject* p = engine::World::Current().Instantiate(popupTemplate, parent);
  p->SetActive(true);
  popups.push_back(p);
  return p;
}

void Remove(std::vector<engine::ObjectRef>& popups, engine::GameObject* popup) {
  std::erase_if(popups, [popup](const engine::ObjectRef& r) { return r.get() == popup; });
}

}  // namespace PopupList
