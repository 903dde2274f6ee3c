/*
 * Turns a level kind and index into a theme, then puts its light and decorations into the scene.
 * change() folds the index, settles the glass level and passes it to the ball, and only then looks
 * for a theme object. The chosen reference is cleared at the start and set last, so
 * m_chooseTheme() gives null if no theme is found.
 */
#include "ball/ChangeThemes.h"

#include "ball/mc.h"
#include "platform/Camera.h"
#include "platform/World.h"

Theme* ChangeThemes::m_chooseTheme() {
  engine::GameObject* scheme = engine::World::Current().Find("colorScheme", true);
  auto* changer = scheme ? scheme->GetComponent<ChangeThemes>() : nullptr;
  return changer ? changer->m_chooseThemeInstance.get() : nullptr;
}

// 15 stays 15, but 16 becomes 1 and 30 becomes 0.
int ChangeThemes::FoldIndex(int index) { return index > 15 ? index % 15 : index; }

int ChangeThemes::GlassLevelOf(int index) {
  index = FoldIndex(index);
  // Must come before the modulo test, which would give -5 glass level 2.
  if (index < 0) return 0;  // no theme of its own: the boss theme stands in, without glass
  if (index >= 1 && index <= 4) return 1;
  // Indices 0, 5, 10 and 15 land here as well; 6 to 9 have no glass.
  if ((index >= 11 && index <= 14) || index % 5 == 0) return 2;
  return 0;
}

void ChangeThemes::change(int gameType, int index) {
  mc* ball = mc::Instance();
  if (ball) ball->isGlass = 0;
  if (m_BackGroundBase) m_BackGroundBase->SetActive(false);
  m_chooseThemeInstance.reset(nullptr);
  index = FoldIndex(index);
  themeIndex = index;
  glassLevel = GlassLevelOf(index);
  if (ball) ball->isGlass = glassLevel;

  engine::GameObject* chosen = nullptr;
  if (gameType < 1) {
    if (index >= 0 && size_t(index) < m_Themes.size()) chosen = m_Themes[size_t(index)];
  } else {
    chosen = m_BossTheme;
  }
  // An index past the list or an empty slot falls back to the boss theme, while the glass level
  // still follows the index.
  if (!chosen) chosen = m_BossTheme;
  Theme* theme = chosen ? chosen->GetComponent<Theme>() : nullptr;
  if (!theme) return;

  // A clear m_ThemeLight means the theme sets none, so its base light is used.
  engine::RenderSettings::Current().ambientLight =
      theme->m_ThemeLight == engine::Color::clear() ? theme->m_baseLight : theme->m_ThemeLight;
  engine::World& w = engine::World::Current();
  // A copy of a template keeps the template's shown flag; decorations are meant to be seen.
  auto spawn = [&w](engine::GameObject* tmpl, engine::GameObject* parent) {
    if (engine::GameObject* copy = w.Instantiate(tmpl, parent)) copy->SetActive(true);
  };
  if (m_BackGroundParent) {
    // Old decorations are hidden before the new copy is spawned, or the loop would hide that one
    // too.
    for (engine::GameObject* ch : m_BackGroundParent->children()) ch->SetActive(false);
    if (theme->m_BackGround) spawn(theme->m_BackGround, m_BackGroundParent);
  }
  if (theme->m_Effect && m_EffectParent) {
    for (engine::GameObject* ch : m_EffectParent->children()) ch->SetActive(false);
    spawn(theme->m_Effect, m_EffectParent);
  }
  theme->RefreshTints();
  m_chooseThemeInstance.reset(theme);
}
