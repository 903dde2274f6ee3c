/*
 * Turns the text of layers.json into a set of tower templates: ring layers, pickups, a pole piece,
 * palettes and themes, with meshes made in code. Load returns the stored set or has Build make a
 * new one. Build reads sizes first, then colours, then layers, because its Maker keeps every mesh
 * and material it has made and does not remake them when a size or colour changes. A refused file
 * makes Build destroy the objects it had created. BuildColorScheme and WireTower then carry a
 * finished set into the current world, sharing its materials and template objects rather than
 * copying them all.
 */
#include "scene/TowerTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ball/ColorScheme.h"
#include "common/SceneNames.h"
#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "scene/MeshShapes.h"
#include "scene/SceneCache.h"
#include "tower/PickupMotion.h"
#include "tower/Theme.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerController.h"

using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::json;

namespace TowerTemplates {
namespace {

// ---------------------------------------------------------------- mesh building

struct MeshBuilder {
  // Done returns this same pointer, so one builder serves one mesh: adding more afterwards would
  // change the mesh already handed out.
  engine::MeshPtr mesh = std::make_shared<engine::Mesh>();
  engine::Color tint = engine::Color::white();  // multiplies the material on what is added next

  // A flat quad p0 p1 p2 p3 (in order round its edge) facing along n.
  void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    // The cross product of the first two edges has to point along n. When it does not, swapping p1
    // and p3 reverses the turn and leaves p0 and p2, the diagonal both triangles share, in place.
    // Callers may therefore list the corners in either direction.
    if (Vec3::Dot(Vec3::Cross(p1 - p0, p2 - p0), n) < 0) {
      std::swap(p1, p3);
      std::swap(uv0.x, uv1.x);
    }
    // Read before the append, so the indices point at the four new vertices. Quads never share
    // vertices with each other, which keeps each one flat-shaded with its own normal and tint.
    int base = int(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {p0, p1, p2, p3});
    mesh->normals.insert(mesh->normals.end(), {n, n, n, n});
    mesh->uv.insert(mesh->uv.end(), {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}});
    mesh->colors.insert(mesh->colors.end(), {tint, tint, tint, tint});
    mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    // The same rule as in Quad: with a kept in place, exchanging b and c reverses the turn.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) < 0) std::swap(b, c);
    int base = int(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c});
    mesh->normals.insert(mesh->normals.end(), {n, n, n});
    mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    mesh->colors.insert(mesh->colors.end(), {tint, tint, tint});
    mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2});
  }
  // c is the centre and h holds half sizes. A box at height 0.8 with half height 0.8 stands from 0
  // to 1.6.
  void Box(Vec3 c, Vec3 h) {
    Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    // Each pass makes the three faces of one side, negative first. The corner order is the same
    // for both signs, so it is wrong for one of them, and Quad turns that one round.
    for (int s : {-1, 1}) {
      float f = float(s);
      Quad(c + x * f - y - z, c + x * f + y - z, c + x * f + y + z, c + x * f - y + z, {f, 0, 0});
      Quad(c + y * f - x - z, c + y * f + x - z, c + y * f + x + z, c + y * f - x + z, {0, f, 0});
      Quad(c + z * f - x - y, c + z * f + x - y, c + z * f + x + y, c + z * f - x + y, {0, 0, f});
    }
  }
  // r is the distance from the centre to the tips on each axis. Four edges round the middle, each
  // joined to the upper and the lower tip, give eight faces.
  void Octahedron(Vec3 c, Vec3 r) {
    Vec3 px = c + Vec3{r.x, 0, 0}, nx = c - Vec3{r.x, 0, 0}, py = c + Vec3{0, r.y, 0}, ny = c - Vec3{0, r.y, 0};
    Vec3 pz = c + Vec3{0, 0, r.z}, nz = c - Vec3{0, 0, r.z};
    Vec3 ring[4] = {px, pz, nx, nz};
    for (int i = 0; i < 4; ++i) {
      Vec3 a = ring[i], b = ring[(i + 1) % 4];
      for (Vec3 tip : {py, ny}) {
        // The direction from the centre to the middle of the face always points outwards, which is
        // what Tri needs to pick the winding. It is the exact normal when the three radii are
        // equal and an approximation otherwise.
        Vec3 mid = (a + b + tip) / 3.0f;
        Tri(a, b, tip, (mid - c).Normalized());
      }
    }
  }
  // Call it last, so that the mesh is marked as changed after its arrays have been filled.
  engine::MeshPtr Done(const std::string& name, bool closed = false) {
    mesh->name = name;
    mesh->closed = closed;
    mesh->MarkChanged();
    return mesh;
  }
};

// A unit vector in the horizontal plane: 0 degrees is +X and 90 degrees is +Z. Slots, sectors and
// decorations all count their angles this way.
Vec3 dirOf(float degrees) {
  float a = degrees * engine::kDeg2Rad;
  return {std::cos(a), 0.0f, std::sin(a)};
}

// How much darker the faces of a cut read than the ring's surface: the ends of a segment at a
// gap and the wall round the pole, so a gap reads as a hole with depth, not as more ring.
constexpr float kCutShade = 0.5f, kInnerWallShade = 0.7f;
// How far the shaded end caps are drawn in from the rims, the bottom and the top profile.
constexpr float kCapInset = 0.03f;

// Extrudes a radial profile (top heights at increasing radii over a flat bottom) along an arc.
engine::MeshPtr extrudeProfile(const std::vector<Vec2>& top, float bottom, float startDeg, float sweepDeg,
                               float arcStep, const std::string& name, bool shadeCuts = false) {
  MeshBuilder b;
  const engine::Color cut{kCutShade, kCutShade, kCutShade, 1},
      inner{kInnerWallShade, kInnerWallShade, kInnerWallShade, 1};
  // The sweep is cut into equal slices no wider than arcStep: 30 degrees with a step of 7 gives 5
  // slices of 6 degrees. The floor of 0.5 keeps a zero or negative step from dividing by zero or
  // asking for a huge mesh, and a tiny sweep still gets one slice.
  int steps = std::max(1, int(std::ceil(std::fabs(sweepDeg) / std::max(0.5f, arcStep))));
  auto at = [&](float r, float y, float deg) { return dirOf(deg) * r + Vec3{0, y, 0}; };
  // The profile must not be empty and must run from the inner rim to the outer one, since its
  // first and last points are taken as the rims.
  const float rIn = top.front().x, rOut = top.back().x;
  for (int s = 0; s < steps; ++s) {
    // Both edges are worked out from the slice number rather than added up, so one slice's end is
    // exactly the next one's start and no crack opens through rounding.
    float a0 = startDeg + sweepDeg * float(s) / float(steps);
    float a1 = startDeg + sweepDeg * float(s + 1) / float(steps);
    float am = 0.5f * (a0 + a1);
    Vec2 u{float(s) / float(steps), float(s + 1) / float(steps)};
    // Top: one strip per profile edge, flat-shaded so ridges read as ridges.
    for (size_t i = 0; i + 1 < top.size(); ++i) {
      Vec2 p = top[i], q = top[i + 1];
      Vec2 e = q - p;
      float len = std::hypot(e.x, e.y);
      // The edge (dr, dy) turned a quarter gives (-dy, dr), radial part first. A level edge points
      // straight up; a bevel with dr 0.3 and dy -0.24 has length 0.384 and gives 0.62 outwards and
      // 0.78 up. Neighbouring points must differ, or the length is zero.
      Vec3 n = dirOf(am) * (-e.y / len) + Vec3{0, e.x / len, 0};
      b.Quad(at(p.x, p.y, a0), at(q.x, q.y, a0), at(q.x, q.y, a1), at(p.x, p.y, a1), n, {u.x, 0}, {u.y, 1});
    }
    b.Quad(at(rIn, bottom, a0), at(rOut, bottom, a0), at(rOut, bottom, a1), at(rIn, bottom, a1), {0, -1, 0});
    b.Quad(at(rOut, bottom, a0), at(rOut, top.back().y, a0), at(rOut, top.back().y, a1), at(rOut, bottom, a1),
           dirOf(am));
    // The darker tint covers the inner wall alone and is taken off again below, or the next
    // slice's top would be dark as well.
    if (shadeCuts) b.tint = inner;
    b.Quad(at(rIn, bottom, a0), at(rIn, top.front().y, a0), at(rIn, top.front().y, a1), at(rIn, bottom, a1),
           -dirOf(am));
    b.tint = engine::Color::white();
  }
  // Only end caps are added from here on, so this tint is left in place.
  if (shadeCuts) b.tint = cut;
  // End caps show the profile, so a deadly segment's teeth are visible from the side too. They
  // sit a hair inside the outline: a cap overlapped by its neighbour must not touch that
  // neighbour's top or walls, or its darker shade flickers through them pixel by pixel.
  const float e = shadeCuts ? kCapInset : 0.0f;
  auto inside = [&](float r) { return std::clamp(r, rIn + e, rOut - e); };
  for (int end = 0; end < 2; ++end) {
    float a = startDeg + (end ? sweepDeg : 0.0f);
    // Points the way the sweep travels; a negative sweep flips it. The end cap faces along it and
    // the start cap against it, so both look out of the segment.
    Vec3 tangent = dirOf(a + 90.0f) * (sweepDeg >= 0 ? 1.0f : -1.0f);
    Vec3 n = end ? tangent : -tangent;
    for (size_t i = 0; i + 1 < top.size(); ++i) {
      float r0 = inside(top[i].x), r1 = inside(top[i + 1].x);
      b.Quad(at(r0, bottom + e, a), at(r1, bottom + e, a), at(r1, top[i + 1].y - e, a), at(r0, top[i].y - e, a), n);
    }
  }
  return b.Done(name, true);
}

// A level top with a slanted outer edge. The slant is a tenth of the ring's width but at most 0.3,
// and drops 0.8 of its width: a ring 4 wide gets 0.3 across and 0.24 down, one 2 wide gets 0.2 and
// 0.16.
std::vector<Vec2> safeProfile(const Geometry& g, float topY) {
  float bevel = std::min(0.3f, (g.outerRadius - g.innerRadius) * 0.1f);
  return {{g.innerRadius, topY}, {g.outerRadius - bevel, topY}, {g.outerRadius, topY - bevel * 0.8f}};
}

std::vector<Vec2> deadlyProfile(const Geometry& g, float topY) {
  // Concentric ridges: a saw-tooth across the ring, high at both rims.
  const int teeth = 4;
  std::vector<Vec2> p;
  // Four teeth take eight half-tooth steps and so nine points. Even points are raised by
  // spikeHeight and odd ones stay at topY, giving five peaks and four valleys. In a ring 4 wide
  // the points are 0.5 apart.
  float w = (g.outerRadius - g.innerRadius) / float(2 * teeth);
  for (int i = 0; i <= 2 * teeth; ++i)
    p.push_back({g.innerRadius + w * float(i), topY + (i % 2 == 0 ? g.spikeHeight : 0.0f)});
  return p;
}

// ---------------------------------------------------------------- reading

constexpr int kRingSlots = 12;
// The upper bound for the file's pole sides, one per degree, which keeps a mistyped number from
// building an enormous mesh.
constexpr int kMostPoleSides = 360;

// Entries that are not strings, or that FromHex refuses, are left out without a message. Callers
// look a name up and fall back to their own colour when it is absent, so a bad entry acts like a
// missing one.
std::map<std::string, engine::Color> readColors(const Json& j) {
  std::map<std::string, engine::Color> out;
  if (!j.is_object()) return out;
  for (auto& [k, v] : j.items()) {
    engine::Color c;
    if (v.is_string() && engine::Color::FromHex(v.get<std::string>().c_str(), c)) out[k] = c;
  }
  return out;
}

// The stream's default form is short: 1e300 comes out as 1e+300, where std::to_string would write
// about three hundred digits into the log.
std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// A size of the file's `section`: a number that fits a float, or the fallback with one warning.
float num(const Json& j, const char* section, const char* key, float fallback) {
  // A missing key or a value that is not a number gives the fallback quietly; the warning is for
  // numbers too large.
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  // Read as a double and compared before narrowing, because converting a value outside float's
  // range is undefined.
  const double v = it->get<double>();
  if (std::fabs(v) <= double(std::numeric_limits<float>::max())) return float(v);
  GameLog::Warning(std::string("[Base] layers.json: ") + section + "." + key + " " + shown(v) +
                   " is too large; read as " + shown(fallback));
  return fallback;
}

// A count of the file's `section`, held within lo … hi with one warning.
int whole(const Json& j, const char* section, const char* key, int fallback, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  // The range is tested on the double, before the cast to int could overflow. With bounds 1 and
  // 12, 20 is held at 12 and 0 at 1, each with a warning, while 2.7 is in range and is cut to 2
  // without one.
  const double v = it->get<double>();
  if (v >= lo && v <= hi) return int(v);
  const int held = v > hi ? hi : lo;
  GameLog::Warning(std::string("[Base] layers.json: ") + section + "." + key + " " + shown(v) + " is outside " +
                   std::to_string(lo) + " … " + std::to_string(hi) + "; read as " + std::to_string(held));
  return held;
}

// The working state of one Build call. Geometry and colours have to be final before the first mesh
// or material is requested, because both are cached by key and later changes would not reach them.
struct Maker {
  engine::World& t = engine::World::Templates();
  Geometry g;
  Materials m;
  // The file's own colours by material name; they win over the fallbacks given in code.
  std::map<std::string, engine::Color> colors;
  std::map<std::string, engine::MaterialPtr> byTag;
  // Finished meshes by key. Sector keys start with the kind of segment, the others with "decor:"
  // or "pickup:", so the three families do not collide.
  std::map<std::string, engine::MeshPtr> meshes;

  // One material per key, so everything with that key changes colour together. The fallback counts
  // on the first request only; later requests get the existing material whatever fallback they
  // pass.
  engine::MaterialPtr material(const std::string& key, engine::Color fallback) {
    auto& slot = byTag[key];
    if (!slot) {
      slot = std::make_shared<engine::Material>();
      slot->name = key;
      auto it = colors.find(key);
      slot->SetColor("_Color", it != colors.end() ? it->second : fallback);
    }
    return slot;
  }

  // Segments of the same kind and length share a mesh and differ just in their rotation: two safe
  // slots are stored as "safe2" and sweep 60 degrees. A finish segment is keyed as finish before
  // deadly is looked at.
  engine::MeshPtr sector(int slots, bool deadly, bool finish) {
    std::string key = std::string(finish ? "finish" : deadly ? "deadly" : "safe") + std::to_string(slots);
    auto& mesh = meshes[key];
    if (!mesh) mesh = SectorMesh(g, slotDegrees() * float(slots), deadly, finish);
    return mesh;
  }

  // A full turn divided by the 12 slots of kRingSlots; the two must change together.
  float slotDegrees() const { return 30.0f; }
  // A ring is centred on its layer's origin, so its upper face lies half a thickness above it.
  float top() const { return g.thickness * 0.5f; }

  void addRenderer(engine::GameObject* o, engine::MeshPtr mesh, engine::MaterialPtr mat) {
    o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
  }

  // A segment covering `slots` slots from `first`, centred on its own local +Z.
  engine::GameObject* segment(engine::GameObject* layer, int first, int slots, const std::string& tag) {
    const bool deadly = tag == Tag::kDeadly, finish = tag == Tag::kFinish;
    float sweep = slotDegrees() * float(slots);
    // Two slots from slot 3 have their centre at 30 * (3 + 1) = 120 degrees. The mesh is centred
    // on +Z, which is 90 degrees, so the yaw below is 90 - 120 = -30 and turns it on to 120.
    float centre = slotDegrees() * (float(first) + float(slots) * 0.5f);
    engine::GameObject* s = t.Create(tag == Tag::kDeadly ? "deadly" : "segment", layer);
    s->tag = tag;
    // A positive yaw turns +X towards −Z, i.e. towards smaller angles.
    s->SetLocalRotation(engine::Quat::AngleAxis(90.0f - centre, Vec3::up()));
    addRenderer(s, sector(slots, deadly, finish), deadly ? m.deadly : finish ? m.finish : m.ring);
    // Angles are in the segment's own frame, matching the mesh: a 60 degree segment starts at 60
    // and ends at 120. The seam overlap and the finish's extra depth are left out, while a deadly
    // segment's height includes its spikes.
    auto* c = s->AddComponent<engine::SectorCollider>();
    c->innerRadius = g.innerRadius;
    c->outerRadius = g.outerRadius;
    c->startAngle = 90.0f - sweep * 0.5f;
    c->sweepAngle = sweep;
    c->bottom = -g.thickness * 0.5f;
    c->height = g.thickness + (deadly ? g.spikeHeight : 0.0f);
    return s;
  }

  // Shapes are modelled round their own origin with +Z pointing outwards from the pole; decoration
  // then places and turns them. Most stand on height 0, the window is centred on it and the spider
  // hangs below it.
  engine::MeshPtr decorMesh(const std::string& tag) {
    auto& mesh = meshes["decor:" + tag];
    if (mesh) return mesh;
    MeshBuilder b;
    if (tag == "wall") {
      // 2.4 across, 1.6 tall and 0.3 deep, standing on the ring.
      b.Box({0, 0.8f, 0}, {1.2f, 0.8f, 0.15f});
    } else if (tag == "window") {
      b.Box({0, 0, 0}, {0.45f, 0.35f, 0.06f});
    } else if (tag == "fence") {
      // Four posts 0.9 tall, joined by the two rails below.
      for (float x : {-1.2f, -0.4f, 0.4f, 1.2f}) b.Box({x, 0.45f, 0}, {0.07f, 0.45f, 0.07f});
      b.Box({0, 0.7f, 0}, {1.3f, 0.06f, 0.05f});
      b.Box({0, 0.35f, 0}, {1.3f, 0.06f, 0.05f});
    } else if (tag == "warning labels") {
      b.Box({0, 0.03f, 0}, {0.6f, 0.03f, 0.35f});
    } else if (tag == Tag::kCandy) {
      b.Octahedron({0, 0.45f, 0}, {0.45f, 0.45f, 0.45f});
    } else if (tag == "miner lamp") {
      b.Box({0, 0.5f, 0}, {0.07f, 0.5f, 0.07f});
      // The head sits on top of the post and is shifted towards +Z, so the lamp looks outwards.
      b.Box({0, 1.05f, 0.12f}, {0.18f, 0.12f, 0.2f});
    } else if (tag == Tag::kSpider) {
      // The origin is the ring's underside, so the body is modelled at negative heights.
      b.Octahedron({0, -0.35f, 0}, {0.32f, 0.3f, 0.4f});
      for (float z : {-0.25f, 0.0f, 0.25f}) b.Box({0, -0.35f, z}, {0.6f, 0.03f, 0.03f});
      b.Box({0, 0.1f, 0}, {0.015f, 0.4f, 0.015f});  // the thread it hangs from
    } else if (tag == Tag::kDragonFruit) {
      b.Octahedron({0, 0.55f, 0}, {0.4f, 0.55f, 0.4f});
    } else {  // "chenshi", "Fail_0": a plate over the slot
      // The plate is modelled in ring coordinates, 0.2 in from both rims and from 75 to 105
      // degrees, which is one slot centred on +Z. It already has its true radius, so a decoration
      // placing it must use radius 0.
      return mesh = extrudeProfile({{g.innerRadius + 0.2f, 0.14f}, {g.outerRadius - 0.2f, 0.14f}}, 0.0f, 90.0f - 15.0f,
                                   30.0f, g.arcStepDegrees, "plate");
    }
    return mesh = b.Done(tag);
  }

  void decoration(engine::GameObject* layer, const std::string& tag, int slot) {
    // The middle of the slot: slot 3 covers 90 to 120 degrees, so its centre is 105.
    float centre = slotDegrees() * (float(slot) + 0.5f);
    engine::GameObject* d = t.Create(tag, layer);
    d->tag = tag;
    // The default place is on the ring's upper face at a fixed radius. Tags measured from
    // outerRadius follow the file's geometry; this 6.4 and the spider's 5.8 do not, so check them
    // when the ring's size changes.
    float radius = 6.4f, y = top();
    if (tag == "wall" || tag == "fence")
      radius = g.outerRadius - 0.4f;
    else if (tag == "window")
      radius = g.outerRadius - 0.6f, y = top() + 1.0f;
    else if (tag == "warning labels")
      radius = g.outerRadius - 1.2f, y = top() + g.spikeHeight;
    else if (tag == "miner lamp")
      radius = g.outerRadius - 0.6f;
    else if (tag == Tag::kSpider)
      radius = 5.8f, y = -g.thickness * 0.5f;
    else if (tag == Tag::kThemeSegment || tag == Tag::kCityOnly)
      radius = 0.0f;
    d->SetLocalPosition(dirOf(centre) * radius + Vec3{0, y, 0});
    // Turns the shape's +Z to the slot's direction, the same yaw that segment uses.
    d->SetLocalRotation(engine::Quat::AngleAxis(90.0f - centre, Vec3::up()));
    // White is the fallback; an entry in the file's colours under the decoration's tag replaces
    // it.
    addRenderer(d, decorMesh(tag), material(tag, engine::Color::white()));
  }

  // Meshes placed, turned and scaled as pieces would be, joined into one.
  struct Part {
    engine::MeshPtr mesh;
    // Position, rotation in degrees and scale; joined applies the scale first, then the rotation,
    // then the position.
    Vec3 at, euler, scale;
  };
  // Carries over positions, normals and triangles. Texture coordinates and vertex colours are not
  // copied, so a tint given to a part is lost here.
  static engine::MeshPtr joined(const std::vector<Part>& parts) {
    auto out = std::make_shared<engine::Mesh>();
    for (const Part& p : parts) {
      const engine::Quat q = engine::Quat::Euler(p.euler);
      // Each part's indices start at zero and have to be moved past the vertices already there:
      // after a first part of 100 vertices, 0, 1, 2 of the second become 100, 101, 102.
      const int base = int(out->vertices.size());
      const engine::Mesh& m = *p.mesh;
      for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 v = m.vertices[i];
        out->vertices.push_back(p.at + q * Vec3{v.x * p.scale.x, v.y * p.scale.y, v.z * p.scale.z});
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        // Normals are divided by the scale where positions are multiplied, which keeps them square
        // to the surface under an uneven scale. No component of a part's scale may be zero.
        out->normals.push_back((q * Vec3{n.x / p.scale.x, n.y / p.scale.y, n.z / p.scale.z}).Normalized());
      }
      for (int t : m.triangles) out->triangles.push_back(base + t);
    }
    ++out->version;
    return out;
  }

  // A power-up's look, a child "look" beside the trigger: a shape of its own in its own colour
  // over a glow, big enough to see at a glance, bobbing and rocking (the pumpkin spins).
  void powerUpLook(engine::GameObject* p, const std::string& tag) {
    const engine::MaterialPtr body = material(tag, engine::Color::white());
    // The glow takes the body's colour at reduced alpha, but just as a fallback: a "boost glow"
    // entry in the file's colours would replace it.
    engine::Color glowColour = body->color();
    glowColour.a = 0.6f;
    engine::GameObject* look = t.Create("look", p);
    // The motion sits on the look and not on the pickup, so the trigger beside it does not move
    // with it.
    auto* motion = look->AddComponent<PickupMotion>();
    auto piece = [&](engine::GameObject* parent, const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr mat,
                     Vec3 at = {}, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
      engine::GameObject* g = t.Create(name, parent);
      g->SetLocalPosition(at);
      g->SetLocalEulerAngles(euler);
      g->SetLocalScale(scale);
      addRenderer(g, std::move(mesh), std::move(mat));
      return g;
    };
    // Behind the body, so the body is drawn over it.
    piece(look, "glow", MeshShapes::Glow(tag == Tag::kPumpkin ? 2.3f : 2.0f), material(tag + " glow", glowColour),
          {0, 0, 0.6f});
    if (tag == "boost") {
      piece(look, "body", MeshShapes::DownArrow(2.3f, 2.6f, 0.5f), body);
    } else if (tag == "flash") {
      piece(look, "body", MeshShapes::Bolt(2.2f, 2.7f, 0.45f), body);
    } else {
      // Reached by whatever is neither "boost" nor "flash", so a new power-up needs its own branch
      // before this one.
      motion->spin = 50.0f;
      // Six lobes round a short stem and a leaf, each one mesh: a tower holds many pumpkins.
      auto& lobes = meshes["pickup:pumpkin lobes"];
      // Holding both references is fine because adding a key to a std::map leaves references to
      // its other entries valid.
      auto& stem = meshes["pickup:pumpkin stem"];
      // Lobes and stem are filled together, so testing one of them is enough.
      if (!lobes) {
        std::vector<Part> parts;
        for (int i = 0; i < 6; ++i) {
          // Lobes stand 60 degrees apart on a circle of 0.56. Lobe 1 is at (0.28, 0, 0.485), and
          // its yaw of -60 turns its X axis outwards, so the 0.8 scale narrows each lobe along the
          // radius.
          const float a = float(i) / 6.0f * 6.2831853f;
          parts.push_back({MeshShapes::Sphere(0.78f, 8, 12),
                           {0.56f * std::cos(a), 0, 0.56f * std::sin(a)},
                           {0, -float(i) * 60.0f, 0},
                           {0.8f, 1.25f, 1}});
        }
        lobes = joined(parts);
        stem = joined({{MeshShapes::Cylinder(0.14f, 0.6f, 8), {0, 1.1f, 0}, {0, 0, 12}, {1, 1, 1}},
                       {MeshShapes::Leaf(0.75f, 0.42f), {0.12f, 1.0f, 0}, {0, 0, -70}, {1, 1, 1}}});
      }
      engine::GameObject* b = piece(look, "body", lobes, body);
      piece(b, "stem", stem, material(tag + " stem", {0.25f, 0.62f, 0.22f, 1}));
    }
  }

  // A pickup object tagged `tag` whose child "trigger" (tagged `triggerTag`) senses the ball.
  engine::GameObject* pickup(engine::GameObject* parent, const std::string& name, const std::string& tag,
                             const std::string& triggerTag, float size) {
    engine::GameObject* p = t.Create(name, parent);
    p->tag = tag;
    // Power-ups are drawn by their moving "look" child, so they return before a mesh is put on the
    // pickup object itself.
    if (tag == "boost" || tag == "flash" || tag == Tag::kPumpkin) {
      engine::GameObject* trig = t.Create("trigger", p);
      trig->tag = triggerTag;
      auto* box = trig->AddComponent<engine::BoxCollider>();
      box->isTrigger = true;
      box->size = {size, size, size};
      powerUpLook(p, tag);
      return p;
    }
    // One mesh per tag, shared by all pickups of that kind in the layers and by the loose
    // template.
    auto& mesh = meshes["pickup:" + tag];
    if (!mesh) {
      MeshBuilder b;
      if (tag == "coin")
        b.Box({0, 0, 0}, {0.45f, 0.45f, 0.08f});
      else if (tag == "crown") {
        b.Box({0, -0.15f, 0}, {0.5f, 0.18f, 0.2f});
        for (float x : {-0.35f, 0.0f, 0.35f}) b.Octahedron({x, 0.15f, 0}, {0.12f, 0.25f, 0.12f});
      } else if (tag == Tag::kPumpkin)
        b.Octahedron({0, 0, 0}, {0.7f, 0.55f, 0.7f});
      else
        b.Octahedron({0, 0, 0}, {0.5f, 0.7f, 0.5f});
      mesh = b.Done(tag);
    }
    addRenderer(p, mesh, material(tag, engine::Color::white()));
    engine::GameObject* trig = t.Create("trigger", p);
    trig->tag = triggerTag;
    auto* box = trig->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {size, size, size};
    return p;
  }

  // Builds one ring template from its JSON entry. On failure it returns false with the reason in
  // error and leaves out untouched. The ring string is checked completely before the first object
  // is created; failures after that go through bad, which removes the layer again.
  bool layer(const Json& j, const std::string& segTag, engine::GameObject*& out, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("ring") ||
        !j["ring"].is_string()) {
      error = "a layer needs a \"name\" and a \"ring\"";
      return false;
    }
    const std::string name = j["name"].get<std::string>();
    const std::string ring = j["ring"].get<std::string>();
    if (ring.empty()) {
      error = "layer '" + name + "' has an empty ring";
      return false;
    }
    for (char c : ring)
      if (c != 'S' && c != 'F' && c != '.') {
        error = "layer '" + name + "': ring characters are S, F and . only";
        return false;
      }
    if (ring.size() != size_t(kRingSlots)) {
      error = "layer '" + name + "': a ring has 12 slots of 30 degrees";
      return false;
    }
    // A slot is wider than the ball needs; a ring without one could only be smashed through.
    if (segTag != Tag::kFinish && ring.find('.') == std::string::npos) {
      error = "layer '" + name + "' has no gap ('.'): the ball could never fall past it";
      return false;
    }
    engine::GameObject* root = t.Create(name);
    root->tag = segTag == Tag::kFinish ? Tag::kFinish : Tag::kSafe;
    const int n = int(ring.size());
    // Joins equal neighbours into segments of at most slotsPerSegment slots. With 2,
    // "SSS.FFSSSSSS" gives safe segments at slots 0-1 and 2, a gap at 3, a deadly one at 4-5 and
    // safe ones at 6-7, 8-9 and 10-11. A run does not continue from slot 11 to slot 0.
    for (int i = 0; i < n;) {
      char c = ring[size_t(i)];
      if (c == '.') {
        ++i;
        continue;
      }
      int run = 1;
      while (i + run < n && ring[size_t(i + run)] == c && run < std::max(1, g.slotsPerSegment)) ++run;
      // In the finish layer the finish tag wins over the letter, so an F there is not deadly.
      segment(root, i, run, segTag == Tag::kFinish ? Tag::kFinish : c == 'F' ? Tag::kDeadly : Tag::kSafe);
      i += run;
    }
    // A bad entry drops the half-made layer, so a refused file leaves no templates behind.
    auto bad = [&](const std::string& why) {
      error = "layer '" + name + "': " + why;
      t.DestroyImmediate(root);
      return false;
    };
    for (const char* section : {"decor", "pickups"}) {
      if (!j.contains(section)) continue;
      if (!j[section].is_array()) return bad(std::string("\"") + section + "\" is a list");
      // The first letter tells the two sections apart: "decor" names its entries by "tag",
      // "pickups" by "kind".
      const bool decor = section[0] == 'd';
      const char* key = decor ? "tag" : "kind";
      for (const Json& d : j[section]) {
        if (!d.is_object() || !d.contains(key) || !d[key].is_string() || !d.contains("slot") ||
            !d["slot"].is_number_integer())
          return bad(std::string("each entry of \"") + section + "\" needs \"" + key + "\" and a whole \"slot\"");
        // Kept in 64 bits until the range check has passed. Narrowed at once, 4294967296 would
        // become slot 0 and be accepted.
        const int64_t at = d["slot"].get<int64_t>();
        std::string tag = d[key].get<std::string>();
        if (at < 0 || at >= n) return bad("slot " + std::to_string(at) + " is outside the ring");
        const int slot = int(at);
        if (decor) {
          static const char* known[] = {
              "wall",       "window",     "fence",           "warning labels",   Tag::kCandy,
              "miner lamp", Tag::kSpider, Tag::kDragonFruit, Tag::kThemeSegment, Tag::kCityOnly};
          bool ok = false;
          for (const char* k : known) ok = ok || tag == k;
          // decorMesh gives a plate to a tag it has no shape for, so without this check a misspelt
          // name would quietly become one. A new decoration has to be added to this list as well.
          if (!ok) return bad("unknown decoration '" + tag + "'");
          decoration(root, tag, slot);
        } else {
          if (tag != "coin" && tag != "diamond" && tag != "crown")
            return bad("pickups in a layer are coin, diamond or crown, not '" + tag + "'");
          engine::GameObject* p = pickup(root, tag, tag, tag, 1.8f);
          float centre = slotDegrees() * (float(slot) + 0.5f);
          // Over the middle of the slot, pickupHeight above the ring's upper face.
          p->SetLocalPosition(dirOf(centre) * g.pickupRadius + Vec3{0, top() + g.pickupHeight, 0});
          p->SetLocalRotation(engine::Quat::AngleAxis(90.0f - centre, Vec3::up()));
        }
      }
    }
    // Handed out only now, so the caller never receives a layer that was refused.
    out = root;
    return true;
  }
};

Set& cached() { return SceneCache::Current().towerTemplates; }
// Refers to the stored set's pole piece. Load returns the stored set only while this reference
// holds, and otherwise builds a new one.
engine::ObjectRef& cachedGuard() { return SceneCache::Current().towerTemplatesGuard; }
}  // namespace

engine::MeshPtr SectorMesh(const Geometry& g, float sweepDegrees, bool deadly, bool finish) {
  float topY = g.thickness * 0.5f;
  // A finish ring reaches 0.4 further down; its upper face stays level with the others.
  float bottom = -g.thickness * 0.5f - (finish ? 0.4f : 0.0f);
  std::vector<Vec2> profile = deadly ? deadlyProfile(g, topY) : safeProfile(g, topY);
  // Neighbours overlap by a hair: each is turned on its own, and edges that should meet exactly
  // would leave specks of sky between them.
  const float overlap = kSeamOverlapDegrees;
  // Starting one overlap early and sweeping two overlaps more lengthens both ends equally, so the
  // sector stays centred on +Z as segment expects.
  return extrudeProfile(profile, bottom, 90.0f - sweepDegrees * 0.5f - overlap, sweepDegrees + 2 * overlap,
                        g.arcStepDegrees,
                        deadly   ? "deadly sector"
                        : finish ? "finish sector"
                                 : "sector",
                        true);
}

// The cylinder stands on its origin, from 0 up to height, rather than being centred on it.
engine::MeshPtr CylinderMesh(float radius, float height, int sides) {
  MeshBuilder b;
  // Fewer than three sides would enclose nothing.
  sides = std::max(3, sides);
  auto& m = *b.mesh;
  // The side shares vertices between columns so it shades round.
  for (int i = 0; i <= sides; ++i) {
    // The loop makes one column more than there are sides. With 8 sides the ninth lies on the
    // first but has u = 1 instead of 0, so the texture does not run backwards across the last
    // side.
    float deg = 360.0f * float(i) / float(sides);
    Vec3 d = dirOf(deg);
    float u = float(i) / float(sides);
    m.vertices.push_back(d * radius);
    m.vertices.push_back(d * radius + Vec3{0, height, 0});
    m.normals.push_back(d);
    m.normals.push_back(d);
    m.uv.push_back({u, 0});
    m.uv.push_back({u, 1});
  }
  for (int i = 0; i < sides; ++i) {
    // Vertices alternate bottom and top, so side 0 uses 0 and 1 from its own column and 2 and 3
    // from the next.
    int a = 2 * i, bb = a + 1, c = a + 2, d = a + 3;
    // Outward facing: angles grow towards +Z, so a → c → d runs the right way round.
    m.triangles.insert(m.triangles.end(), {a, bb, c, c, bb, d});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? height : 0.0f;
    Vec3 n{0, cap ? 1.0f : -1.0f, 0};
    for (int i = 0; i < sides; ++i) {
      Vec3 p = dirOf(360.0f * float(i) / float(sides)) * radius,
           q = dirOf(360.0f * float(i + 1) / float(sides)) * radius;
      // The caps are fans round the centre with vertices of their own, so their flat normals do
      // not blend into the round side. Tri picks the winding for the top and the bottom from n.
      b.Tri(Vec3{0, y, 0}, p + Vec3{0, y, 0}, q + Vec3{0, y, 0}, n);
    }
  }
  return b.Done("pole", true);
}

// Builds everything or nothing: out is assigned at the very end, and a failure returns false with
// the reason in error. error must be empty on entry, because the checks of "first" and "finish"
// read it to see what went wrong.
bool Build(const std::string& jsonText, Set& out, std::string& error) {
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // test catches.
  Json j = Json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Maker mk;
  if (j.contains("geometry") && j["geometry"].is_object()) {
    const Json& g = j["geometry"];
    const char* at = "geometry";
    mk.g.innerRadius = num(g, at, "innerRadius", mk.g.innerRadius);
    mk.g.outerRadius = num(g, at, "outerRadius", mk.g.outerRadius);
    mk.g.thickness = num(g, at, "thickness", mk.g.thickness);
    mk.g.arcStepDegrees = num(g, at, "arcStepDegrees", mk.g.arcStepDegrees);
    mk.g.slotsPerSegment = whole(g, at, "slotsPerSegment", mk.g.slotsPerSegment, 1, kRingSlots);
    mk.g.spikeHeight = num(g, at, "spikeHeight", mk.g.spikeHeight);
    mk.g.pickupHeight = num(g, at, "pickupHeight", mk.g.pickupHeight);
    mk.g.pickupRadius = num(g, at, "pickupRadius", mk.g.pickupRadius);
  }
  if (j.contains("pole") && j["pole"].is_object()) {
    const Json& p = j["pole"];
    mk.g.poleRadius = num(p, "pole", "radius", mk.g.poleRadius);
    mk.g.poleHeight = num(p, "pole", "height", mk.g.poleHeight);
    mk.g.poleSides = whole(p, "pole", "sides", mk.g.poleSides, 3, kMostPoleSides);
  }
  // Checked after both sections because the file may give some sizes and leave others at their
  // defaults, and it is the combination that has to fit. The comparisons are strict: an inner
  // radius equal to the pole's is refused.
  if (!(mk.g.innerRadius > mk.g.poleRadius && mk.g.outerRadius > mk.g.innerRadius && mk.g.thickness > 0)) {
    error = "the ring must lie outside the pole and have a positive width and thickness";
    return false;
  }
  // Has to come before the first call of material, which fixes a material's colour when it creates
  // it.
  mk.colors = readColors(j.value("colors", Json::object()));
  mk.m.ring = mk.material("ring", {0.95f, 0.95f, 0.95f});
  mk.m.deadly = mk.material("deadly", {0.15f, 0.15f, 0.2f});
  mk.m.pole = mk.material("pole", {0.8f, 0.84f, 0.9f});
  mk.m.finish = mk.material("finish", {1.0f, 0.8f, 0.3f});
  mk.m.themeSegment = mk.material("chenshi", {0.55f, 0.58f, 0.65f});

  Set s;
  s.geometry = mk.g;
  s.materials = mk.m;
  if (j.contains("palettes") && j["palettes"].is_array())
    for (const Json& p : j["palettes"]) {
      // Palettes beyond the limit are dropped without a warning.
      if (int(s.palettes.size()) >= kMostTemplates) break;
      auto c = readColors(p);
      // A colour missing from a palette comes from the base material, and so from the file's
      // "colors" if set there. Ball and background have no base material and use the constants
      // given below.
      auto get = [&](const char* k, engine::Color fallback) { return c.count(k) ? c[k] : fallback; };
      s.palettes.push_back({get("ring", mk.m.ring->color()), get("deadly", mk.m.deadly->color()),
                            get("pole", mk.m.pole->color()), get("ball", {0.94f, 0.28f, 0.44f}),
                            get("background", {0.3f, 0.45f, 0.6f})});
    }
  if (j.contains("themes") && j["themes"].is_array())
    for (const Json& t : j["themes"]) {
      if (int(s.themes.size()) >= kMostTemplates) break;
      ThemeType type;
      // One unknown name refuses the whole file. No objects exist yet at this point, so there is
      // nothing to destroy.
      if (!t.is_string() || !ThemeData::ThemeTypeNamed(t.get<std::string>(), type)) {
        error = "themes are named Defualt, Boli, Cake, TaiKong, ChenShi, ShuiGuo or ShuiGuo_HuoLongGuo";
        return false;
      }
      s.themes.push_back(type);
    }
  // Here the result of the name lookup is not checked, so an unknown boss theme does not refuse
  // the file as an unknown entry in "themes" does.
  if (j.contains("bossTheme") && j["bossTheme"].is_string())
    ThemeData::ThemeTypeNamed(j["bossTheme"].get<std::string>(), s.bossTheme);
  // The finished templates so far: fail destroys them, and a successful build registers them. A
  // layer that fails halfway removes itself and never gets in here.
  std::vector<engine::GameObject*> made;
  auto fail = [&](const std::string& why) {
    error = why;
    for (auto* o : made) mk.t.DestroyImmediate(o);
    return false;
  };
  auto one = [&](const Json& node, const std::string& tag, engine::GameObject*& slot) {
    std::string why;
    // The reason goes through fail, so one bad layer also takes back the layers made before it.
    if (!mk.layer(node, tag, slot, why)) return fail(why);
    made.push_back(slot);
    return true;
  };
  // An error text already set means one has failed and cleaned up, so false is enough. An empty
  // one means the key was missing, and fail still has to run.
  if (!j.contains("first") || !one(j["first"], Tag::kSafe, s.first))
    return error.empty() ? fail("\"first\" is missing") : false;
  if (!j.contains("finish") || !one(j["finish"], Tag::kFinish, s.finish))
    return error.empty() ? fail("\"finish\" is missing") : false;
  if (!j.contains("lists") || !j["lists"].is_object()) return fail("\"lists\" is missing");
  // The order is a contract with WireTower, which reads the lists by number from 0 for begin to 5
  // for hell.
  static const char* names[6] = {"begin", "easy", "mid", "hard", "harder", "hell"};
  for (int i = 0; i < 6; ++i) {
    const Json& lists = j["lists"];
    if (!lists.contains(names[i])) continue;  // an empty list borrows from its neighbours
    if (!lists[names[i]].is_array()) return fail(std::string("list '") + names[i] + "' is not a list");
    for (const Json& node : lists[names[i]]) {
      if (int(s.lists[size_t(i)].size()) >= kMostTemplates) {
        GameLog::Warning(std::string("[Base] layers.json: list '") + names[i] + "' holds more than " +
                         std::to_string(kMostTemplates) + " templates; the rest are left out");
        break;
      }
      engine::GameObject* o = nullptr;
      // one has already set the error and destroyed the templates, so calling fail again would
      // destroy them twice.
      if (!one(node, Tag::kSafe, o)) return false;
      s.lists[size_t(i)].push_back(o);
    }
  }

  // A pickup without a parent, to be copied on its own rather than as part of a layer. The three
  // power-ups get a larger trigger than coin, diamond and crown, 2.6 against 1.8.
  auto loose = [&](const std::string& name, const std::string& tag, const std::string& trig, float size) {
    engine::GameObject* p = mk.pickup(nullptr, name, tag, trig, size);
    made.push_back(p);
    return p;
  };
  s.boost = loose("boost", "boost", Tag::kBoost, 2.6f);
  s.flash = loose("flash", "flash", Tag::kFlash, 2.6f);
  s.pumpkin = loose("pumpin", "pumpin", Tag::kPumpkin, 2.6f);
  s.coin = loose("coin", "coin", "coin", 1.8f);
  s.diamond = loose("diamond", "diamond", "diamond", 1.8f);
  s.crown = loose("crown", "crown", "crown", 1.8f);

  s.polePiece = mk.t.Create("UnitGeom");
  made.push_back(s.polePiece);
  mk.addRenderer(s.polePiece, CylinderMesh(mk.g.poleRadius, mk.g.poleHeight, mk.g.poleSides), mk.m.pole);

  // Registration waits until nothing can fail any more, so a refused file never leaves a
  // registered name pointing at a destroyed object.
  for (auto* o : made) engine::Resources::RegisterTemplate(o->name, o);
  out = std::move(s);
  return true;
}

// Creates one object in the current world that carries both the theme chooser and the colour
// scheme. Both are given the set's own materials, the ones the templates are drawn with, so a
// colour change made on them shows on the tower.
engine::GameObject* BuildColorScheme(const Set& set) {
  engine::World& w = engine::World::Current();
  engine::GameObject* scheme = w.Create(ObjectName::kColorScheme);
  auto* themes = scheme->AddComponent<ThemeChooser>();
  themes->backgroundParent = w.Create("m_BackGroundParent", scheme);
  themes->effectParent = w.Create("m_EffectParent", scheme);
  themes->backgroundBase = w.Create("m_BackGroundBase", scheme);
  auto theme = [&](const std::string& name, ThemeType type) {
    engine::GameObject* g = w.Create(name, scheme);
    auto* t = g->AddComponent<Theme>();
    t->type = type;
    // The palette decides the colours the player reads, so themes share its materials; only
    // the glass look has plates of its own.
    t->poleMaterial = set.materials.pole;
    t->deadlyMaterial = set.materials.deadly;
    t->themeSegmentMaterial = set.materials.themeSegment;
    if (type == ThemeType::Glass) {
      // A copy, so the glass colour and its alpha of 0.7 do not touch the ring material. It is
      // taken from the ring's colour at this moment: 0.95 grey becomes 0.76, 0.90, 0.95.
      t->safeMaterial = std::make_shared<engine::Material>(*set.materials.ring);
      t->safeMaterial->name = "glass";
      engine::Color c = set.materials.ring->color();
      t->safeMaterial->SetColor("_Color", {c.r * 0.8f, c.g * 0.95f, c.b, 0.7f});
    }
    return g;
  };
  for (size_t i = 0; i < set.themes.size(); ++i)
    themes->themes.push_back(theme("Theme" + std::to_string(i), set.themes[i]));
  themes->bossTheme = theme("BossTheme", set.bossTheme);

  auto* colors = scheme->AddComponent<ColorScheme>();
  colors->ringMaterial = set.materials.ring;
  colors->deadlyMaterial = set.materials.deadly;
  colors->poleMaterial = set.materials.pole;
  auto add = [](std::vector<engine::MaterialPtr>& list, engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", c);
    list.push_back(m);
  };
  // Each palette adds one entry to all five lists, so the same index means the same palette in
  // each of them. Keep that when adding a colour.
  for (const Palette& p : set.palettes) {
    add(colors->ringPalette, p.ring);
    add(colors->deadlyPalette, p.deadly);
    add(colors->polePalette, p.pole);
    add(colors->ballPalette, p.ball);
    add(colors->backgroundPalette, p.background);
  }
  return scheme;
}

// Gives the controller the templates and sets up the start of the tower. Apart from the first
// platform, which is copied here, the objects handed over are the shared templates themselves, so
// they should be instantiated and not altered.
void WireTower(TowerController& base, const Set& set) {
  engine::World& w = engine::World::Current();
  base.begin = set.lists[0];
  base.easy = set.lists[1];
  base.mid = set.lists[2];
  base.hard = set.lists[3];
  base.harder = set.lists[4];
  base.hell = set.lists[5];
  base.finish = set.finish;
  base.boost = set.boost;
  base.flash = set.flash;
  base.pumpkin = set.pumpkin;
  base.coin = set.coin;
  base.diamond = set.diamond;
  base.crown = set.crown;
  base.polePiece = set.polePiece;

  engine::GameObject* tower = base.gameObject();
  engine::GameObject* first = w.Instantiate(set.first, tower);
  first->name = "firstPlatform";
  first->SetLocalPosition({});
  // Its gap faces away from the ball, which waits over the camera side of the ring.
  first->SetLocalRotation(engine::Quat::AngleAxis(180.0f, Vec3::up()));
  base.firstLayer = first;
  // Replaces whatever the list held, so the tower starts with the first platform as its single
  // layer.
  base.layers.assign(1, first);
  base.poleRoot = w.Create("mainBranch");
  base.nextLayerY = -set.geometry.poleHeight;  // the first generated layer, one step below
  base.nextLayerAngle = 40.0f;
}

// Returns the stored set, or null after logging the reason and copying it to why, which may be
// null. The pointer leads into the scene cache, where a later rebuild puts its new set in the same
// place.
const Set* Load(std::string* why) {
  if (cachedGuard()) return &cached();
  std::string error;
  auto failed = [&](const std::string& e) -> const Set* {
    GameLog::Error("[Base] layers.json: " + e);
    if (why) *why = e;
    return nullptr;
  };
  auto text = engine::Resources::LoadText("layers.json", DataFiles::Of("layers.json").bytes);
  if (!text) return failed("the layer templates are missing or larger than the game reads");
  Set s;
  if (!Build(*text, s, error)) return failed(error);
  // Build accepts missing and empty lists one by one, but with all six empty there would be no
  // template to make further layers from.
  if (std::all_of(s.lists.begin(), s.lists.end(), [](const auto& l) { return l.empty(); }))
    return failed("no grade list holds a template");
  cached() = std::move(s);
  // Set last, once the new set is in place. A failed load returns before this, so the next call
  // tries again.
  cachedGuard().reset(cached().polePiece);
  return &cached();
}

}  // namespace TowerTemplates
