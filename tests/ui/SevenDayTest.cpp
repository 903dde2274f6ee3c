// The daily login check and the seven-day page's day cells.
#include <gtest/gtest.h>

#include <tuple>

#include "common/TimeFormats.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/DailyLoginCheck.h"
#include "ui/ScreensState.h"
#include "ui/SevenDayCell.h"

using engine::Prefs;
using engine::WallClock;

namespace {
// Plays out logins by setting the wall clock, starting a fresh game over the same saved values and
// loading the scene, which runs the daily check. Each test first writes the saved state of earlier
// days, then launches, then compares the profile, the saved keys and the cells of the seven-day
// page. The stored stamp of the last login against the clock's date decides whether a launch
// counts as a new day, so both must be in place before the scene loads.
class SevenDayTest : public GameSceneFixture {
 protected:
  // Dropping the stamp after the base setup makes the first launch of a test a first login, unless
  // the test writes a stamp of its own.
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::DeleteKey("lastrewards");
  }
  // A launch at a local time: a fresh game over the same store loads the scene.
  void launch(const char* when) {
    // The clock comes first because the check runs while the scene loads and would otherwise see
    // the previous launch's date.
    ASSERT_TRUE(WallClock::SetLocal(when));
    FreshGame();
    ASSERT_TRUE(LoadGameScene());
  }
  // The marks a day cell shows, as "mengban picHasGot nice" flags.
  static std::string marks(int day) {
    // The page may be closed, so inactive objects are searched too, and the marks are read with
    // activeSelf, which does not depend on the parents being shown. A missing cell yields "none",
    // which equals no expected flags.
    engine::GameObject* page = engine::World::Current().Find(DailyLoginCheck::kPage, true);
    for (SevenDayCell* cell : page->GetComponentsInChildren<SevenDayCell>(true))
      if (cell->DayNumber() == day) {
        std::string m;
        for (const char* name : {"mengban", "picHasGot", "nice"})
          m += cell->gameObject()->FindChild(name)->activeSelf() ? "1" : "0";
        return m;
      }
    return "none";
  }
};
}  // namespace

TEST_F(SevenDayTest, OneLoginADayWithTheFirstDayPayingReviveMoneyToo) {
  Prefs::SetInt("FailCount", 4);
  Prefs::SetInt("ReviveCount", 2);
  launch("2026-03-07T10:05:09");
  EXPECT_EQ(Profile::Current().loginRewardCount, 1);
  EXPECT_EQ(Prefs::GetInt("rewardsTimes"), 1);
  // The stamp is year, month, day, minute and second without leading zeros; the hour is left out,
  // so 10:05:09 ends in 5#9.
  EXPECT_EQ(Prefs::GetString("lastrewards"), "2026#3#7#5#9");
  EXPECT_EQ(Prefs::GetInt("rewardsGot"), 1);
  EXPECT_EQ(Profile::Current().stamina, 10) << "ten without the cap of five";
  EXPECT_EQ(Profile::Current().reviveMoney, 3);
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0);
  EXPECT_EQ(Prefs::GetInt("ReviveCount"), 0);
  EXPECT_FALSE(DailyLoginCheck::PageShown()) << "a new player plays before any page";

  // A probe: a granted login resets this counter to 0, so finding it still 1 shows that the second
  // launch of the day granted nothing.
  Prefs::SetInt("FailCount", 1);
  launch("2026-03-07T23:59:00");
  EXPECT_EQ(Profile::Current().loginRewardCount, 1);
  EXPECT_EQ(Profile::Current().stamina, 10);
  EXPECT_EQ(Prefs::GetInt("FailCount"), 1);
  EXPECT_FALSE(DailyLoginCheck::PageShown());

  // Two minutes after the last launch but past midnight: the calendar date counts, not 24 hours
  // gone by.
  launch("2026-03-08T00:01:00");
  EXPECT_EQ(Profile::Current().loginRewardCount, 2);
  EXPECT_EQ(Profile::Current().stamina, 20);
  EXPECT_EQ(Profile::Current().reviveMoney, 3) << "revive money only on the very first day";
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0);
  EXPECT_TRUE(DailyLoginCheck::PageShown()) << "the page opens by itself on a later login day";
}

TEST_F(SevenDayTest, DayCellsMarkPastDaysTodayAndDaysAhead) {
  struct Case {
    // The count already includes today's login. With 3, days 1 and 2 are past, day 3 is today and
    // 4 to 7 lie ahead; with 9, the seventh cell stands for today until its repeating reward is
    // taken.
    int rewardsTimes;
    const char* signLoopDate;
    std::vector<std::string> cells;  // days 1 … 7: mengban, picHasGot, nice
    bool repeatRewardToday;
  } cases[] = {
      {3, "", {"110", "110", "001", "100", "100", "100", "100"}, false},
      {9, "", {"110", "110", "110", "110", "110", "110", "001"}, true},
      {9, "2026-03-07   08:00:00", {"110", "110", "110", "110", "110", "110", "110"}, false},
      {9, "2026-03-06   23:00:00", {"110", "110", "110", "110", "110", "110", "001"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rewardsTimes) + " \"" + c.signLoopDate + "\"");
    Prefs::SetInt("rewardsTimes", c.rewardsTimes);
    // Stamped with the launch's own date, so the launch adds no login and rewardsTimes stays as
    // the case gives it.
    Prefs::SetString("lastrewards", "2026#3#7#0#0");
    Prefs::SetString("SignLoopDate", c.signLoopDate);
    launch("2026-03-07T10:00:00");
    DailyLoginCheck::ShowPage(true);
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(marks(d), c.cells[size_t(d - 1)]) << "day " << d;
    EXPECT_EQ(ScreensState::Current().repeatRewardToday, c.repeatRewardToday);
    engine::GameObject* button = engine::World::Current().Find("7day", true)->FindChild("C/button");
    const float shade = button->GetComponent<engine::Image>()->color.r;
    // Greyed only on a day the repeating reward was taken; before the eighth day it is not a
    // disabled control either.
    const bool takenToday = c.rewardsTimes >= 8 && !c.repeatRewardToday;
    EXPECT_FLOAT_EQ(shade, takenToday ? SevenDayCell::kGrey : 1.0f);
  }
}

TEST_F(SevenDayTest, EachDaysCellShowsWhatThatDaysLoginGrants) {
  // Login day n is shown by cell n, and from the eighth on by the seventh, the repeating one.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 30}) {
    SCOPED_TRACE("login day " + std::to_string(n));
    // Clears what the previous round earned, so that each login day is measured from the same
    // start.
    StartOver();
    // The launch adds the one missing login: for n = 8 the save holds 7, stamped the day before,
    // and the profile must then read 8.
    Prefs::SetInt("rewardsTimes", n - 1);
    if (n > 1)
      Prefs::SetString("lastrewards", "2026#3#6#0#0");
    else
      Prefs::DeleteKey("lastrewards");
    Prefs::SetInt("currentSpirit", 5);  // full: nothing refills meanwhile
    Prefs::SetInt("revivemoney", 0);
    launch("2026-03-07T10:00:00");
    ASSERT_EQ(Profile::Current().loginRewardCount, n);
    // What the login really paid, taken as the difference from the 5 stamina and 0 revive money
    // set above. The cell is checked against this and not against a table of rewards.
    const int stamina = Profile::Current().stamina - 5, revive = Profile::Current().reviveMoney;
    ASSERT_GT(stamina, 0);

    engine::GameObject* page = engine::World::Current().Find("7day", true);
    // Days 1 to 6 sit in the card's list and the seventh has a place of its own, so 8, 9 and 30
    // all read C/7/cell.
    engine::GameObject* cell = page->FindChild(n < 7 ? "card/days/" + std::to_string(n) + "/cell" : "C/7/cell");
    for (auto [slot, sprite, amount] :
         {std::tuple{"stamina", "icon_stamina", stamina}, std::tuple{"revive", "icon_revive", revive}}) {
      SCOPED_TRACE(slot);
      engine::GameObject* g = cell->FindChild(std::string("goods/") + slot);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->activeSelf(), amount > 0);
      // A good that is not granted has its slot hidden, so its count and icon do not matter.
      if (amount == 0) continue;
      EXPECT_EQ(g->FindChild("count")->GetComponent<engine::Text>()->text, "x" + std::to_string(amount));
      EXPECT_EQ(g->FindChild("icon")->GetComponent<engine::Image>()->sprite, sprite);
    }
  }
}

TEST_F(SevenDayTest, ACellIsTitledWithItsDay) {
  // Already logged in today, so the launch leaves the count at 2 and day 4 is still ahead, where
  // its title is read from the HasNotGet part.
  Prefs::SetString("lastrewards", "2026#3#7#0#0");
  Prefs::SetInt("rewardsTimes", 2);
  launch("2026-03-07T10:00:00");
  DailyLoginCheck::ShowPage(true);
  engine::GameObject* page = engine::World::Current().Find("7day");
  auto text = [&](const char* path) { return page->FindChild(path)->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(text("card/days/4/cell/HasNotGet/Text_has_not_get"), "Day 4");
  EXPECT_EQ(text("C/7/cell/HasNotGet/Text_has_not_get"), "Day 7 and after");
}
