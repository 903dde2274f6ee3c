/*
 * Builds the widgets and full-screen panels that overlay views are made of, and switches panels on
 * and off.
 */
#include "platform/services/OverlayView.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace engine::services {

GameObject* PlaceWidget(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos) {
  GameObject* g = World::Current().Create(name, parent);
  g->AddComponent<RectTransform>()->Place(anchor, pos, size);
  return g;
}

GameObject* MakeFullScreenPanel(const Component& view, const char* name, Color color) {
  GameObject* panel = World::Current().Create(name, view.gameObject());
  panel->AddComponent<RectTransform>()->Fill();
  panel->AddComponent<Image>()->color = color;
  return panel;
}

bool ShowPanel(GameObject* panel, bool up) {
  // SetActive is called only on a change, so views can ask every frame; returning `up` lets them
  // skip updating a hidden panel.
  if (panel->activeSelf() != up) panel->SetActive(up);
  return up;
}

}  // namespace engine::services
