/*
 * Cuts a mesh with a plane in world space and keeps the side the plane's normal points to.
 * SetPlane stores a request, and the next Update takes it and passes the object's mesh and
 * transform to ClipMeshAbove. That measures each vertex's signed distance, splits the triangles
 * that straddle the plane, then keeps or drops whole triangles. The opening along the cut gets no
 * cap.
 */
#include "tower/MeshClipper.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Mesh.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The split walk stops here (an index into the growing triangle list), as a guard on huge meshes.
constexpr size_t kSplitWalkLimit = 10000;

struct Lists {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Vec3> normals;
  std::vector<engine::Color> colors;
  std::vector<float> dist;  // signed distance of each vertex from the plane
  bool hasUv = false;
  bool hasNormals = false;
  bool hasColors = false;

  // A new vertex on edge a→b at fraction t.
  int AddOnEdge(int a, int b, float t) {
    vertices.push_back(Vec3::Lerp(vertices[size_t(a)], vertices[size_t(b)], t));
    if (hasUv) uv.push_back(uv[size_t(a)] + (uv[size_t(b)] - uv[size_t(a)]) * t);
    if (hasNormals) {
      Vec3 n = Vec3::Lerp(normals[size_t(a)], normals[size_t(b)], t).Normalized();
      normals.push_back(n);
    }
    if (hasColors) colors.push_back(engine::Color::Lerp(colors[size_t(a)], colors[size_t(b)], t));
    // The new point lies on the plane, and storing exactly 0 leaves the side of each piece to its
    // original corners in the keep pass.
    dist.push_back(0.0f);
    return int(vertices.size()) - 1;
  }
};

bool crosses(float da, float db) { return (da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f); }
}  // namespace

bool ClipMeshAbove(engine::Mesh& mesh, const ClipPlane& plane, const Vec3& position, const engine::Quat& rotation,
                   const Vec3& scale) {
  Lists l;
  l.vertices = mesh.vertices;
  l.hasUv = mesh.uv.size() == mesh.vertices.size() && !mesh.uv.empty();
  l.hasNormals = mesh.normals.size() == mesh.vertices.size() && !mesh.normals.empty();
  if (l.hasUv) l.uv = mesh.uv;
  if (l.hasNormals) l.normals = mesh.normals;
  l.hasColors = mesh.colors.size() == mesh.vertices.size() && !mesh.colors.empty();
  if (l.hasColors) l.colors = mesh.colors;

  const Vec3 normal = (plane.rotation * Vec3::up()).Normalized();
  const Vec3 origin{0.0f, plane.y, 0.0f};
  l.dist.reserve(l.vertices.size());
  for (const Vec3& v : l.vertices) {
    // Only the distances are in world space. New vertices are interpolated in local space, where
    // the same fraction along an edge holds.
    Vec3 world = position + rotation * Vec3::Scale(v, scale);
    l.dist.push_back(Vec3::Dot(normal, world - origin));
  }

  const std::vector<int>& in = mesh.triangles;
  const size_t vertexCount = l.vertices.size();
  std::vector<int> split;
  split.reserve(in.size() + in.size() / 2);
  size_t i = 0;
  for (; i + 2 < in.size() && split.size() <= kSplitWalkLimit; i += 3) {
    int t[3] = {in[i], in[i + 1], in[i + 2]};
    bool valid = true;
    for (int k : t) valid = valid && k >= 0 && size_t(k) < vertexCount;
    int lone = -1;
    if (valid) {
      bool c01 = crosses(l.dist[size_t(t[0])], l.dist[size_t(t[1])]);
      bool c12 = crosses(l.dist[size_t(t[1])], l.dist[size_t(t[2])]);
      bool c20 = crosses(l.dist[size_t(t[2])], l.dist[size_t(t[0])]);
      // When two edges cross, the corner they share is alone on its side. A triangle with a corner
      // exactly on the plane has at most one crossing and goes on uncut.
      if (c01 && c20 && !c12)
        lone = 0;
      else if (c01 && c12 && !c20)
        lone = 1;
      else if (c12 && c20 && !c01)
        lone = 2;
    }
    if (lone < 0) {
      split.insert(split.end(), t, t + 3);
      continue;
    }
    // Keep the winding: A is the lone corner, then B and C in the triangle's own order.
    int a = t[lone], b = t[(lone + 1) % 3], c = t[(lone + 2) % 3];
    // db and dc have the opposite sign to da, so neither divisor is 0. With da = 2 and db = −1, p
    // lies 2/3 of the way from a to b.
    float da = l.dist[size_t(a)], db = l.dist[size_t(b)], dc = l.dist[size_t(c)];
    int p = l.AddOnEdge(a, b, da / (da - db));
    int q = l.AddOnEdge(a, c, da / (da - dc));
    split.insert(split.end(), {a, p, q, p, b, c, p, c, q});
  }
  // If the walk stopped at its limit, the remaining triangles are added uncut, and the keep pass
  // takes or drops them whole.
  split.insert(split.end(), in.begin() + std::ptrdiff_t(std::min(i, in.size())), in.end());

  // Keep pass: the corner farthest from the plane decides the side of the whole triangle.
  std::vector<int> kept;
  kept.reserve(split.size());
  const float eps = std::numeric_limits<float>::denorm_min();
  for (size_t k = 0; k + 2 < split.size(); k += 3) {
    float best = 0.0f, bestAbs = -1.0f;
    bool valid = true;
    for (size_t m = 0; m < 3; ++m) {
      int v = split[k + m];
      if (v < 0 || size_t(v) >= l.vertices.size()) {
        valid = false;
        break;
      }
      float d = l.dist[size_t(v)];
      if (std::fabs(d) > bestAbs) {
        bestAbs = std::fabs(d);
        best = d;
      }
    }
    if (valid && best > eps)
      kept.insert(kept.end(), split.begin() + std::ptrdiff_t(k), split.begin() + std::ptrdiff_t(k) + 3);
  }
  if (kept.empty()) return false;

  // Vertices of dropped triangles stay in the list unused, because removing them would shift the
  // indices in `kept`.
  mesh.vertices = std::move(l.vertices);
  if (l.hasUv) mesh.uv = std::move(l.uv);
  if (l.hasNormals) mesh.normals = std::move(l.normals);
  if (l.hasColors) mesh.colors = std::move(l.colors);
  mesh.triangles = std::move(kept);
  mesh.MarkChanged();
  return true;
}

void MeshClipper::SetPlane(float y, engine::Quat rotation) { pending_ = ClipPlane{y, rotation}; }

void MeshClipper::Update() {
  if (!pending_) return;
  ClipPlane plane = *pending_;
  // Cleared before the checks below, so a request is tried once and isn't repeated each frame when
  // there is no mesh.
  pending_.reset();
  engine::GameObject* g = gameObject();
  auto* filter = g ? g->GetComponent<engine::MeshFilter>() : nullptr;
  if (!filter || !filter->sharedMesh) return;
  if (ClipMeshAbove(*filter->mesh(), plane, g->position(), g->rotation(), g->lossyScale())) lastCut_ = plane.y;
}
