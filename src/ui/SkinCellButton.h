// The skins page's button hooks: a cell's tap, and wearing a model by its index.
#pragma once
#include "platform/Component.h"

namespace engine {
class GameObject;
}

class SkinCellButton : public engine::DataComponentT<SkinCellButton> {
 public:
  // Hands a tapped cell to the page (the SkinsPage under "backgroundSkin"); anything that
  // is not a cell, or a scene without the page, is ignored.
  static void OnCellClicked(engine::GameObject* cell);
  // Wears model i and stores "currentSkin" = i, leaving the profile's field as it is; an index
  // without a model is ignored.
  static void OnClick(int i);
};

// A close control's hook: hides the panel it sits in (the object two levels above it).
class ClosePanelButton : public engine::DataComponentT<ClosePanelButton> {
 public:
  void OnClick();
};
