#include "platform/physics/internal/Simulation.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/internal/ColliderShapes.h"
#include "platform/physics/internal/Registration.h"

namespace engine::physics {

Simulation::~Simulation() {
  auto let = [](Collider* c) {
    auto& r = c->reg_;
    r.state = kNone;
    r.queued = false;
    r.slot = r.bodySlot = r.node = r.frame = -1;
    r.id = 0;
    r.body = nullptr;
    r.world = nullptr;
  };
  for (Collider* c : pending_) let(c);
  mirror_.ReleaseAll(/*keepRoom=*/false, let);
  for (Rigidbody* b : bodies_) {
    for (Collider* c : b->reg_.colliders)
      if (c->reg_.world == this) let(c);
    b->reg_.slot = -1;
    b->reg_.colliders.clear();
    b->reg_.world = nullptr;
  }
}

Rigidbody* Simulation::AttachedBody(const Collider* c) const {
  if (c->reg_.state == kStatic || c->reg_.state == kDynamic) return c->reg_.body;
  return FindBody(c);
}

// The nearest registered body on the collider's object or above. Bodies are few (a ball) and
// a tower's colliders many: the chain is matched against the bodies' objects, and only an
// object that holds one has its components looked at.
Rigidbody* Simulation::FindBody(const Collider* c) const {
  return bodies_.empty() ? nullptr : FindBodyFrom(c->gameObject());
}

bool Simulation::HoldsBody(const GameObject* o) const {
  for (const Rigidbody* b : bodies_)
    if (b->gameObject() == o) return true;
  return false;
}

Rigidbody* Simulation::FindBodyFrom(const GameObject* o) const {
  for (; o; o = o->parent()) {
    if (!HoldsBody(o)) continue;
    for (auto& comp : o->components())
      if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->reg_.slot >= 0) return rb;
  }
  return nullptr;
}

void Simulation::AddCollider(Collider* c) {
  auto& r = c->reg_;
  if (r.state != kNone) return;
  r.id = ++nextId_;
  r.world = this;
  r.state = kPending;
  r.slot = int(pending_.size());
  pending_.push_back(c);
  ++colliderCount_;
}

void Simulation::RemoveCollider(Collider* c) {
  auto& r = c->reg_;
  if (r.state == kNone) return;
  if (r.state == kPending)
    SwapErase(pending_, c, SlotOf);
  else if (r.state == kStatic)
    mirror_.RemoveStatic(c);
  DetachFromBody(c);
  contacts_.Forget(r.id);
  r.state = kNone;
  r.id = 0;
  r.world = nullptr;
  --colliderCount_;
}

// A scene unload: when every static collider goes with it (none hangs from a survivor),
// its tables are emptied at once instead of a collider at a time, and the colliders' own
// removals then find nothing to do. Moving and pending colliders go their usual way.
void Simulation::Unloading() {
  if (mirror_.statics().empty() || inStep_ || !mirror_.NoneSurviveUnload()) return;
  droppedIds_.clear();
  mirror_.ReleaseAll(/*keepRoom=*/true, [&](Collider* c) {
    auto& r = c->reg_;
    DetachFromBody(c);
    droppedIds_.push_back(r.id);
    r.state = kNone;
    r.id = 0;
    r.world = nullptr;
    --colliderCount_;
  });
  contacts_.Forget(droppedIds_);
}

void Simulation::AddBody(Rigidbody* b) {
  auto& r = b->reg_;
  if (r.slot >= 0) return;
  r.slot = int(bodies_.size());
  r.kinematic = b->isKinematic;
  r.world = this;
  bodies_.push_back(b);
  // Colliders below it now move with it.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->reg_.world == this) Requeue(c);
}

void Simulation::RemoveBody(Rigidbody* b) {
  auto& r = b->reg_;
  if (r.slot < 0) return;
  SwapErase(bodies_, b, [](Rigidbody* x) -> int& { return x->reg_.slot; });
  auto owned = r.colliders;
  for (Collider* c : owned) Requeue(c);
  r.colliders.clear();
  r.world = nullptr;
}

void Simulation::DetachFromBody(Collider* c) {
  auto& r = c->reg_;
  if (!r.body) return;
  SwapErase(r.body->reg_.colliders, c, [](Collider* x) -> int& { return x->reg_.bodySlot; });
  r.body = nullptr;
}

// Back to the pending list: its body or its kind of motion may have changed.
void Simulation::Requeue(Collider* c) {
  auto& r = c->reg_;
  if (r.state == kNone || r.state == kPending) return;
  if (r.state == kStatic) mirror_.RemoveStatic(c);
  DetachFromBody(c);
  r.state = kPending;
  r.slot = int(pending_.size());
  pending_.push_back(c);
}

void Simulation::Step(float dt) {
  if (!(dt > 0) || inStep_) return;
  inStep_ = true;
  ++stepIndex_;
  contacts_.BeginStep(stepIndex_);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->isKinematic != b->reg_.kinematic) {
      b->reg_.kinematic = b->isKinematic;
      auto owned = b->reg_.colliders;
      for (Collider* c : owned) Requeue(c);
    }
    if (b->hasMoveTarget_) {
      b->hasMoveTarget_ = false;
      b->gameObject()->SetPosition(b->moveTarget_);
    }
  }
  Sync();
  for (size_t i = 0; i < bodies_.size(); ++i) solver_.StepBody(bodies_[i], dt);
  solver_.CollideBodies(bodies_);
  contacts_.EndStep();
  inStep_ = false;
  if (contacts_.HasReports()) {
    inStep_ = true;  // a handler's Step waits for the next one
    contacts_.Dispatch();
    inStep_ = false;
  }
}

void Simulation::SyncAll() {
  mirror_.RequestFullCheck();
  if (!inStep_) Sync();
}

bool Simulation::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  float len = direction.Length();
  if (len < 1e-12f || !(maxDistance >= 0)) return false;
  Vec3 d = direction / len;
  if (!inStep_) Sync();
  float best = maxDistance;
  Collider* bestC = nullptr;
  Vec3 bestN{};
  auto test = [&](Collider* c, const Shape& s) {
    float t;
    Vec3 n;
    if (RayShape(s, origin, d, best, t, n) && (!bestC || t < best)) {
      best = t;
      bestC = c;
      bestN = n;
    }
  };
  mirror_.CastRay(origin, d, best, test);
  for (Rigidbody* b : bodies_) {
    if (!b->isActiveAndEnabled()) continue;
    for (Collider* c : b->reg_.colliders)
      if (c->reg_.state == kDynamic && !c->isTrigger && c->isActiveAndEnabled() && !ChainPending(c->gameObject()))
        test(c, FreshShape(c));
  }
  if (!bestC) return false;
  hit.collider = bestC;
  hit.distance = best;
  hit.point = origin + d * best;
  hit.normal = bestN;
  return true;
}

// Everything that moved since the last look, and whatever joined or left, made current.
void Simulation::Sync() {
  if (!mirror_.BeginSync(stepIndex_)) Rebuild();
  ProcessPending();
  mirror_.RollingChecks();
  // What a kinematic body carries is meant to move: its objects are read every time.
  for (Rigidbody* b : bodies_)
    if (b->isKinematic)
      for (Collider* c : b->reg_.colliders) mirror_.RefreshCollider(c);
  mirror_.FinishSync();
}

// The mirror lost track of the object tree: every static collider is filed afresh.
void Simulation::Rebuild() {
  mirror_.ReleaseAll(/*keepRoom=*/false, [&](Collider* c) {
    auto& r = c->reg_;
    DetachFromBody(c);
    r.state = kPending;
    r.slot = int(pending_.size());
    pending_.push_back(c);
  });
  // Moving colliders may have changed hands as well.
  for (Rigidbody* b : bodies_) {
    auto owned = b->reg_.colliders;
    for (Collider* c : owned) Requeue(c);
  }
}

void Simulation::ProcessPending() {
  if (pending_.empty()) return;
  mirror_.Reserve(pending_.size());
  auto list = std::move(pending_);
  pending_.clear();
  // A layer's segments share a parent: its chain is searched once for them all.
  const GameObject* lastParent = nullptr;
  Rigidbody* lastParentBody = nullptr;
  bool haveParent = false;
  for (Collider* c : list) {
    auto& r = c->reg_;
    r.slot = -1;
    Rigidbody* b = nullptr;
    if (const GameObject* o = c->gameObject(); bodies_.empty() || !o) {
    } else if (HoldsBody(o)) {
      b = FindBodyFrom(o);
    } else {
      if (!haveParent || o->parent() != lastParent) {
        lastParent = o->parent();
        lastParentBody = FindBodyFrom(lastParent);
        haveParent = true;
      }
      b = lastParentBody;
    }
    if (b) {
      r.body = b;
      r.bodySlot = int(b->reg_.colliders.size());
      b->reg_.colliders.push_back(c);
    }
    if (b && !b->isKinematic)
      r.state = kDynamic;
    else
      mirror_.InsertStatic(c);
  }
}

}  // namespace engine::physics
