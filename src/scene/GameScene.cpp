#include "scene/GameScene.h"

#include "ball/BallController.h"
#include "common/SceneNames.h"
#include "config/Localization.h"
#include "diagnostics/Overlays.h"
#include "platform/SceneManager.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdCover.h"
#include "scene/BallScene.h"
#include "scene/CameraScene.h"
#include "scene/DebugCanvas.h"
#include "scene/Game.h"
#include "scene/MetaScreens.h"
#include "scene/SkinLooks.h"
#include "scene/SkinPictures.h"
#include "scene/SkinsScene.h"
#include "scene/TowerTemplates.h"
#include "scene/UiScene.h"
#include "services/AdTemplates.h"
#include "services/AnalyticsSessionManager.h"
#include "tower/TowerController.h"
#include "ui/LocalizedText.h"

namespace GameScene {
void Register(Game& game, bool debugOverlay) {
  engine::SceneManager::Register("Game", [&game, debugOverlay] { Build(game, debugOverlay); });
  RegisterDebugCanvasTemplate();
  RegisterAdTemplates();
  Localization::RegisterTemplate();
  RegisterIcons();        // the UI's named icons
  SkinLooks::Register();  // the ball skins
  SkinPictures::Register();
}

std::vector<std::string> LaterPictures() {
  std::vector<std::string> names;
  for (int id = 0; id < SkinLooks::kCount; ++id) {
    names.push_back(SkinPictures::Icon(id));
    names.push_back(SkinLooks::Material(id)->texture);
  }
  // The trial offer's (SkinsPage.cpp): the largest picture, which grows the atlas.
  names.push_back(SkinPictures::Art(7));
  return names;
}

void Build(Game& game, bool debugOverlay) {
  engine::World& w = engine::World::Current();

  // The colour scheme starts before the tower controller does, so the level's theme is chosen by the time the tower
  // themes the first layer or builds a pending level.
  const TowerTemplates::Set* tower = TowerTemplates::Load();
  // Themes and palettes come from themes.json (CameraScene.cpp).
  if (tower) GameScene::BuildColorScheme(*tower);

  // Created before the rest of the scene, so the profile is loaded before anything else wakes.
  TowerController* base = w.Create("Base")->AddComponent<TowerController>();
  if (tower) TowerTemplates::WireTower(*base, *tower);

  BuildBall(base);
  BuildCamera();
  if (BallController* ball = BallController::Instance())
    if (engine::GameObject* cam = w.Find(ObjectName::kMainCamera)) BuildLevelScenery(*ball, cam);

  w.Create("EventSystem")->AddComponent<engine::EventSystem>();
  w.Create("AnalyticsSessionManager")->AddComponent<AnalyticsSessionManager>();

  engine::GameObject* canvas = w.Create(ObjectName::kCanvas);
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;

  // The best-score label, localised each time it is shown.
  engine::GameObject* best = w.Create("best", canvas);
  auto* bestRect = best->AddComponent<engine::RectTransform>();
  bestRect->anchorMin = bestRect->anchorMax = {0.5f, 1.0f};
  bestRect->pivot = {0.5f, 1.0f};
  bestRect->sizeDelta = {600, 80};
  bestRect->anchoredPosition = {0, -260};
  // The ball writes the localised word and the number; a localising component would drop the
  // number each time the main screen comes back.
  auto* bestText = best->AddComponent<engine::Text>();
  bestText->fontSize = 44;
  bestText->bold = true;

  BuildScreens(canvas, base);

  // Ads cover everything while they play.
  engine::GameObject* adCanvas = w.Create("AdCanvas");
  adCanvas->AddComponent<engine::Canvas>()->sortingOrder = 500;
  adCanvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
  adCanvas->AddComponent<engine::services::AdCoverView>();

  if (debugOverlay) {
    BuildDeveloperTools(canvas);
    w.Create("Fps")->AddComponent<FpsLabel>();
    if (DebugCanvas* dbg = DebugCanvas::GetInstance()) dbg->gameObject()->SetActive(true);
  }

  // Before anything wakes: the tower and the profile report to the scene's play and screens.
  game.scene.Wire();
}

}  // namespace GameScene
