// The tower's template objects, made from data/layers.json: the layer templates of the six grade
// lists, the first layer and the finish, the pickups and the pole piece, with their meshes,
// colliders and materials.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"

class TowerController;

namespace TowerTemplates {

// Sizes of the ring and the pole, in world units.
struct Geometry {
  float innerRadius = 1.7f;
  float outerRadius = 8.0f;
  float thickness = 1.0f;
  float arcStepDegrees = 6.0f;
  int slotsPerSegment = 2;  // neighbouring slots of one kind share a segment, up to this many
  float spikeHeight = 0.45f;
  float pickupHeight = 2.6f;   // above the layer
  float pickupRadius = 4.85f;  // under the ball's path
  float poleRadius = 1.5f;
  float poleHeight = 15.0f;
  int poleSides = 24;
};

// The shared materials; the colour scheme recolours them in place.
struct Materials {
  engine::MaterialPtr ring, deadly, pole, finish, themeSegment;
};

// One colour scheme of a level.
struct Palette {
  engine::Color ring, deadly, pole, ball, background;
};

struct Set {
  std::array<std::vector<engine::GameObject*>, 6> lists;  // begin, easy, mid, hard, harder, hell
  engine::GameObject* first = nullptr;                    // copied into the scene as firstLayer
  engine::GameObject* finish = nullptr;
  engine::GameObject* boost = nullptr;
  engine::GameObject* flash = nullptr;
  engine::GameObject* pumpkin = nullptr;
  engine::GameObject* coin = nullptr;
  engine::GameObject* diamond = nullptr;
  engine::GameObject* crown = nullptr;
  engine::GameObject* polePiece = nullptr;
  Materials materials;
  Geometry geometry;
  std::vector<Palette> palettes;  // ten
  std::vector<ThemeType> themes;  // theme kinds by index, 0 … 15
  ThemeType bossTheme = ThemeType::Default;
};

// Templates a grade list, the palettes or the themes keep; more are left out with a warning.
inline constexpr int kMostTemplates = 64;

// The templates from "layers.json", made and registered on first use and kept for the process;
// null (with one logged line, and the reason in `why`) when the file is missing or malformed or
// holds no layer template.
const Set* Load(std::string* why = nullptr);
// Makes a set from JSON text into World::Templates(); false with the reason on bad data.
bool Build(const std::string& jsonText, Set& out, std::string& error);

// The scene object "colorScheme": the themes by index, the boss theme and the palettes, with
// the colour scheme's controller; made in the live scene.
engine::GameObject* BuildColorScheme(const Set& set);

// Gives the tower controller its templates and scene values, and makes the first layer (under
// the tower) and the pole's parent "mainBranch".
void WireTower(TowerController& base, const Set& set);

// How far a segment's mesh reaches past its slot on either side, so neighbours meet without cracks.
inline constexpr float kSeamOverlapDegrees = 0.1f;

// A ring sector of `sweepDegrees` centred on local +Z, between two radii, from y = −thickness/2
// up; deadly sectors carry ridged spikes on top, safe ones a flat top with a bevelled rim. The
// faces of its cuts (its ends, the wall round the pole) are shaded darker.
engine::MeshPtr SectorMesh(const Geometry& g, float sweepDegrees, bool deadly, bool finish = false);
// A closed cylinder about +Y from y = 0 to y = height.
engine::MeshPtr CylinderMesh(float radius, float height, int sides);

}  // namespace TowerTemplates
