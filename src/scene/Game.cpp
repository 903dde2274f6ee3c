#include "scene/Game.h"

#include "ball/BallController.h"
#include "config/Localization.h"
#include "platform/Widgets.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

namespace {
void paintText(const engine::ObjectRef& r, engine::Color c) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->color = c;
}
}  // namespace

Game::Game() { profile.listener = this; }

Game::~Game() { profile.listener = nullptr; }

// Currency changes may come before the screens exist (profile load, tests without a UI), and a
// scene built without screens has no counters to refresh.
void Game::CountersChanged() {
  if (UiController* ui = UiController::Instance()) ui->updateCounters();
}

void Game::HellTicketsChanged(int count) {
  if (UiController* ui = UiController::Instance()) UiController::SetText(ui->hellTickets, "x" + std::to_string(count));
}

// The skins page shows what is owned, also while it is hidden.
void Game::SkinsChanged() {
  if (SkinsPage* page = SkinsPage::Find()) page->UpdateCells(false);
}

// The ball's score and level labels (white on challenge levels) and, for a special level, the
// stage label; a normal level leaves the stage label as it is.
void Game::LevelKindLoaded(int levelKind) {
  if (BallController* ball = BallController::Instance()) {
    const engine::Color c = levelKind == 1 ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    for (const engine::ObjectRef* label : {&ball->scoreText, &ball->levelFrom, &ball->levelTo}) paintText(*label, c);
  }
  const char* stageKey = Profile::StageLabelKey(levelKind);
  if (!*stageKey) return;
  if (UiController* ui = UiController::Instance()) ui->ShowStageText(Localization::TextOr(stageKey));
}
