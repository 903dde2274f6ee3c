// The hell box: the level limit, the ticket count and the stage list that starts a stage.
#include <gtest/gtest.h>

#include "config/Config.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "profile/RunState.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/HellStageList.h"
#include "ui/UiController.h"

using engine::Prefs;

namespace {
class HellBoxTest : public GameSceneFixture {
 protected:
  // The values are saved before the scene loads, so that it comes up with them. The load is
  // checked with EXPECT_TRUE because GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value.
  UiController* load(int level, int tickets, int stamina) {
    Prefs::SetInt("currentLevel", level);
    Prefs::SetInt("currentTickets", tickets);
    Prefs::SetInt("currentSpirit", stamina);
    EXPECT_TRUE(LoadGameScene());
    return UiController::Instance();
  }
  // The reference must be set and its object must carry a Text, as neither is checked here.
  static std::string text(const engine::ObjectRef& r) { return r->GetComponent<engine::Text>()->text; }
};
}  // namespace

TEST_F(HellBoxTest, OpensFromTheFifteenthLevel) {
  // The saved level is one lower than the level the player reads: 13 is level 14 and is refused,
  // 14 is level 15 and opens the box.
  struct Case {
    int level;
    bool opens;
  } cases[] = {{13, false}, {14, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    UiController* ui = load(c.level, 3, 5);
    ui->showHellModeBox();
    EXPECT_EQ(UiController::Shown(ui->hellModeBox), c.opens);
    // One of the two panels comes up, not both: a refusal shows the message in place of the box.
    EXPECT_EQ(UiController::Shown(ui->messagePanel), !c.opens);
    if (!c.opens) {
      EXPECT_EQ(text(ui->messageText), "Reach level 15 to open <color=#ffffffff>hell mode</color>.");
    }
    ui->CloseMessageBox(0);
  }
}

TEST_F(HellBoxTest, ListsEveryStageAndAStageTapTakesATicketOnlyForAGame) {
  struct Case {
    int stamina;
    bool plays;
  } cases[] = {{5, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamina);
    // Level 20 is well past the limit, and a single ticket makes the count fall to 0 if the tap
    // spends it.
    UiController* ui = load(20, 1, c.stamina);
    // The 40 stands at place 2, counting from 0, and is the rate that the cell with id 2 shows
    // below. The first value therefore belongs to no stage with an id from 1 up.
    Prefs::SetString("strHellData", "0,0,40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // The scene was loaded before the string was saved, so the profile has to be read again before
    // the box lists its stages.
    TowerController::Instance()->LoadProfile();
    ui->showHellModeBox();
    Frames(1);
    EXPECT_EQ(text(ui->hellTickets), "x1");
    const int stages = Config::hellLevelTable().length;
    // This stops the test before GetChild(1) if the table is too short to have a second stage.
    ASSERT_GT(stages, 2);
    engine::GameObject* list = engine::World::Current().Find("HellStage")->FindChild("stages");
    ASSERT_EQ(list->childCount(), stages);
    auto* second = list->GetChild(1)->GetComponent<HellStageCell>();
    EXPECT_EQ(second->gameObject()->name, "HellStage2");
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(text(second->rate), "40%");
    EXPECT_EQ(text(second->name), "Cinder");

    second->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(UiController::Shown(ui->hellModeBox));
    // Without stamina there is no game: the ticket stays for one.
    const int tickets = c.plays ? 0 : 1;
    // The ticket is checked both in the running profile and in the saved prefs, so a change made
    // to only one of them fails.
    EXPECT_EQ(Profile::Current().hellTickets, tickets);
    EXPECT_EQ(Prefs::GetInt("currentTickets"), tickets);
    EXPECT_EQ(Profile::Current().hellStage, c.plays ? 2 : 0);
    EXPECT_EQ(Prefs::GetInt("crazyStat"), c.plays ? 1 : 0);
    EXPECT_EQ(UiController::Shown(ui->messagePanel), !c.plays);
    if (!c.plays) {
      EXPECT_EQ(text(ui->messageText), "Out of stamina! Wait a little, or get more in the shop.");
    }
    // Both cases get the same 120 frames: enough for the started game to reach Playing, and for a
    // game started by mistake without stamina to show itself.
    Frames(120);
    EXPECT_EQ(RunState::Current().playState, c.plays ? PlayState::Playing : PlayState::Waiting);
    StartOver();
  }
}
