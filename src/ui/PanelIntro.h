// How a panel comes in: after a short wait it fades in and slides up into place, so what
// happened behind it stays in sight for a moment. Only its look changes: the panel is shown
// from the start, though it takes no tap until it is in.
#pragma once
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

class PanelIntro : public engine::ComponentT<PanelIntro> {
 public:
  float delay = 0.0f;      // seconds before it starts to come in
  float duration = 0.25f;  // seconds of the fade and slide
  float slide = 80.0f;     // canvas units it rises by

  void OnEnable() override;
  void Update() override;
  bool done() const { return done_; }

 private:
  void apply(float t);
  std::optional<engine::Vec3> rest_;  // where the panel sits once in, read when first shown
  float elapsed_ = 0.0f;
  bool done_ = false;
};
