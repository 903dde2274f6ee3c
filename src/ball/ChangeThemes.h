// Visual themes of a level: the tower's materials, background and effect decorations, the light.
#pragma once
#include <string_view>
#include <vector>

#include "common/Types.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

// One look: materials for the pole and the segments, decorations and the ambient light.
class Theme : public engine::ComponentT<Theme> {
 public:
  ThemeType m_ThemeType = ThemeType::Defualt;
  engine::GameObject* m_BackGround = nullptr;  // template, may be null
  engine::GameObject* m_Effect = nullptr;      // template, may be null
  engine::MaterialPtr m_ClinderMat;            // pole
  engine::MaterialPtr m_Panzi;                 // safe segments; may be null
  engine::MaterialPtr x_Panzi;                 // "chenshi" segments
  engine::MaterialPtr m_DiePanzi;              // deadly segments
  engine::Color m_baseLight{0.45f, 0.45f, 0.5f, 1};
  engine::Color m_ThemeLight = engine::Color::clear();
};

// Picks and shows a theme; lives on the scene object "colorScheme".
class ChangeThemes : public engine::ComponentT<ChangeThemes> {
 public:
  engine::GameObject* m_BackGroundParent = nullptr;
  engine::GameObject* m_EffectParent = nullptr;
  engine::GameObject* m_BackGroundBase = nullptr;
  engine::GameObject* m_BossTheme = nullptr;
  std::vector<engine::GameObject*> m_Themes;  // by index, 0 … 15
  engine::Weak<Theme> m_chooseThemeInstance;

  // The theme in use, read through the object "colorScheme"; null while none is chosen.
  static Theme* m_chooseTheme();

  // Selects the theme for a level kind and index and shows its decorations and light.
  void change(int gameType, int index);
  // Glass level of a theme index (after folding it into 0 … 15): 0 none, 1 or 2.
  static int GlassLevelOf(int index);
  // The glass level chosen by the last change().
  int glassLevel = 0;
};
