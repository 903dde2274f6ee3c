/*
 * Looks up the stored level's row, chooses a theme from it and copies one palette entry into the
 * shared materials. Start() and ApplyLevelLook() both settle `color`, call selectTheme() and
 * finish with applyPalette(). That order matters because applyPalette() refreshes the tints of the
 * theme chosen just before. The glow methods touch the ball material alone and rely on `color` to
 * find the way back.
 */
#include "ball/ColorScheme.h"

#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerController.h"

namespace {
// Gives null for an index outside the list, so a palette shorter than the others leaves its
// material as it was.
const engine::MaterialPtr* entry(const std::vector<engine::MaterialPtr>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}
// The level table repeats every 300 levels; a negative level from a damaged store still lands on a row.
int rowOf(int level) { return (level % 300 + 300) % 300 + 1; }
}  // namespace

// Writes into the shared material instead of replacing the pointer, so whatever is drawn with it
// changes colour too.
void ColorScheme::ChangeColor(const engine::MaterialPtr& matRef, const engine::MaterialPtr& mat) {
  if (matRef && mat) matRef->SetColor("_Color", mat->GetColor("_Color"));
}

void ColorScheme::selectTheme(int levelKind, int index) {
  auto* themes = gameObject()->GetComponent<::ThemeChooser>();
  if (!themes) return;
  // Choose() has to run first: the glass level handed to the ball is read from its result.
  themes->Choose(levelKind, index);
  // The ball breaks segments like glass on the glass themes.
  if (BallController* ball = BallController::Instance()) ball->glassLevel = themes->glassLevel;
}

void ColorScheme::applyPalette() {
  // A "color" cell beyond the palettes would leave the last level's colours on screen.
  if (color < 0 || size_t(color) >= ringPalette.size()) {
    // The ring palette sets the valid range for all the lists. When it is empty the entry still
    // becomes 0, but without a warning.
    if (!ringPalette.empty())
      GameLog::Warning("[colorManager] palette entry " + std::to_string(color) + " does not exist; using 0");
    color = 0;
  }
  auto copy = [this](const engine::MaterialPtr& ref, const std::vector<engine::MaterialPtr>& list) {
    if (const engine::MaterialPtr* m = entry(list, color)) ChangeColor(ref, *m);
  };
  copy(ballMaterial, ballPalette);
  copy(ringMaterial, ringPalette);
  copy(poleMaterial, polePalette);
  copy(deadlyMaterial, deadlyPalette);
  copy(backgroundMaterial, backgroundPalette);
  if (ballGlassMaterial && ballSuperMaterial)
    ballGlassMaterial->SetColor("_SpecColor", ballSuperMaterial->GetColor("_SpecColor"));
  // ChangeColor() copies "_Color" only, so the foot of the gradient needs its own copy.
  if (const engine::MaterialPtr* m = entry(backgroundPalette, color); m && *m && backgroundMaterial)
    backgroundMaterial->SetColor("_BottomColor", (*m)->GetColor("_BottomColor"));
  if (backgroundMaterial) {
    // Read after the copies above, so the sky and the camera's clear colour get this level's
    // values.
    engine::RenderSettings::Current().backgroundTop = backgroundMaterial->GetColor("_Color");
    engine::RenderSettings::Current().backgroundBottom = backgroundMaterial->GetColor("_BottomColor");
  }
  // Theme materials tinted from the palette follow it.
  if (Theme* theme = ::ThemeChooser::Chosen()) theme->RefreshTints();
}

void ColorScheme::ChangeColor() {
  ++shift;
  applyPalette();
}

void ColorScheme::EndGlow() {
  isGlowing = false;
  // Looks the entry up again instead of keeping the old colour, so a palette changed during the
  // glow is respected.
  if (const engine::MaterialPtr* m = entry(ballPalette, color)) ChangeColor(ballMaterial, *m);
}

void ColorScheme::StartGlow() {
  isGlowing = true;
  ChangeColor(ballMaterial, ballSuperMaterial);
}

void ColorScheme::Start() {
  Profile::Current().currentLevel = engine::Prefs::GetInt(StoredKey::kCurrentLevel);
  // Rows run from 1 to 300: level 0 gives row 1, level 300 gives row 1 again and level -1 gives
  // row 300.
  const int row = rowOf(Profile::Current().currentLevel);
  CsvTable& table = Config::levelTable();
  selectTheme(table.getInt(row, "type"), row);
  Profile::Current().levelColor = table.getInt(row, "color");
  // A positive cell wins; with 0 in the cell, level 23 takes entry 3.
  color = PaletteOf(Profile::Current().currentLevel, Profile::Current().levelColor);
  applyPalette();
}

void ColorScheme::ApplyLevelLook() {
  Profile::Current().currentLevel = engine::Prefs::GetInt(StoredKey::kCurrentLevel);
  color = PaletteOf(Profile::Current().currentLevel, 0);
  const int row = rowOf(Profile::Current().currentLevel);
  int type = Config::levelTable().getInt(row, "type");
  int index = row;
  if (Profile::Current().hellStage == 0) {
    Profile::Current().levelColor = Config::levelTable().getInt(row, "color");
    color = PaletteOf(Profile::Current().currentLevel, Profile::Current().levelColor);
  } else {
    // Hell stages keep palette entry 0; the "color" cell of their table serves as the theme index
    // instead.
    color = 0;
    index = Config::hellLevelTable().getInt(Profile::Current().hellStage, "color");
    type = Config::hellLevelTable().getInt(Profile::Current().hellStage, "type");
  }
  selectTheme(type, index);
  applyPalette();
}
