// Keys in the shipped scene: what Escape and Space reach when boxes stack, and the first game's
// finger, which waits for the first turn and never lies over a box.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Widgets.h"
#include "support/GameSceneFixture.h"
#include "tower/FingerHint.h"
#include "ui/UiController.h"

using engine::Input;

namespace {
class KeyControlsTest : public GameSceneFixture {
 protected:
  // The key goes down and up before the frame runs, so the game sees a tap rather than a held key.
  // Tests that need a held key call Input themselves and run frames in between.
  void press(const char* key) {
    const int k = Input::KeyFromName(key);
    Input::KeyDown(k);
    Input::KeyUp(k);
    Frames(1);
  }
};
}  // namespace

TEST_F(KeyControlsTest, EscapeClosesTheTopBoxFirstAndSpaceNeverAnswersAQuestion) {
  engine::Prefs::SetInt("currentSpirit", 5);
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  ASSERT_NE(ui, nullptr);
  // The settings are opened first and given frames to come in, so the message lies on top when
  // Escape is pressed.
  ui->OpenSettings();
  Frames(30);
  ui->MessageBox("over the settings", "", {});
  Frames(2);
  press("Escape");
  EXPECT_FALSE(UiController::Shown(ui->messagePanel));
  EXPECT_TRUE(UiController::Shown(ui->settingBox)) << "one Escape, one box";
  press("Escape");
  EXPECT_FALSE(UiController::Shown(ui->settingBox));
  EXPECT_TRUE(UiController::Shown(ui->mainScreen));

  int yes = 0, no = 0;
  // The answers only raise counters, so a key that answers twice or gives the wrong answer shows
  // in the numbers.
  ASSERT_TRUE(ui->MessageBoxYesNo(
      "wear it?", "", [&] { ++yes; }, [&] { ++no; }, -1));
  Frames(2);
  for (const char* k : {"Space", "Return"}) press(k);
  EXPECT_EQ(yes, 0) << "a question wants a deliberate answer";
  EXPECT_TRUE(UiController::Shown(ui->messagePanel));
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting) << "nor does Space start a game under it";
  // The no counter is first read after this key: a total of 1 also proves that neither Space nor
  // Return answered no before.
  press("Escape");
  EXPECT_EQ(no, 1) << "Escape answers no, the question's way out";
}

TEST_F(KeyControlsTest, TheFingerWaitsForTheFirstTurnAndHidesUnderABox) {
  // Without the key this counts as the first game, while the value 0 saved further down stands for
  // a player who is past it.
  engine::Prefs::DeleteKey("isFirstPlay");
  engine::Prefs::SetInt("currentSpirit", 5);
  ASSERT_TRUE(LoadGameScene());
  auto* hint = TowerController::Instance()->fingerHint->GetComponent<FingerHint>();
  ASSERT_NE(hint, nullptr);
  Frames(10);
  EXPECT_FALSE(hint->Showing()) << "not on the main screen";
  // No box is open, so here Space does start the game. The 90 frames let play begin and the finger
  // appear.
  press("Space");
  Frames(90);
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  EXPECT_TRUE(hint->armed());
  ASSERT_TRUE(hint->Showing());
  const float x0 = hint->finger->GetComponent<engine::RectTransform>()->anchoredPosition.x;
  // Any change of x will do, as the finger may be moving either way at this moment.
  Frames(20);
  EXPECT_NE(hint->finger->GetComponent<engine::RectTransform>()->anchoredPosition.x, x0) << "it moves";

  UiController* ui = UiController::Instance();
  ui->MessageBox("a box over play", "", {});
  Frames(1);
  EXPECT_FALSE(hint->Showing()) << "never over a box";
  // The finger returns because a box only hides it: the hint stays armed until the player turns
  // the tower.
  ui->CloseMessageBox(1);
  Frames(2);
  EXPECT_TRUE(hint->Showing());

  // The key is held over two frames, unlike in press, so the tower has time to turn. That turn
  // disarms the hint, which no later frame should bring back.
  Input::KeyDown(Input::KeyFromName("Right"));
  Frames(2);
  Input::KeyUp(Input::KeyFromName("Right"));
  Frames(1);
  EXPECT_FALSE(hint->armed()) << "a turn by keys is the first drag too";
  EXPECT_FALSE(hint->Showing());

  // A player past the first game never sees it.
  engine::Prefs::SetInt("isFirstPlay", 0);
  // The pref is set before this load, because the new scene's hint decides from it whether to arm.
  ASSERT_TRUE(LoadGameScene());
  press("Space");
  Frames(90);
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  // The hint is looked up again, since the pointer from before belongs to the scene that the
  // second load replaced.
  hint = TowerController::Instance()->fingerHint->GetComponent<FingerHint>();
  EXPECT_FALSE(hint->armed() || hint->Showing());
}
