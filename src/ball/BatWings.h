// The bat's flapping: its two wings swing up and down about their shoulders.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class BatWings : public engine::ComponentT<BatWings> {
 public:
  engine::ObjectRef left, right;  // the wings, each turning about its own shoulder
  float beatsPerSecond = 5.0f;
  float swingDegrees = 40.0f;

  void Update() override;

 private:
  float t_ = 0.0f;
};
