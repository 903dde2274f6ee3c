// A power-up's look in the tower: it faces the camera whatever the tower's turn, bobs, and its
// body rocks (a flat shape) or spins (a round one). Only the look moves; the trigger stays put.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class PickupMotion : public engine::ComponentT<PickupMotion> {
 public:
  float bob = 0.25f, bobRate = 0.8f;           // units up and down, times a second
  float rock = 25.0f, rockRate = 0.6f;         // degrees either way about the up axis, times a second
  float spin = 0.0f;                           // degrees a second about the up axis, in place of rocking
  static constexpr float kSeenWithin = 60.0f;  // units above or below the camera

  void Start() override;
  void LateUpdate() override;

 private:
  float t_ = 0.0f, baseY_ = 0.0f;
  engine::ObjectRef body_;
};
