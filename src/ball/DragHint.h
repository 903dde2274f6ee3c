// The one-time "drag left and right" hint: gone at the first touch, and never shown again.
#pragma once
#include "platform/Component.h"

class DragHint : public engine::ComponentT<DragHint> {
 public:
  void Update() override;
  // Hides the hint and remembers that it was seen (the key's presence is what counts).
  void OnClick();
};
