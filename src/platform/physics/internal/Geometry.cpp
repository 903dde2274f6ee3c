/*
 * Answers contact, ray, closest-point and bounds queries for spheres, boxes and ring sectors.
 * Queries on a box or sector first turn the input into the shape's own frame, solve it there with
 * plain axis tests, and turn normals and points back. The Shape factories put sizes and sweep in
 * order (no negative radius, inner not above outer, bottom not above top), and the queries rely on
 * that order without checking it again. SectorCoversDirection decides whether a direction lies in
 * the sweep for closest points, rays and bounds alike. The code keeps no state, so calls may come
 * in any order.
 */
#include "platform/physics/internal/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Rotation matrix rows of a unit quaternion.
struct Mat3 {
  Vec3 r0, r1, r2;
  explicit Mat3(const Quat& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r0 = {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)};
    r1 = {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)};
    r2 = {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
  }
  // |M| h: the half size of the box around a rotated box.
  Vec3 AbsMul(Vec3 h) const { return {Vec3::Dot(Abs(r0), h), Vec3::Dot(Abs(r1), h), Vec3::Dot(Abs(r2), h)}; }
};

// Positive when b lies on the +Z side of a, in the sense in which sector angles grow: a = (1, 0),
// b = (0, 1) gives 1. With a unit vector on one side, the size is the other point's distance from
// that vector's line.
float Cross2(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// Closest point of the 2D annular sector to (x, z).
void SectorClosest2D(const Shape& s, float x, float z, float& cx, float& cz) {
  if (SectorCoversDirection(s, x, z)) {
    float rho = std::sqrt(x * x + z * z);
    // On the axis itself no direction exists, so the middle of the sweep stands in and the result
    // still lies on the sector.
    float dx = s.umx, dz = s.umz;
    if (rho > 1e-12f) {
      dx = x / rho;
      dz = z / rho;
    }
    float rc = Clamp(rho, s.inner, s.outer);
    cx = dx * rc;
    cz = dz * rc;
    return;
  }
  // Outside the sweep the nearest point lies on one of the two straight sides.
  float t0 = Clamp(x * s.u0x + z * s.u0z, s.inner, s.outer);
  // The dot product is the distance along the unit side direction; clamping it to the radii keeps
  // the point on the side's segment.
  float t1 = Clamp(x * s.u1x + z * s.u1z, s.inner, s.outer);
  float ax = s.u0x * t0 - x, az = s.u0z * t0 - z;
  float bx = s.u1x * t1 - x, bz = s.u1z * t1 - z;
  if (ax * ax + az * az <= bx * bx + bz * bz) {
    cx = s.u0x * t0;
    cz = s.u0z * t0;
  } else {
    cx = s.u1x * t1;
    cz = s.u1z * t1;
  }
}

// With strict set, points on the surface count as outside.
bool SectorContainsLocal(const Shape& s, Vec3 q, bool strict) {
  float r2 = q.x * q.x + q.z * q.z;
  if (strict) {
    if (q.y <= s.bottom || q.y >= s.top || r2 >= s.outer * s.outer || r2 <= s.inner * s.inner) return false;
    if (s.full) return true;
    if (!SectorCoversDirection(s, q.x, q.z)) return false;
    // Off both straight sides.
    bool onStart = Cross2(s.u0x, s.u0z, q.x, q.z) == 0 && q.x * s.u0x + q.z * s.u0z > 0;
    // The dot product limits the test to the side itself. Its extension beyond the axis also has a
    // zero cross product, but in a wide sweep it runs through the interior.
    bool onEnd = Cross2(q.x, q.z, s.u1x, s.u1z) == 0 && q.x * s.u1x + q.z * s.u1z > 0;
    return !onStart && !onEnd;
  }
  if (q.y < s.bottom || q.y > s.top || r2 > s.outer * s.outer || r2 < s.inner * s.inner) return false;
  return SectorCoversDirection(s, q.x, q.z);
}

// For a point inside the sector: the way out of least depth (local normal and distance).
void SectorExit(const Shape& s, Vec3 q, Vec3& n, float& d) {
  float rho = std::sqrt(q.x * q.x + q.z * q.z);
  float rx = s.umx, rz = s.umz;
  if (rho > 1e-12f) {
    rx = q.x / rho;
    rz = q.z / rho;
  }
  // The top is the starting candidate and a later face must be strictly nearer, so ties go to the
  // earlier one: a point equally far from top and outer wall leaves upwards.
  d = s.top - q.y;
  n = {0, 1, 0};
  auto consider = [&](float dist, Vec3 normal) {
    if (dist < d) {
      d = dist;
      n = normal;
    }
  };
  consider(q.y - s.bottom, {0, -1, 0});
  consider(s.outer - rho, {rx, 0, rz});
  if (s.inner > 0) consider(rho - s.inner, {-rx, 0, -rz});
  // For a start direction of +X, a point at x 3, z 0.2 gets distance 0.2 and normal -Z.
  if (!s.full) {
    // Straight sides (where the point lies alongside them): outward normals leave the sweep.
    if (q.x * s.u0x + q.z * s.u0z > 0) consider(Cross2(s.u0x, s.u0z, q.x, q.z), {s.u0z, 0, -s.u0x});
    if (q.x * s.u1x + q.z * s.u1z > 0) consider(Cross2(q.x, q.z, s.u1x, s.u1z), {-s.u1z, 0, s.u1x});
  }
  // Rounding can put a point on the boundary slightly outside a face; the depth must not turn
  // negative for it.
  d = std::max(d, 0.0f);
}

// A hit within the margin but short of touching has negative depth: radii 1 and 2, margin 0.5 and
// distance 3.2 pass the reach of 3.5 with depth -0.2. Coinciding centres have no direction, so the
// normal falls back to up.
bool SphereVsSphere(Vec3 c, float r, const Shape& s, float margin, Contact& out) {
  Vec3 d = c - s.center;
  float reach = r + s.radius + margin;
  float d2 = Vec3::Dot(d, d);
  if (d2 > reach * reach) return false;
  float dist = std::sqrt(d2);
  out.normal = dist > 1e-9f ? d / dist : Vec3{0, 1, 0};
  out.point = s.center + out.normal * s.radius;
  out.depth = r + s.radius - dist;
  return true;
}

// A sphere centred at q in the shape's own frame, cl the shape's closest point to q: the
// contact through cl, or, when the centre lies inside, through the way out `exit` finds.
template <class Exit>
bool SphereContactLocal(const Shape& s, Vec3 q, Vec3 cl, float r, float reach, Exit&& exit, Contact& out) {
  Vec3 d = q - cl;
  float d2 = Vec3::Dot(d, d);
  if (d2 > reach * reach) return false;
  // Below this distance (1e-9, squared here) q and cl count as the same point and their difference
  // gives no usable normal, so the centre is treated as inside.
  if (d2 > 1e-18f) {
    float dist = std::sqrt(d2);
    out.normal = s.rot * (d / dist);
    out.point = s.rot * cl + s.center;
    out.depth = r - dist;
    return true;
  }
  Vec3 n;
  float e;
  exit(n, e);
  out.normal = s.rot * n;
  out.point = s.rot * (q + n * e) + s.center;
  // The centre needs e to reach the surface and the sphere another r to clear it: r 0.5 at 0.2
  // inside gives 0.7.
  out.depth = r + e;
  return true;
}

bool SphereVsBox(Vec3 c, float r, const Shape& s, float margin, Contact& out) {
  Vec3 q = s.rot.Inverse() * (c - s.center);
  Vec3 h = s.half;
  // For a centre inside the box the clamp changes nothing, so cl equals q and SphereContactLocal
  // takes the exit path.
  Vec3 cl{Clamp(q.x, -h.x, h.x), Clamp(q.y, -h.y, h.y), Clamp(q.z, -h.z, h.z)};
  // Centre inside: leave through the nearest face.
  auto exit = [&](Vec3& n, float& e) {
    Vec3 gap{h.x - std::fabs(q.x), h.y - std::fabs(q.y), h.z - std::fabs(q.z)};
    // Ties favour the vertical faces, then X: a centre in the middle of a cube leaves upwards,
    // since q.y >= 0 picks +Y.
    if (gap.y <= gap.x && gap.y <= gap.z) {
      n = {0, q.y >= 0 ? 1.0f : -1.0f, 0};
      e = gap.y;
    } else if (gap.x <= gap.z) {
      n = {q.x >= 0 ? 1.0f : -1.0f, 0, 0};
      e = gap.x;
    } else {
      n = {0, 0, q.z >= 0 ? 1.0f : -1.0f};
      e = gap.z;
    }
  };
  return SphereContactLocal(s, q, cl, r, r + margin, exit, out);
}

bool SphereVsSector(Vec3 c, float r, const Shape& s, float margin, Contact& out) {
  Vec3 q = s.rot.Inverse() * (c - s.center);
  float reach = r + margin;
  // Cheap rejections first: height band, then the outer circle.
  if (q.y < s.bottom - reach || q.y > s.top + reach) return false;
  float r2 = q.x * q.x + q.z * q.z;
  float far = s.outer + reach;
  if (r2 > far * far) return false;
  float cx, cz;
  SectorClosest2D(s, q.x, q.z, cx, cz);
  // The sector is a flat ring piece extended along Y, so the nearest height can be clamped
  // independently of the nearest point in XZ.
  Vec3 cl{cx, Clamp(q.y, s.bottom, s.top), cz};
  return SphereContactLocal(
      s, q, cl, r, reach, [&](Vec3& n, float& e) { SectorExit(s, q, n, e); }, out);
}

// Ray against a sector in its own frame. Each face counts only where the ray enters it.
bool RaySectorLocal(const Shape& s, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
  // Works by testing each face's plane or cylinder and keeping the smallest distance that passes.
  // t and n are written only when a face is hit.
  if (SectorContainsLocal(s, o, true)) return false;
  float best = maxT;
  bool hit = false;
  constexpr float kEps = 1e-5f;
  auto take = [&](float tc, Vec3 normal) {
    // best shrinks with each accepted face, so the order of the faces doesn't matter except in a
    // tie, where the later one supplies the normal.
    if (tc >= 0 && tc <= best) {
      best = tc;
      n = normal;
      hit = true;
    }
  };
  auto inRing = [&](float x, float z) {
    float r2 = x * x + z * z;
    // The slack lets neighbouring faces overlap a little, so a ray aimed at an edge isn't lost
    // between them through rounding.
    float lo = s.inner * (1 - kEps), hi = s.outer * (1 + kEps);
    return r2 >= lo * lo && r2 <= hi * hi && SectorCoversDirection(s, x, z);
  };
  auto inHeight = [&](float y) {
    float slack = kEps * std::max(1.0f, s.top - s.bottom);
    return y >= s.bottom - slack && y <= s.top + slack;
  };
  // Caps.
  if (d.y < 0) {
    float tc = (s.top - o.y) / d.y;
    Vec3 p = o + d * tc;
    if (inRing(p.x, p.z)) take(tc, {0, 1, 0});
  } else if (d.y > 0) {
    float tc = (s.bottom - o.y) / d.y;
    Vec3 p = o + d * tc;
    if (inRing(p.x, p.z)) take(tc, {0, -1, 0});
  }
  // Curved walls: the outer one entered from outside, the inner one from the hole.
  float a = d.x * d.x + d.z * d.z;
  if (a > 1e-12f) {
    float b = o.x * d.x + o.z * d.z;
    auto wall = [&](float R, bool outerWall) {
      float c = o.x * o.x + o.z * o.z - R * R;
      float disc = b * b - a * c;
      if (disc < 0) return;
      float sq = std::sqrt(disc);
      for (float tc : {(-b - sq) / a, (-b + sq) / a}) {
        Vec3 p = o + d * tc;
        float radial = p.x * d.x + p.z * d.z;  // > 0: moving outwards
        // Keeps only entries into the solid: the outer wall must be crossed moving inwards, the
        // inner wall moving outwards from the hole. Both roots are tried because the inner wall's
        // entry is the far one.
        if (outerWall ? radial >= 0 : radial <= 0) continue;
        if (!inHeight(p.y) || (!s.full && !SectorCoversDirection(s, p.x, p.z))) continue;
        float inv = 1.0f / R;
        take(tc, outerWall ? Vec3{p.x * inv, 0, p.z * inv} : Vec3{-p.x * inv, 0, -p.z * inv});
      }
    };
    wall(s.outer, true);
    if (s.inner > 0) wall(s.inner, false);
  }
  // Straight sides, each with its outward normal.
  if (!s.full) {
    auto side = [&](float ux, float uz, Vec3 normal) {
      float den = d.x * normal.x + d.z * normal.z;
      if (den >= 0) return;  // leaving or parallel
      // Both side planes contain the axis, so they pass through the local origin and need no
      // offset term.
      float tc = -(o.x * normal.x + o.z * normal.z) / den;
      Vec3 p = o + d * tc;
      float along = p.x * ux + p.z * uz;
      float slack = kEps * std::max(1.0f, s.outer);
      // The lower limit also rejects hits on the plane beyond the axis, where along is negative,
      // apart from the slack.
      if (along < s.inner - slack || along > s.outer + slack || !inHeight(p.y)) return;
      take(tc, normal);
    };
    side(s.u0x, s.u0z, {s.u0z, 0, -s.u0x});
    side(s.u1x, s.u1z, {-s.u1z, 0, s.u1x});
  }
  if (hit) t = best;
  return hit;
}

// Clips the ray against the three pairs of faces: enter is the latest entry, leave the earliest
// exit, and the box is missed once enter passes leave. With half size 1, origin x -3 and direction
// +X, the X faces give 2 and 4, so t is 2 and the normal -X.
bool RayBoxLocal(Vec3 h, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
  if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return false;
  float enter = -std::numeric_limits<float>::infinity(), leave = maxT;
  int axis = -1;
  float sign = 0;
  const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z}, hh[3] = {h.x, h.y, h.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces has no crossing to divide for: it is either between them
    // for its whole length or never.
    if (std::fabs(dd[i]) < 1e-12f) {
      if (oo[i] < -hh[i] || oo[i] > hh[i]) return false;
      continue;
    }
    float inv = 1.0f / dd[i];
    float t1 = (-hh[i] - oo[i]) * inv, t2 = (hh[i] - oo[i]) * inv;
    float s = -1;  // entering through the -h face when moving up the axis
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  // No entry face ahead: starting on the surface and leaving, or the box lies behind.
  if (axis < 0 || enter < -1e-6f || leave < 0) return false;
  // The check above lets a slightly negative entry through as rounding; callers get 0 instead.
  t = std::max(enter, 0.0f);
  n = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
  return true;
}

}  // namespace

// b's position is scaled, then turned, then moved by a. With a at x 1, scale 2 and no rotation, b
// at x 3 lands at x 7. Scales multiply per axis, so the skew of an uneven scale over a turned
// child isn't represented.
Pose Compose(const Pose& a, const Pose& b) {
  return {a.pos + a.rot * Vec3::Scale(a.scale, b.pos), a.rot * b.rot, Vec3::Scale(a.scale, b.scale)};
}

// Undoes a pose in reverse order: move, turn, then scale. An axis scaled to nearly zero can't be
// undone and yields 0 rather than infinity.
Vec3 InverseTransformPoint(const Pose& p, Vec3 w) {
  Vec3 l = p.rot.Inverse() * (w - p.pos);
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(l.x, p.scale.x), div(l.y, p.scale.y), div(l.z, p.scale.z)};
}

Aabb Aabb::Union(const Aabb& o) const {
  return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
          {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
}

Aabb TransformAabb(const Aabb& b, const Pose& pose) {
  Vec3 c = (b.min + b.max) * 0.5f, h = (b.max - b.min) * 0.5f;
  Vec3 wc = pose.pos + pose.rot * Vec3::Scale(pose.scale, c);
  // The centre takes the signed scale so that mirroring moves it, while the half size takes the
  // absolute one, as a negative extent would swap min and max.
  Vec3 wh = Mat3(pose.rot).AbsMul(Vec3::Scale(Abs(pose.scale), h));
  return Aabb::Around(wc, wh);
}

// The result encloses the turned box and may be larger than it, so an overlap with it is only a
// candidate.
Aabb InverseTransformAabb(const Aabb& b, const Pose& pose) {
  Vec3 c = (b.min + b.max) * 0.5f, h = (b.max - b.min) * 0.5f;
  Vec3 lc = InverseTransformPoint(pose, c);
  Vec3 lh = Mat3(pose.rot.Inverse()).AbsMul(h);
  // Along an axis with almost no scale every local coordinate maps to nearly the same place, so
  // the box is made huge there and doesn't miss anything.
  auto div = [](float a, float s) { return std::fabs(s) > 1e-12f ? a / std::fabs(s) : 1e30f; };
  return Aabb::Around(lc, {div(lh.x, pose.scale.x), div(lh.y, pose.scale.y), div(lh.z, pose.scale.z)});
}

// Narrows [t0, t1] by each axis in turn; what is left after all three lies in the box. Merely
// touching counts as meeting it.
bool RayOverlapsAabb(const Aabb& box, Vec3 o, Vec3 d, float t0, float t1) {
  const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dd[i]) < 1e-20f) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
      continue;
    }
    float inv = 1.0f / dd[i];
    float a = (lo[i] - oo[i]) * inv, b = (hi[i] - oo[i]) * inv;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

Shape Shape::Sphere(Vec3 c, float r) {
  Shape s;
  s.kind = Kind::Sphere;
  s.center = c;
  s.radius = std::max(r, 0.0f);
  return s;
}

Shape Shape::Box(Vec3 c, Quat rot, Vec3 half) {
  Shape s;
  s.kind = Kind::Box;
  s.center = c;
  s.rot = rot;
  s.half = Abs(half);
  return s;
}

Shape Shape::Sector(Vec3 origin, Quat rot, float inner, float outer, float start, float sweep, float bottom,
                    float top) {
  Shape s;
  s.kind = Kind::Sector;
  s.center = origin;
  s.rot = rot;
  s.inner = std::max(0.0f, std::min(inner, outer));
  s.outer = std::max(0.0f, std::max(inner, outer));
  s.bottom = std::min(bottom, top);
  s.top = std::max(bottom, top);
  // A negative sweep becomes the same wedge started from its other end: start 90 degrees, sweep
  // -30 turns into start 60, sweep 30. The side tests need the start before the end.
  if (sweep < 0) {
    start += sweep;
    sweep = -sweep;
  }
  // The tolerance lets a sweep of 360 degrees still count as a whole ring after rounding in the
  // conversion to radians.
  s.full = sweep >= kTwoPi - 1e-6f;
  s.wide = sweep > kPi;
  float end = start + sweep, mid = start + sweep * 0.5f;
  s.u0x = std::cos(start);
  s.u0z = std::sin(start);
  s.u1x = std::cos(end);
  s.u1z = std::sin(end);
  s.umx = std::cos(mid);
  s.umz = std::sin(mid);
  return s;
}

Shape TransformShape(const Shape& s, const Pose& pose) {
  Shape o = s;
  o.center = pose.pos + pose.rot * Vec3::Scale(pose.scale, s.center);
  o.rot = pose.rot * s.rot;
  switch (s.kind) {
    case Kind::Sphere:
      // The result must remain a sphere, so the largest axis scale is used and uneven scaling is
      // enclosed: scale (1, 3, 2) triples the radius.
      o.radius = s.radius * MaxAbs(pose.scale);
      break;
    case Kind::Box: {
      // Scale acts on the parent's axes: exact while the box is aligned with them.
      Mat3 m(s.rot);
      Vec3 sc = Abs(pose.scale);
      // The columns are the box's own axes in the parent's space; the length of each after scaling
      // is the factor for that half size. A box turned 90 degrees about Y under scale (2, 1, 1)
      // has its Z half size doubled, not its X.
      Vec3 col0{m.r0.x, m.r1.x, m.r2.x}, col1{m.r0.y, m.r1.y, m.r2.y}, col2{m.r0.z, m.r1.z, m.r2.z};
      o.half = {s.half.x * Vec3::Scale(col0, sc).Length(), s.half.y * Vec3::Scale(col1, sc).Length(),
                s.half.z * Vec3::Scale(col2, sc).Length()};
      break;
    }
    case Kind::Sector: {
      // The walls must stay circular, so both radii take the larger horizontal scale and the sweep
      // directions remain as they are.
      float radial = std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.z));
      float vertical = std::fabs(pose.scale.y);
      o.inner = s.inner * radial;
      o.outer = s.outer * radial;
      o.bottom = s.bottom * vertical;
      o.top = s.top * vertical;
      break;
    }
  }
  return o;
}

Shape Translated(const Shape& s, Vec3 delta) {
  Shape o = s;
  o.center += delta;
  return o;
}

Aabb ShapeBounds(const Shape& s) {
  switch (s.kind) {
    case Kind::Sphere:
      return Aabb::Around(s.center, {s.radius, s.radius, s.radius});
    case Kind::Box:
      return Aabb::Around(s.center, Mat3(s.rot).AbsMul(s.half));
    case Kind::Sector: {
      Vec3 c, h;
      SectorFrameBox(s, c, h);
      return SectorBounds(s, c, h);
    }
  }
  return {};
}

// c and h must come from SectorFrameBox for the same radii, heights and sweep. Only the centre and
// rotation are applied here, so moving or turning the sector doesn't call for a new frame box.
Aabb SectorBounds(const Shape& s, Vec3 c, Vec3 h) { return Aabb::Around(s.center + s.rot * c, Mat3(s.rot).AbsMul(h)); }

void SectorFrameBox(const Shape& s, Vec3& c, Vec3& h) {
  float minX, maxX, minZ, maxZ;
  if (s.full) {
    minX = minZ = -s.outer;
    maxX = maxZ = s.outer;
  } else {
    // Corners, and the outer rim wherever the sweep crosses an axis.
    minX = maxX = s.u0x * s.inner;
    minZ = maxZ = s.u0z * s.inner;
    auto add = [&](float x, float z) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    };
    add(s.u0x * s.outer, s.u0z * s.outer);
    add(s.u1x * s.inner, s.u1z * s.inner);
    add(s.u1x * s.outer, s.u1z * s.outer);
    const float axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Corners alone miss the bulge of the rim. For a sweep from 45 to 135 degrees with radii 1 and
    // 2 they reach z 1.414, but the rim crosses +Z at 2; the inner corners give the lower bound of
    // 0.707.
    for (auto& ax : axes)
      if (SectorCoversDirection(s, ax[0], ax[1])) add(ax[0] * s.outer, ax[1] * s.outer);
  }
  c = {(minX + maxX) * 0.5f, (s.bottom + s.top) * 0.5f, (minZ + maxZ) * 0.5f};
  h = {(maxX - minX) * 0.5f, (s.top - s.bottom) * 0.5f, (maxZ - minZ) * 0.5f};
}

float ShapeFeatureSize(const Shape& s) {
  switch (s.kind) {
    case Kind::Sphere:
      return s.radius;
    case Kind::Box:
      return std::min({s.half.x, s.half.y, s.half.z});
    case Kind::Sector:
      return std::min((s.top - s.bottom) * 0.5f, (s.outer - s.inner) * 0.5f);
  }
  return 0;
}

// The direction needn't have unit length, as only signs matter. A zero vector makes every product
// 0 and counts as covered, so points on the axis do too.
bool SectorCoversDirection(const Shape& s, float x, float z) {
  if (s.full) return true;
  // Cross products against the two sides: inside the sweep without any angle arithmetic.
  float c0 = Cross2(s.u0x, s.u0z, x, z), c1 = Cross2(x, z, s.u1x, s.u1z);
  // The half-plane test keeps the opposite ray out of narrow sweeps.
  if (!s.wide) return c0 >= 0 && c1 >= 0 && x * s.umx + z * s.umz >= 0;
  // In a wide sweep the gap is under 180 degrees and is exactly where both products are negative.
  // For a sweep of 270 degrees from +X the end is -Z: direction (1, -1) gives -1 and -1 and is
  // out, while (0, 1) gives 1 for the first and is in.
  return !(c0 < 0 && c1 < 0);
}

Vec3 ClosestPoint(const Shape& s, Vec3 p) {
  switch (s.kind) {
    case Kind::Sphere: {
      Vec3 d = p - s.center;
      float l = d.Length();
      // A point inside is its own closest point. This also covers the centre, where l is 0 and the
      // division would fail.
      return l <= s.radius ? p : s.center + d * (s.radius / l);
    }
    case Kind::Box: {
      Vec3 q = s.rot.Inverse() * (p - s.center);
      Vec3 c{Clamp(q.x, -s.half.x, s.half.x), Clamp(q.y, -s.half.y, s.half.y), Clamp(q.z, -s.half.z, s.half.z)};
      return s.center + s.rot * c;
    }
    case Kind::Sector: {
      Vec3 q = s.rot.Inverse() * (p - s.center);
      float cx, cz;
      SectorClosest2D(s, q.x, q.z, cx, cz);
      return s.center + s.rot * Vec3{cx, Clamp(q.y, s.bottom, s.top), cz};
    }
  }
  return p;
}

bool SphereContact(Vec3 c, float r, const Shape& s, float margin, Contact& out) {
  switch (s.kind) {
    case Kind::Sphere:
      return SphereVsSphere(c, r, s, margin, out);
    case Kind::Box:
      return SphereVsBox(c, r, s, margin, out);
    case Kind::Sector:
      return SphereVsSector(c, r, s, margin, out);
  }
  return false;
}

// Only the sphere routines compute contacts, so a sphere in second place is solved with the roles
// swapped and the result turned round.
bool ShapeContact(const Shape& a, const Shape& b, float margin, Contact& out) {
  if (a.kind == Kind::Sphere) return SphereContact(a.center, a.radius, b, margin, out);
  if (b.kind != Kind::Sphere) return false;
  Contact c;
  if (!SphereContact(b.center, b.radius, a, margin, c)) return false;
  // c runs from a to the sphere b: turn it round, with the point on the sphere.
  out.normal = -c.normal;
  out.point = b.center + out.normal * b.radius;
  // Depth is the same seen from either side, so it needs no change of sign.
  out.depth = c.depth;
  return true;
}

bool RayShape(const Shape& s, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) {
  switch (s.kind) {
    case Kind::Sphere: {
      Vec3 m = o - s.center;
      // c is negative inside the sphere and b is negative when heading towards its centre. The
      // equation has no leading factor because d is a unit vector. From x -3 along +X at a unit
      // sphere in the origin, c is 8, b is -3, disc is 1 and the hit is at 3 - 1 = 2.
      float c = Vec3::Dot(m, m) - s.radius * s.radius;
      if (c < 0) return false;  // starts inside
      float b = Vec3::Dot(m, d);
      if (b > 0) return false;  // starts outside, pointing away
      float disc = b * b - c;
      if (disc < 0) return false;
      float tc = std::max(0.0f, -b - std::sqrt(disc));
      if (tc > maxT) return false;
      t = tc;
      normal = (o + d * tc - s.center).Normalized();
      return true;
    }
    case Kind::Box: {
      Quat inv = s.rot.Inverse();
      Vec3 n;
      // Turning the ray keeps its length, so the distance found in the box's frame holds in the
      // world too; only the normal has to be turned back.
      if (!RayBoxLocal(s.half, inv * (o - s.center), inv * d, maxT, t, n)) return false;
      normal = s.rot * n;
      return true;
    }
    case Kind::Sector: {
      Quat inv = s.rot.Inverse();
      Vec3 n;
      if (!RaySectorLocal(s, inv * (o - s.center), inv * d, maxT, t, n)) return false;
      normal = s.rot * n;
      return true;
    }
  }
  return false;
}

}  // namespace engine::physics
