// Picks the level's visual theme and shows its decorations and light.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "tower/Theme.h"

// Lives on the scene object "colorScheme", beside the colour scheme.
class ThemeChooser : public engine::ComponentT<ThemeChooser> {
 public:
  engine::GameObject* backgroundParent = nullptr;
  engine::GameObject* effectParent = nullptr;
  engine::GameObject* backgroundBase = nullptr;
  engine::GameObject* bossTheme = nullptr;
  std::vector<engine::GameObject*> themes;  // by index, 0 … 15
  engine::Weak<Theme> chosenTheme;

  // The theme in use, read through the object "colorScheme"; null while none is chosen.
  static Theme* Chosen();

  // Selects the theme for a level kind (below 1: by index, else the boss theme) and an index,
  // sets the ball's glass level and shows the theme's decorations and light.
  void Choose(int levelKind, int index);
  // Folds a theme index into 0 … 15 as the themes repeat.
  static int FoldIndex(int index);
  // Glass level of a theme index (after folding): 0 none, 1 or 2.
  static int GlassLevelOf(int index);
  // The glass level chosen by the last Choose(), also given to the ball.
  int glassLevel = 0;
  // The folded index the last Choose() used; -1 before any.
  int themeIndex = -1;
};
