// One skin model's nine effects, which become the ball's when the model is worn.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"

class SkinModelEffects : public engine::DataComponentT<SkinModelEffects> {
 public:
  // In the ball's slot order: bounce bursts, fever and super trails, splash mark, end,
  // revive shield, win, glass break.
  engine::ObjectRef smallBurst, largeBurst, feverTrail, superTrail, splashMark, endEffect, reviveShield, winEffect,
      glassBreak;
  engine::Weak<engine::Animator> animator;  // this model's; none keeps the ball's

  std::vector<engine::ObjectRef> Slots() const;
  // Makes these the effects of the ball (the object tagged "mc") and this model's animator its.
  // A trail or shield that is up stays up: the new model's takes its place.
  void PutOnBall();
};
