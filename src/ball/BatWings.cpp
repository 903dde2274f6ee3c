#include "ball/BatWings.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/Time.h"

void BatWings::Update() {
  t_ += engine::Time::deltaTime;
  const float a = swingDegrees * std::sin(t_ * beatsPerSecond * 6.2831853f);
  // The right wing is the left one mirrored, so they beat together.
  if (engine::GameObject* l = left.get()) l->SetLocalRotation(engine::Quat::Euler({0, 0, a}));
  if (engine::GameObject* r = right.get()) r->SetLocalRotation(engine::Quat::Euler({0, 180, a}));
}
