// A collider's shape fields read into the geometry's shapes.
#pragma once
#include <cstring>

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"

namespace engine::physics {

// The shape fields in a fixed layout, to tell whether any changed.
inline void ReadParams(const Collider* c, float out[7]) {
  switch (c->shape()) {
    case ColliderShape::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      const float v[7] = {s->center.x, s->center.y, s->center.z, s->radius, 0, 0, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      const float v[7] = {b->center.x, b->center.y, b->center.z, b->size.x, b->size.y, b->size.z, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
    case ColliderShape::Sector: {
      auto* s = static_cast<const SectorCollider*>(c);
      const float v[7] = {s->innerRadius, s->outerRadius, s->startAngle, s->sweepAngle, s->bottom, s->height, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
  }
}

// The collider's shape in its own object's space.
inline Shape LocalShape(const Collider* c) {
  Shape local;
  switch (c->shape()) {
    case ColliderShape::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      local = Shape::Sphere(s->center, s->radius);
      break;
    }
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      local = Shape::Box(b->center, Quat{}, b->size * 0.5f);
      break;
    }
    case ColliderShape::Sector: {
      auto* s = static_cast<const SectorCollider*>(c);
      local = Shape::Sector({}, Quat{}, s->innerRadius, s->outerRadius, s->startAngle * kDeg2Rad,
                            s->sweepAngle * kDeg2Rad, s->bottom, s->bottom + s->height);
      break;
    }
  }
  return local;
}

// The collider's shape in world space, from its object's transform as it is now.
inline Shape FreshShape(const Collider* c) {
  const GameObject* o = c->gameObject();
  return TransformShape(LocalShape(c), {o->position(), o->rotation(), o->lossyScale()});
}

}  // namespace engine::physics
