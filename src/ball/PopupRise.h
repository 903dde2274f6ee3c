// A pop-up's motion along its animation: it swells in, rises and fades out, so pop-ups that
// follow each other drift apart instead of piling up on one spot.
#pragma once
#include "platform/Component.h"
#include "platform/Effects.h"

class PopupRise : public engine::ComponentT<PopupRise> {
 public:
  float rise = 260.0f;     // canvas units over the whole animation
  float fadeFrom = 0.55f;  // share of the animation after which it fades
  float lift = 0.0f;       // pushed up by the pop-ups that came after it, never lowered

  // Where its own rise has it now, before any lift.
  float NaturalY() const;

  void Start() override;
  void Update() override;

 private:
  engine::Weak<engine::Animation> anim_;
  float baseAlpha_ = 1.0f;
};
