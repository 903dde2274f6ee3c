// Contacts as the step finds them, and the reports of those that began: each pair of
// colliders is told once when it starts touching, not again while it keeps touching.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/physics/Physics.h"

namespace engine::physics {

class ContactDispatch {
 public:
  // The step that the contacts touched from now on belong to.
  void BeginStep(int64_t step) { step_ = step; }

  // a moved into b; heard of when the pair was not touching in the last step.
  void Touch(Collider* a, Collider* b, Rigidbody* bodyA, Rigidbody* bodyB, bool trigger, const Contact& ct,
             Vec3 relVel) {
    uint64_t ia = a->reg_.id, ib = b->reg_.id;
    uint64_t lo = std::min(ia, ib), hi = std::max(ia, ib);
    for (Pair& p : pairs_)
      if (p.lo == lo && p.hi == hi) {
        p.seen = step_;
        return;
      }
    pairs_.push_back({lo, hi, step_});
    events_.push_back({a, b, bodyA, bodyB, trigger, ct.point, ct.normal, -ct.depth, relVel});
  }

  // The pairs not touched in this step have parted.
  void EndStep() {
    std::erase_if(pairs_, [&](const Pair& p) { return p.seen != step_; });
  }
  // A collider that leaves ends its contacts; the list form sorts the ids it is given.
  void Forget(uint64_t id) {
    std::erase_if(pairs_, [id](const Pair& p) { return p.lo == id || p.hi == id; });
  }
  void Forget(std::vector<uint64_t>& ids);

  bool HasReports() const { return !events_.empty(); }
  // Tells both sides of every contact that began. Handlers may destroy, disable or move
  // anything, and touch contacts anew; those are told at the next dispatch.
  void Dispatch();

 private:
  struct Event {
    Weak<Collider> a, b;  // a moved into b
    Weak<Rigidbody> bodyA, bodyB;
    bool trigger;
    Vec3 point;   // on b's surface
    Vec3 normal;  // from b towards a
    float separation;
    Vec3 relVel;  // a's velocity minus b's
  };
  struct Pair {
    uint64_t lo, hi;
    int64_t seen;
  };

  std::vector<Pair> pairs_;
  std::vector<Event> events_, dispatching_;
  int64_t step_ = 0;
};

}  // namespace engine::physics
