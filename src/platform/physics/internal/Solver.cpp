/*
 * Advances moving bodies in two stages. StepBody integrates one body's velocity, gathers the
 * colliders near its whole path once, then walks that path in sub-steps, pushing out of overlaps
 * and reflecting velocity. CollideBodies runs afterwards on the positions and velocities this
 * leaves, and settles pairs of moving bodies by mass. Both report a contact before answering it,
 * so the dispatch gets the velocity from before the bounce, and both pass every push and velocity
 * change through the body's position constraints.
 */
#include "platform/physics/internal/Solver.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/internal/ColliderShapes.h"
#include "platform/physics/internal/ContactDispatch.h"
#include "platform/physics/internal/Registration.h"
#include "platform/physics/internal/TransformMirror.h"

namespace engine::physics {
namespace {

constexpr int kMaxSubsteps = 32;

Vec3 Freeze(Vec3 v, RigidbodyConstraints c) {
  if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  return v;
}

}  // namespace

// The approach speed is positive when closing. Below the threshold nothing bounces, so resting
// contacts settle; above it the bouncier side decides: 0.2 against 0.6 gives 0.6.
float Solver::CombineBounce(float a, float b, float approach) const {
  return approach < world_.bounceThreshold ? 0.0f : std::max(a, b);
}

void Solver::StepBody(Rigidbody* b, float dt) {
  GameObject* o = b->gameObject();
  Vec3 force = b->force_, accel = b->acceleration_;
  // Cleared ahead of the early return, so that force gathered while a body is kinematic or
  // inactive is not released in a later step.
  b->force_ = {};
  b->acceleration_ = {};
  if (b->isKinematic || !b->isActiveAndEnabled() || ChainPending(o)) return;
  float mass = std::max(b->mass, 1e-6f);
  Vec3 v = b->velocity;
  if (b->useGravity) v += world_.gravity * dt;
  v += (force / mass + accel) * dt;
  // The clamp makes heavy drag stop the body: without it, drag * dt above 1 would reverse the
  // velocity.
  v *= std::max(0.0f, 1.0f - b->drag * dt);
  v = Freeze(v, b->constraints);
  float speed = v.Length();
  if (speed > Physics::kMaxSpeed) v *= Physics::kMaxSpeed / speed;

  movers_.clear();
  for (Collider* c : b->reg_.colliders)
    if (c->reg_.state == kDynamic && c->isActiveAndEnabled() &&
        (c->gameObject() == o || !ChainPending(c->gameObject())))
      movers_.push_back({c, FreshShape(c), c->bounciness(), c->isTrigger});
  Vec3 start = o->position();
  Vec3 move = v * dt;
  if (movers_.empty()) {
    if (!(move == Vec3{})) o->SetPosition(start + move);
    b->velocity = v;
    return;
  }

  Aabb sweep = ShapeBounds(movers_[0].shape);
  float feature = ShapeFeatureSize(movers_[0].shape);
  for (const Mover& m : movers_) {
    Aabb a = ShapeBounds(m.shape);
    sweep = sweep.Union(a).Union({a.min + move, a.max + move});
    feature = std::min(feature, ShapeFeatureSize(m.shape));
  }
  // Gathered once for all sub-steps, from a box covering every mover at both ends of the move and
  // widened by the contact offset.
  candidates_.clear();
  mirror_.Query(sweep.Expanded(Physics::kContactOffset), [&](Collider* c, const Shape& s) {
    if (c->reg_.body == b) return;
    candidates_.push_back({c, s, ShapeBounds(s), c->reg_.body, c->bounciness(), c->isTrigger});
  });

  // Sub-steps no longer than half the smallest feature: a sphere's centre can't cross a
  // surface before the overlap is seen, however thin the solid.
  float chunk = std::max(0.5f * feature, 1e-3f);
  // A move of 3 with a smallest feature of 0.5 gives chunks of 0.25, hence 12 sub-steps.
  int n = std::clamp(int(std::ceil(move.Length() / chunk)), 1, kMaxSubsteps);
  float h = dt / float(n);
  Vec3 pos = start;
  for (int k = 0; k < n; ++k) {
    pos += v * h;
    if (candidates_.empty()) continue;
    // A push out of one collider can lead into another, so the candidates are gone over up to
    // three times, ending early once a pass pushes nothing.
    for (int pass = 0; pass < 3; ++pass) {
      bool pushed = false;
      for (const Mover& m : movers_) {
        // Mover shapes stay as they were at the start, so the offset is the whole distance so far,
        // pushes included.
        Shape s = Translated(m.shape, pos - start);
        Aabb sb = ShapeBounds(s).Expanded(Physics::kContactOffset);
        for (const Candidate& cand : candidates_) {
          if (!cand.box.Overlaps(sb)) continue;
          bool trigger = m.trigger || cand.trigger;
          Contact ct;
          // Solids count as touching within the contact offset, before they overlap; such a
          // contact is reported and can bounce but gives no push. Triggers need real overlap.
          if (!ShapeContact(s, cand.shape, trigger ? 0.0f : Physics::kContactOffset, ct)) continue;
          if (trigger && ct.depth <= 0) continue;
          Vec3 vOther = cand.body ? cand.body->velocity : Vec3{};
          // Taken from the current v, which earlier contacts may have changed already, so a body
          // now moving away is not bounced again.
          Vec3 rel = v - vOther;
          contacts_.Touch(m.c, cand.c, b, cand.body, trigger, ct, rel);
          if (trigger) continue;
          if (ct.depth > 0) {
            Vec3 push = Freeze(ct.normal * ct.depth, b->constraints);
            pos += push;
            s = Translated(s, push);
            sb = ShapeBounds(s).Expanded(Physics::kContactOffset);
            pushed = true;
          }
          float vn = Vec3::Dot(rel, ct.normal);
          if (vn < 0) {
            float e = CombineBounce(m.bounce, cand.bounce, -vn);
            // Closing at 4 (vn = -4) with e = 0.5 adds 6 along the normal, so the body leaves at
            // 2.
            v = Freeze(v - ct.normal * ((1.0f + e) * vn), b->constraints);
          }
        }
      }
      if (!pushed) break;
    }
  }
  if (!(pos == start)) o->SetPosition(pos);
  b->velocity = v;
}

void Solver::CollideBodies(const std::vector<Rigidbody*>& bodies) {
  if (bodies.size() < 2) return;
  struct Item {
    Collider* c;
    Rigidbody* b;
    Shape s;
    Aabb box;
  };
  std::vector<Item> items;
  for (Rigidbody* b : bodies) {
    if (b->isKinematic || !b->isActiveAndEnabled() || ChainPending(b->gameObject())) continue;
    for (Collider* c : b->reg_.colliders)
      if (c->reg_.state == kDynamic && c->isActiveAndEnabled()) {
        Shape s = FreshShape(c);
        items.push_back({c, b, s, ShapeBounds(s).Expanded(Physics::kContactOffset)});
      }
  }
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      Item& A = items[i];
      Item& B = items[j];
      if (A.b == B.b || !A.box.Overlaps(B.box)) continue;
      bool trigger = A.c->isTrigger || B.c->isTrigger;
      Contact ct;
      if (!ShapeContact(A.s, B.s, trigger ? 0.0f : Physics::kContactOffset, ct)) continue;
      if (trigger && ct.depth <= 0) continue;
      Vec3 rel = A.b->velocity - B.b->velocity;
      contacts_.Touch(A.c, B.c, A.b, B.b, trigger, ct, rel);
      if (trigger) continue;
      float wa = 1.0f / std::max(A.b->mass, 1e-6f), wb = 1.0f / std::max(B.b->mass, 1e-6f);
      float w = wa + wb;
      if (ct.depth > 0) {
        // The inverse masses share out the push: with masses 1 and 3 and a depth of 0.4, A moves
        // 0.3 and B 0.1 the other way.
        Vec3 pa = Freeze(ct.normal * (ct.depth * wa / w), A.b->constraints);
        Vec3 pb = Freeze(ct.normal * (-ct.depth * wb / w), B.b->constraints);
        A.b->gameObject()->SetPosition(A.b->gameObject()->position() + pa);
        B.b->gameObject()->SetPosition(B.b->gameObject()->position() + pb);
        // The stored shapes follow their bodies, so later pairs with the same item are tested
        // where it now stands.
        A.s = Translated(A.s, pa);
        B.s = Translated(B.s, pb);
      }
      float vn = Vec3::Dot(rel, ct.normal);
      if (vn < 0) {
        float e = CombineBounce(A.c->bounciness(), B.c->bounciness(), -vn);
        // For masses 1 and 3, vn = -4 and e = 0, j is 3: A gains 3 along the normal and B loses 1,
        // which cancels the closing speed of 4.
        float j = -(1.0f + e) * vn / w;
        A.b->velocity = Freeze(A.b->velocity + ct.normal * (j * wa), A.b->constraints);
        B.b->velocity = Freeze(B.b->velocity - ct.normal * (j * wb), B.b->constraints);
      }
    }
}

}  // namespace engine::physics
