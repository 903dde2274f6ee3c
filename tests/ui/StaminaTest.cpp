// The stamina refill on the main screen's counter, and the resource box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "profile/RunState.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/ResourceBox.h"
#include "ui/StaminaRefill.h"
#include "ui/UiController.h"

using engine::Prefs;
using engine::WallClock;

namespace {
constexpr const char* kNow = "2026-03-07T10:00:00";

class StaminaTest : public GameSceneFixture {
 protected:
  // The wall clock at kNow, with that day's login already counted.
  static void atNow() {
    // A failed ASSERT leaves this helper only, not the calling test. The clock is set first
    // because the login stamp is taken from it.
    ASSERT_TRUE(WallClock::SetLocal(kNow));
    Prefs::SetString("lastrewards", TimeFormats::ProfileStampNow());
  }
  // The stored refill stamp `secondsAgo` before the clock (negative: ahead of it).
  static std::string stampBefore(double secondsAgo) {
    return TimeFormats::StoredDate(WallClock::ToLocal(WallClock::NowUtcMillis() - int64_t(secondsAgo * 1000)));
  }
  static std::string text(const engine::ObjectRef& r) { return r->GetComponent<engine::Text>()->text; }
  // The tuning table's refill period, seconds: tuning it must not break these tests.
  static int period() { return Config::variables().getInt(Config::StaminaRefillTime, "NULL"); }
};
}  // namespace

// The refill runs while the scene loads, so the checks follow the load without a frame between.
// From 3 points, four periods would make 7 and the cap leaves 5; one period to the second gives
// nothing, because the time passed has to exceed it.
TEST_F(StaminaTest, RefillByWholePeriodsOfWallClockTime) {
  // StaminaMax 5.
  const int p = period();
  const std::string full = StaminaRefill::Countdown(p);
  struct Case {
    const char* what;
    int stamina;
    double secondsAgo;  // of the stored stamp; NaN: a text that is not a time
    int staminaAfter;
    std::string timeText;
    // Whether the stored text differs after the load. Short of a point it must stay untouched, or
    // the seconds already waited would be lost at each start.
    bool stampRestarted;
  } cases[] = {
      {"four periods: four points, capped at five", 3, 4.0 * p, 5, "MAX", true},
      {"a second short: no point yet", 3, p - 1.0, 3, "00:01", false},
      {"exactly one period: the test is strictly greater", 3, double(p), 3, "00:00", false},
      {"a stamp ahead of the clock counts from now", 3, -60, 3, full, true},
      {"a stamp that is not a time counts from now", 3, std::nan(""), 3, full, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The store and the clock are shared between the cases. StartOver goes first, so that what
    // this case writes is what the load finds.
    StartOver();
    atNow();
    // NaN is sorted out before stampBefore, where converting it to an integer would be undefined.
    const std::string stamp = std::isnan(c.secondsAgo) ? "yesterday" : stampBefore(c.secondsAgo);
    Prefs::SetString(StaminaRefill::kLastAddKey, stamp);
    Prefs::SetInt("currentSpirit", c.stamina);
    GameLog::screenLines.clear();
    ASSERT_TRUE(LoadGameScene());
    UiController* ui = UiController::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Profile::Current().stamina, c.staminaAfter);
    EXPECT_EQ(Prefs::GetInt("currentSpirit"), c.staminaAfter);
    EXPECT_EQ(text(ui->staminaRefillText), c.timeText);
    EXPECT_EQ(text(ui->staminaCount), std::to_string(c.staminaAfter));
    EXPECT_EQ(Prefs::GetString(StaminaRefill::kLastAddKey) != stamp, c.stampRestarted);
    // One complaint and no more: the unreadable text is replaced by the current time, so the next
    // look at it finds a proper stamp.
    if (std::isnan(c.secondsAgo)) {
      EXPECT_EQ(std::count_if(GameLog::screenLines.begin(), GameLog::screenLines.end(),
                              [](const std::string& l) { return l.find("is not a time") != std::string::npos; }),
                1);
    }
  }
}

// Starts at 3 with four periods behind it, so the load fills the stamina to 5. Once full there is
// nothing to count from, and the key holds the text "null".
TEST_F(StaminaTest, FullStaminaShowsMaxAndForgetsTheStampTillItDrops) {
  atNow();
  Prefs::SetString(StaminaRefill::kLastAddKey, stampBefore(4.0 * period()));
  Prefs::SetInt("currentSpirit", 3);
  ASSERT_TRUE(LoadGameScene());
  Frames(1);
  UiController* ui = UiController::Instance();
  EXPECT_EQ(Profile::Current().stamina, 5);
  EXPECT_EQ(text(ui->staminaRefillText), "MAX");
  EXPECT_EQ(Prefs::GetString(StaminaRefill::kLastAddKey), "null");

  // A point spent: the next one is counted from this moment.
  Profile::Current().Set("spirit", 4);
  Frames(1);
  // The stamp is written anew when the stamina drops below the maximum. Time spent at full stamina
  // earns nothing: otherwise a spent point would come straight back.
  EXPECT_EQ(Prefs::GetString(StaminaRefill::kLastAddKey), TimeFormats::StoredDate(WallClock::NowLocal()));
  EXPECT_EQ(text(ui->staminaRefillText), StaminaRefill::Countdown(period()));
}

// One stamp is a minute ahead of kNow, the other over seventy years. Both are replaced at the
// load; left alone, the second would hold back the refill until 2099.
TEST_F(StaminaTest, AStampAheadOfTheClockCostsAtMostOnePeriod) {
  // A clock that ran fast wrote the stamp, and was put right.
  for (const char* stamp : {"2026-03-07   10:01:00", "2099-01-01   00:00:00"}) {
    SCOPED_TRACE(stamp);
    StartOver();
    atNow();
    Prefs::SetString(StaminaRefill::kLastAddKey, stamp);
    Prefs::SetInt("currentSpirit", 3);
    ASSERT_TRUE(LoadGameScene());
    EXPECT_EQ(Prefs::GetString(StaminaRefill::kLastAddKey), TimeFormats::StoredDate(WallClock::NowLocal()));
    WallClock::Advance(period() + 1);
    Frames(1);
    EXPECT_EQ(Profile::Current().stamina, 4) << "one period after the clock was put right";
  }
}

TEST_F(StaminaTest, TheRefillTextStandsApartFromTheCount) {
  // Inside one box "10" over "MAX" read as "at most 10".
  atNow();
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  const engine::Rect count = engine::ScreenRectOf(ui->staminaCount.get());
  const engine::Rect refill = engine::ScreenRectOf(ui->staminaRefillText.get());
  // The count's parent is the box drawn round it. Screen y grows downwards here, so the refill
  // text must end below the lower edge of that box.
  const engine::Rect pill = engine::ScreenRectOf(ui->staminaCount->parent());
  EXPECT_GE(refill.y, count.y + count.height) << "below the count, not beside or over it";
  EXPECT_GT(refill.y + refill.height, pill.y + pill.height) << "out of the count's box";
  EXPECT_NE(ui->staminaRefillText->GetComponent<engine::Image>(), nullptr) << "on a tab of its own";
}

TEST_F(StaminaTest, HalfASecondPastThePeriodWaitsForTheNextWholeSecond) {
  atNow();
  Prefs::SetString(StaminaRefill::kLastAddKey, stampBefore(0));
  Prefs::SetInt("currentSpirit", 2);
  // The stamp was written at kNow, so the whole seconds passed equal the period and the point
  // waits. The other half second makes them period + 1, which is enough.
  WallClock::Advance(period() + 0.5);
  ASSERT_TRUE(LoadGameScene());
  EXPECT_EQ(Profile::Current().stamina, 2) << "a period's whole seconds are not more than a period";
  WallClock::Advance(0.5);
  Frames(1);
  EXPECT_EQ(Profile::Current().stamina, 3);
}

TEST_F(StaminaTest, APointForAPlayerStuckWithoutStaminaRestartsTheBall) {
  atNow();
  Prefs::SetInt("currentSpirit", 0);
  Prefs::SetString(StaminaRefill::kLastAddKey, stampBefore(0));
  ASSERT_TRUE(LoadGameScene());
  BallController* ball = BallController::Instance();
  ASSERT_NE(ball, nullptr);
  ball->inPlay = false;  // out of play, as after a death
  RunState::Current().playState = PlayState::Dead;
  // The stamp was fresh at the load, so the player still has no stamina when the ball is put out
  // of play. The point arrives in the one frame after this jump, sets off the restart and is spent
  // on it: 0 + 1 - 1 leaves 0.
  WallClock::Advance(period() + 1);
  Frames(1);
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting) << "the restart began";
  EXPECT_EQ(Prefs::GetInt("sessionsCount"), 1);
  // The restart of a failed game is charged as a tapped one would be.
  EXPECT_EQ(Profile::Current().stamina, 0);
  // Read before the interstitial is closed: the restart waits for that, and the reload follows
  // within the next frames.
  const int loads = engine::SceneManager::loadCount();
  engine::services::AdServices::Close();  // the restart's interstitial
  Frames(20);
  EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1) << "and reloaded the scene";
}

TEST_F(StaminaTest, TheResourceBoxMakesThreeCellsOfAKindAndATapGrantsAndCloses) {
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  auto* box = ui->resourceShop->GetComponent<ResourceBox>();
  ASSERT_NE(box, nullptr);
  Profile::Current().currentCoin = 0;
  box->Open(1);  // coins
  Frames(2);
  EXPECT_TRUE(UiController::Shown(ui->resourceShop));
  EXPECT_EQ(text(ui->resourceShop->FindChild("title")), "Coins");
  engine::GameObject* list = ui->resourceShop->GetChild(1)->GetChild(0);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->GetChild(2)->FindChild("count")->GetComponent<engine::Text>()->text, "X1000");

  box->Open(2);  // the old cells go at the end of the frame
  // Without this frame the three old cells would still hang in the list beside the three new ones.
  Frames(1);
  ASSERT_EQ(list->childCount(), 3);
  list->GetChild(1)->FindChild("text")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(Profile::Current().reviveMoney, 3);
  EXPECT_EQ(Prefs::GetInt("revivemoney"), 3);
  EXPECT_FALSE(UiController::Shown(ui->resourceShop));
  EXPECT_TRUE(UiController::Shown(ui->mainScreen));
}
