#include "ball/ChangeThemes.h"

#include "platform/Camera.h"
#include "platform/World.h"

Theme* ChangeThemes::m_chooseTheme() {
  engine::GameObject* scheme = engine::World::Current().Find("colorScheme", true);
  auto* changer = scheme ? scheme->GetComponent<ChangeThemes>() : nullptr;
  return changer ? changer->m_chooseThemeInstance.get() : nullptr;
}

int ChangeThemes::GlassLevelOf(int index) {
  if (index > 15) index %= 15;
  if (index >= 1 && index <= 4) return 1;
  if ((index >= 11 && index <= 14) || index % 5 == 0) return 2;
  return 0;
}

void ChangeThemes::change(int gameType, int index) {
  glassLevel = 0;
  if (m_BackGroundBase) m_BackGroundBase->SetActive(false);
  m_chooseThemeInstance.reset(nullptr);
  if (index > 15) index %= 15;
  // A negative index has no theme of its own; the boss theme stands in.
  glassLevel = index < 0 ? 0 : GlassLevelOf(index);

  engine::GameObject* chosen = nullptr;
  if (gameType < 1) {
    if (index >= 0 && size_t(index) < m_Themes.size()) chosen = m_Themes[size_t(index)];
  } else {
    chosen = m_BossTheme;
  }
  if (!chosen) chosen = m_BossTheme;
  Theme* theme = chosen ? chosen->GetComponent<Theme>() : nullptr;
  if (!theme) return;

  engine::RenderSettings::ambientLight = theme->m_ThemeLight == engine::Color::clear() ? theme->m_baseLight : theme->m_ThemeLight;
  engine::World& w = engine::World::Current();
  if (m_BackGroundParent) {
    for (engine::GameObject* ch : m_BackGroundParent->children()) ch->SetActive(false);
    if (theme->m_BackGround) w.Instantiate(theme->m_BackGround, m_BackGroundParent);
  }
  if (theme->m_Effect && m_EffectParent) {
    for (engine::GameObject* ch : m_EffectParent->children()) ch->SetActive(false);
    w.Instantiate(theme->m_Effect, m_EffectParent);
  }
  m_chooseThemeInstance.reset(theme);
}
