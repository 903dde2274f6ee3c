#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/physics/internal/Simulation.h"

namespace engine {

using physics::Simulation;

// ---------------------------------------------------------------- Physics

void Physics::Step(float dt) { Simulation::Get().Step(dt); }
void Physics::Install() {
  Engine::SetPhysicsStep([](float dt) { Physics::Step(dt); });
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  return Simulation::Get().Raycast(origin, direction, maxDistance, hit);
}
void Physics::SyncTransforms() { Simulation::Get().SyncAll(); }
size_t Physics::ColliderCount() { return Simulation::Get().colliderCount(); }
size_t Physics::BodyCount() { return Simulation::Get().bodyCount(); }

}  // namespace engine
