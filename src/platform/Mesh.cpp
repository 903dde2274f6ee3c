/*
 * Derives a mesh's smooth normals and its bounding box from its vertices.
 */
#include "platform/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(std::max({a, b, c})) >= vertices.size()) continue;
    // Left unnormalized, so larger triangles weigh more in the vertex average.
    Vec3 n = Vec3::Cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
    normals[size_t(a)] += n;
    normals[size_t(b)] += n;
    normals[size_t(c)] += n;
  }
  for (auto& n : normals) n = n.Normalized();
  // Tells a renderer to upload again.
  ++version;
}

void Mesh::Bounds(Vec3& mn, Vec3& mx) const {
  if (vertices.empty()) {
    mn = mx = Vec3{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  mn = mx = vertices[0];
  for (const Vec3& v : vertices) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
}

}  // namespace engine
