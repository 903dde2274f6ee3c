/*
 * Checks cutting a mesh with a plane and keeping what lies above it, first through ClipMeshAbove
 * on small hand-made meshes and then through the MeshClipper component. The function takes the
 * plane in world space along with the object's position, rotation and scale, and changes the mesh
 * in place, so each case starts from a fresh quad. The component stores a plane and applies it on
 * the next frame to a mesh of its own, leaving the shared one whole.
 */
#include <cmath>

#include "platform/Mesh.h"
#include "support/EngineFixture.h"
#include "tower/MeshClipper.h"

using namespace engine;

namespace {
// A 1 × 2 upright quad in the XY plane from y = 0 to y = 2, facing −Z.
Mesh quad() {
  // The two triangles share the diagonal from corner 0 to corner 2. U equals x and V equals y / 2,
  // so the right UVs of a cut corner can be read off its position.
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  return m;
}

// `t` is the position of the first corner in the index list, not a triangle number. The result is
// not normalised: its length is twice the triangle's area.
Vec3 faceNormal(const Mesh& m, size_t t) {
  Vec3 a = m.vertices[size_t(m.triangles[t])], b = m.vertices[size_t(m.triangles[t + 1])],
       c = m.vertices[size_t(m.triangles[t + 2])];
  return Vec3::Cross(b - a, c - a);
}

// Sums over the index list, so vertices that no triangle uses any more add nothing.
float area(const Mesh& m) {
  float sum = 0;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) sum += faceNormal(m, t).Length() * 0.5f;
  return sum;
}
}  // namespace

TEST(MeshClip, KeepsTheHalfAboveAndSplitsCrossingTriangles) {
  Mesh m = quad();
  ASSERT_TRUE(ClipMeshAbove(m, {1.0f, {}}, {}, {}, {1, 1, 1}));
  EXPECT_EQ(m.vertices.size(), 8u) << "two crossing triangles add two vertices each; none is removed";
  // The first triangle has one corner above the plane and leaves one triangle; the second has two
  // above and leaves a four-sided piece made of two. Three triangles make nine indices.
  EXPECT_EQ(m.triangles.size(), 9u);
  EXPECT_NEAR(area(m), 1.0f, 1e-5f);
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    EXPECT_GT(faceNormal(m, t).z, 0.0f) << "new triangles face the same way as the old ones (+z by winding)";
    for (size_t k = 0; k < 3; ++k) EXPECT_GE(m.vertices[size_t(m.triangles[t + k])].y, 1.0f - 1e-5f);
  }
  ASSERT_EQ(m.uv.size(), m.vertices.size());
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  // The four original vertices keep their places at the front, so the ones added by the cut start
  // at index 4.
  for (size_t v = 4; v < m.vertices.size(); ++v) {
    EXPECT_NEAR(m.vertices[v].y, 1.0f, 1e-5f);
    EXPECT_NEAR(m.uv[v].y, 0.5f, 1e-5f) << "UVs follow the crossing fraction";
    EXPECT_NEAR(m.uv[v].x, m.vertices[v].x, 1e-5f);
    EXPECT_NEAR(m.normals[v].z, -1.0f, 1e-5f);
  }
}

TEST(MeshClip, WorksInWorldSpaceAndWithATurnedPlane) {
  Mesh moved = quad();
  ASSERT_TRUE(ClipMeshAbove(moved, {11.5f, {}}, {0, 10, 0}, {}, {1, 1, 1}));
  EXPECT_NEAR(area(moved), 0.5f, 1e-5f) << "plane at world 11.5 is local 1.5 on an object at y = 10";

  Mesh scaled = quad();
  ASSERT_TRUE(ClipMeshAbove(scaled, {1.0f, {}}, {}, {}, {1, 2, 1}));
  // Area is measured in the mesh's own units, where the scale does not show: 2 - 0.5 leaves a
  // height of 1.5 at width 1.
  EXPECT_NEAR(area(scaled), 1.5f, 1e-5f) << "stretched to height 4, world y 1 is local y 0.5";

  // Turned 90° about z, "above" means towards −x, so the plane at the origin keeps nothing of x ≥ 0 …
  Mesh turned = quad();
  EXPECT_FALSE(ClipMeshAbove(turned, {0.0f, Quat::AngleAxis(90, {0, 0, 1})}, {}, {}, {1, 1, 1}));
  EXPECT_EQ(turned.triangles.size(), 6u) << "a cut that keeps nothing leaves the mesh as it was";
  // … and turned the other way it keeps the whole quad.
  Mesh other = quad();
  // Moving the object by 0.5 puts the whole quad clear of the plane, so no corner lies on it and
  // nothing has to be split.
  ASSERT_TRUE(ClipMeshAbove(other, {0.0f, Quat::AngleAxis(-90, {0, 0, 1})}, {0.5f, 0, 0}, {}, {1, 1, 1}));
  EXPECT_NEAR(area(other), 2.0f, 1e-5f);
}

TEST(MeshClip, TrianglesTouchingThePlaneAreNotSplit) {
  Mesh m;
  m.vertices = {{0, 1, 0}, {1, 0, 0}, {1, 2.5f, 0}};  // one corner on the plane, one each side
  m.triangles = {0, 1, 2};
  // The corners lie 0, -1 and +1.5 from the plane. The largest distance is on the upper side, so
  // the triangle stays, including the part that reaches below.
  ASSERT_TRUE(ClipMeshAbove(m, {1.0f, {}}, {}, {}, {1, 1, 1}));
  EXPECT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.triangles.size(), 3u) << "the farthest corner is above, so it stays whole";
  EXPECT_TRUE(m.uv.empty());
}

TEST_F(EngineFixture, ClipComponentCutsItsOwnCopyOnTheNextFrame) {
  auto shared = std::make_shared<Mesh>(quad());
  GameObject* a = World::Current().Create("piece");
  a->SetLocalPosition({0, 5, 0});
  auto* filter = a->AddComponent<MeshFilter>();
  filter->sharedMesh = shared;
  auto* clip = a->AddComponent<MeshClipper>();
  // The piece stands at y = 5, so world height 6 is local 1, the same cut as in the first test
  // with the same nine indices.
  clip->SetPlane(6.0f, Quat::identity());
  EXPECT_EQ(filter->sharedMesh->triangles.size(), 6u) << "nothing happens before the frame";
  Frames(1);
  EXPECT_FALSE(clip->hasPendingPlane());
  EXPECT_EQ(clip->lastCutHeight(), std::optional<float>(6.0f));
  EXPECT_EQ(filter->sharedMesh->triangles.size(), 9u);
  // Clones can share one mesh, so cutting it in place would shorten every piece that uses it.
  EXPECT_EQ(shared->triangles.size(), 6u) << "the template's shared mesh stays whole";
  Frames(1);
  EXPECT_EQ(filter->sharedMesh->triangles.size(), 9u) << "the plane is used once";
}
