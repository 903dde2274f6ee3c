// The level's colour scheme: picks the theme and copies a palette entry into the shared
// materials the ball, the rings, the pole and the background are drawn with.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"

class ColorScheme : public engine::ComponentT<ColorScheme> {
 public:
  int color = 0;  // palette entry in use
  engine::MaterialPtr ballMaterial, ringMaterial, poleMaterial, deadlyMaterial, backgroundMaterial;
  engine::MaterialPtr ballGlassMaterial, ballSuperMaterial;
  // Palettes, indexed by `color`; the scene gives ten entries to each. A background entry's
  // "_Color" is the top of the sky's gradient and "_BottomColor" its foot.
  std::vector<engine::MaterialPtr> ballPalette, ringPalette, polePalette, deadlyPalette, backgroundPalette;
  bool isGlowing = false;  // the ball shows its "super" colour
  int shift = 0;           // raised by the parameterless ChangeColor

  // Scene start: the theme and palette of the stored level.
  void Start() override;
  // Theme and palette for the current level or, in hell mode, the hell stage.
  void ApplyLevelLook();
  // Copies "_Color" of mat into matRef (both may be missing).
  static void ChangeColor(const engine::MaterialPtr& matRef, const engine::MaterialPtr& mat);
  // Copies the current palette entry again.
  void ChangeColor();
  // The ball back in its palette colour.
  void EndGlow();
  // The ball in its "super" colour.
  void StartGlow();

  // The palette entry of a level: the level mod 10, unless the level's row names one.
  static int PaletteOf(int level, int rowColor) { return rowColor > 0 ? rowColor : ((level % 10) + 10) % 10; }

 private:
  void applyPalette();
  void selectTheme(int levelKind, int index);
};
