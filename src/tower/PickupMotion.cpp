#include "tower/PickupMotion.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Time.h"

void PickupMotion::Start() {
  baseY_ = gameObject()->localPosition().y;
  body_ = gameObject()->FindChild("body");
  // Pickups side by side do not bob in step.
  const engine::Vec3 at = gameObject()->position();
  t_ = std::fmod(std::fabs(at.x * 0.37f + at.y * 0.11f + at.z * 0.23f), 10.0f);
}

void PickupMotion::LateUpdate() {
  t_ += engine::Time::deltaTime;
  engine::GameObject* g = gameObject();
  engine::Camera* cam = engine::Camera::main();
  // A tower holds many; only those near the camera's height can be seen moving.
  if (cam && std::fabs(g->position().y - cam->gameObject()->position().y) > kSeenWithin) return;
  constexpr float kTau = 6.2831853f;
  engine::Vec3 p = g->localPosition();
  p.y = baseY_ + bob * std::sin(t_ * bobRate * kTau);
  g->SetLocalPosition(p);
  if (cam) g->SetRotation(cam->gameObject()->rotation());
  if (engine::GameObject* b = body_.get()) {
    const float yaw = spin != 0.0f ? std::fmod(t_ * spin, 360.0f) : rock * std::sin(t_ * rockRate * kTau);
    b->SetLocalRotation(engine::Quat::AngleAxis(yaw, engine::Vec3::up()));
  }
}
