/*
 * Makes the game's simple solids and flat shapes as triangle meshes. Each function builds a key
 * from its name and sizes and passes `cached` a function that fills the mesh, which runs only if
 * that key has no mesh yet. Round shapes share vertices with smooth normals, while faceted ones go
 * through `flat` and give every triangle its own three. Within a game, callers with the same sizes
 * get the same mesh, so changing one changes it for all of them.
 */
#include "scene/MeshShapes.h"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/StdCompat.h"
#include "scene/SceneCache.h"

namespace MeshShapes {
namespace {
using engine::Mesh;
using engine::Vec2;
constexpr float kTau = 6.2831853f;

// One mesh per shape and size for the whole game; outside a game (the tower's templates built
// on the engine alone) a fresh one each call.
MeshPtr cached(const std::string& key, const std::function<void(Mesh&)>& make) {
  // Stands in for the cache slot when no game is bound; the return copies the pointer before this
  // local goes away.
  MeshPtr fresh;
  // Looking up an unknown key adds an empty slot, and filling `m` below fills that slot.
  MeshPtr& m = Bound<SceneCache>::IsBound() ? SceneCache::Current().meshes[key] : fresh;
  if (!m) {
    m = std::make_shared<Mesh>();
    m->name = key;
    make(*m);
    ++m->version;
  }
  return m;
}

// Shortest exact text of each value: a scene load asks for hundreds of these, and printf-style
// formatting was a tenth of its time.
std::string key(const char* kind, std::initializer_list<float> values) {
  // Ring(0.5, 1, 32) gives "ring:0.5:1:32". Whatever changes a shape has to be among the values,
  // and the kind must be unique, or two different shapes would share one mesh.
  std::string k = kind;
  char buf[32];
  for (float v : values) {
    k += ':';
    const auto r = compat::ToChars(buf, buf + sizeof buf, v);
    k.append(buf, r.ptr);
  }
  return k;
}

// Adds to the three lists together, so one index fits them all, and returns that index for the
// triangles.
int vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv = {0, 0}) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return int(m.vertices.size()) - 1;
}

// A triangle with its own flat normal.
void flat(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
  // The order of the corners decides which way the normal points: swapping two of them turns the
  // triangle round.
  Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
  int i = vertex(m, a, n), j = vertex(m, b, n), k = vertex(m, c, n);
  m.triangles.insert(m.triangles.end(), {i, j, k});
}

// A flat outline (points round its edge in the xy plane) filled as a fan from its centre, `depth` thick.
void prism(Mesh& m, const std::vector<Vec2>& outline, Vec2 centre, float depth) {
  // Two caps at -hz and hz, then a wall of two triangles for each edge. The centre must see the
  // whole outline, or the fan would spill over the edge. With the points running counter-clockwise
  // as seen from +z, the walls' normals point outwards.
  const float hz = depth * 0.5f;
  const size_t n = outline.size();
  for (float z : {-hz, hz}) {
    Vec3 normal{0, 0, z < 0 ? -1.0f : 1.0f};
    int c = vertex(m, {centre.x, centre.y, z}, normal);
    int first = int(m.vertices.size());
    for (const Vec2& p : outline) vertex(m, {p.x, p.y, z}, normal);
    // The remainder joins the last point to the first, so outlines must not repeat their first
    // point.
    for (size_t i = 0; i < n; ++i) m.triangles.insert(m.triangles.end(), {c, first + int(i), first + int((i + 1) % n)});
  }
  if (depth <= 0) return;
  // The walls get vertices of their own instead of the caps', which keeps the edge between them
  // sharp.
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n];
    flat(m, {a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz});
    flat(m, {a.x, a.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz});
  }
}

// A flat fan in the xz plane facing +y.
void fanXZ(Mesh& m, const std::vector<Vec2>& outline) {
  // The texture is centred on the origin and not scaled: an outline of radius 0.5 spans uv 0 to 1
  // exactly, a larger one runs past it. The origin has to see the whole outline.
  const Vec3 up{0, 1, 0};
  int c = vertex(m, {0, 0, 0}, up, {0.5f, 0.5f});
  int first = int(m.vertices.size());
  for (const Vec2& p : outline) vertex(m, {p.x, 0, p.y}, up, {0.5f + p.x, 0.5f + p.y});
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) m.triangles.insert(m.triangles.end(), {c, first + int(i), first + int((i + 1) % n)});
}
}  // namespace

// A grid of rings + 1 rows from the top pole to the bottom one, with sectors + 1 columns. The last
// column lies on the first but has u = 1, so the texture does not run backwards across the seam. 2
// rings and 4 sectors make 3 x 5 = 15 vertices.
MeshPtr Sphere(float radius, int rings, int sectors) {
  return cached(key("sphere", {radius, float(rings), float(sectors)}), [&](Mesh& m) {
    for (int i = 0; i <= rings; ++i) {
      float v = float(i) / float(rings), phi = v * 3.14159265f;
      for (int j = 0; j <= sectors; ++j) {
        float u = float(j) / float(sectors), th = u * kTau;
        Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
        vertex(m, n * radius, n, {u, v});
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < sectors; ++j) {
        // `a` is a vertex and `b` the one below it in the next row, which starts sectors + 1
        // further on.
        int a = i * (sectors + 1) + j, b = a + sectors + 1;
        m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  });
}

// The upper half of a sphere, open at the bottom. v stops at 0.5, so it shows the same half of a
// texture as the sphere's top does.
MeshPtr Dome(float radius, int rings, int sectors) {
  return cached(key("dome", {radius, float(rings), float(sectors)}), [&](Mesh& m) {
    for (int i = 0; i <= rings; ++i) {
      float v = float(i) / float(rings), phi = v * 3.14159265f * 0.5f;
      for (int j = 0; j <= sectors; ++j) {
        float u = float(j) / float(sectors), th = u * kTau;
        Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
        vertex(m, n * radius, n, {u, v * 0.5f});
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < sectors; ++j) {
        int a = i * (sectors + 1) + j, b = a + sectors + 1;
        m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  });
}

MeshPtr Gem(float radius) {
  return cached(key("gem", {radius}), [&](Mesh& m) {
    const int rings = 4, sectors = 8;
    auto at = [&](int i, int j) {
      // Odd rings are turned by half a sector, 22.5 degrees, which makes the facets interlock
      // instead of lining up in columns.
      float phi = float(i) / float(rings) * 3.14159265f, th = (float(j) + 0.5f * float(i % 2)) / float(sectors) * kTau;
      return Vec3{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)} * radius;
    };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < sectors; ++j) {
        Vec3 a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
        // At the top `a` and `c` are both the pole, and in the last row `b` and `d` are, so the
        // triangle with no area is left out. That leaves 48 facets of the 64.
        if (i > 0) flat(m, a, b, c);
        if (i < rings - 1) flat(m, c, b, d);
      }
    // The facets carry uv from their direction, so the gem still wears its texture.
    for (size_t k = 0; k < m.vertices.size(); ++k) {
      // `flat` left the uv at zero. Rounding can push y slightly past 1, where acos has no result,
      // hence the clamp below.
      Vec3 p = m.vertices[k].Normalized();
      m.uv[k] = {std::atan2(p.z, p.x) / kTau + 0.5f, std::acos(std::fmax(-1.0f, std::fmin(1.0f, p.y))) / 3.14159265f};
    }
  });
}

// The base lies at y = 0 and the tip at `height`, unlike the cylinder, which is centred on the
// origin.
MeshPtr Cone(float radius, float height, int sides) {
  return cached(key("cone", {radius, height, float(sides)}), [&](Mesh& m) {
    Vec3 tip{0, height, 0};
    for (int i = 0; i < sides; ++i) {
      float a0 = float(i) / float(sides) * kTau, a1 = float(i + 1) / float(sides) * kTau;
      Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
      flat(m, p0, tip, p1);
      // The corners run p1, middle, p0 so that the base faces down.
      flat(m, p1, {0, 0, 0}, p0);
    }
  });
}

// Four flat triangles a side: two for the wall, one for the top and one for the bottom.
MeshPtr Cylinder(float radius, float height, int sides) {
  return cached(key("cylinder", {radius, height, float(sides)}), [&](Mesh& m) {
    const float h = height * 0.5f;
    for (int i = 0; i < sides; ++i) {
      float a0 = float(i) / float(sides) * kTau, a1 = float(i + 1) / float(sides) * kTau;
      Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
      Vec3 up{0, h, 0};
      flat(m, p0 - up, p0 + up, p1 + up);
      flat(m, p0 - up, p1 + up, p1 - up);
      flat(m, up, p1 + up, p0 + up);
      flat(m, -up, p0 - up, p1 - up);
    }
  });
}

// Takes half sizes, so {1, 1, 1} is a box 2 wide.
MeshPtr Box(Vec3 half) {
  return cached(key("box", {half.x, half.y, half.z}), [&](Mesh& m) {
    const Vec3 axes[3] = {{half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}};
    for (int a = 0; a < 3; ++a)
      for (float s : {-1.0f, 1.0f}) {
        // `n` leads to the middle of the face and the next two axes span it, wrapping round: for y
        // they are z and x.
        Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        Vec3 p0 = n - u - v, p1 = n + u - v, p2 = n + u + v, p3 = n - u + v;
        flat(m, p0, p1, p2);
        flat(m, p0, p2, p3);
      }
  });
}

MeshPtr Disc(float radius, int sides) {
  return cached(key("disc", {radius, float(sides)}), [&](Mesh& m) {
    std::vector<Vec2> outline;
    for (int i = 0; i < sides; ++i) {
      float a = float(i) / float(sides) * kTau;
      outline.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    fanXZ(m, outline);
  });
}

// Each step adds an inner and an outer vertex, so inner ones have even indices. The extra step at
// the end closes the ring with u = 1.
MeshPtr Ring(float inner, float outer, int sides) {
  return cached(key("ring", {inner, outer, float(sides)}), [&](Mesh& m) {
    const Vec3 up{0, 1, 0};
    for (int i = 0; i <= sides; ++i) {
      float a = float(i) / float(sides) * kTau, c = std::cos(a), s = std::sin(a);
      vertex(m, {c * inner, 0, s * inner}, up, {float(i) / float(sides), 0});
      vertex(m, {c * outer, 0, s * outer}, up, {float(i) / float(sides), 1});
    }
    for (int i = 0; i < sides; ++i) {
      // Side 3 starts at vertex 6 and uses 6, 7, 9 and 6, 9, 8.
      int a = i * 2;
      m.triangles.insert(m.triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  });
}

MeshPtr Splat(float radius, uint32_t seed) {
  return cached(key("splat", {radius, float(seed)}), [&](Mesh& m) {
    // A wobbly edge: a few lobes of different sizes, the same for the same seed.
    uint32_t x = seed * 2654435761u + 1u;
    // Steps the generator and returns 0 to 0.999. The order of the calls below is part of the
    // shape: one more call in between would change every splat.
    auto rnd = [&] {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return float(x % 1000u) / 1000.0f;
    };
    const int lobes = 7;
    float phase[lobes], size[lobes];
    for (int i = 0; i < lobes; ++i) phase[i] = rnd() * kTau, size[i] = 0.08f + 0.22f * rnd();
    std::vector<Vec2> outline;
    const int steps = 56;
    for (int i = 0; i < steps; ++i) {
      float a = float(i) / float(steps) * kTau, r = 0.72f;
      // The high power makes narrow lobes: 20 degrees off its middle a lobe is down to about a
      // third. The power is even, so without the clamp at 0 each lobe would get a twin on the
      // opposite side.
      for (int k = 0; k < lobes; ++k) r += size[k] * std::pow(std::fmax(0.0f, std::cos(a - phase[k])), 18.0f);
      outline.push_back({std::cos(a) * r * radius, std::sin(a) * r * radius});
    }
    fanXZ(m, outline);
  });
}

// Lies flat round the y axis. `radius` runs to the middle of the tube, so the outer edge is at
// radius + tube. Both directions repeat their first vertices at the end for the texture's seam.
MeshPtr Torus(float radius, float tube, int segments, int sides) {
  return cached(key("torus", {radius, tube, float(segments), float(sides)}), [&](Mesh& m) {
    for (int i = 0; i <= segments; ++i) {
      float a = float(i) / float(segments) * kTau;
      Vec3 centre{std::cos(a) * radius, 0, std::sin(a) * radius}, out{std::cos(a), 0, std::sin(a)};
      for (int j = 0; j <= sides; ++j) {
        float b = float(j) / float(sides) * kTau;
        Vec3 n = out * std::cos(b) + Vec3{0, std::sin(b), 0};
        vertex(m, centre + n * tube, n, {float(i) / float(segments), float(j) / float(sides)});
      }
    }
    for (int i = 0; i < segments; ++i)
      for (int j = 0; j < sides; ++j) {
        int a = i * (sides + 1) + j, b = a + sides + 1;
        m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
  });
}

MeshPtr Star(float outer, float inner, float depth, int points) {
  return cached(key("star", {outer, inner, depth, float(points)}), [&](Mesh& m) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
      // Starts at a quarter turn with an outer corner, so one point is straight up; 5 points give
      // 10 corners 36 degrees apart.
      float a = 3.14159265f * 0.5f + float(i) / float(points * 2) * kTau, r = i % 2 ? inner : outer;
      outline.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    prism(m, outline, {0, 0}, depth);
  });
}

MeshPtr Glow(float radius, int sides) {
  return cached(key("glow", {radius, float(sides)}), [&](Mesh& m) {
    const Vec3 toCamera{0, 0, -1};
    // Three rings: the middle, half way (still strong) and the rim, which fades to nothing.
    const float radii[] = {0.0f, 0.45f, 1.0f}, alphas[] = {1.0f, 0.55f, 0.0f};
    // The middle is a single vertex, index 0; the half-way ring follows from 1 and the rim from 1
    // + sides. Each vertex needs its colour pushed with it to keep the lists in step.
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < (r == 0 ? 1 : sides); ++i) {
        const float a = float(i) / float(sides) * kTau;
        vertex(m, {std::cos(a) * radius * radii[r], std::sin(a) * radius * radii[r], 0}, toCamera);
        m.colors.push_back({1, 1, 1, alphas[r]});
      }
    for (int i = 0; i < sides; ++i) {
      // With 4 sides the rings are 1 to 4 and 5 to 8, and side 3 wraps back to 1 and 5.
      const int j = (i + 1) % sides, in = 1 + i, inNext = 1 + j, out = 1 + sides + i, outNext = 1 + sides + j;
      m.triangles.insert(m.triangles.end(), {0, inNext, in, in, inNext, outNext, in, outNext, out});
    }
  });
}

MeshPtr Bolt(float width, float height, float depth) {
  return cached(key("bolt", {width, height, depth}), [&](Mesh& m) {
    // Two convex halves of the zigzag, each filled from its own middle.
    const float sx = width / 1.1f, sy = height / 1.9f;
    auto half = [&](std::initializer_list<Vec2> pts) {
      std::vector<Vec2> outline;
      Vec2 c{0, 0};
      for (Vec2 p : pts) {
        outline.push_back({p.x * sx, p.y * sy});
        c = {c.x + p.x * sx / float(pts.size()), c.y + p.y * sy / float(pts.size())};
      }
      prism(m, outline, c, depth);
    };
    // Both halves contain the edge from (-0.05, -0.05) to (0.05, 0.15), where they meet; moving it
    // in one half alone would open a gap.
    half({{0.15f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f}, {0.05f, 0.15f}});
    half({{-0.2f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}, {-0.05f, -0.05f}});
  });
}

MeshPtr DownArrow(float width, float height, float depth) {
  return cached(key("downArrow", {width, height, depth}), [&](Mesh& m) {
    // For a height of 1 the neck is at 0.5 - 0.55 = -0.05: the shaft takes the upper 55% and the
    // head the rest.
    const float w = width * 0.5f, h = height * 0.5f, shaft = width * 0.17f, neck = h - height * 0.55f;
    prism(m, {{-shaft, h}, {-shaft, neck}, {shaft, neck}, {shaft, h}}, {0, (h + neck) * 0.5f}, depth);
    prism(m, {{-w, neck}, {0, -h}, {w, neck}}, {0, (neck * 2 - h) / 3.0f}, depth);
  });
}

// Grows from the origin up to `length`, widest half way, so it can be turned about its stem.
MeshPtr Leaf(float length, float width) {
  return cached(key("leaf", {length, width}), [&](Mesh& m) {
    std::vector<Vec2> outline;
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / float(steps);
      outline.push_back({std::sin(t * 3.14159265f) * width * 0.5f, t * length});
    }
    // The way back leaves out both ends, which lie on the middle line and are in the outline
    // already.
    for (int i = steps - 1; i > 0; --i) {
      float t = float(i) / float(steps);
      outline.push_back({-std::sin(t * 3.14159265f) * width * 0.5f, t * length});
    }
    prism(m, outline, {0, length * 0.5f}, 0.04f);
  });
}

MeshPtr Wing(float span, float height) {
  return cached(key("wing", {span, height}), [&](Mesh& m) {
    // The top edge from the shoulder to the tip, then the scalloped trailing edge back.
    std::vector<Vec2> outline{{0, height * 0.25f}, {span * 0.45f, height * 0.55f}, {span, height * 0.35f}};
    const int scallops = 3;
    for (int i = 1; i <= scallops; ++i) {
      float t = float(i) / float(scallops);
      // Walks from the tip back to the shoulder: for a span of 3 the scallops end at x = 2, 1 and
      // 0, with a shallow point half way before each.
      float x = span * (1 - t);
      outline.push_back({x + span / float(scallops) * 0.5f, -height * 0.1f});
      outline.push_back({x, -height * 0.45f * (1 - 0.3f * t)});
    }
    prism(m, outline, {span * 0.45f, 0}, 0.05f);
  });
}

}  // namespace MeshShapes
