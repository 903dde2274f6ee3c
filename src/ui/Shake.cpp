/*
 * Play starts or restarts the swing, Update moves the widget along x, and settle restores its rest
 * position at the end or on disabling.
 */
#include "ui/Shake.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

void Shake::Play() {
  // Read only at rest: during a shake the current position includes the offset, and restarts would
  // make the widget drift.
  if (!playing_) rest_ = gameObject()->localPosition();
  elapsed_ = 0.0f;
  playing_ = true;
}

void Shake::Update() {
  if (!playing_) return;
  elapsed_ += engine::Time::deltaTime;
  if (elapsed_ >= duration) {
    settle();
    return;
  }
  const float t = elapsed_ / duration;
  // With the defaults, t = 1/16 is the first peak: 24 * 15/16 = 22.5 units.
  const float offset = amplitude * (1.0f - t) * std::sin(6.2831853f * cycles * t);
  const engine::Vec3 rest = rest_.value_or(engine::Vec3{});
  gameObject()->SetLocalPosition({rest.x + offset, rest.y, rest.z});
}

// A widget hidden mid-shake comes back where it belongs.
void Shake::OnDisable() {
  if (playing_) settle();
}

void Shake::settle() {
  if (rest_) gameObject()->SetLocalPosition(*rest_);
  playing_ = false;
}

void Shake::Widget(engine::GameObject* widget) {
  if (!widget) return;
  auto* shake = widget->GetComponent<Shake>();
  if (!shake) shake = widget->AddComponent<Shake>();
  shake->Play();
}
