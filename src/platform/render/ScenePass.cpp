// The 3D pass of a frame: lit meshes (instanced when a mesh repeats, merged into one buffer
// when many small meshes appear once each) and billboard particles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SpriteLibrary.h"

namespace engine::render {
namespace {

// A mesh shown at least this often is instanced; rarer ones are merged if they are small.
constexpr int kInstanceMin = 4;
// Inclusive, so a mesh of exactly 2048 vertices can still be merged. meshFor empties the CPU copy
// above this count and drawScene merges up to it; the two tests must agree, or merging would read
// emptied vectors.
constexpr int kMergeMaxVertices = 2048;
constexpr int kInstanceFloats = 33;  // model rows 12, normal rows 9, colour 4, specular 4, uv transform 4
// Position 3, normal 3, uv 2, tinted colour 4, specular 4, uv transform 4: the order in which
// drawScene appends a merged vertex.
constexpr int kMergedFloats = 20;
constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, tint 4

// Lives for one frame. The mesh points into the renderer's cache and the texture name into the
// material or kNoTexture, so neither may go away before the groups are drawn.
struct DrawItem {
  MeshGpu* mesh;
  Affine model;
  Color color, shine;  // shine: the specular colour
  Vec4 uvST;
  const std::string* texture;  // empty: untextured
  bool transparent;
  float depth;
};

struct ParticleItem {
  ParticleSystem* system;
  Vec3 origin;
};

struct Walk {
  Frustum frustum;
  Vec3 eye;
  Vec3 forward;
  std::vector<DrawItem> draws;
  std::vector<ParticleItem> particles;
  bool haveLight = false;
  Vec3 lightDir{};
  Color lightColor{};
  int culled = 0;
};

// Lets an item's texture pointer be non-null even without a texture, so sorting and grouping can
// compare names without a null check.
const std::string kNoTexture;

// A small, well-mixed hash so each particle of a play gets its own fixed path.
float hash01(uint64_t seed, uint32_t i, uint32_t salt) {
  uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ (uint64_t(i) << 20) ^ (uint64_t(salt) * 0xBF58476D1CE4E5B9ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits divided by 2^24 fit a float exactly, so the result stays in [0, 1) and is not
  // rounded up to 1.
  return float(x >> 40) / float(1ull << 24);
}

// Fills the 33 floats of one instance: model rows at 0, normal rows at 12, colour at 21, specular
// at 25, uv transform at 29. The offsets in bindInstanceAttributes must match.
void writeInstance(float* out, const DrawItem& d) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out[r * 4 + c] = d.model.m[r][c];
  float n[3][3];
  d.model.NormalMatrix(n);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[12 + r * 3 + c] = n[r][c];
  float* p = out + 21;
  for (float v : {d.color.r, d.color.g, d.color.b, d.color.a, d.shine.r, d.shine.g, d.shine.b, d.shine.a, d.uvST.x,
                  d.uvST.y, d.uvST.z, d.uvST.w})
    *p++ = v;
}

// Needs the mesh's vertex array and instanceVbo bound, because each pointer call records the
// buffer bound at that moment. The instanced draw call takes no first instance, so a group's start
// is given as a byte offset: one starting at instance 10 begins at 10 * 33 * 4 = 1320, with its
// colour 84 bytes further on.
void bindInstanceAttributes(size_t byteOffset) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  struct A {
    GLuint loc;
    int size, offset;
  } attrs[] = {{3, 4, 0},  {4, 4, 4},  {5, 4, 8},   {6, 3, 12}, {7, 3, 15},
               {8, 3, 18}, {9, 4, 21}, {10, 4, 25}, {11, 4, 29}};
  for (auto& a : attrs)
    gl::VertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(byteOffset + size_t(a.offset) * sizeof(float)));
}

// Walks depth first, handing each child its parent's world transform. An inactive or dying object,
// or one with a Canvas, ends the walk for its whole subtree, lights and particles included.
void visit(Renderer::Impl& d, GameObject* g, const Affine& parent, Walk& w) {
  if (!g->activeInHierarchy() || g->pendingDestroy()) return;
  Affine m = parent * Affine::TRS(g->localPosition(), g->localRotation(), g->localScale());
  if (g->GetComponent<Canvas>()) return;  // widgets draw in their own pass

  auto* mr = g->GetComponent<MeshRenderer>();
  auto* mf = mr && mr->enabled() ? g->GetComponent<MeshFilter>() : nullptr;
  if (mf && mf->sharedMesh) {
    // Asked before the visibility test because the bounds live in the cache entry. A mesh out of
    // view is therefore uploaded too, and its entry stays fresh. Null means it has no usable
    // triangle.
    if (MeshGpu* mesh = d.meshFor(mf->sharedMesh)) {
      Vec3 c = m.Point(mesh->center);
      float r = mesh->radius * m.MaxScale();
      if (w.frustum.SphereVisible(c, r)) {
        // The first material alone decides the look; with none, or a null one, the mesh is white
        // with the default specular colour and an unchanged uv.
        const Material* mat = mr->sharedMaterials.empty() ? nullptr : mr->sharedMaterials[0].get();
        DrawItem item{mesh, m, Color::white(), kDefaultShine, {0, 0, 1, 1}, &kNoTexture, false, 0};
        if (mat) {
          item.color = mat->GetColor("_Color");
          if (mat->HasProperty("_SpecColor")) item.shine = mat->GetColor("_SpecColor");
          item.uvST = {mat->textureOffset.x, mat->textureOffset.y, mat->textureScale.x, mat->textureScale.y};
          if (!mat->texture.empty()) item.texture = &mat->texture;
        }
        // Judged from the material's colour alone: alpha in a texture or in the mesh's vertex tint
        // does not move an item to the blended groups.
        item.transparent = item.color.a < 0.999f;
        // Distance along the view direction, not straight from the eye: with the eye at the origin
        // looking down +z, a centre at (3, 0, 10) has depth 10.
        item.depth = Vec3::Dot(c - w.eye, w.forward);
        if (item.color.a > 0.0f) w.draws.push_back(item);
      } else {
        ++w.culled;
      }
    }
  }
  if (auto* ps = g->GetComponent<ParticleSystem>(); ps && ps->enabled() && ps->isPlaying())
    w.particles.push_back({ps, m.Point({0, 0, 0})});
  // The first enabled light met in walk order lights the scene, and later ones are ignored. Its
  // direction is the way the light travels, the object's +z axis; drawScene negates it for the
  // shader.
  if (!w.haveLight)
    if (auto* light = g->GetComponent<Light>(); light && light->enabled()) {
      w.haveLight = true;
      w.lightDir = m.Vector({0, 0, 1}).Normalized();
      w.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                      light->color.b * light->intensity, 1};
    }
  for (GameObject* ch : g->children()) visit(d, ch, m, w);
}

}  // namespace

// Returns the GPU copy of a mesh, uploading it when it is new or its version changed, or null when
// nothing can be drawn. The pointer stays good until the entry is erased, since an unordered_map
// does not move its elements when it grows.
MeshGpu* Renderer::Impl::meshFor(const std::shared_ptr<Mesh>& src) {
  const Mesh* key = src.get();
  auto it = meshes.find(key);
  // The key is a bare address, which a new mesh may get after an old one is freed, perhaps with
  // the same version. The expired owner tells the two apart.
  if (it != meshes.end() && !it->second.owner.expired() && it->second.version == src->version) {
    it->second.lastUsed = frame;
    return it->second.indexCount > 0 ? &it->second : nullptr;
  }
  MeshGpu& g = meshes[key];
  g.owner = src;
  g.version = src->version;
  g.lastUsed = frame;

  const Mesh& m = *src;
  size_t n = m.vertices.size();
  std::vector<Vec3> normals = m.normals;
  if (normals.size() != n) {
    // No usable normals: derive them from the faces, as the mesh would on request.
    Mesh copy;
    copy.vertices = m.vertices;
    copy.triangles = m.triangles;
    copy.RecalculateNormals();
    normals = std::move(copy.normals);
  }
  g.vertices.assign(n * kVertexFloats, 0.0f);
  // Colours count only when there is one for each vertex; otherwise the tint is white. Likewise
  // uvs of another length are ignored and stay at the zeros assigned above.
  const bool tinted = m.colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* v = &g.vertices[i * kVertexFloats];
    v[0] = m.vertices[i].x, v[1] = m.vertices[i].y, v[2] = m.vertices[i].z;
    v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
    if (m.uv.size() == n) v[6] = m.uv[i].x, v[7] = m.uv[i].y;
    Color c = tinted ? m.colors[i] : Color::white();
    v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
  }
  g.indices.clear();
  g.indices.reserve(m.triangles.size());
  // An incomplete triangle at the end is dropped: 7 indices give two triangles. Those with an
  // index outside the vertices are skipped, so neither the GPU nor the merging reads past the
  // vertex data.
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
    g.indices.insert(g.indices.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
  }
  g.vertexCount = int(n);
  g.indexCount = int(g.indices.size());
  g.closed = m.closed;
  Vec3 lo, hi;
  m.Bounds(lo, hi);
  // The sphere sits at the middle of the bounding box, but its radius reaches just to the farthest
  // vertex, which can be less than the box's half diagonal.
  g.center = (lo + hi) * 0.5f;
  g.radius = 0;
  for (const Vec3& v : m.vertices) g.radius = std::max(g.radius, Vec3::Distance(v, g.center));

  // Done once per entry. A new version refills the same buffers, and the vertex array keeps
  // pointing at them.
  if (!g.vao) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLsizei stride = kVertexFloats * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    gl::EnableVertexAttribArray(12);
    gl::VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // The instance pointers must record instanceVbo, not the mesh's own buffer bound above.
    // Divisor 1 makes locations 3 to 11 advance once per instance; the tint at 12 stays per
    // vertex.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint loc = 3; loc <= 11; ++loc) {
      gl::EnableVertexAttribArray(loc);
      gl::VertexAttribDivisor(loc, 1);
    }
    bindInstanceAttributes(0);
    gl::BindVertexArray(0);
  }
  // The index buffer binding belongs to the vertex array, so upload with it bound.
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(float)), g.vertices.data(), GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STATIC_DRAW);
  gl::BindVertexArray(0);
  if (g.vertexCount > kMergeMaxVertices) {
    g.vertices.clear();  // too big to merge; the GPU copy is enough
    g.vertices.shrink_to_fit();
    g.indices.clear();
    g.indices.shrink_to_fit();
  }
  ++stats.meshUploads;
  ++uploadsTotal;
  // A mesh without usable triangles is cached as well, so it is not rebuilt on each call, until
  // its version changes.
  return g.indexCount > 0 ? &g : nullptr;
}

// A rim last used in frame 100 is still there in frame 130 and goes in frame 131.
void Renderer::Impl::dropUnusedRims() {
  // As soon as the text cache drops their letters: a changing score leaves one rim a change.
  for (auto it = rims.begin(); it != rims.end();)
    it = frame - it->second.lastUsed > 30 ? rims.erase(it) : std::next(it);
}

// Frees meshes whose source is gone or that no frame asked for in over 600 frames. It must not run
// between the walk and the last draw of a scene, whose items hold pointers into this map.
void Renderer::Impl::collectGarbage() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    MeshGpu& g = it->second;
    if (g.owner.expired() || frame - g.lastUsed > 600) {
      gl::DeleteVertexArrays(1, &g.vao);
      gl::DeleteBuffers(1, &g.vbo);
      gl::DeleteBuffers(1, &g.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

// MeshGpu does not free its GL objects by itself, so they are deleted before the map is emptied.
// This needs the GL context current; meshFor uploads afresh afterwards.
void Renderer::Impl::releaseMeshes() {
  for (auto& [k, g] : meshes) {
    gl::DeleteVertexArrays(1, &g.vao);
    gl::DeleteBuffers(1, &g.vbo);
    gl::DeleteBuffers(1, &g.ibo);
  }
  meshes.clear();
}

// Collects the visible items, sorts them into groups that share state, uploads all their data at
// once, then draws opaque groups, blended groups and particles in that order. The view height must
// not be zero, as the aspect ratio divides by it.
void Renderer::Impl::drawScene(Camera* cam, int vx, int vy, int vw, int vh) {
  GameObject* camObj = cam->gameObject();
  Vec3 eye = camObj->position();
  Quat rot = camObj->rotation().Normalized();
  float aspect = float(vw) / float(vh);
  // Keeps the depth range from collapsing: a near plane of 0.3 with a far plane of 0.1 is drawn
  // with far at 0.301.
  Mat4 viewProj = Mat4::Perspective(cam->fieldOfView, aspect, std::max(1e-4f, cam->nearClip),
                                    std::max(cam->nearClip + 1e-3f, cam->farClip)) *
                  Mat4::View(eye, rot);

  Walk w{Frustum(viewProj), eye, rot * Vec3{0, 0, 1}, {}, {}, false, {}, {}, 0};
  w.draws.reserve(2048);
  Affine identity;
  // Starts from the roots only, since visit reaches the children; starting at a child too would
  // draw it twice, once without its parent's transform.
  for (GameObject* g : World::Current().Objects())
    if (!g->parent()) visit(*this, g, identity, w);
  stats.objectsCulled = w.culled;
  stats.objectsDrawn = int(w.draws.size());

  // Instance or merge: decided per mesh from how often it shows this frame.
  std::unordered_map<MeshGpu*, int> uses;
  // Counts copies that survived culling, so a small mesh can change path as the view moves: three
  // visible copies are merged, four are instanced. A large mesh shown once is drawn as a single
  // instance.
  for (auto& it : w.draws) ++uses[it.mesh];
  auto merged = [&](const DrawItem& it) {
    return uses[it.mesh] < kInstanceMin && it.mesh->vertexCount <= kMergeMaxVertices;
  };
  struct Group {
    MeshGpu* mesh;  // null: the merged buffer
    const std::string* texture;
    bool transparent;
    bool closed;          // back faces culled
    size_t first, count;  // instances, or indices when merged
    float depth;
  };
  // Opaque first; among the blended, far before near.
  std::vector<size_t> order(w.draws.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<bool> isMerged(w.draws.size());
  for (size_t i = 0; i < w.draws.size(); ++i) isMerged[i] = merged(w.draws[i]);
  // The keys before depth are those that split groups, so items that can share a draw end up side
  // by side. Merged items compare with a null mesh, which lets different small meshes fall into
  // one group.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const DrawItem &x = w.draws[a], &y = w.draws[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (isMerged[a] != isMerged[b]) return bool(isMerged[a]);
    if (x.mesh->closed != y.mesh->closed) return x.mesh->closed;
    if (*x.texture != *y.texture) return *x.texture < *y.texture;
    MeshGpu* mx = isMerged[a] ? nullptr : x.mesh;
    MeshGpu* my = isMerged[b] ? nullptr : y.mesh;
    if (mx != my) return std::less<MeshGpu*>()(mx, my);
    // Near to far for the opaque, so hidden fragments fail the depth test before shading.
    return x.transparent ? x.depth > y.depth : x.depth < y.depth;
  });

  std::vector<float> instances;
  std::vector<float> mergedVerts;
  std::vector<uint32_t> mergedIdx;
  std::vector<Group> groups;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const DrawItem& it = w.draws[order[oi]];
    bool m = isMerged[order[oi]];
    MeshGpu* gm = m ? nullptr : it.mesh;
    // Textures are compared by name, not by pointer, because two materials may hold equal names in
    // separate strings.
    if (groups.empty() || groups.back().mesh != gm || *groups.back().texture != *it.texture ||
        groups.back().transparent != it.transparent || groups.back().closed != it.mesh->closed) {
      groups.push_back({gm, it.texture, it.transparent, it.mesh->closed,
                        m ? mergedIdx.size() : instances.size() / kInstanceFloats, 0, it.depth});
    }
    Group& g = groups.back();
    // A group sorts by its farthest item.
    g.depth = std::max(g.depth, it.depth);
    if (m) {
      // Each mesh's indices start at zero, so they are shifted by the vertices already merged:
      // after a 24-vertex mesh, the next one's index 0 becomes 24.
      uint32_t base = uint32_t(mergedVerts.size() / kMergedFloats);
      float nm[3][3];
      it.model.NormalMatrix(nm);
      const float* src = it.mesh->vertices.data();
      for (int v = 0; v < it.mesh->vertexCount; ++v, src += kVertexFloats) {
        Vec3 p = it.model.Point({src[0], src[1], src[2]});
        Vec3 nn{nm[0][0] * src[3] + nm[0][1] * src[4] + nm[0][2] * src[5],
                nm[1][0] * src[3] + nm[1][1] * src[4] + nm[1][2] * src[5],
                nm[2][0] * src[3] + nm[2][1] * src[4] + nm[2][2] * src[5]};
        mergedVerts.insert(mergedVerts.end(), {p.x,
                                               p.y,
                                               p.z,
                                               nn.x,
                                               nn.y,
                                               nn.z,
                                               src[6],
                                               src[7],
                                               it.color.r * src[8],
                                               it.color.g * src[9],
                                               it.color.b * src[10],
                                               it.color.a * src[11],
                                               it.shine.r,
                                               it.shine.g,
                                               it.shine.b,
                                               it.shine.a,
                                               it.uvST.x,
                                               it.uvST.y,
                                               it.uvST.z,
                                               it.uvST.w});
      }
      for (uint32_t idx : it.mesh->indices) mergedIdx.push_back(base + idx);
      g.count = mergedIdx.size() - g.first;
    } else {
      size_t at = instances.size();
      instances.resize(at + kInstanceFloats);
      writeInstance(&instances[at], it);
      ++g.count;
    }
  }
  // Blended groups are drawn far to near as wholes.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    // Opaque groups compare equal here, and the stable sort leaves them in the order built above.
    if (a.transparent != b.transparent) return !a.transparent;
    return a.transparent && a.depth > b.depth;
  });

  const RenderSettings& lights = RenderSettings::Current();
  Vec3 dir = w.haveLight ? w.lightDir : lights.keyLightDirection.Normalized();
  Color lc = w.haveLight ? w.lightColor : lights.keyLightColor;
  Color amb = lights.ambientLight;

  // The sky first, in place of the colour clear: it covers the view with the cheapest shader and
  // no depth test, which a software rasteriser fills faster than it tests the depth of what the
  // meshes left uncovered.
  drawBackground(vx, vy, vw, vh);
  gl::BindVertexArray(0);
  gl::Enable(GL_DEPTH_TEST);
  // Equal depth has to pass: the colour pass of a closed blended group redraws the very surface
  // whose depth was just stored, and GL_LESS would reject all of it.
  gl::DepthFunc(GL_LEQUAL);
  // Closed meshes are wound clockwise as seen from outside, and so they reach the screen.
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  gl::Disable(GL_CULL_FACE);
  bool culling = false;
  // The plain or the textured program, given this frame's view and light on first use.
  const MeshProgram* inUse = nullptr;
  // Uniform values stay with their program, so each program gets them once a frame and switching
  // back costs only the bind. This relies on one camera and one light per frame.
  auto useProgram = [&](bool textured) {
    MeshProgram& m = meshProgram(textured);
    if (&m == inUse) return;
    inUse = &m;
    gl::UseProgram(m.prog);
    if (m.setUpIn == frame) return;
    m.setUpIn = frame;
    gl::UniformMatrix4fv(m.viewProj, 1, GL_FALSE, viewProj.m);
    gl::Uniform3f(m.ambient, amb.r, amb.g, amb.b);
    gl::Uniform3f(m.toLight, -dir.x, -dir.y, -dir.z);
    gl::Uniform3f(m.lightColor, lc.r, lc.g, lc.b);
    gl::Uniform3f(m.eye, eye.x, eye.y, eye.z);
    gl::Uniform1i(m.tex, 0);
  };
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlas.texture());

  if (!instances.empty()) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(), GL_STREAM_DRAW);
  }
  // The vertex array is bound first because the index upload goes to the index buffer that the
  // bound array holds.
  if (!mergedIdx.empty()) {
    gl::BindVertexArray(mergedVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, mergedVbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mergedVerts.size() * sizeof(float)), mergedVerts.data(), GL_STREAM_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mergedIdx.size() * sizeof(uint32_t)), mergedIdx.data(),
                   GL_STREAM_DRAW);
    gl::BindVertexArray(0);
  }

  auto drawGroup = [&](const Group& g) {
    if (g.closed != culling) {
      culling = g.closed;
      culling ? gl::Enable(GL_CULL_FACE) : gl::Disable(GL_CULL_FACE);
    }
    float uv[4] = {0, 0, 1, 1};
    bool textured = false;
    // When the sprite is not found or gets no place in the atlas, the group is drawn with its
    // plain colour. The rectangle is set after useProgram, because a uniform goes to the program
    // in use.
    if (!g.texture->empty()) {
      if (const SpriteBitmap* bmp = SpriteLibrary::Get(*g.texture))
        textured = atlasRect(bmp->id, bmp->width, bmp->height, bmp->rgba.data(), true, uv);
    }
    useProgram(textured);
    if (textured) gl::Uniform4f(inUse->texRect, uv[0], uv[1], uv[2], uv[3]);
    if (g.mesh) {
      gl::BindVertexArray(g.mesh->vao);
      gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      bindInstanceAttributes(g.first * kInstanceFloats * sizeof(float));
      gl::DrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(g.count));
    } else {
      gl::BindVertexArray(mergedVao);
      // Merged vertices are already in world space and tinted: the per-instance rows stay at
      // identity, the vertex tint at white.
      gl::VertexAttrib4f(3, 1, 0, 0, 0);
      gl::VertexAttrib4f(4, 0, 1, 0, 0);
      gl::VertexAttrib4f(5, 0, 0, 1, 0);
      gl::VertexAttrib4f(6, 1, 0, 0, 0);
      gl::VertexAttrib4f(7, 0, 1, 0, 0);
      gl::VertexAttrib4f(8, 0, 0, 1, 0);
      gl::VertexAttrib4f(12, 1, 1, 1, 1);
      gl::DrawElements(GL_TRIANGLES, GLsizei(g.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(g.first * sizeof(uint32_t)));
    }
    ++stats.drawCalls;
  };
  // A blended group of closed meshes shows only its nearest surface, once: its depth goes in
  // first, then its colour where it is nearest, each pixel taken once (the stencil marks it).
  // Otherwise the walls and touching ends of a glass ring blend over its top in whatever order
  // they come, in bands and seams. Open meshes (flat decorations) just blend, far to near.
  int stencilRef = 0;
  bool blending = false;
  for (const Group& g : groups) {
    // Opaque groups were sorted to the front, so there is no blending state to undo here.
    if (!g.transparent) {
      drawGroup(g);
      continue;
    }
    if (!g.closed) {
      if (!blending) {
        blending = true;
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
      }
      drawGroup(g);
      continue;
    }
    // This branch ends with the blend function set and depth writes off, just what an open group
    // needs, so the flag spares the next one its setup. Depth writes are turned on again below
    // because an earlier blended group may have left them off.
    blending = true;
    gl::Disable(GL_BLEND);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::DepthMask(GL_TRUE);
    drawGroup(g);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Each closed group marks pixels with its own number, so the stencil needs no clearing between
    // groups. The 256th would not fit in 8 bits: the marks are wiped and counting restarts at 1.
    if (++stencilRef > 255) {
      gl::Clear(GL_STENCIL_BUFFER_BIT);
      stencilRef = 1;
    }
    gl::Enable(GL_STENCIL_TEST);
    gl::StencilFunc(GL_NOTEQUAL, stencilRef, 0xFF);
    // A pixel is marked only when its fragment passes both stencil and depth; a hidden fragment
    // leaves it open for the nearest one. Further fragments of this group then fail the NOTEQUAL
    // test.
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawGroup(g);
    gl::Disable(GL_STENCIL_TEST);
  }
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(0);

  // Particles: a fixed burst whose every path follows from the play's seed and its time.
  if (!w.particles.empty()) {
    Vec3 right = rot * Vec3{1, 0, 0}, up = rot * Vec3{0, 1, 0};
    std::vector<float> verts;
    for (const ParticleItem& p : w.particles) {
      ParticleSystem* ps = p.system;
      // A system without a positive duration counts as finished: life is 1, the alpha below
      // becomes 0 and nothing is drawn.
      float t = ps->time(), life = ps->duration > 0 ? Clamp01(t / ps->duration) : 1.0f;
      // The play count gives each play a new pattern, while every frame of one play gets the same
      // seed, so no particle state has to be stored.
      uint64_t seed = ps->gameObject()->id() * 1315423911ull + uint64_t(ps->playCount());
      for (int i = 0; i < std::max(0, ps->burst); ++i) {
        // A uniform z and a uniform angle spread the directions evenly over the sphere. The circle
        // at height z has radius sqrt(1 - z * z): 0.8 for z = 0.6.
        float z = hash01(seed, uint32_t(i), 1) * 2 - 1, phi = hash01(seed, uint32_t(i), 2) * 2 * kPi;
        float rr = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dirp{rr * std::cos(phi), rr * std::sin(phi), z};
        float speed = ps->startSpeed * (0.5f + 0.5f * hash01(seed, uint32_t(i), 3));
        const float drag = 2.5f, gravity = 3.0f;
        // Drag is solved in closed form, so the position depends on the time and not on the frame
        // rate. At speed 5 a particle is about 1.84 units out after one second and approaches 2;
        // the fall, 1.5 units by then, is added without drag.
        Vec3 pos = p.origin + dirp * (speed * (1 - std::exp(-drag * t)) / drag) + Vec3{0, -0.5f * gravity * t * t, 0};
        float size = ps->startSize * (0.6f + 0.4f * hash01(seed, uint32_t(i), 4)) * (1 - 0.6f * life) * 0.5f;
        Color c = ps->startColor;
        // Fades slowly at first: at half its life a particle keeps 75% of its alpha.
        float a = c.a * (1 - life * life);
        if (a <= 0 || size <= 0) continue;
        // Offsets along the camera's own right and up axes make the quad face the view; size is
        // half its width.
        Vec3 rx = right * size, uy = up * size;
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (auto& k : corners) {
          Vec3 q = pos + rx * k[0] + uy * k[1];
          verts.insert(verts.end(), {q.x, q.y, q.z, k[0], k[1], c.r, c.g, c.b, a});
        }
        ++stats.particles;
      }
    }
    if (!verts.empty()) {
      // Set again because a scene without blended groups has left blending off. Particles are
      // tested against the scene's depth but write none, so they do not cut holes in each other.
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl::DepthMask(GL_FALSE);
      gl::UseProgram(particleProg);
      gl::UniformMatrix4fv(particleU.viewProj, 1, GL_FALSE, viewProj.m);
      gl::BindVertexArray(particleVao);
      gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
      draw(GL_TRIANGLES, int(verts.size() / 9));
      gl::BindVertexArray(0);
    }
  }
  // Clearing the depth buffer obeys the depth mask, so leaving it off would make a later depth
  // clear do nothing.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_DEPTH_TEST);
}

}  // namespace engine::render
