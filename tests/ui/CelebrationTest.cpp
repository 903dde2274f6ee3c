// What a gain is celebrated with: a skin offered in the message box turns over its burst for as
// long as the box asks; a new login day and a bought pack get the burst for a moment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "support/GameSceneFixture.h"
#include "ui/Celebration.h"
#include "ui/DailyLoginCheck.h"
#include "ui/GiftPackTable.h"
#include "ui/ShopPage.h"
#include "ui/UiController.h"

using engine::GameObject;

namespace {
// The members are public because the lambdas in the case table reach the test through a
// CelebrationTest reference. TEST_F puts the test body in a derived class, which may not use
// protected members through a reference to the base.
class CelebrationTest : public GameSceneFixture {
 public:
  UiController* ui() { return UiController::Instance(); }
  bool load() { return LoadGameScene(); }
  void relaunch() { FreshGame(); }
  // Frames for this many seconds of game time.
  void Seconds(float s) { Frames(int(s / engine::Time::fixedDeltaTime) + 1); }
  // An empty reference counts as not shown, so a missing burst fails an expectation instead of
  // crashing the test.
  static bool shown(const engine::ObjectRef& r) { return r && r->activeInHierarchy(); }
};
}  // namespace

TEST_F(CelebrationTest, ASkinOfferedInTheMessageBoxTurnsOverItsBurstUntilAnswered) {
  ASSERT_TRUE(LoadGameScene());
  Celebration* c = ui()->messageCelebration.get();
  ASSERT_NE(c, nullptr);
  GameObject* picture = c->picture.get();
  ASSERT_EQ(picture, ui()->messageIcon.get());

  // The last argument picks the icon: 0 must leave the celebration idle, while 4 below is a skin
  // and starts it.
  ASSERT_TRUE(ui()->AskYesNo("?", nullptr, nullptr, 0));
  EXPECT_FALSE(c->playing()) << "the first icon is no skin";
  ui()->CloseMessageBox();

  ASSERT_TRUE(ui()->AskYesNo("?", nullptr, nullptr, 4));
  EXPECT_TRUE(c->playing());
  EXPECT_TRUE(shown(c->burst));
  // A quarter of a turn is far enough round for the width to have shrunk clearly, so the extra
  // frame from Seconds does not matter.
  Seconds(Celebration::kTurnSeconds / 4);
  EXPECT_LT(picture->localScale().x, 0.9f * c->pictureScale) << "the picture turns";
  // Together with the quarter turn before it, this takes the time past the burst's length while
  // the box is still open.
  Seconds(Celebration::kSeconds);
  EXPECT_FALSE(shown(c->burst)) << "the burst is short";
  EXPECT_TRUE(c->playing()) << "the picture turns on while the box asks";

  // Closing has to put the scale back to 1, not to pictureScale, or the next plain icon in the
  // same picture would keep the skin's size.
  ui()->CloseMessageBox();
  EXPECT_FALSE(c->playing());
  EXPECT_FLOAT_EQ(picture->localScale().x, 1.0f);
}

TEST_F(CelebrationTest, ANewLoginDayAndABoughtPackGetTheBurstForAMoment) {
  struct Case {
    const char* name;
    std::function<Celebration*(CelebrationTest&)> gain;
  } cases[] = {
      {"a later login day",
       [](CelebrationTest& t) -> Celebration* {
         // The stamp is for 6 March and the clock below says 7 March, so the load finds a new day.
         // All three are set before the relaunch and the load that read them.
         engine::Prefs::SetInt("rewardsTimes", 2);
         engine::Prefs::SetString("lastrewards", "2026#3#6#0#0");
         EXPECT_TRUE(engine::WallClock::SetLocal("2026-03-07T10:00:00"));
         t.relaunch();
         EXPECT_TRUE(t.load());
         EXPECT_TRUE(DailyLoginCheck::PageShown());
         return DailyLoginCheck::CountedDay(engine::World::Current().Find(DailyLoginCheck::kPage, true));
       }},
      {"a bought pack",
       [](CelebrationTest& t) -> Celebration* {
         EXPECT_TRUE(t.load());
         GiftPack p;
         p.item.amounts = {{GoodsKind::Coin, 100}};
         ShopPage::ShowBought(p);
         return t.ui()->toastCelebration.get();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    Celebration* cel = c.gain(*this);
    ASSERT_NE(cel, nullptr);
    EXPECT_TRUE(cel->playing());
    EXPECT_TRUE(shown(cel->burst));
    EXPECT_TRUE(shown(cel->picture));
    // Nothing closes the page or the toast here: the celebration has to end by itself once its
    // time is up.
    Seconds(Celebration::kSeconds + 0.1f);
    EXPECT_FALSE(cel->playing());
    EXPECT_FALSE(shown(cel->burst));
  }
}
