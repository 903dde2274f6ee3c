/*
 * Sets up the colour scheme object with its themes and palettes, then the camera that follows the
 * ball and the start animation. The theme text comes through SceneCache, so a scene reload can
 * skip reading the file; missing or rejected text falls back to TowerTemplates::BuildColorScheme.
 * BuildCamera looks up the ball by tag and the scheme by name, so both must already exist when it
 * runs. It then moves the scheme's decoration parents under the camera and hands the camera's
 * controller to GameStarter.
 */
#include "scene/CameraScene.h"

#include "ball/CameraController.h"
#include "ball/ColorScheme.h"
#include "common/SceneNames.h"
#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "scene/SceneCache.h"
#include "scene/TowerTemplates.h"
#include "tower/ThemeChooser.h"
#include "ui/GameStarter.h"

namespace GameScene {
namespace {
constexpr float kTapSeconds = 0.6f;  // the start animation: long enough to read, short enough not to wait
constexpr float kPitchDegrees = 14.0f;

// The text of "themes.json", read again only when the file's size or time or the data folder
// has changed: only a person editing the data changes it between loads.
const std::string* themesText() {
  // These are references into the cache, so the assignments below outlast this call. The pointer
  // returned also points into the cache, and the next reload replaces the text behind it.
  SceneCache& cache = SceneCache::Current();
  std::string& folder = cache.themesFolder;
  std::optional<engine::Resources::Stamp>& stamp = cache.themesStamp;
  std::optional<std::string>& text = cache.themesText;
  std::optional<engine::Resources::Stamp> now = engine::Resources::StampOf("themes.json");
  // The folder is compared as well as the stamp, because a file in another folder could have the
  // same size and time. With no stamp on either side nothing can be compared, so the text is
  // loaded again.
  if (!now || !stamp || !(*now == *stamp) || folder != engine::Resources::DataFolder()) {
    text = engine::Resources::LoadText("themes.json", DataFiles::Of("themes.json").bytes);
    // A failed load leaves no stamp, so the next call tries again instead of keeping the failure.
    stamp = text ? now : std::nullopt;
    folder = engine::Resources::DataFolder();
  }
  return text ? &*text : nullptr;
}
}  // namespace

engine::GameObject* BuildColorScheme(const TowerTemplates::Set& tower) {
  const std::string* text = themesText();
  if (!text) {
    GameLog::Error("[colorManager] the themes 'themes.json' are missing");
    return TowerTemplates::BuildColorScheme(tower);
  }
  engine::World& w = engine::World::Current();
  engine::GameObject* scheme = w.Create(ObjectName::kColorScheme);
  engine::GameObject* themesHolder = w.Create("themes", scheme);
  // The themes get the tower's own material pointers, the same ones ColorScheme receives below, so
  // a recolour reaches the tower's pieces without touching them one by one.
  ThemeData::Shared shared{tower.materials.ring, tower.materials.deadly, tower.materials.pole,
                           tower.materials.themeSegment};
  ThemeData::Book book;
  std::string error;
  if (!ThemeData::Build(*text, shared, themesHolder, book, error)) {
    GameLog::Error("[colorManager] themes.json: " + error);
    // The themes holder is a child of the scheme, so whatever was built before the error goes with
    // it. It has to go now, before the fallback scheme is made and BuildCamera searches by name.
    w.DestroyImmediate(scheme);
    return TowerTemplates::BuildColorScheme(tower);
  }

  auto* themes = scheme->AddComponent<ThemeChooser>();
  themes->backgroundParent = w.Create("m_BackGroundParent", scheme);
  themes->effectParent = w.Create("m_EffectParent", scheme);
  themes->backgroundBase = w.Create("m_BackGroundBase", scheme);
  themes->themes = book.themes;
  themes->bossTheme = book.boss;

  auto* colors = scheme->AddComponent<ColorScheme>();
  colors->ringMaterial = tower.materials.ring;
  colors->deadlyMaterial = tower.materials.deadly;
  colors->poleMaterial = tower.materials.pole;
  auto named = [](const char* name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    return m;
  };
  colors->ballMaterial = named("ball");
  colors->ballSuperMaterial = named("ball super");
  colors->ballSuperMaterial->SetColor("_Color", {1.0f, 0.93f, 0.35f, 1});
  colors->ballSuperMaterial->SetColor("_SpecColor", {1, 1, 1, 1});
  colors->ballGlassMaterial = named("ball transparent");
  colors->backgroundMaterial = named("background");
  // Returns the new material so that the caller can set more on it, as the background does with
  // its second colour.
  auto add = [](std::vector<engine::MaterialPtr>& list, engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", c);
    list.push_back(m);
    return m;
  };
  // One palette adds one entry to each of the five lists, so the same index in all of them means
  // the same palette. Skipping an entry in one list would shift its later colours against the
  // others.
  for (const ThemeData::Palette& p : book.palettes) {
    add(colors->ringPalette, p.ring);
    add(colors->deadlyPalette, p.deadly);
    add(colors->polePalette, p.pole);
    add(colors->ballPalette, p.ball);
    add(colors->backgroundPalette, p.top)->SetColor("_BottomColor", p.bottom);
  }
  return scheme;
}

void BuildCamera() {
  engine::World& w = engine::World::Current();
  engine::GameObject* ball = w.FindWithTag(Tag::kBall);
  engine::GameObject* cam = w.Create(ObjectName::kMainCamera);
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.0f;
  auto* follow = cam->AddComponent<CameraController>();
  follow->ballObject = ball;
  // The start height is taken from the ball, so a ball at y 3 puts the camera at 3 plus
  // heightAboveBall. Without a ball the height counts from 0.
  cam->SetLocalPosition({0, (ball ? ball->position().y : 0.0f) + follow->heightAboveBall, CameraController::kCameraZ});
  // Tilted down at the ball, so the layers below and their gaps are in view before it gets there.
  cam->SetLocalRotation(engine::Quat::Euler(kPitchDegrees, 0, 0));

  // Decorations stay in view as the camera goes down: their parents ride with it.
  if (engine::GameObject* scheme = w.Find(ObjectName::kColorScheme, true))
    if (auto* themes = scheme->GetComponent<ThemeChooser>()) {
      if (themes->backgroundParent) themes->backgroundParent->SetParent(cam, false);
      if (themes->effectParent) themes->effectParent->SetParent(cam, false);
    }

  engine::GameObject* starter = w.Create(ObjectName::kGameStarter);
  auto* clip = starter->AddComponent<engine::Animation>();
  clip->clip = GameStarter::kClip;
  clip->length = kTapSeconds;
  auto* start = starter->AddComponent<GameStarter>();
  start->anim = clip;
  start->cameraController = follow;
}

}  // namespace GameScene
