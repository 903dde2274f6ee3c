// What the scene builder keeps across loads, owned by the game: the templates it made once for
// the engine's template world (a fresh engine leaves the references empty, and they are made
// again), the meshes and materials built from constants, the layer templates as read and the
// themes' text as read.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/Bound.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "scene/SkinLooks.h"
#include "scene/TowerTemplates.h"
#include "ui/GiftPackTable.h"

struct SceneCache {
  static constexpr const char* kBoundName = "SceneCache";
  static SceneCache& Current() { return Bound<SceneCache>::Get(); }

  // Templates, by what they are.
  std::array<engine::ObjectRef, SkinLooks::kCount> skinIcons;
  engine::ObjectRef skinCell, hellStageCell, giftEntry, resourceCell;
  std::map<std::string, engine::ObjectRef> ballEffects;
  std::unordered_map<std::string, engine::ObjectRef> effectParts;  // hashed: asked per effect

  // One mesh per shape and size, one plain material per name; hashed: a load asks hundreds.
  std::unordered_map<std::string, engine::MeshPtr> meshes;
  std::unordered_map<std::string, engine::MaterialPtr> plainMaterials;

  // The layer templates of "layers.json", while their pole piece (the guard) stands.
  TowerTemplates::Set towerTemplates;
  engine::ObjectRef towerTemplatesGuard;

  // The text of "themes.json" and what it was read from.
  std::string themesFolder;
  std::optional<engine::Resources::Stamp> themesStamp;
  std::optional<std::string> themesText;

  // The gift table the shop was built from.
  engine::Weak<GiftPackTable> shopTable;
};
