// The registry of a physics world's colliders and bodies, and the step that runs its parts in
// order: the transform mirror, the solver and the contact dispatch.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/internal/ContactDispatch.h"
#include "platform/physics/internal/Solver.h"
#include "platform/physics/internal/TransformMirror.h"

namespace engine::physics {

class Simulation {
 public:
  // Steps by the world's settings, read as each step runs.
  explicit Simulation(const PhysicsWorld& world) : solver_(world, mirror_, contacts_) {}
  // Lets what is still registered go: those components are then in no world.
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // The body a collider moves with: the nearest registered one on its object or above.
  Rigidbody* AttachedBody(const Collider* c) const;
  size_t colliderCount() const { return colliderCount_; }
  size_t bodyCount() const { return bodies_.size(); }

  // Components join when enabled and leave when disabled or destroyed.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  // Told before the live scene unloads.
  void Unloading();

  void Step(float dt);
  void SyncAll();
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);

 private:
  static int& SlotOf(Collider* c) { return c->reg_.slot; }

  Rigidbody* FindBody(const Collider* c) const;
  bool HoldsBody(const GameObject* o) const;
  Rigidbody* FindBodyFrom(const GameObject* o) const;
  void DetachFromBody(Collider* c);
  void Requeue(Collider* c);
  void Sync();
  void Rebuild();
  void ProcessPending();

  std::vector<Collider*> pending_;
  std::vector<Rigidbody*> bodies_;
  TransformMirror mirror_;
  ContactDispatch contacts_;
  std::vector<uint64_t> droppedIds_;
  Solver solver_;
  size_t colliderCount_ = 0;
  uint64_t nextId_ = 0;
  int64_t stepIndex_ = 0;
  bool inStep_ = false;
};

}  // namespace engine::physics
