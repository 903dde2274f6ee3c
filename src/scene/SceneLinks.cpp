#include "scene/SceneLinks.h"

#include "ball/BallController.h"
#include "ball/CameraController.h"
#include "config/Localization.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AdManager.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

namespace {
void paintText(const engine::ObjectRef& r, engine::Color c) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->color = c;
}
}  // namespace

void SceneLinks::Wire() {
  const engine::World& w = engine::World::Current();
  tower.reset(w.FindObjectOfType<TowerController>());
  ball.reset(w.FindObjectOfType<BallController>());
  ui.reset(w.FindObjectOfType<UiController>());
  camera.reset(w.FindObjectOfType<CameraController>());
  if (TowerController* t = tower.get()) t->events = this;
  if (BallController* b = ball.get()) {
    b->screens = ui.get();
    b->tower = tower.get();
  }
  if (UiController* u = ui.get()) {
    u->ball = ball.get();
    u->tower = tower.get();
  }
}

// ---------------------------------------------------------------- the profile's changes

// Currency changes may come before the screens exist (profile load, tests without a UI), and a
// scene built without screens has no counters to refresh.
void SceneLinks::CountersChanged() {
  if (UiController* u = ui.get()) u->updateCounters();
}

void SceneLinks::HellTicketsChanged(int count) {
  if (UiController* u = ui.get()) UiController::SetText(u->hellTickets, "x" + std::to_string(count));
}

// The skins page shows what is owned, also while it is hidden.
void SceneLinks::SkinsChanged() {
  if (SkinsPage* page = SkinsPage::Find()) page->UpdateCells(false);
}

// The ball's score and level labels (white on challenge levels) and, for a special level, the
// stage label; a normal level leaves the stage label as it is.
void SceneLinks::LevelKindLoaded(int levelKind) {
  if (BallController* b = ball.get()) {
    const engine::Color c = levelKind == 1 ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    for (const engine::ObjectRef* label : {&b->scoreText, &b->levelFrom, &b->levelTo}) paintText(*label, c);
  }
  const char* stageKey = Profile::StageLabelKey(levelKind);
  if (!*stageKey) return;
  if (UiController* u = ui.get()) u->ShowStageText(Localization::TextOr(stageKey));
}

// ---------------------------------------------------------------- the tower's

// Without a UI there is nobody to ask for a video, so the ad manager is not even created.
void SceneLinks::SceneStarted() {
  UiController* u = ui.get();
  if (!u) return;
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) u->tryRequestRewardedVideoAd();
}

bool SceneLinks::StartNextLevel() {
  if (CameraController* cam = camera.get()) cam->following = true;
  UiController* u = ui.get();
  if (!u) return false;
  u->GamePlay();
  return true;
}

void SceneLinks::OutOfStamina() {
  if (UiController* u = ui.get())
    if (ShopPageSwitcher* pages = u->shopPages.get()) pages->ShowShop(1);
}

void SceneLinks::StageNamed(const std::string& key) {
  if (UiController* u = ui.get()) u->ShowStageText(Localization::TextOr(key));
}

void SceneLinks::LevelBuilt() {
  if (BallController* b = ball.get()) b->playFrontSceneEffect();
}

void SceneLinks::PlayBegins(bool hellStage) {
  if (BallController* b = ball.get()) b->inPlay = true;
  if (UiController* u = ui.get()) {
    // One overlay: a hell stage's counters or a level's bar and score, never both.
    UiController::Show(u->hellInfoBar, hellStage);
    UiController::Show(u->infoBar, !hellStage);
    UiController::Show(u->gameScreen, true);
  }
}

void SceneLinks::GameStarted() {
  if (BallController* b = ball.get()) b->launchPending = true;
}

engine::Vec3 SceneLinks::BallPosition() const {
  const BallController* b = ball.get();
  return b ? b->gameObject()->position() : engine::Vec3{};
}

bool SceneLinks::BallInPlay() const {
  const BallController* b = ball.get();
  return b && b->inPlay;
}

bool SceneLinks::DragBlocked() const {
  const BallController* b = ball.get();
  const UiController* u = ui.get();
  return !b || !b->gameStarted || (u && (UiController::Shown(u->messagePanel) || UiController::Shown(u->shopBox)));
}
