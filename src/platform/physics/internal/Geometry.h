// Shape geometry in world units: closest points, sphere contacts, ray hits and bounds for
// spheres, oriented boxes and ring segments (annular sectors).
#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace engine::physics {

// Translation, rotation and per-axis scale, composed as the scene graph composes them.
struct Pose {
  Vec3 pos{};
  Quat rot{};
  Vec3 scale{1, 1, 1};
};
Pose Compose(const Pose& parent, const Pose& child);
Vec3 InverseTransformPoint(const Pose& p, Vec3 world);

struct Aabb {
  Vec3 min{}, max{};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float m) const { return {{min.x - m, min.y - m, min.z - m}, {max.x + m, max.y + m, max.z + m}}; }
  Aabb Union(const Aabb& o) const;
  static Aabb Around(Vec3 c, Vec3 half) { return {c - half, c + half}; }
};
// The box around a box (given by centre and half size) after rotating and placing it.
Aabb TransformAabb(const Aabb& local, const Pose& pose);
Aabb InverseTransformAabb(const Aabb& world, const Pose& pose);
// Whether the segment o + d*t, t in [t0, t1], meets the box.
bool RayOverlapsAabb(const Aabb& box, Vec3 o, Vec3 d, float t0, float t1);

enum class Kind : uint8_t { Sphere, Box, Sector };

struct Shape {
  Kind kind = Kind::Sphere;
  Vec3 center{};     // sphere and box centre; a sector's axis origin
  Quat rot{};        // box and sector orientation
  Vec3 half{};       // box half size
  float radius = 0;  // sphere
  // Sector, in its own frame: radii, heights, and the sweep as unit directions in XZ
  // (x, z pairs) so that point tests need no trigonometry.
  float inner = 0, outer = 0, bottom = 0, top = 0;
  float u0x = 1, u0z = 0;  // start direction
  float u1x = 1, u1z = 0;  // end direction
  float umx = 1, umz = 0;  // middle direction
  bool full = true;        // a whole ring
  bool wide = false;       // sweep over 180 degrees (not convex)

  static Shape Sphere(Vec3 c, float r);
  static Shape Box(Vec3 c, Quat rot, Vec3 half);
  // Angles in radians, growing from +X towards +Z; the sweep is made non-negative.
  static Shape Sector(Vec3 origin, Quat rot, float inner, float outer, float startRad, float sweepRad, float bottom,
                      float top);
};

// The same solid seen from another space: moved, turned and scaled by the pose.
Shape TransformShape(const Shape& s, const Pose& pose);
Shape Translated(const Shape& s, Vec3 delta);
Aabb ShapeBounds(const Shape& s);
// A sector's box in its own frame (centre, half size), which depends on its radii, heights and
// sweep only; and that box in the sector's space, as ShapeBounds gives it.
void SectorFrameBox(const Shape& s, Vec3& c, Vec3& h);
Aabb SectorBounds(const Shape& s, Vec3 c, Vec3 h);
// The smallest feature of a shape: how far it may move in one sub-step.
float ShapeFeatureSize(const Shape& s);

bool SectorCoversDirection(const Shape& s, float x, float z);
Vec3 ClosestPoint(const Shape& s, Vec3 p);

struct Contact {
  Vec3 normal{};    // from the second shape towards the first
  Vec3 point{};     // on the second shape's surface
  float depth = 0;  // > 0 while overlapping
};
// A sphere against any shape: true when their distance is at most margin.
bool SphereContact(Vec3 c, float r, const Shape& s, float margin, Contact& out);
// Any pair with at least one sphere; false (no contact) for the others.
bool ShapeContact(const Shape& a, const Shape& b, float margin, Contact& out);

// The first entry of the ray o + d*t (d unit) into the solid within maxT. A ray starting
// inside (or on) the solid doesn't hit it.
bool RayShape(const Shape& s, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal);

}  // namespace engine::physics
