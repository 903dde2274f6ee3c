// The solver: moves each body by its velocity, gravity and forces in sub-steps, pushing it out
// of what it meets and bouncing it off, then separates moving bodies that meet each other.
// Each contact it finds is handed to the contact dispatch.
#pragma once
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/internal/Geometry.h"

namespace engine::physics {

class ContactDispatch;
class TransformMirror;

class Solver {
 public:
  Solver(const PhysicsWorld& world, TransformMirror& mirror, ContactDispatch& contacts)
      : world_(world), mirror_(mirror), contacts_(contacts) {}

  // One body through the step, against the static colliders the mirror finds along its way.
  void StepBody(Rigidbody* b, float dt);
  // Moving bodies against each other, after each has moved: shared by mass.
  void CollideBodies(const std::vector<Rigidbody*>& bodies);

 private:
  struct Candidate {
    Collider* c;
    Shape shape;
    Aabb box;
    Rigidbody* body;
    float bounce;
    bool trigger;
  };
  struct Mover {
    Collider* c;
    Shape shape;  // at the step's start
    float bounce;
    bool trigger;
  };

  float CombineBounce(float a, float b, float approach) const;

  const PhysicsWorld& world_;  // its settings
  TransformMirror& mirror_;
  ContactDispatch& contacts_;
  std::vector<Candidate> candidates_;
  std::vector<Mover> movers_;
};

}  // namespace engine::physics
