/*
 * Chooses a theme from the level or hell table and recolours the shared materials in place, so
 * whatever is drawn with them changes at once. Start and ChangeThemes both work out a type, an
 * index and a palette entry, select the theme, then call applyPalette. That order matters:
 * applyPalette ends by refreshing the tints of the chosen theme.
 */
#include "ball/colorManager.h"

#include "ball/ChangeThemes.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "tower/Base.h"

namespace {
// Null means the index is outside the list; the material pointed to may itself be null, which
// callers check separately.
const engine::MaterialPtr* entry(const std::vector<engine::MaterialPtr>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}
// The level table repeats every 300 levels; a negative level from a damaged store still lands on a row.
int rowOf(int level) { return (level % 300 + 300) % 300 + 1; }
}  // namespace

void colorManager::ChangeColor(const engine::MaterialPtr& matRef, const engine::MaterialPtr& mat) {
  if (matRef && mat) matRef->SetColor("_Color", mat->GetColor("_Color"));
}

void colorManager::selectTheme(int gameType, int index) {
  if (auto* themes = gameObject()->GetComponent<::ChangeThemes>()) themes->change(gameType, index);
}

void colorManager::applyPalette() {
  // A "color" cell beyond the palettes would leave the last level's colours on screen.
  if (color < 0 || size_t(color) >= platform.size()) {
    if (!platform.empty())
      Debug::LogWarning("[colorManager] palette entry " + std::to_string(color) + " does not exist; using 0");
    color = 0;
  }
  auto copy = [this](const engine::MaterialPtr& ref, const std::vector<engine::MaterialPtr>& list) {
    if (const engine::MaterialPtr* m = entry(list, color)) ChangeColor(ref, *m);
  };
  copy(mcRef, mcC);
  copy(platformRef, platform);
  copy(baseCylinderRef, baseCylinder);
  copy(badassRef, BadassRefList);
  copy(backgroundRef, background);
  if (mcRefTransp && mcRefSuper) mcRefTransp->SetColor("_SpecColor", mcRefSuper->GetColor("_SpecColor"));
  if (const engine::MaterialPtr* m = entry(background, color); m && *m && backgroundRef)
    backgroundRef->SetColor("_BottomColor", (*m)->GetColor("_BottomColor"));
  if (backgroundRef) {
    // Read after both background colours are set, so the backdrop gets this palette's and not the
    // previous one's.
    engine::RenderSettings::Current().backgroundTop = backgroundRef->GetColor("_Color");
    engine::RenderSettings::Current().backgroundBottom = backgroundRef->GetColor("_BottomColor");
  }
  // Theme materials tinted from the palette follow it.
  if (Theme* theme = ::ChangeThemes::m_chooseTheme()) theme->RefreshTints();
}

void colorManager::ChangeColor() {
  ++shift;
  applyPalette();
}

void colorManager::HuiseOff() {
  isGlowing = false;
  if (const engine::MaterialPtr* m = entry(mcC, color)) ChangeColor(mcRef, *m);
}

// Only mcRef is recoloured, and color stays as it is, so HuiseOff can restore the ball from the
// same entry.
void colorManager::HuiseOn() {
  isGlowing = true;
  ChangeColor(mcRef, mcRefSuper);
}

void colorManager::Start() {
  Base::currentLevel = engine::Prefs::GetInt("currentLevel");
  // Levels 0 and 300 both give row 1, level 299 gives row 300, and level -1 also gives row 300.
  const int row = rowOf(Base::currentLevel);
  CSV& table = Config::basedata();
  selectTheme(table.getInt(row, "type"), row);
  Base::currentColor = table.getInt(row, "color");
  color = PaletteOf(Base::currentLevel, Base::currentColor);
  applyPalette();
}

void colorManager::ChangeThemes() {
  Base::currentLevel = engine::Prefs::GetInt("currentLevel");
  color = PaletteOf(Base::currentLevel, 0);
  const int row = rowOf(Base::currentLevel);
  int type = Config::basedata().getInt(row, "type");
  int index = row;
  if (Base::GameMode == 0) {
    Base::currentColor = Config::basedata().getInt(row, "color");
    color = PaletteOf(Base::currentLevel, Base::currentColor);
  } else {
    // In hell mode the palette is entry 0, and the table's "color" cell picks the theme index
    // instead. The row is the GameMode number itself.
    color = 0;
    index = Config::helldata().getInt(Base::GameMode, "color");
    type = Config::helldata().getInt(Base::GameMode, "type");
  }
  selectTheme(type, index);
  applyPalette();
}
