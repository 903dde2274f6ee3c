/*
 * Works out which theme a level shows and applies it to the scene: ambient light, decorations and
 * tinted materials. Choose folds the index, records the glass level and sets chosenTheme last, so
 * Chosen returns null until a theme has been found and shown.
 */
#include "tower/ThemeChooser.h"

#include "common/SceneNames.h"
#include "platform/Camera.h"
#include "platform/World.h"

Theme* ThemeChooser::Chosen() {
  engine::GameObject* scheme = engine::World::Current().Find(ObjectName::kColorScheme, true);
  auto* changer = scheme ? scheme->GetComponent<ThemeChooser>() : nullptr;
  return changer ? changer->chosenTheme.get() : nullptr;
}

// Index 15 is kept, but 16 folds to 1 and 30 to 0, so past the first round only 0 … 14 come back.
int ThemeChooser::FoldIndex(int index) { return index > 15 ? index % 15 : index; }

int ThemeChooser::GlassLevelOf(int index) {
  index = FoldIndex(index);
  if (index < 0) return 0;  // no theme of its own: the boss theme stands in, without glass
  if (index >= 1 && index <= 4) return 1;
  if ((index >= 11 && index <= 14) || index % 5 == 0) return 2;
  return 0;
}

void ThemeChooser::Choose(int levelKind, int index) {
  if (backgroundBase) backgroundBase->SetActive(false);
  chosenTheme.reset(nullptr);
  index = FoldIndex(index);
  themeIndex = index;
  glassLevel = GlassLevelOf(index);

  engine::GameObject* chosen = nullptr;
  if (levelKind < 1) {
    if (index >= 0 && size_t(index) < themes.size()) chosen = themes[size_t(index)];
  } else {
    chosen = bossTheme;
  }
  // An index without a theme, negative ones included, falls back to the boss theme.
  if (!chosen) chosen = bossTheme;
  Theme* theme = chosen ? chosen->GetComponent<Theme>() : nullptr;
  if (!theme) return;

  engine::RenderSettings::Current().ambientLight =
      theme->light == engine::Color::clear() ? theme->baseLight : theme->light;
  engine::World& w = engine::World::Current();
  // A copy of a template keeps the template's shown flag; decorations are meant to be seen.
  auto spawn = [&w](engine::GameObject* tmpl, engine::GameObject* parent) {
    if (engine::GameObject* copy = w.Instantiate(tmpl, parent)) copy->SetActive(true);
  };
  if (backgroundParent) {
    for (engine::GameObject* ch : backgroundParent->children()) ch->SetActive(false);
    if (theme->background) spawn(theme->background, backgroundParent);
  }
  if (theme->effect && effectParent) {
    for (engine::GameObject* ch : effectParent->children()) ch->SetActive(false);
    spawn(theme->effect, effectParent);
  }
  // Reads the palette materials as they are now, so they must be recoloured before Choose.
  theme->RefreshTints();
  chosenTheme.reset(theme);
}
