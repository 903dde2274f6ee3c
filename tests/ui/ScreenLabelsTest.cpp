// Labels on the screens: the best score keeps its number, score pop-ups rise apart and go with
// the panels, and no title runs under its box's close control.
#include <gtest/gtest.h>

#include <string>

#include "ball/BallController.h"
#include "ball/ScorePopups.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using engine::Prefs;

namespace {
// Loads the real game scene for each test and reads labels straight from the live objects: their
// text, their height and the rectangles they take on screen. Saved values are written before the
// scene loads, so the labels start from them. The tests then open and close boxes, add pop-ups or
// end a game, and step frames so that the scene can react before anything is read.
class ScreenLabelsTest : public GameSceneFixture {
 protected:
  static std::string text(engine::GameObject* g) { return g->GetComponent<engine::Text>()->text; }
  // The comparisons are strict, so boxes that merely touch do not overlap: one from x 0 to 10 and
  // another starting at x 10 give 10 < 10, which is false.
  static bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
};
}  // namespace

TEST_F(ScreenLabelsTest, TheBestScoreKeepsItsNumberWhenTheMainScreenComesBack) {
  Prefs::SetInt("bestScore", 42);
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  engine::GameObject* best = engine::World::Current().Find("best");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(text(best), "BEST 42");
  ui->OpenSettings();
  ui->CloseSettings();
  ui->OpenShop(0);
  ui->CloseShop(0);
  Frames(1);
  EXPECT_TRUE(best->activeInHierarchy());
  EXPECT_EQ(text(best), "BEST 42");
}

TEST_F(ScreenLabelsTest, ScorePopupsRiseApartFadeAndGoWithThePanels) {
  Prefs::SetInt("currentSpirit", 5);
  ASSERT_TRUE(LoadGameScene());
  TowerController::Instance()->StartGame();
  BallController* ball = BallController::Instance();
  ScorePopups* pops = ball->scorePopups.get();
  ASSERT_NE(pops, nullptr);
  // A combo streak brings them a few frames apart: each stays a text's height above the next.
  for (int score : {10, 20, 30}) {
    pops->Add(score);
    Frames(3);
  }
  ASSERT_EQ(pops->popups.size(), 3u);
  // Looks ten times, three frames apart. Writing the inner bound as i + 1 < size keeps it right
  // for an empty list, where size - 1 would wrap around.
  for (int k = 0; k < 10; ++k, Frames(3))
    for (size_t i = 0; i + 1 < pops->popups.size(); ++i) {
      engine::GameObject* older = pops->popups[i].get();
      engine::GameObject* newer = pops->popups[i + 1].get();
      EXPECT_GE(older->localPosition().y, newer->localPosition().y + 64) << "apart, the older higher";
    }
  // Has to come before the long wait: the oldest pop-up is 39 frames old here (9 while adding, 30
  // while checking) and must still exist to be read.
  EXPECT_GT(pops->popups[0]->GetComponent<engine::Text>()->outline, 0) << "a rim keeps them readable on any ground";
  Frames(60);
  EXPECT_TRUE(pops->popups.empty()) << "each goes at the end of its rise";

  // Only two frames old when the game fails, far younger than the 39 frames one was just seen to
  // last, so an empty list cannot come from its natural end.
  pops->Add(30);
  Frames(2);
  ball->Fail();
  Frames(1);
  EXPECT_TRUE(pops->popups.empty()) << "the fail panel clears them";
}

TEST_F(ScreenLabelsTest, NoTitleRunsUnderItsBoxsCloseControl) {
  ASSERT_TRUE(LoadGameScene());
  int checked = 0;
  for (engine::GameObject* g : engine::World::Current().Objects()) {
    engine::Button* close = g->GetComponent<engine::Button>();
    // Searching for "lose" without its first letter matches both "Close" and "close".
    if (!close || g->name.find("lose") == std::string::npos || !g->parent()) continue;
    for (engine::GameObject* sibling : g->parent()->children()) {
      if (sibling == g || !sibling->GetComponent<engine::Text>()) continue;
      if (sibling->name != "title" && sibling->name.find("Title") == std::string::npos &&
          sibling->name != "SKINSSHOWTEXT")
        continue;
      ++checked;
      EXPECT_FALSE(overlap(engine::ScreenRectOf(sibling), engine::ScreenRectOf(g))) << g->parent()->name;
    }
  }
  // Guards against passing on nothing: if the names changed and no pair matched, the loop would
  // make no check at all.
  EXPECT_GT(checked, 5);
}
