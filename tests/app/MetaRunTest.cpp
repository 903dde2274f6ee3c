// A new player's first runs of the program: the daily login, the seven-day page, the refill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

// The first minute: the first launch goes from the main screen into play with no page over it,
// a finger shows the drag until the first one, and the seven-day page opens by itself only on
// the next login day (from its button whenever asked).
TEST(MetaRun, AFirstStartPlaysBeforeAnyPageAndTheNextDayPaysAgain) {
  // Nothing is seeded, so the first run finds no store and is a true first launch. The two later
  // runs get the same store path and carry on from what this one saved.
  TempDir dir;
  // One run gives three dumps: on the main screen, in play before any touch, and after a drag from
  // x 200 to 300. The last one is taken after the release, so it also shows that the hint does not
  // come back when the finger lifts.
  testrun::WriteFile(dir / "play.txt", "wait 5\ndump " + dir / "first.json" + "\ntap StartButton\nwait 90\ndump " +
                                           dir / "playing.json" +
                                           "\npress 200 500\nwait 2\nmove 300 500\nwait 2\nrelease 300 500\n"
                                           "wait 2\ndump " +
                                           dir / "dragged.json" + "\nquit\n");
  auto r =
      RunRingfall({"--headless", "--script", dir / "play.txt", "--store", dir / "S", "--clock", "2026-03-07T10:00:00"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto first = testrun::ReadJson(dir / "first.json");
  ASSERT_TRUE(first.is_object());
  // The first login day leaves ten stamina, above the full mark of 5. No refill is running then,
  // so the time reads MAX and the stamp is the word "null" as a string, not a JSON null.
  EXPECT_EQ(first["stamina"]["count"], 10);
  EXPECT_EQ(first["stamina"]["timeText"], "MAX");
  EXPECT_EQ(first["stamina"]["LastSpiritAddTime"], "null");
  // The day is counted although the page stays closed: the count does not depend on the page being
  // opened.
  EXPECT_EQ(first["sevenDay"]["rewardsTimes"], 1);
  EXPECT_EQ(first["sevenDay"]["pageShown"], false);
  // The queue is compared with an empty array because a missing key would read as JSON null, which
  // is not equal to one.
  EXPECT_EQ(first["ui"]["boxQueue"]["up"], nlohmann::json::array());
  EXPECT_EQ(first["ui"]["boxQueue"]["waiting"], nlohmann::json::array());
  EXPECT_EQ(first["Base"]["currentReverseMoney"], 3);
  EXPECT_EQ(first["hint"]["finger"], "hidden") << "not on the main screen";
  auto playing = testrun::ReadJson(dir / "playing.json");
  EXPECT_EQ(playing["mc"]["stat"], "PLAYING");
  EXPECT_EQ(playing["hint"]["finger"], "shown");
  EXPECT_EQ(playing["hint"]["arrows"], "shown");
  auto dragged = testrun::ReadJson(dir / "dragged.json");
  EXPECT_EQ(dragged["hint"]["finger"], "hidden");
  EXPECT_EQ(dragged["hint"]["fingerArmed"], false);
  EXPECT_EQ(dragged["hint"]["arrows"], "hidden");

  // Later the same day the page comes only from its button.
  testrun::WriteFile(dir / "page.txt", "wait 5\ndump " + dir / "again.json" + "\ntap SevenDayButton\nwait 2\ndump " +
                                           dir / "asked.json" + "\nquit\n");
  ASSERT_EQ(
      RunRingfall({"--headless", "--script", dir / "page.txt", "--store", dir / "S", "--clock", "2026-03-07T18:00:00"})
          .exitCode,
      0);
  EXPECT_EQ(testrun::ReadJson(dir / "again.json")["sevenDay"]["pageShown"], false);
  auto asked = testrun::ReadJson(dir / "asked.json");
  EXPECT_EQ(asked["sevenDay"]["pageShown"], true);
  // With one day counted, the two flags fall on neighbouring cells: cell 1 is the day already
  // counted, cell 2 the one still to come.
  EXPECT_EQ(asked["sevenDay"]["cells"]["1"]["nice"], true);
  EXPECT_EQ(asked["sevenDay"]["cells"]["2"]["mengban"], true);

  testrun::WriteFile(dir / "next.txt", "wait 5\ndump " + dir / "next.json" + "\nquit\n");
  // This launch is 23 hours after the first one. It counts as a new login day because the calendar
  // date changed, not because a full day went by.
  ASSERT_EQ(
      RunRingfall({"--headless", "--script", dir / "next.txt", "--store", dir / "S", "--clock", "2026-03-08T09:00:00"})
          .exitCode,
      0);
  auto next = testrun::ReadJson(dir / "next.json");
  EXPECT_EQ(next["sevenDay"]["pageShown"], true) << "a later login day opens it by itself";
  EXPECT_EQ(next["hint"]["finger"], "hidden");
  EXPECT_EQ(StoredValue(dir / "S", "rewardsTimes"), "2");
  EXPECT_EQ(StoredValue(dir / "S", "revivemoney"), "3");
}

TEST(MetaRun, StaminaRefillsWhileTheGameIsClosed) {
  TempDir dir;
  // The stamp has three spaces between date and time, the same form the program writes itself. The
  // CountedToday row keeps the daily pay of ten out of the result, which would otherwise hide the
  // refill.
  ASSERT_TRUE(testrun::Seed(dir / "S", {{"currentSpirit", "int", "3"},
                                        {"LastSpiritAddTime", "string", "2026-03-07   09:40:00"},
                                        testrun::CountedToday()}));
  auto r = RunRingfall(
      {"--headless", "--frames", "120", "--store", dir / "S", "--dump", dir / "D", "--clock", testrun::kClock});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Twenty minutes at three minutes a point would give six, but the refill stops at the full mark:
  // 3 + 2 = 5, not 9. Once full, the stamp goes back to "null".
  EXPECT_EQ(StoredValue(dir / "S", "currentSpirit"), "5");
  EXPECT_EQ(StoredValue(dir / "S", "LastSpiritAddTime"), "null");
  EXPECT_EQ(testrun::ReadJson(dir / "D")["ui"]["spiritRemainTime"], "MAX");
}

TEST(MetaRun, ARefillStampFromAFastClockCostsOnePeriodAtMost) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "S", {{"currentSpirit", "int", "3"},
                                        {"LastSpiritAddTime", "string", "2099-01-01   00:00:00"},
                                        testrun::CountedToday()}));
  // The first dump shows the state right after loading. The clock then jumps 181 seconds, one
  // second more than a refill period, and the dump given on the command line catches the state at
  // the end.
  testrun::WriteFile(dir / "s.txt", "wait 5\ndump " + dir / "a.json" + "\nclock +181\nwait 5\nquit\n");
  auto r = RunRingfall({"--headless", "--script", dir / "s.txt", "--store", dir / "S", "--dump", dir / "b.json",
                        "--clock", testrun::kClock});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto a = testrun::ReadJson(dir / "a.json"), b = testrun::ReadJson(dir / "b.json");
  EXPECT_EQ(a["stamina"]["timeText"], "03:00") << "a period of the shipped table";
  // The future stamp is replaced by the current time, so the wait starts over with a full period.
  // Kept as it was, it would hold the refill back until the clock caught up with it.
  EXPECT_EQ(a["stamina"]["LastSpiritAddTime"], "2026-03-07   10:00:00");
  // One period has passed since the new stamp, so exactly one point is added: 3 + 1 = 4.
  EXPECT_EQ(b["stamina"]["count"], 4);
  EXPECT_EQ(StoredValue(dir / "S", "currentSpirit"), "4");
}

TEST(MetaRun, ALoginDayCountsOnlyWhenLaterThanTheLastCountedOne) {
  struct Launch {
    const char* clock;
    std::string rewardsTimes;  // stored after the launch
    std::string stamina;
  };
  // The launches of a case run in order on one store, so each expected pair builds on the launch
  // before it. A counted day raises the count by one and stamina by ten; an uncounted one leaves
  // both alone.
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> stored;
    std::vector<Launch> launches;
  } cases[] = {
      // Back to the 10th: no pay, and its stamp replaces the 11th's, so the 11th counts again
      // once; without the stamp each move paid a day.
      {"the clock moved between two days and back",
       {},
       {{"2026-03-10T10:00:00", "1", "10"},
        {"2026-03-11T10:00:00", "2", "20"},
        {"2026-03-10T10:00:00", "2", "20"},
        {"2026-03-11T10:00:00", "3", "30"}}},
      {"a stamp in 2099 is today's, unpaid, and the next day counts",
       {{"lastrewards", "string", "2099#1#1#0#0"}, {"rewardsTimes", "int", "3"}, {"currentSpirit", "int", "5"}},
       {{"2026-03-10T10:00:00", "3", "5"}, {"2026-03-10T18:00:00", "3", "5"}, {"2026-03-11T08:00:00", "4", "15"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The first case seeds no rows at all and so begins as a new player.
    ASSERT_TRUE(testrun::Seed(dir / "S", c.stored));
    for (const Launch& l : c.launches) {
      SCOPED_TRACE(l.clock);
      ASSERT_EQ(RunRingfall({"--headless", "--frames", "30", "--store", dir / "S", "--clock", l.clock}).exitCode, 0);
      // In the 2099 case both launches on the 10th leave 3 and 5. The first has already put
      // today's stamp in place of the future one, so the 11th is later and gives 4 and 15.
      EXPECT_EQ(StoredValue(dir / "S", "rewardsTimes"), l.rewardsTimes);
      EXPECT_EQ(StoredValue(dir / "S", "currentSpirit"), l.stamina);
    }
  }
}

TEST(MetaRun, TheStaminaCounterShowsTheCountAndApartFromItTheRefill) {
  // Count and time are separate texts, and the time can be hidden while it still holds one.
  // Infinite stamina does that: its text is MAX but it is not shown, while an ordinary full count
  // shows MAX.
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> stored;
    std::string countText, timeText;
    bool timeShown;
  } cases[] = {
      {"infinite stamina, after a relaunch",
       {{"inifiteSpirite", "int", "1"}, {"currentSpirit", "int", "10"}},
       "∞",
       "MAX",
       false},
      {"full", {{"currentSpirit", "int", "5"}}, "5", "MAX", true},
      {"refilling",
       {{"currentSpirit", "int", "3"}, {"LastSpiritAddTime", "string", "2026-03-07   09:59:00"}},
       "3",
       "02:00",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto stored = c.stored;
    // Without this row the login pay would add ten and each count below would be off.
    stored.push_back(testrun::CountedToday());
    ASSERT_TRUE(testrun::Seed(dir / "S", stored));
    ASSERT_EQ(RunRingfall({"--headless", "--frames", "30", "--store", dir / "S", "--dump", dir / "D", "--clock",
                           testrun::kClock})
                  .exitCode,
              0);
    // This copies the part out of the temporary document; a reference to it would dangle after
    // this line. In the refilling case one of three minutes has gone, so 02:00 is left.
    auto stamina = testrun::ReadJson(dir / "D")["stamina"];
    EXPECT_EQ(stamina["countText"], c.countText);
    EXPECT_EQ(stamina["timeText"], c.timeText);
    EXPECT_EQ(stamina["timeShown"], c.timeShown);
  }
}

// Back on the main screen after a hell game, three boxes are due at once: the hell box, the login
// offer and the limited offer. They come one at a time, each once the one before is closed.
TEST(MetaRun, TheBoxesDueAfterAHellGameComeOneAtATime) {
  TempDir dir;
  const std::string store = dir / "S";
  // Today's stamp in lastrewards means the launch itself pays no login day.
  ASSERT_TRUE(testrun::Seed(store, {{"currentLevel", "int", "20"},
                                    {"currentTickets", "int", "3"},
                                    {"currentSpirit", "int", "5"},
                                    {"isFirstPlay", "int", "0"},
                                    {"lastrewards", "string", "2026#3#7#0#0"}}));
  // The bot wins the hell stage, then is switched off as soon as the box can be closed. Left on,
  // it could tap the boxes away before the dumps see them. After that each tap closes one box and
  // a dump follows.
  testrun::WriteFile(dir / "play.txt",
                     "wait 5\ntap HellButton\nwait 5\ntap HellStage1\nautoplay win\n"
                     "wait-for HellClose 6000\nautoplay off\nwait 2\n"
                     "dump " +
                         dir / "back.json" +
                         "\ntap HellClose\nwait 2\n"
                         "dump " +
                         dir / "next.json" +
                         "\ntap ChanceReviveClose\nwait 2\n"
                         "dump " +
                         dir / "last.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--seed", "15", "--clock", testrun::kClock, "--script", dir / "play.txt", "--store", store});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // A box has one name while it waits and another once it is up: loginOffer appears as
  // AnChanceToGetRevive, and limitedOffer as GiftOffer. The waiting list shrinks by one at each
  // step until it is empty.
  struct Step {
    const char* dump;
    std::vector<std::string> up, waiting;
  } steps[] = {
      {"back.json", {"hellModeBox"}, {"loginOffer", "limitedOffer"}},
      {"next.json", {"AnChanceToGetRevive"}, {"limitedOffer"}},
      {"last.json", {"GiftOffer"}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dump);
    const nlohmann::json d = testrun::ReadJson(dir / s.dump);
    ASSERT_TRUE(d.is_object());
    // The vector turns into a JSON array for the comparison, so the order of the boxes is checked
    // too, and an empty list matches only an empty array.
    EXPECT_EQ(d["ui"]["boxQueue"]["up"], s.up);
    EXPECT_EQ(d["ui"]["boxQueue"]["waiting"], s.waiting);
  }
}
