// The level's colour scheme: picks the theme and copies a palette entry into the shared
// materials the ball, the rings, the pole and the background are drawn with.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"

class colorManager : public engine::ComponentT<colorManager> {
 public:
  int color = 0;  // palette entry in use
  engine::MaterialPtr mcRef, platformRef, baseCylinderRef, badassRef, backgroundRef;
  engine::MaterialPtr mcRefTransp, mcRefSuper;
  // Palettes, indexed by `color`; the scene gives ten entries to each.
  std::vector<engine::MaterialPtr> mcC, platform, baseCylinder, BadassRefList, background;

  // Scene start: the theme and palette of the stored level.
  void Start() override;
  // Theme and palette for the current level or, in hell mode, the hell stage.
  void ChangeThemes();
  // Copies "_Color" of mat into matRef (both may be missing).
  static void ChangeColor(const engine::MaterialPtr& matRef, const engine::MaterialPtr& mat);

 private:
  void applyPalette();
  void selectTheme(int gameType, int index);
};
