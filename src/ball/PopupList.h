// The pop-ups of one kind over the game (scores, pumpkin rewards): at most three at a time, the
// oldest goes when a fourth comes.
#pragma once
#include <vector>

#include "platform/GameObject.h"

namespace PopupList {
// Forgets pop-ups already gone, takes the oldest away when three are up, then spawns a shown
// copy of `popupTemplate` under `parent` and lists it; null (nothing spawned) without a template.
engine::GameObject* Push(std::vector<engine::ObjectRef>& popups, engine::GameObject* popupTemplate,
                         engine::GameObject* parent);
// Takes one pop-up off the list (it stays in the scene).
void Remove(std::vector<engine::ObjectRef>& popups, engine::GameObject* popup);
}  // namespace PopupList
