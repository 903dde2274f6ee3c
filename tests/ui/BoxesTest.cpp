// The boxes drawn over the game (a dimmed page with its card): each covers everything beneath it,
// so nothing of the screens is drawn over it nor takes a tap meant for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/DailyLoginCheck.h"
#include "ui/LimitedOfferTrigger.h"
#include "ui/LoginReviveOffer.h"
#include "ui/UiController.h"

using engine::GameObject;
using engine::Prefs;

namespace {
// What the widget pass draws of a canvas, in its order: the hierarchy, depth first.
void drawnWidgets(GameObject* g, std::vector<GameObject*>& out) {
  if (!g->activeInHierarchy()) return;
  if (auto* group = g->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0) return;
  auto* img = g->GetComponent<engine::Image>();
  auto* text = g->GetComponent<engine::Text>();
  if ((img && img->enabled() && img->color.a > 0) || (text && text->enabled() && !text->text.empty())) out.push_back(g);
  for (GameObject* child : g->children()) drawnWidgets(child, out);
}

bool inside(const GameObject* g, const GameObject* box) {
  for (; g; g = g->parent())
    if (g == box) return true;
  return false;
}

std::string path(const GameObject* g) {
  std::string p = g->name;
  for (g = g->parent(); g; g = g->parent()) p = g->name + "/" + p;
  return p;
}

class BoxesTest : public GameSceneFixture {};
}  // namespace

TEST_F(BoxesTest, ABoxDrawnOverTheGameCoversEverythingBeneathIt) {
  // A challenge level with the offer unlocked: its caption, the side buttons and the offer's
  // button are all on the main screen.
  struct Case {
    const char* name;
    std::function<GameObject*(UiController&)> open;
  } cases[] = {
      {"the time-limited offer",
       [](UiController&) {
         auto* offer = engine::World::Current().FindObjectOfType<LimitedOfferTrigger>();
         offer->Open();
         return offer->offer.get();
       }},
      {"the settings",
       [](UiController& ui) {
         ui.OpenSettings();
         return ui.settingBox.get();
       }},
      {"the ranking",
       [](UiController& ui) {
         Prefs::SetString("bestRuns", "120,30,2026-03-07;80,12,2026-03-06");
         ui.ShowLeaderboard();
         return ui.rankBox.get();
       }},
      {"the hell box",
       [](UiController& ui) {
         ui.showHellModeBox();
         return ui.hellModeBox.get();
       }},
      {"the seven-day page",
       [](UiController&) {
         DailyLoginCheck::ShowPage(true);
         return engine::World::Current().Find(DailyLoginCheck::kPage);
       }},
      {"the login revive offer",
       [](UiController&) {
         GameObject* g = engine::World::Current().Find(LoginReviveOffer::kOffer, true);
         g->SetActive(true);
         return g;
       }},
      {"a message",
       [](UiController& ui) {
         ui.MessageBox("A message", "", {});
         return ui.messagePanel.get();
       }},
      {"the game-over card",
       [this](UiController&) {
         TowerController::Instance()->StartGame();
         BallController* ball = BallController::Instance();
         ball->gameStarted = true;
         Frames(2);
         ball->Fail();
         return ball->restartMenu.get();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::SetInt("currentLevel", 29);
    Prefs::SetInt("currentSpirit", 5);
    ASSERT_TRUE(LoadGameScene());
    Frames(2);
    UiController* ui = UiController::Instance();
    ASSERT_TRUE(UiController::Shown(ui->stageText)) << "the challenge caption is up";
    GameObject* box = c.open(*ui);
    ASSERT_NE(box, nullptr);
    Frames(60);  // panels that come in have come in
    ASSERT_TRUE(box->activeInHierarchy());
    ASSERT_NE(box->FindChild("dim"), nullptr);

    std::vector<GameObject*> drawn;
    drawnWidgets(ui->mainScreen->parent(), drawn);
    auto last = std::find_if(drawn.rbegin(), drawn.rend(), [box](GameObject* g) { return inside(g, box); });
    ASSERT_NE(last, drawn.rend());
    for (auto it = last.base(); it != drawn.end(); ++it) ADD_FAILURE() << path(*it) << " is drawn over the box";
    StartOver();
  }
}
