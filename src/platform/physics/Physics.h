// Rigid-body physics for spheres falling onto boxes, spheres and ring segments: bodies,
// colliders, contact and trigger reports, ray casts. One fixed-rate step at a time.
//
// Contacts involve at least one moving (dynamic, non-kinematic) body: its colliders meet
// static colliders, kinematic bodies' colliders and other moving bodies. A solid contact needs
// a sphere on one side (a moving box meets spheres only). Contacts are frictionless and
// bodies don't turn.
//
// This is the physics module's only public header: code outside src/platform/physics/
// includes this one and nothing under physics/internal/, which holds the module's own parts:
// Geometry (shapes and their tests), Grid (the broad phase), TransformMirror (static colliders
// following the scene graph), Solver (moving bodies), ContactDispatch (contact reports) and
// Simulation (a world's registry and its step). The geometry comes along here only because
// a collider caches its shape.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/physics/internal/Geometry.h"

namespace engine {

class GameObject;
class Rigidbody;
namespace physics {
class ContactDispatch;
class PhysicsWorld;
class Simulation;
class Solver;
class TransformMirror;
}  // namespace physics

// What a surface does to a hit. Contacts use the larger bounciness of the two colliders.
struct PhysicMaterial {
  float bounciness = 0.0f;       // 0: no bounce, 1: keeps all of the normal speed
  float dynamicFriction = 0.0f;  // kept for data files; contacts are frictionless
  float staticFriction = 0.0f;
};

enum class ForceMode {
  Force,           // mass × acceleration, spread over the next step
  Acceleration,    // spread over the next step, ignoring mass
  Impulse,         // mass × velocity change, at once
  VelocityChange,  // at once, ignoring mass
};

enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePositionZ = 4,
  FreezePosition = 7,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (unsigned(set) & unsigned(flag)) != 0;
}

struct Bounds {
  Vec3 min{}, max{};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

struct ContactPoint {
  Vec3 point;        // on the other collider's surface
  Vec3 normal;       // from the other collider towards this one
  float separation;  // negative while the shapes overlap
};

// One side's view of a contact that has just begun. Each side's enabled components hear it
// through OnCollisionEnter (OnTriggerEnter when either collider is a trigger), on the
// collider's object and on its body's object when that is another one.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
  Vec3 relativeVelocity{};           // this side's velocity minus the other's, before the bounce
  std::vector<ContactPoint> contacts;

  int contactCount() const { return int(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

// A body moved by physics: gravity, drag, forces and contacts. Rotation is not simulated.
// Colliders on its object and below it belong to it (unless a nearer body claims them).
class Rigidbody final : public DataComponentT<Rigidbody> {
 public:
  Vec3 velocity{};
  float mass = 1.0f;
  float drag = 0.0f;  // each step velocity *= max(0, 1 - drag * dt)
  bool useGravity = true;
  // Moved only by its transform or MovePosition; others still bounce off its colliders.
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Goes there at the start of the next step, before anything moves.
  void MovePosition(Vec3 worldPosition);
  Vec3 position() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics::Simulation;
  friend class physics::Solver;
  // Registration is per instance: a copy starts unregistered.
  struct Reg {
    int slot = -1;
    bool kinematic = false;  // as last seen by the step
    std::vector<Collider*> colliders;
    physics::Simulation* world = nullptr;  // the world it joined
    Reg() = default;
    Reg(const Reg&) {}
    Reg& operator=(const Reg&) { return *this; }
  };
  Reg reg_;
  Vec3 force_{};
  Vec3 acceleration_{};
  Vec3 moveTarget_{};
  bool hasMoveTarget_ = false;
};

enum class ColliderShape : uint8_t { Sphere, Box, Sector };

// A solid (or, as a trigger, a sensing) volume following its object's world transform.
// Non-uniform scale is honoured along the object's own axes; spheres take the largest axis
// and sector rings the larger of x and z, their heights y. The shape fields may be edited at
// any time; a static collider's edits are seen as its moves are (see SyncTransforms).
class Collider : public Component {
 public:
  bool hasFrameHooks() const override { return false; }
  bool isTrigger = false;
  std::shared_ptr<PhysicMaterial> material;  // null: no bounce

  ColliderShape shape() const { return shape_; }
  // The body this collider moves with: the nearest enabled one on its object or above.
  Rigidbody* attachedRigidbody() const;
  float bounciness() const { return material ? material->bounciness : 0.0f; }

  // Queries on this collider alone, in world space, from the object's current transform.
  Bounds bounds() const;
  // The nearest point of the solid (the point itself when inside).
  Vec3 ClosestPoint(Vec3 worldPoint) const;
  // A ray starting inside the solid doesn't hit it.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;

  // Registration follows the enabled-and-shown state; not meant to be overridden.
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  explicit Collider(ColliderShape s) : shape_(s) {}
  Collider(const Collider& o) = default;

 private:
  friend class physics::ContactDispatch;
  friend class physics::Simulation;
  friend class physics::Solver;
  friend class physics::TransformMirror;
  // Registration is per instance: a copy starts unregistered.
  struct Reg {
    uint8_t state = 0;
    bool queued = false;  // waiting for its cached shape to be rebuilt
    int slot = -1;        // in the pending or the static list
    int bodySlot = -1;    // in its body's list
    int node = -1;        // transform node (static colliders)
    int frame = -1;       // the frame its cached shape is expressed in
    int cellLo = 0, cellHi = -1;
    uint32_t stamp = 0;  // query de-duplication
    uint64_t id = 0;
    Rigidbody* body = nullptr;
    physics::Shape local;  // cached shape and bounds in its frame
    physics::Aabb bounds;
    physics::Simulation* world = nullptr;  // the world it joined
    Reg() = default;
    Reg(const Reg&) {}
    Reg& operator=(const Reg&) { return *this; }
  };
  Reg reg_;
  ColliderShape shape_;
  // The shape fields as last cached; placed last so they share a cache line with them.
  float cachedParams_[7] = {};
};

// Gives each collider type its copy for template spawning.
template <class Derived>
class ColliderT : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::shared_ptr<Component> CloneShared() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  explicit ColliderT(ColliderShape s) : Collider(s) {}
};

class SphereCollider final : public ColliderT<SphereCollider> {
 public:
  SphereCollider() : ColliderT(ColliderShape::Sphere) {}
  Vec3 center{};
  float radius = 0.5f;
};

class BoxCollider final : public ColliderT<BoxCollider> {
 public:
  BoxCollider() : ColliderT(ColliderShape::Box) {}
  Vec3 center{};
  Vec3 size{1, 1, 1};
};

// A ring segment about the object's local +Y axis: the solid between two radii, two angles
// and two heights. Angles are degrees in the local XZ plane, 0 along +X and growing towards
// +Z: angle a points along (cos a, 0, sin a). Mind that a positive yaw of the object
// (Quat::AngleAxis(+d, up)) turns +X towards -Z, which moves the segment to smaller angles.
// A sweep of 360 or more is a whole ring; a negative sweep runs backwards from startAngle.
class SectorCollider final : public ColliderT<SectorCollider> {
 public:
  SectorCollider() : ColliderT(ColliderShape::Sector) {}
  float innerRadius = 0.0f;
  float outerRadius = 1.0f;
  float startAngle = 0.0f;   // degrees
  float sweepAngle = 90.0f;  // degrees
  float bottom = 0.0f;       // local y of the underside
  float height = 1.0f;       // thickness

  // Local direction of an angle, and the angle (0 … 360) of a local point, in this convention.
  static Vec3 Direction(float degrees);
  static float AngleOf(Vec3 localPoint);
  // Whether the angle lies within the sweep.
  bool CoversAngle(float degrees) const;
};

namespace physics {

// A physics world: the bodies and colliders that meet one another, and the settings their
// steps run by. The running engine owns the current one (see Current). An enabled body or
// collider joins the current world and stays with that world until it is disabled or
// destroyed, or the world goes.
class PhysicsWorld final : public PhysicsModule {
 public:
  PhysicsWorld();
  // Its bodies and colliders are then in no world; enabled again, they join the current one.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Approach speeds below this don't bounce, so resting contacts settle.
  float bounceThreshold = 2.0f;

  // One step over World::Current(): integrate, collide, then report the contacts that began.
  void Step(float dt) override;
  // The live world's scene is going: its static colliders are let go at once.
  void SceneUnloading(World& world) override;
  // The frame loop steps it only once asked to (Physics::Install).
  bool StepsWithFrames() const override { return stepsWithFrames_; }
  void SetStepsWithFrames(bool on) { stepsWithFrames_ = on; }
  // See Physics::SyncTransforms.
  void SyncTransforms();
  // The nearest solid (non-trigger) collider along the ray; rays starting inside a collider
  // ignore that collider.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
  // Enabled colliders and bodies known to the step.
  size_t ColliderCount() const;
  size_t BodyCount() const;

  // The running engine's physics world, the one components join and the static Physics calls
  // reach; made and handed to the engine when it has none.
  static PhysicsWorld& Current();

 private:
  friend class engine::Rigidbody;
  friend class engine::Collider;
  std::unique_ptr<Simulation> sim_;
  bool stepsWithFrames_ = false;
};

// The current world's gravity, read and set as a field would be:
// Physics::gravity = {0, -20, 0}; float g = Physics::gravity.y;
class CurrentGravity {
 public:
  // One axis of it, read as a float.
  struct Axis {
    float Vec3::*axis;
    operator float() const;  // NOLINT: reads as the float it stands for
  };
  constexpr CurrentGravity() = default;
  operator Vec3() const;  // NOLINT: reads as the vector it stands for
  const CurrentGravity& operator=(Vec3 g) const;
  Axis x{&Vec3::x}, y{&Vec3::y}, z{&Vec3::z};
};

}  // namespace physics

// The physics of the current world (physics::PhysicsWorld::Current()).
class Physics {
 public:
  static constexpr physics::CurrentGravity gravity{};
  // No body moves faster; at this speed a sphere of radius 0.1 or more still can't pass
  // through a thin solid in one step, as each step is split into sub-steps.
  static constexpr float kMaxSpeed = 200.0f;
  // Shapes this close still count as touching, so a resting contact isn't reported anew.
  static constexpr float kContactOffset = 0.01f;

  // One step of the current world.
  static void Step(float dt);
  // Makes the frame loop step the current world at its fixed rate.
  static void Install();
  // Static colliders (no body, or a kinematic one) follow their objects. Objects with
  // children, objects that keep moving, kinematic bodies' objects and anything near a moving
  // body are read every step; a childless static object moved while far from every body is
  // noticed by a rolling check that reads a few static colliders a step (8: a tower of 1,300
  // segments takes 1.4 seconds). After teleporting such geometry into a body's path, call
  // this to have it everywhere at once (it reads every static collider).
  static void SyncTransforms();
  // The nearest solid (non-trigger) collider along the ray; rays starting inside a collider
  // ignore that collider.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity()) {
    return Raycast(origin, direction, maxDistance, hit);
  }
  // Enabled colliders and bodies known to the current world's step.
  static size_t ColliderCount();
  static size_t BodyCount();
};

}  // namespace engine
