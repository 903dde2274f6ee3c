// The one-time "drag left and right" hint: gone at the first touch, and never shown again.
#pragma once
#include "platform/Component.h"

class RightLeftBeginerDone : public engine::ComponentT<RightLeftBeginerDone> {
 public:
  void Update() override;
  // Hides the hint and remembers that it was seen (the key's presence is what counts).
  void OnClick();
};
