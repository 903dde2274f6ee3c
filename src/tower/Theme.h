// One visual theme of a level, and the data file "themes.json" that authors the sixteen
// themes, the boss theme and the ten colour palettes.
#pragma once
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

// One look: materials for the pole and the segments, decorations and the ambient light.
class Theme : public engine::ComponentT<Theme> {
 public:
  ThemeType type = ThemeType::Default;
  engine::GameObject* background = nullptr;  // template, may be null
  engine::GameObject* effect = nullptr;      // template, may be null
  engine::MaterialPtr poleMaterial;          // pole
  engine::MaterialPtr safeMaterial;          // safe segments; may be null
  engine::MaterialPtr themeSegmentMaterial;  // "chenshi" segments
  engine::MaterialPtr deadlyMaterial;        // deadly segments
  engine::Color baseLight{0.45f, 0.45f, 0.5f, 1};
  engine::Color light = engine::Color::clear();
  std::string name;  // as authored, for the dump

  // A material of the theme's own that keeps the hue of a palette material (glass plates):
  // its colour is the palette colour times `scale`, alpha included.
  struct Tint {
    engine::MaterialPtr own, from;
    engine::Color scale{1, 1, 1, 1};
  };
  std::vector<Tint> tints;
  // Recolours the tinted materials from their palette materials.
  void RefreshTints() const;
};

namespace ThemeData {

// The palette materials the themes share, so the palette decides the colours the player reads.
struct Shared {
  engine::MaterialPtr ring, deadly, pole, themeSegment;
};

// One palette: the background gradient and the colours of the rings, the deadly segments,
// the pole and the ball.
struct Palette {
  engine::Color top, bottom, ring, deadly, pole, ball;
};

struct Book {
  std::vector<engine::GameObject*> themes;  // by index, 0 … 15
  engine::GameObject* boss = nullptr;
  std::vector<Palette> palettes;  // ten
};

// The theme kind of a name ("Defualt", "Boli" …); false for an unknown name.
bool ThemeTypeNamed(const std::string& name, ThemeType& out);

// Makes the themes described by the file's text as objects under `holder` in the live scene,
// their decorations as templates; false with the reason when the data is unusable (then
// nothing is left behind).
bool Build(const std::string& jsonText, const Shared& shared, engine::GameObject* holder, Book& out,
           std::string& error);

}  // namespace ThemeData
