#include "scene/GameScene.h"

#include "app/Options.h"
#include "ball/RightLeftBeginerDone.h"
#include "ball/mc.h"
#include "diagnostics/Overlays.h"
#include "platform/Camera.h"
#include "platform/SceneManager.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/DebugCanvas.h"
#include "services/AdTemplates.h"
#include "services/AnalyticsSessionManager.h"
#include "scene/TowerTemplates.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/LocalizedText.h"
#include "ui/UI.h"

namespace GameScene {
namespace {
bool g_debugOverlay = false;

engine::GameObject* panel(const char* name, engine::GameObject* parent, bool shown) {
  engine::GameObject* g = engine::World::Current().Create(name, parent);
  g->AddComponent<engine::RectTransform>()->Fill();
  g->SetActive(shown);
  return g;
}

// The screens that starting a game needs: the main screen with its start control, the in-game
// overlay and info bars, the stage caption, the boxes that pause the drag, the drag hint.
void buildScreens(engine::GameObject* canvas, Base* base) {
  engine::World& w = engine::World::Current();
  UI* ui = w.Create("UI")->AddComponent<UI>();
  ui->MM = panel("MM", canvas, false);
  ui->mainScence = panel("mainScence", canvas, true);

  engine::GameObject* start = w.Create("StartButton", ui->mainScence.get());
  auto* r = start->AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = {0.5f, 0.0f};
  r->pivot = {0.5f, 0.0f};
  r->sizeDelta = {560, 180};
  r->anchoredPosition = {0, 260};
  auto* img = start->AddComponent<engine::Image>();
  img->sprite = "rounded";
  img->color = {1.0f, 0.42f, 0.24f, 1};
  img->cornerRadius = 60;
  start->AddComponent<engine::Button>()->AddListener([] {
    if (UI* u = UI::Instance()) u->GamePlay();
  });
  engine::GameObject* play = w.Create("text", start);
  play->AddComponent<engine::RectTransform>()->Fill();
  auto* playText = play->AddComponent<engine::Text>();
  playText->text = "\u25B6";  // a play sign reads in every language
  playText->fontSize = 90;
  playText->bold = true;

  ui->gameScence = panel("gameScence", canvas, false);
  ui->InfoBox = panel("InfoBox", canvas, false);
  ui->HelInfoBox = panel("HelInfoBox", canvas, false);
  engine::GameObject* stage = w.Create("stageText", canvas);
  auto* sr = stage->AddComponent<engine::RectTransform>();
  sr->anchorMin = sr->anchorMax = {0.5f, 1.0f};
  sr->pivot = {0.5f, 1.0f};
  sr->sizeDelta = {900, 90};
  sr->anchoredPosition = {0, -360};
  auto* st = stage->AddComponent<engine::Text>();
  st->fontSize = 56;
  st->bold = true;
  stage->SetActive(false);
  ui->stageText = stage;
  ui->messagebox = panel("messagebox", canvas, false);
  ui->ShopBox = panel("ShopBox", canvas, false);

  engine::GameObject* hint = w.Create("m_Beginer_RightLeft", canvas);
  auto* hr = hint->AddComponent<engine::RectTransform>();
  hr->anchorMin = hr->anchorMax = {0.5f, 0.5f};
  hr->sizeDelta = {700, 160};
  hr->anchoredPosition = {0, -420};
  auto* ht = hint->AddComponent<engine::Text>();
  ht->text = "\u25C0      \u25B6";  // drag left and right, without words
  ht->fontSize = 110;
  hint->AddComponent<RightLeftBeginerDone>();
  hint->SetActive(false);
  if (base) base->m_Beginer_RightLeft = hint;
}
}  // namespace

void Register(const Options& options) {
  g_debugOverlay = options.debugOverlay;
  engine::SceneManager::Register("Game", Build);
  RegisterDebugCanvasTemplate();
  RegisterAdTemplates();
  LanguageLocalizationManager::RegisterTemplate();
}

void Build() {
  engine::World& w = engine::World::Current();

  // The colour scheme starts before Base does, so the level's theme is chosen by the time Base
  // themes the first layer or builds a pending level.
  const TowerTemplates::Set* tower = TowerTemplates::Load();
  if (tower) TowerTemplates::BuildColorScheme(*tower);

  // Created before the rest of the scene, so the profile is loaded before anything else wakes.
  Base* base = w.Create("Base")->AddComponent<Base>();
  if (tower) TowerTemplates::WireTower(*base, *tower);

  engine::GameObject* ball = w.Create("ball");
  ball->tag = "mc";
  ball->AddComponent<mc>();

  engine::GameObject* cam = w.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = {0, 0, -50};
  cam->AddComponent<engine::Camera>();

  w.Create("EventSystem")->AddComponent<engine::EventSystem>();
  w.Create("AnalyticsSessionManager")->AddComponent<AnalyticsSessionManager>();

  engine::GameObject* canvas = w.Create("Canvas");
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
  auto* bestText = best->AddComponent<engine::Text>();
  bestText->fontSize = 44;
  bestText->bold = true;
  best->AddComponent<LocalizedText>()->textID = "BEST_SCORE";

  buildScreens(canvas, base);

  if (g_debugOverlay) {
    w.Create("Fps")->AddComponent<Fps>();
    if (UIDebug* dbg = UIDebug::GetInstance()) dbg->gameObject()->SetActive(true);
  }
}

}  // namespace GameScene
