/*
 * Turns a reward name into an index into sprites and puts that picture on the pop-up it gets from
 * PopupList.
 */
#include "ball/PumpkinRewardPopups.h"

#include "ball/PopupList.h"
#include "platform/Widgets.h"

int PumpkinRewardPopups::SpriteIndex(const std::string& name) {
  static const char* names[] = {"boost", "flash", "spirit", "revivemoney", "frank", "lihua", "vampire"};
  for (int i = 0; i < 7; ++i)
    if (name == names[i]) return i;
  // Slot 5 is also lihua's own, so an unknown name and "lihua" give the same picture.
  return 5;
}

void PumpkinRewardPopups::Add(const std::string& spriteName) {
  engine::GameObject* p = PopupList::Push(popups, popupTemplate, gameObject());
  if (!p) return;
  const size_t i = size_t(SpriteIndex(spriteName));
  if (auto* img = p->GetComponentInChildren<engine::Image>(true))
    if (i < sprites.size()) img->sprite = sprites[i];
}

void PumpkinRewardPopups::Remove(engine::GameObject* popup) { PopupList::Remove(popups, popup); }
