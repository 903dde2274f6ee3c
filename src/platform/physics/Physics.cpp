/*
 * Connects the public physics interface to the Simulation that does the work. The static Physics
 * calls and the gravity proxy look up PhysicsWorld::Current() on each use, and the world passes
 * steps, ray casts and counts on to its own Simulation. Nothing is cached between calls, so they
 * follow the engine when its physics module is replaced.
 */
#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/World.h"
#include "platform/physics/internal/Simulation.h"

namespace engine {
namespace physics {

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<Simulation>(*this)) {}

// Defined here because destroying the unique_ptr needs the whole Simulation type, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { sim_->Step(dt); }
void PhysicsWorld::SceneUnloading(World& world) {
  // Another world's scene may unload without touching the colliders registered here.
  if (&world == &World::Current()) sim_->Unloading();
}
void PhysicsWorld::SyncTransforms() { sim_->SyncAll(); }
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  return sim_->Raycast(origin, direction, maxDistance, hit);
}
size_t PhysicsWorld::ColliderCount() const { return sim_->colliderCount(); }
size_t PhysicsWorld::BodyCount() const { return sim_->bodyCount(); }

PhysicsWorld& PhysicsWorld::Current() {
  Engine& engine = Engine::Running();
  // The engine's physics is a world unless a test handed it a module of its own.
  if (auto* world = dynamic_cast<PhysicsWorld*>(engine.physics())) return *world;
  auto made = std::make_unique<PhysicsWorld>();
  // Taken before the move, which leaves made null; the object itself stays where it is when its
  // ownership passes to the engine.
  PhysicsWorld& world = *made;
  Engine::SetPhysics(std::move(made));
  return world;
}

// ---------------------------------------------------------------- CurrentGravity

CurrentGravity::Axis::operator float() const { return PhysicsWorld::Current().gravity.*axis; }
CurrentGravity::operator Vec3() const { return PhysicsWorld::Current().gravity; }
// Can be const because the proxy holds no gravity itself: the value goes to the current world,
// which lets the constexpr Physics::gravity be assigned to.
const CurrentGravity& CurrentGravity::operator=(Vec3 g) const {
  PhysicsWorld::Current().gravity = g;
  return *this;
}

}  // namespace physics

// ---------------------------------------------------------------- Physics

using physics::PhysicsWorld;

void Physics::Step(float dt) { PhysicsWorld::Current().Step(dt); }
// Takes no step itself; it sets the flag that StepsWithFrames reports, creating the world first if
// there is none.
void Physics::Install() { PhysicsWorld::Current().SetStepsWithFrames(true); }
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hit);
}
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
size_t Physics::ColliderCount() { return PhysicsWorld::Current().ColliderCount(); }
size_t Physics::BodyCount() { return PhysicsWorld::Current().BodyCount(); }

}  // namespace engine
