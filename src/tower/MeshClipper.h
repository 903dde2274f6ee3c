// Cuts the mesh of its object at a horizontal (or turned) plane and keeps the part above it;
// the tower's lowest pole piece uses it so the pole ends at the finish layer.
#pragma once
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
struct Mesh;
}

// The cutting plane: through (0, y, 0) with the normal rotation × up, in world space.
struct ClipPlane {
  float y = 0.0f;
  engine::Quat rotation{};
};

// Splits the triangles that cross the plane and keeps those whose farthest corner lies above it.
// `toWorld` places the mesh's local vertices in the world. Returns false (mesh unchanged) when
// no triangle would stay.
bool ClipMeshAbove(engine::Mesh& mesh, const ClipPlane& plane, const engine::Vec3& position,
                   const engine::Quat& rotation, const engine::Vec3& scale);

class MeshClipper : public engine::ComponentT<MeshClipper> {
 public:
  // The cut happens at the component's next frame update.
  void SetPlane(float y, engine::Quat rotation);
  bool hasPendingPlane() const { return pending_.has_value(); }
  std::optional<float> pendingHeight() const { return pending_ ? std::optional<float>(pending_->y) : std::nullopt; }
  // Height of the last cut made, for the state dump; none before the first.
  std::optional<float> lastCutHeight() const { return lastCut_; }

  void Update() override;

 private:
  std::optional<ClipPlane> pending_;
  std::optional<float> lastCut_;
};
