// Mesh data and the components that show it: filter, renderer, materials.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indexes a triangle
  std::vector<Vec2> uv;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // optional, one a vertex: multiplies the material's colour
  // A closed surface whose triangles run clockwise as seen from outside (the way the scene's
  // builders make them): its far side is never drawn.
  bool closed = false;
  uint64_t version = 0;  // bumped on change so a renderer re-uploads

  void Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    normals.clear();
    colors.clear();
    ++version;
  }
  void RecalculateNormals();
  void MarkChanged() { ++version; }
  // Lowest and highest vertex of the mesh (zero box when empty).
  void Bounds(Vec3& min, Vec3& max) const;
};

// A material: a shader name, named colours ("_Color", "_SpecColor" …), a texture and its offset.
struct Material {
  std::string name;
  std::string shader = "standard";
  std::map<std::string, Color> colors{{"_Color", Color::white()}};
  std::string texture;
  Vec2 textureOffset{};
  Vec2 textureScale{1, 1};

  Color color() const { return GetColor("_Color"); }
  void SetColor(const std::string& prop, Color c) { colors[prop] = c; }
  Color GetColor(const std::string& prop) const {
    auto it = colors.find(prop);
    return it == colors.end() ? Color::white() : it->second;
  }
  bool HasProperty(const std::string& prop) const { return colors.count(prop) != 0; }
};

using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

class MeshFilter : public DataComponentT<MeshFilter> {
 public:
  // Shared between copies of a template until someone writes through mesh().
  MeshPtr sharedMesh;
  // The object's own mesh: copies the shared one on first use, as an engine instance would.
  Mesh* mesh() {
    if (!ownMesh_ && sharedMesh) {
      sharedMesh = std::make_shared<Mesh>(*sharedMesh);
      ownMesh_ = true;
    }
    return sharedMesh.get();
  }
  MeshFilter() = default;
  MeshFilter(const MeshFilter& o) : DataComponentT(o), sharedMesh(o.sharedMesh) {}

 private:
  bool ownMesh_ = false;
};

class MeshRenderer : public DataComponentT<MeshRenderer> {
 public:
  std::vector<MaterialPtr> sharedMaterials;
  bool castShadows = false;
  // The first material, made the object's own on first use.
  Material* material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    if (!ownMaterials_) makeOwn();
    return sharedMaterials[0].get();
  }
  // Every material, made the object's own.
  std::vector<MaterialPtr>& materials() {
    if (!ownMaterials_) makeOwn();
    return sharedMaterials;
  }
  void SetSharedMaterial(MaterialPtr m) {
    sharedMaterials.assign(1, std::move(m));
    ownMaterials_ = false;
  }
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o)
      : DataComponentT(o), sharedMaterials(o.sharedMaterials), castShadows(o.castShadows) {}

 private:
  void makeOwn() {
    for (auto& m : sharedMaterials) m = std::make_shared<Material>(m ? *m : Material{});
    ownMaterials_ = true;
  }
  bool ownMaterials_ = false;
};

}  // namespace engine
