// The component glue: what bodies and colliders do themselves, and how they join the physics.
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/ColliderShapes.h"
#include "platform/physics/internal/Simulation.h"

namespace engine {

using physics::PhysicsWorld;

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  // The first two modes only add to sums kept for the step; the other two change velocity before
  // the call returns.
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      acceleration_ += f;
      break;
    case ForceMode::Impulse:
      // The floor keeps a zero mass from dividing by zero. An impulse of 2 on a mass of 4 adds 0.5
      // to the speed.
      velocity += f / std::max(mass, 1e-6f);
      break;
    case ForceMode::VelocityChange:
      velocity += f;
      break;
  }
}

// Only one target is kept, so of several calls before a step the last one wins.
void Rigidbody::MovePosition(Vec3 p) {
  moveTarget_ = p;
  hasMoveTarget_ = true;
}

Vec3 Rigidbody::position() const { return gameObject()->position(); }
void Rigidbody::OnEnable() { PhysicsWorld::Current().sim_->AddBody(this); }
void Rigidbody::OnDisable() {
  // Leaves the world it joined, which need not be the current one any more; a body in no world has
  // nothing to leave.
  if (reg_.world) reg_.world->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
  if (reg_.world) reg_.world->RemoveBody(this);
}

// ---------------------------------------------------------------- Collider

Rigidbody* Collider::attachedRigidbody() const {
  // A collider that has joined no world asks the current one.
  return (reg_.world ? *reg_.world : *PhysicsWorld::Current().sim_).AttachedBody(this);
}
void Collider::OnEnable() { PhysicsWorld::Current().sim_->AddCollider(this); }
void Collider::OnDisable() {
  if (reg_.world) reg_.world->RemoveCollider(this);
}
void Collider::OnDestroy() {
  if (reg_.world) reg_.world->RemoveCollider(this);
}

Bounds Collider::bounds() const {
  physics::Aabb b = physics::ShapeBounds(physics::FreshShape(this));
  return {b.min, b.max};
}

Vec3 Collider::ClosestPoint(Vec3 p) const { return physics::ClosestPoint(physics::FreshShape(this), p); }

bool Collider::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const {
  float len = direction.Length();
  // Written as a negation so that a NaN distance is refused too; infinity passes.
  if (len < 1e-12f || !(maxDistance >= 0)) return false;
  // With a unit direction, t is a world distance however long the caller's vector was.
  Vec3 d = direction / len;
  float t;
  Vec3 n;
  // On a miss, hit keeps whatever the caller had in it.
  if (!physics::RayShape(physics::FreshShape(this), origin, d, maxDistance, t, n)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = t;
  hit.point = origin + d * t;
  hit.normal = n;
  return true;
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---------------------------------------------------------------- SectorCollider

Vec3 SectorCollider::Direction(float degrees) {
  float a = degrees * kDeg2Rad;
  return {std::cos(a), 0.0f, std::sin(a)};
}

// atan2 gives -180 to 180, which Repeat wraps round: a point on -Z comes out as 270, not -90.
float SectorCollider::AngleOf(Vec3 p) { return Repeat(std::atan2(p.z, p.x) * kRad2Deg, 360.0f); }

bool SectorCollider::CoversAngle(float degrees) const {
  if (std::fabs(sweepAngle) >= 360.0f) return true;
  // A backward sweep is turned into a forward one from its far end: start 30 with sweep -60
  // becomes 60 degrees from -30. Then 350 lies 20 degrees in and is covered, while 40 lies 70 in
  // and is not. Both ends count as covered.
  float start = sweepAngle < 0 ? startAngle + sweepAngle : startAngle;
  return Repeat(degrees - start, 360.0f) <= std::fabs(sweepAngle);
}

}  // namespace engine
