// A short bright flash over the play view when a layer is smashed; never with reduced motion.
// Its object is shown only while it flashes.
#pragma once
#include "platform/Component.h"

class ScreenFlash : public engine::ComponentT<ScreenFlash> {
 public:
  static constexpr float kSeconds = 0.14f, kAlpha = 0.38f;
  void Flash();
  bool flashing() const { return left_ > 0.0f; }
  void Update() override;

 private:
  float left_ = 0.0f;
  void apply();
};
